#pragma once
// Test helpers shared by every test program.
#include <filesystem>
#include <string>

namespace keln::test {

// The private folder that the test main created for this process; HOME,
// XDG_CONFIG_HOME, XDG_DATA_HOME and KELN_ENGINE_STATE all live below it.
const std::filesystem::path& sandboxRoot();

// A fresh, empty folder below the sandbox, unique within the process.
std::filesystem::path freshFolder(const std::string& hint);

// True when the process runs as root, where file modes cannot provoke a
// permission failure.
bool runningAsRoot();

// The bytes of `file`, empty when it cannot be read. Read in one go: a
// character at a time, the sanitizer builds take seconds for a megabyte.
std::string readFile(const std::filesystem::path& file);

}  // namespace keln::test
