// One instance per machine: a second start of the same user raises the
// first, a start of another user is told so, and the running instance acts
// only for its own user.
#include <gtest/gtest.h>
#include <win/singleinstance.h>

#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

using keln::win::InstanceClaim;
using keln::win::SingleInstance;

namespace {

// A name of its own for each test, so parallel test programs and a running
// program never meet.
std::string uniqueName() {
  static int counter = 0;
  return "KELNTEST_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
}

// Answers one later start on a thread of its own, as the running program's
// event loop would.
struct Holder {
  explicit Holder(const std::string& name, std::optional<uid_t> uid = std::nullopt)
      : instance(name, uid) {
    EXPECT_EQ(instance.claim(), InstanceClaim::First);
    instance.setRaiseHandler([this] { ++raised; });
  }
  void answerOneStart() {
    server = std::thread([this] { instance.serviceRequests(10000); });
  }
  void join() {
    if (server.joinable())
      server.join();
  }
  ~Holder() { join(); }
  SingleInstance instance;
  std::atomic<int> raised{0};
  std::thread server;
};

}  // namespace

TEST(SingleInstance, SecondStartOfTheSameUserRaisesTheFirst) {
  std::string name = uniqueName();
  Holder first(name);
  first.answerOneStart();
  SingleInstance second(name);
  EXPECT_EQ(second.claim(), InstanceClaim::RaiseRunning);
  first.join();
  EXPECT_EQ(first.raised.load(), 1);
  EXPECT_FALSE(second.holdsName());
}

TEST(SingleInstance, StartOfAnotherUserIsToldAndRaisesNothing) {
  std::string name = uniqueName();
  Holder first(name);
  first.answerOneStart();
  SingleInstance other(name, geteuid() + 1);
  EXPECT_EQ(other.claim(), InstanceClaim::OtherUser);
  first.join();
  EXPECT_EQ(first.raised.load(), 0);
}

TEST(SingleInstance, RunningInstanceRefusesAPeerOfAnotherUser) {
  // The holder acts for another user; the real peer asks to raise.
  std::string name = uniqueName();
  Holder first(name, geteuid() + 1);
  first.answerOneStart();
  // The peer sees the holder's real credentials, its own user's, and asks;
  // the holder reads the peer's real credentials, not its acting user's.
  SingleInstance second(name);
  EXPECT_EQ(second.claim(), InstanceClaim::OtherUser);
  first.join();
  EXPECT_EQ(first.raised.load(), 0);
}

TEST(SingleInstance, BusyHolderOfTheSameUserRaisesWhenItLooks) {
  std::string name = uniqueName();
  Holder first(name);
  SingleInstance second(name);
  EXPECT_EQ(second.claim(/*replyTimeoutMs=*/1), InstanceClaim::RaiseRunning);
  EXPECT_EQ(first.instance.serviceRequests(), 1);
  EXPECT_EQ(first.raised.load(), 1);
}

TEST(SingleInstance, NameIsFreeAgainWhenTheHolderEnds) {
  std::string name = uniqueName();
  {
    SingleInstance first(name);
    ASSERT_EQ(first.claim(), InstanceClaim::First);
  }
  SingleInstance next(name);
  EXPECT_EQ(next.claim(), InstanceClaim::First);
  EXPECT_GE(next.listenFd(), 0);
  SingleInstance unrelated(uniqueName());
  EXPECT_EQ(unrelated.claim(), InstanceClaim::First);
}

TEST(SingleInstance, StreamOfLaterStartsCannotHoldTheRunningInstance) {
  // Anyone on the machine can connect to the name. Each answered start here
  // queues the next one, an endless stream: one call must still come back
  // to its event loop, and the starts it left waiting are answered later.
  std::string name = uniqueName();
  SingleInstance first(name);
  ASSERT_EQ(first.claim(), InstanceClaim::First);
  constexpr int kStarts = 100;
  int raised = 0;
  first.setRaiseHandler([&] {
    if (++raised < kStarts)
      SingleInstance(name).claim(/*replyTimeoutMs=*/1);
  });
  SingleInstance second(name);
  ASSERT_EQ(second.claim(/*replyTimeoutMs=*/1), InstanceClaim::RaiseRunning);

  int served = first.serviceRequests();
  EXPECT_GT(served, 0);
  EXPECT_LT(served, kStarts) << "one call served the whole stream";
  int total = served;
  for (int n; total < kStarts && (n = first.serviceRequests()) > 0;)
    total += n;
  EXPECT_EQ(total, kStarts);
}
