#pragma once
// The outside audio tools that run on a file of a track: their program
// files in the program folder and the arguments they take.
#include <cstdint>
#include <string>
#include <vector>

namespace project {

// The declick tool's number; 2 and 3 are the normalise and effects tools.
inline constexpr int kDeclickTool = 1;

// The tool's program file ("algoclic" 1, "algonorm" 2, "algoeff" 3) in
// `programFolder`; empty for another number or an empty folder.
std::string AudioToolPath(const std::string& programFolder, int tool);

// The tool's arguments, one list entry each so that no name is ever split:
// the file twice, then 0 and the file's size in bytes.
std::vector<std::string> AudioToolArguments(const std::string& file, uint64_t size);

}  // namespace project
