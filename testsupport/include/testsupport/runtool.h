#pragma once
// Runs an independent program of the machine (an image reader, an archive
// tool) the way tests check what Keln writes: no shell, arguments as given,
// output captured.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace keln::test {

struct ToolResult {
  int exitCode = -1;  // -1 when the program could not be started or was killed
  std::string out;    // empty when a consumer took the output
  std::string err;
};

// Runs `argv[0]` (looked up on PATH) with the rest as its arguments, standard
// input empty, and waits for it. `consume`, when set, receives the standard
// output piece by piece instead of ToolResult::out (for outputs too large to
// hold).
ToolResult runTool(const std::vector<std::string>& argv,
                   const std::function<void(const char*, size_t)>& consume = {});

// Whether a program of that name is on PATH.
bool toolAvailable(const std::string& name);

}  // namespace keln::test
