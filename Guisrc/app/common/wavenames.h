#pragma once
// Names of the WAV files that audio tracks are converted into.
#include <string>

namespace project {

// The title of an audio file: its name without folder and extension.
std::string AudioFileTitle(const std::string& file);

// "<folder>/<title>.<extension>", or with `unique` the first of that name
// and "<title>_000.<extension>", "<title>_001.<extension>", ... that names
// no existing file.
std::string UniqueWaveFileName(bool unique, const std::string& source, const std::string& extension,
                               const std::string& folder);

}  // namespace project
