// Test main: every test program runs in a sandbox of its own, so no test
// reads or writes the user's real settings, data or engine state, and the
// locale is fixed whatever the machine says.
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <unistd.h>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <system_error>

namespace keln::test {
namespace {
std::filesystem::path g_root;
std::atomic<int> g_counter{0};
}  // namespace

const std::filesystem::path& sandboxRoot() {
  return g_root;
}

std::filesystem::path freshFolder(const std::string& hint) {
  auto dir = g_root / "work" / (hint + "-" + std::to_string(++g_counter));
  std::filesystem::create_directories(dir);
  return dir;
}

bool runningAsRoot() {
  return geteuid() == 0;
}

}  // namespace keln::test

namespace {
void makeSandbox() {
  std::string pattern = (std::filesystem::temp_directory_path() / "keln-test-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  if (!made) {
    perror("mkdtemp");
    std::exit(2);
  }
  keln::test::g_root = made;
  auto sub = [](const char* name) {
    auto p = keln::test::g_root / name;
    std::filesystem::create_directories(p);
    return p.string();
  };
  setenv("HOME", sub("home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", sub("home/.config").c_str(), 1);
  setenv("XDG_DATA_HOME", sub("home/.local/share").c_str(), 1);
  setenv("XDG_CACHE_HOME", sub("home/.cache").c_str(), 1);
  std::string runtime = sub("runtime");
  // Qt refuses a runtime folder that others may read.
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  setenv("KELN_ENGINE_STATE", sub("engine-state").c_str(), 1);
  // The machine's own recorders are never scanned or touched by a test.
  setenv("KELN_ENGINE_REAL_DRIVES", "0", 1);
  setenv("TMPDIR", sub("tmp").c_str(), 1);
  unsetenv("KELN_ENGINE_WORLD");
  setenv("LC_ALL", "C.UTF-8", 1);
  setenv("LANG", "C.UTF-8", 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::setlocale(LC_ALL, "C.UTF-8");
}
}  // namespace

int main(int argc, char** argv) {
  makeSandbox();
  testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  if (!std::getenv("KELN_KEEP_TEST_SANDBOX")) {
    std::error_code ec;
    std::filesystem::remove_all(keln::test::g_root, ec);
  }
  return rc;
}
