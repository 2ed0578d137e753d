// Start-up's single-instance step: what the user sees and what the system
// log receives for a second start of the same user and of another user.
#include <app/startup/instancecheck.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <win/testing/recordingeventlog.h>

#include <atomic>
#include <thread>
#include <vector>

namespace app {

using keln::win::SingleInstance;

namespace {

struct Warnings {
  WarningFn fn() {
    return [this](const std::string& caption, const std::string& text) {
      shown.emplace_back(caption, text);
    };
  }
  std::vector<std::pair<std::string, std::string>> shown;
};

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
  ASSERT_TRUE(ClaimSingleInstance(first, log, warnings.fn()));
  std::atomic<int> raised{0};
  first.setRaiseHandler([&] { ++raised; });
  std::thread loop([&] { first.serviceRequests(10000); });

  SingleInstance second(name);
  EXPECT_FALSE(ClaimSingleInstance(second, log, warnings.fn()));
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
  ASSERT_TRUE(ClaimSingleInstance(first, log, warnings.fn()));

  SingleInstance other(name, geteuid() + 1);
  EXPECT_FALSE(ClaimSingleInstance(other, log, warnings.fn()));
  ASSERT_EQ(log.events.size(), 1u);
  EXPECT_EQ(log.events[0].source, "KELN-Studio 8.01");
  EXPECT_EQ(log.events[0].id, 0x40020100u);
  EXPECT_EQ(log.events[0].text, "The application is already in use by a different user. ");
  ASSERT_EQ(warnings.shown.size(), 1u);
  EXPECT_EQ(warnings.shown[0].first, "KELN");
  EXPECT_EQ(warnings.shown[0].second,
            "Another user is using KELN.\nIt is not allowed to start multiple instances of KELN.");
  EXPECT_EQ(first.serviceRequests(), 0) << "nothing raised for another user";
}

}  // namespace app
