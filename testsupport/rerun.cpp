/*
 * Reruns tests in a child process. rerun builds wrapper + env FLAG=1 + this program's own path
 * from /proc/self/exe + a gtest filter and runs it with runTool, and rerunPassed judges the
 * child's captured report. rerunInMountNamespace joins them, so one test body runs first as the
 * parent and then as the child.
 */
#include <testsupport/rerun.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace keln::test {

bool rerunWith(const char* flag) {
  const char* value = std::getenv(flag);
  return value && std::string(value) == "1";
}

ToolResult rerun(const std::vector<std::string>& wrapper, const char* flag,
                 const std::string& filter) {
  std::string tests = filter;
  if (tests.empty()) {
    const ::testing::TestInfo* running = ::testing::UnitTest::GetInstance()->current_test_info();
    // With no filter, only the running test is chosen, as "Suite.Name".
    tests = std::string(running->test_suite_name()) + "." + running->name();
  }
  std::vector<std::string> argv = wrapper;
  argv.insert(argv.end(), {"env", std::string(flag) + "=1",
                           std::filesystem::read_symlink("/proc/self/exe").string(),
                           "--gtest_filter=" + tests});
  return runTool(argv);
}

bool rerunPassed(const ToolResult& child, std::string& why) {
  why.clear();
  // Checked in order: the exit code, then a skipped test, then the passed banner; any reason gets
  // the child's output appended.
  if (child.exitCode != 0)
    why = "the child ended with " + std::to_string(child.exitCode);
  else if (child.out.find("[  SKIPPED ]") != std::string::npos)
    why = "the child skipped a test";
  else if (child.out.find("[  PASSED  ]") == std::string::npos)
    why = "the child ran no test";
  if (!why.empty())
    why += ":\n" + child.out + child.err;
  return why.empty();
}

bool mountNamespaceAvailable() {
  // Actually making a namespace with `true` inside tells whether unshare works here.
  return toolAvailable("unshare") && runTool({"unshare", "-rm", "true"}).exitCode == 0;
}

void rerunInMountNamespace(bool& inside) {
  constexpr const char* kInMountNamespace = "KELN_TEST_MOUNT_NAMESPACE";
  inside = rerunWith(kInMountNamespace);
  if (inside)
    return;
  // GTEST_SKIP returns from this function only; inside is already false, so the caller returns
  // too.
  if (!mountNamespaceAvailable())
    GTEST_SKIP() << "no mount namespace of our own can be made here (unshare -rm)";
  std::string why;
  EXPECT_TRUE(rerunPassed(rerun({"unshare", "-rm"}, kInMountNamespace), why)) << why;
}

}  // namespace keln::test
