// One instance per machine: a second start of the same user raises the
// first, a start of another user is told so, and the running instance acts
// only for its own user. The lock file decides where the name cannot: two
// names stand for two network namespaces, each with its own.
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>
#include <win/singleinstance.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

// A later start hands its arguments over; the running instance takes them
// or answers why not, and reads them only for its own user.
TEST(SingleInstance, ArgumentsHandedOverAreTakenOrRefusedWithAReason) {
  const std::vector<std::string> args = {"/B", "/D", "/home/u/a name\nwith a line end.kbf", ""};
  const struct Case {
    const char* name;
    bool otherUser;
    bool handler;
    std::string refusal;  // the handler's answer
    std::vector<std::string> sent;
    InstanceClaim claim;
    std::string errorText;
    bool read;  // whether the handler got the arguments
  } cases[] = {
      {"taken", false, true, "", args, InstanceClaim::RaiseRunning, "", true},
      {"refused, the reason on one line", false, true, "no display\nhere", args,
       InstanceClaim::Refused, "no display here", true},
      {"no handler", false, false, "", args, InstanceClaim::Refused,
       "the running instance takes no arguments", false},
      {"too long to hand over",
       false,
       true,
       "",
       {std::string(20000, 'x')},
       InstanceClaim::Refused,
       "the command line is too long to hand over to the running instance",
       false},
      {"a running instance of another user", true, true, "", args, InstanceClaim::OtherUser, "",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = uniqueName();
    Holder first(name, c.otherUser ? std::optional<uid_t>(geteuid() + 1) : std::nullopt);
    std::vector<std::string> got;
    bool read = false;
    if (c.handler)
      first.instance.setHandOverHandler([&](const std::vector<std::string>& arguments) {
        got = arguments;
        read = true;
        return c.refusal;
      });
    first.answerOneStart();
    SingleInstance second(name);
    second.setHandOver(c.sent);
    EXPECT_EQ(second.claim(), c.claim);
    first.join();
    if (c.claim == InstanceClaim::Refused) {
      EXPECT_EQ(second.errorText(), c.errorText);
    }
    EXPECT_EQ(read, c.read);
    if (c.read) {
      EXPECT_EQ(got, c.sent);
    }
  }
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

// A local process may connect and send its request a byte at a time. The
// wait for requests once started again with every byte and was spent on
// the GUI thread per connection: a few such peers froze the window for
// seconds. One call now waits half a second for all its requests together.
TEST(SingleInstance, PeersThatTrickleTheirRequestHoldOneCallBriefly) {
  std::string name = uniqueName();
  SingleInstance first(name);
  ASSERT_EQ(first.claim(), InstanceClaim::First);
  int raised = 0;
  first.setRaiseHandler([&] { ++raised; });

  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path + 1, name.data(), name.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  constexpr int kPeers = 8;
  std::atomic<bool> stop{false};
  std::vector<std::thread> peers;
  for (int i = 0; i < kPeers; ++i) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), length), 0);
    // The peer's own pace: one byte of a never-ending line every 100 ms.
    peers.emplace_back([fd, &stop] {
      for (int k = 0; k < 15 && !stop; ++k) {
        (void)send(fd, "R", 1, MSG_NOSIGNAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      close(fd);
    });
  }
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(first.serviceRequests(), 0);
  const auto spent = std::chrono::steady_clock::now() - start;
  stop = true;
  for (std::thread& t : peers)
    t.join();
  // Byte by byte the peers would have held the call for 12 s.
  EXPECT_LT(spent, std::chrono::seconds(3));
  EXPECT_EQ(raised, 0);
}

// A process in another network namespace finds the name free; the lock in
// the settings folder it shares with the running instance refuses it, until
// that instance has ended.
TEST(SingleInstance, TheLockRefusesAStartThatFindsTheNameFree) {
  const std::filesystem::path lock =
      keln::test::freshFolder("lock") / "KELN Studio 8.01" / "instance.lock";
  auto first = std::make_unique<SingleInstance>(uniqueName(), std::nullopt, lock);
  ASSERT_EQ(first->claim(), InstanceClaim::First) << first->errorText();
  SingleInstance elsewhere(uniqueName(), std::nullopt, lock);
  EXPECT_EQ(elsewhere.claim(), InstanceClaim::RunningElsewhere);
  EXPECT_FALSE(elsewhere.holdsName());
  first.reset();
  EXPECT_EQ(elsewhere.claim(), InstanceClaim::First) << elsewhere.errorText();

  // The folder it made is the user's alone, and so is the file.
  struct stat st {};
  ASSERT_EQ(::stat(lock.parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  ASSERT_EQ(::stat(lock.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// A lock file is never taken through a link, nor one that is not a regular
// file of the user, nor in a folder of another user: the start is refused
// with the reason, and what the link points at is left as it was.
TEST(SingleInstance, ALockFileOfAnotherKindIsRefused) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& lock)> plant;
  };
  const std::filesystem::path victim = keln::test::freshFolder("victim") / "victim.txt";
  const Case cases[] = {
      {"a link to another file",
       [&](const std::filesystem::path& lock) {
         std::ofstream(victim) << "keep";
         std::filesystem::create_symlink(victim, lock);
       }},
      {"a named pipe",
       [](const std::filesystem::path& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }},
      {"a file of another user",
       [](const std::filesystem::path& lock) {
         std::ofstream(lock).close();
         ASSERT_EQ(::chown(lock.c_str(), ::geteuid() + 1, ::getegid()), 0);
       }},
      {"a folder of another user",
       [](const std::filesystem::path& lock) {
         ASSERT_EQ(::chown(lock.parent_path().c_str(), ::geteuid() + 1, ::getegid()), 0);
       }},
      {"a link in place of the folder",
       [](const std::filesystem::path& lock) {
         const std::filesystem::path real = lock.parent_path().string() + ".real";
         std::filesystem::rename(lock.parent_path(), real);
         std::filesystem::create_directory_symlink(real, lock.parent_path());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path lock =
        keln::test::freshFolder("planted") / "settings" / "instance.lock";
    std::filesystem::create_directory(lock.parent_path());
    if ((std::string(c.name).find("another user") != std::string::npos) && ::geteuid() != 0) {
      // Only root can hand a file to another user; the check stays the same.
      continue;
    }
    c.plant(lock);
    SingleInstance instance(uniqueName(), std::nullopt, lock);
    EXPECT_EQ(instance.claim(), InstanceClaim::Failed);
    EXPECT_FALSE(instance.holdsName());
    EXPECT_FALSE(instance.errorText().empty());
  }
  std::ifstream in(victim);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "keep");
}
