// Start-up's single-instance step: what the user sees and what the system
// log receives for a second start of the same user and of another user.
#include <app/startup/instancecheck.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <win/testing/recordingeventlog.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace app {

using keln::win::SingleInstance;

namespace {

// Records each warning as a caption and text pair instead of showing it. The returned function
// captures this, so the Warnings object must outlive every claim that uses it.
struct Warnings {
  WarningFn fn() {
    return [this](const std::string& caption, const std::string& text) {
      shown.emplace_back(caption, text);
    };
  }
  std::vector<std::pair<std::string, std::string>> shown;
};

// The process id and a per-process counter give each test its own instance name, so parallel test
// processes and successive tests never meet each other's instance.
std::string uniqueName() {
  static int counter = 0;
  return "KELNTEST_APP_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
}

}  // namespace

TEST(InstanceCheck, SecondStartOfTheSameUserRaisesTheFirstAndWritesNoEvent) {
  const std::string name = uniqueName();
  keln::win::testing::RecordingEventLog log;
  Warnings warnings;
  SingleInstance first(name);
  // The first claim must succeed before a second one is tried; ASSERT stops the test otherwise.
  ASSERT_EQ(ClaimSingleInstance(first, log, warnings.fn()), StartClaim::First);
  std::atomic<int> raised{0};
  first.setRaiseHandler([&] { ++raised; });
  // The first instance serves requests on its own thread, so the second claim made on this thread
  // gets an answer. join waits until that serving ends.
  std::thread loop([&] { first.serviceRequests(10000); });

  SingleInstance second(name);
  // The second start of the same user ends, with the first raised once, no warning and no event.
  EXPECT_EQ(ClaimSingleInstance(second, log, warnings.fn()), StartClaim::Taken);
  loop.join();
  EXPECT_EQ(raised.load(), 1);
  EXPECT_TRUE(log.events.empty());
  EXPECT_TRUE(warnings.shown.empty());
}

TEST(InstanceCheck, StartOfAnotherUserWarnsAndWritesOneEvent) {
  const std::string name = uniqueName();
  keln::win::testing::RecordingEventLog log;
  Warnings warnings;
  SingleInstance first(name);
  ASSERT_EQ(ClaimSingleInstance(first, log, warnings.fn()), StartClaim::First);

  // An effective user id one above this process's own stands in as a different user for the second
  // claim.
  SingleInstance other(name, geteuid() + 1);
  EXPECT_EQ(ClaimSingleInstance(other, log, warnings.fn()), StartClaim::Refused);
  // Exactly one event, with the product source, id 0x40020100 and the fixed text, and exactly one
  // warning.
  ASSERT_EQ(log.events.size(), 1u);
  EXPECT_EQ(log.events[0].source, "KELN-Studio 8.01");
  EXPECT_EQ(log.events[0].id, 0x40020100u);
  EXPECT_EQ(log.events[0].text, "The application is already in use by a different user. ");
  ASSERT_EQ(warnings.shown.size(), 1u);
  EXPECT_EQ(warnings.shown[0].first, "KELN");
  EXPECT_EQ(warnings.shown[0].second,
            "Another user is using KELN.\nIt is not allowed to start multiple instances of KELN.");
  // The first instance finds nothing to serve, because another user's start asks it for nothing.
  EXPECT_EQ(first.serviceRequests(), 0) << "nothing raised for another user";
}

// A later start hands over what it was started for; the running instance's
// refusal reaches the later start's warning with its reason.
TEST(InstanceCheck, ARefusedHandOverIsWarnedWithTheRunningInstancesReason) {
  const std::string name = uniqueName();
  keln::win::testing::RecordingEventLog log;
  Warnings warnings;
  SingleInstance first(name);
  ASSERT_EQ(ClaimSingleInstance(first, log, warnings.fn()), StartClaim::First);
  std::vector<std::string> given;
  // The handler records what was handed over and returns a reason. A non-empty reason means the
  // running instance refused.
  first.setHandOverHandler([&](const std::vector<std::string>& arguments) {
    given = arguments;
    return std::string("it runs without a display.");
  });
  std::thread loop([&] { first.serviceRequests(10000); });
  SingleInstance second(name);
  // The second start hands over a desktop batch before it claims.
  second.setHandOver({"/B", "/D", "/jobs/a.kbf"});
  EXPECT_EQ(ClaimSingleInstance(second, log, warnings.fn()), StartClaim::Refused);
  loop.join();
  EXPECT_EQ(given, (std::vector<std::string>{"/B", "/D", "/jobs/a.kbf"}));
  ASSERT_EQ(warnings.shown.size(), 1u);
  // The warning joins a fixed prefix to the running instance's reason. A refusal writes no
  // system-log event.
  EXPECT_EQ(warnings.shown[0].second, "KELN is already running: it runs without a display.");
  EXPECT_TRUE(log.events.empty());
}

