#pragma once
// The entries of an M3U playlist's text, before any file is looked at:
// one name a line; comment and directive lines ("#EXTM3U", "#EXTINF:...")
// begin with "#". Any bytes are safe to hand in.
#include <string>
#include <string_view>
#include <vector>

namespace audio {

// The names in playlist order, each without its line break. Skipped: lines
// that begin with "#", empty lines, and lines holding a NUL byte, which no
// file name can hold. A byte-order mark before the first line is dropped.
std::vector<std::string> PlaylistEntries(std::string_view text);

}  // namespace audio
