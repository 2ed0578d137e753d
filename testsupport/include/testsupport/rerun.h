#pragma once
// A test that needs a process of its own (a mount namespace, a kernel call
// taken away) runs again in a child of this test program: the child is
// started through a wrapper program (`unshare -rm` for a mount namespace of
// its own) with a variable set that the test looks for, and runs the named
// tests alone, with gtest's own report, which the parent then checks.

#include <testsupport/runtool.h>

#include <string>
#include <vector>

namespace keln::test {

// Whether this process is such a child, started with `flag` set.
bool rerunWith(const char* flag);

// Runs this test program again as `wrapper` + the program, with `flag` set
// to 1 and only the tests `filter` (gtest's form; the running test when
// empty).
ToolResult rerun(const std::vector<std::string>& wrapper, const char* flag,
                 const std::string& filter = {});

// Whether the child ran the tests and each passed, none skipped; `why` says
// what went wrong when not.
bool rerunPassed(const ToolResult& child, std::string& why);

// Whether `unshare -rm` can give a child a mount namespace of its own here.
bool mountNamespaceAvailable();

// For a test that makes mounts: in the test program as started, runs the
// running test again in a child made by `unshare -rm` and checks that it
// passed (the test is skipped where no such child can be made); `inside`
// is then false, and the test returns. In that child `inside` is true, and
// the test does its work.
void rerunInMountNamespace(bool& inside);

}  // namespace keln::test
