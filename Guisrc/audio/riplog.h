#pragma once
// The log's words for a copy of disc tracks to files, the same for every
// window that copies them: a line for each track as it ends (the file made,
// or why none was), and a last line that says how many files the copy made
// and where, or why it made none.
#include <functional>
#include <string>

#include <app/jobs/jobstatus.h>
#include <audio/ripwork.h>

namespace audio {

// Writes a line to `log` (when there is one) for each track `results` has
// finished since the last look; the number of them that made a file.
int LogRipResults(RipResults& results, const std::function<void(const std::string&)>& log);

// `status` is the copy's once it ended; `made` the files it made in `folder`.
std::string RipEndLine(const app::JobStatus& status, int made, const std::string& folder);

}  // namespace audio