// What a later start hands over, what it says when the running window was
// not given its file, and what the running instance takes: only a batch
// opened from the desktop that does not end the program, and only where it
// can ask about it.
TEST(InstanceCheck, OnlyADesktopBatchIsHandedOverAndTakenWhereItCanBeAsked) {
  // Relative batch names resolve against this folder, as in "/home/u/a.kbf".
  const std::filesystem::path launch = "/home/u";
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> handed;
    const char* notHanded;  // said when the running window did not take it
  } starts[] = {
      {"a bare start", {}, {}, ""},
      {"a desktop batch",
       {"/B", "/D", "a.kbf"},
       {"/B", "/D", "/home/u/a.kbf"},
       "Another instance of KELN is running: the batch /home/u/a.kbf was not run."},
      {"a desktop batch in automatic mode",
       {"/b", "/a", "/d", "a.kbf"},
       {"/B", "/D", "/A", "/home/u/a.kbf"},
       "Another instance of KELN is running: the batch /home/u/a.kbf was not run."},
      {"a batch from a terminal",
       {"/B", "a.kbf"},
       {},
       "Another instance of KELN is running: the batch /home/u/a.kbf was not run."},
      {"a desktop batch that ends the program",
       {"/B", "/D", "/X", "a.kbf"},
       {},
       "Another instance of KELN is running: the batch /home/u/a.kbf was not run."},
      {"a project",
       {"/V", "p.vol"},
       {},
       "Another instance of KELN is running: /home/u/p.vol was not opened. Open it in the running "
       "KELN."},
  };
  for (const auto& s : starts) {
    SCOPED_TRACE(s.name);
    const CommandLineSwitches cl = ReadCommandLineSwitches(s.args, launch);
    // Only desktop batches that do not end the program are handed over. Switches come out
    // upper-case in the order /B, /D, /A, followed by the absolute path; every other start hands
    // over nothing.
    EXPECT_EQ(HandOverArguments(cl), s.handed);
    // Every start with a file has a text for when the running window did not take it; a bare start
    // has none.
    EXPECT_EQ(NotHandedOverText(cl), s.notHanded);
  }

  // Cases for the running side: the arguments received, whether it runs without a display, whether
  // it ends after its own batch, and the expected refusal.
  const struct {
    const char* name;
    std::vector<std::string> args;
    bool unattended;
    bool endsAfterBatch;
    const char* refusal;
  } takes[] = {
      {"a desktop batch", {"/B", "/D", "/A", "/j/a.kbf"}, false, false, ""},
      {"without a display",
       {"/B", "/D", "/j/a.kbf"},
       true,
       false,
       "it runs without a display and cannot ask whether to run the batch file /j/a.kbf."},
      {"while it ends after its own batch",
       {"/B", "/D", "/j/a.kbf"},
       false,
       true,
       "it ends after its own batch, so the batch file /j/a.kbf was not run."},
      {"a batch without /D",
       {"/B", "/j/a.kbf"},
       false,
       false,
       "it takes only a batch file opened from the desktop."},
      {"a project",
       {"/V", "/j/p.vol"},
       false,
       false,
       "it takes only a batch file opened from the desktop."},
      {"nothing usable",
       {"/Q"},
       false,
       false,
       "it takes only a batch file opened from the desktop."},
  };
  for (const auto& t : takes) {
    SCOPED_TRACE(t.name);
    CommandLineSwitches taken;
    // An empty refusal means the batch was taken and its switches were written to `taken`.
    EXPECT_EQ(HandOverRefusal(t.args, t.unattended, t.endsAfterBatch, &taken), t.refusal);
    // Only the accepted case is checked for the taken path and the automatic flag.
    if (!*t.refusal) {
      EXPECT_EQ(taken.path, "/j/a.kbf");
      EXPECT_TRUE(taken.automatic);
    }
  }
}

}  // namespace app
