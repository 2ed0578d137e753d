// The private X server ends with its program however the program ends:
// asked by Stop, or with the program killed outright (a crash, a time-out's
// kill), also a server that takes no notice of SIGTERM (a stand-in of the
// test's own, first on PATH). Each program is a child of this one that
// starts a server, tells its process and then stops it or waits to be
// killed; this process adopts the orphans and sees each server end.
#include <kelnui/testing/privatexserver.h>
#include <testsupport/hermetic.h>
#include <testsupport/scopedenv.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using kelnui::testing::ProcessEndsWithin;

// Far longer than a server takes to end, killed or stopped.
constexpr int kEndMs = 20000;

// A program that starts a server and then stops it (`stop`) or waits to be
// killed; its process, and the server's in `server` (0 when none started).
pid_t startProgram(bool stop, pid_t& server) {
  int report[2];
  if (pipe(report) != 0)
    return -1;
  const pid_t program = fork();
  if (program == 0) {
    close(report[0]);
    kelnui::testing::PrivateXServer x;
    std::string error;
    const pid_t started = x.Start(&error) ? x.Pid() : 0;
    if (write(report[1], &started, sizeof started) != sizeof started || !started)
      _exit(2);
    if (stop) {
      x.Stop();
      _exit(0);
    }
    for (;;)
      pause();
  }
  close(report[1]);
  server = 0;
  if (program > 0 && read(report[0], &server, sizeof server) != sizeof server)
    server = 0;
  close(report[0]);
  return program;
}

TEST(PrivateXServer, EndsWithItsProgramStoppedOrKilled) {
  // The servers of killed programs come to this process, which reaps them.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  const fs::path stubborn = keln::test::freshFolder("stubbornx");
  {
    std::ofstream script(stubborn / "Xvfb");
    script << "#!/bin/sh\n"
              "# A server that takes no notice of SIGTERM.\n"
              "trap '' TERM\n"
              "eval \"echo 99 >&$2\"\n"
              "exec sleep 600\n";
  }
  fs::permissions(stubborn / "Xvfb", fs::perms::owner_all);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  struct Case {
    const char* name;
    bool stubborn;
    bool stop;
  } cases[] = {
      {"Xvfb, stopped", false, true},
      {"Xvfb, program killed", false, false},
      {"a server deaf to SIGTERM, stopped", true, true},
      {"a server deaf to SIGTERM, program killed", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv searched("PATH",
                       c.stubborn ? (stubborn.string() + ":" + path).c_str() : path.c_str());
    pid_t server = 0;
    const pid_t program = startProgram(c.stop, server);
    ASSERT_GT(program, 0);
    if (!server) {
      waitpid(program, nullptr, 0);
      FAIL() << "no server started (is the xvfb package installed?)";
    }
    if (c.stop) {
      EXPECT_TRUE(ProcessEndsWithin(program, kEndMs)) << "Stop returned";
    } else {
      kill(program, SIGKILL);
    }
    EXPECT_TRUE(ProcessEndsWithin(server, kEndMs)) << "the server ended";
    // Nothing is left behind, whatever the outcome.
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
  }
}

}  // namespace
