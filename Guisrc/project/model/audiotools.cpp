/*
 * Maps an audio tool's number to its program file in the program folder, and builds the argument
 * list the tool is given.
 */
#include <project/model/audiotools.h>

#include <filesystem>

namespace project {

std::string AudioToolPath(const std::string& programFolder, int tool) {
  static const char* const kTools[] = {"algoclic", "algonorm", "algoeff"};
  // Numbers start at 1, so tool 2 selects kTools[1], "algonorm". Tool 0, tool 4 and an empty
  // folder give an empty path.
  if (programFolder.empty() || tool < 1 || tool > 3)
    return {};
  return (std::filesystem::path(programFolder) / kTools[tool - 1]).string();
}

std::vector<std::string> AudioToolArguments(const std::string& file, uint64_t size) {
  return {file, file, "0", std::to_string(size)};
}

}  // namespace project
