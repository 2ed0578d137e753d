// Jobs in the background: a start returns with the device busy, status is
// read from other threads while the job runs, a stop from another thread is
// seen within one block, the engine's stop waits for the job, and a direct
// copy holds both recorders. The job is held at its first progress report
// by a callback that waits for the test, so nothing depends on timing.
#include "discjobtest.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using keln::test::bytesOf;
using keln::test::field;
namespace fs = std::filesystem;

// A gate the job's DisplayPercentage callback stops at, once, on its first
// report of the kind `type`, until the test opens it.
class Gate {
 public:
  static Gate& instance() {
    static Gate g;
    return g;
  }
  void arm(int32_t type) {
    std::lock_guard lock(m_);
    type_ = type;
    reached_ = open_ = false;
  }
  void pass(int32_t type) {
    std::unique_lock lock(m_);
    if (type != type_ || reached_)
      return;
    reached_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return open_; });
  }
  void waitReached() {
    std::unique_lock lock(m_);
    changed_.wait(lock, [&] { return reached_; });
  }
  void open() {
    std::lock_guard lock(m_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex m_;
  std::condition_variable changed_;
  int32_t type_ = -1;
  bool reached_ = false;
  bool open_ = true;
};

int32_t gated(void*, int32_t, int32_t type) {
  Gate::instance().pass(type);
  return 0;
}

constexpr int32_t kWriteTrack = 12;
constexpr int32_t kReadTrack = 16;

class JobThreads : public keln::test::DiscJobs {
 protected:
  void SetUp() override {
    DiscJobs::SetUp();
    ExitKelnToolkit();
    SUserFunc callbacks = keln::test::LineSink::callbacks();
    callbacks.DisplayPercentage = gated;
    ASSERT_NE(InitKelnToolkitEx(&callbacks, LANG_ENGLISH, 0x4000000, &err), 0);
    ASSERT_NE(tk_setworkingdir(1, &err, work().c_str()), 0);
    image_ = keln::test::freshFolder("sparse") / "big.iso";
    keln::test::writeFile(image_, "start");
    fs::resize_file(image_, 40u << 20);
    ASSERT_TRUE(run("NEWVOL Ext\nNEWTRKEXT \"" + image_.string() + "\" 1 2048\nCLOSEVOL"));
  }
  void TearDown() override {
    Gate::instance().open();
    DiscJobs::TearDown();
  }
  TKDeviceStatusEx_t status(TKHandle h) {
    TKDeviceStatusEx_t s{};
    TKError_t e{};
    EXPECT_NE(tk_getcdrstatus_ex(&e, h, &s), 0) << e.ErrorText;
    return s;
  }
  // Waits until the device's job has ended; its last status.
  TKDeviceStatusEx_t ended(TKHandle h) {
    TKDeviceStatusEx_t s = status(h);
    while (field(s.State) != 0) {
      std::this_thread::yield();
      s = status(h);
    }
    return s;
  }
  fs::path image_;
};

TEST_F(JobThreads, ABackgroundStartReturnsWithTheDeviceBusy) {
  const TKHandle h = open(keln::test::kBurner);
  Gate::instance().arm(kWriteTrack);
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Ext", 16, h, 1, 0), 0) << err.ErrorText;
  EXPECT_NE(field(status(h).State), 0u) << "busy from the start's return on";
  Gate::instance().waitReached();
  EXPECT_EQ(field(status(h).State), 8u) << "writing";
  // A second job, the tray and a jukebox move wait for this one.
  EXPECT_EQ(tk_writecd_vol(1, &err, 0, "Ext", 16, h, 1, 0), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_DEVICE_BUSY);
  EXPECT_EQ(tk_eject(1, &err, h), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_DEVICE_BUSY);
  Gate::instance().open();
  const TKDeviceStatusEx_t last = ended(h);
  EXPECT_EQ(field(last.Error.ErrorCode), 0u) << last.Error.ErrorText;
  EXPECT_EQ(field(last.TotalProgress), 100);
  EXPECT_EQ(bytesOf(discFolder("cdr") / "track01.iso"), bytesOf(image_));
}

// The total once counted the image's making as the first 40 %: a one-track
// write read Total 40 % while its Track read 0 %.
TEST_F(JobThreads, WithOneTrackTotalAndTrackProgressReadTheSame) {
  const TKHandle h = open(keln::test::kBurner);
  Gate::instance().arm(kWriteTrack);
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Ext", 16, h, 1, 0), 0) << err.ErrorText;
  Gate::instance().waitReached();
  const TKDeviceStatusEx_t writing = status(h);
  EXPECT_EQ(field(writing.State), 8u);
  EXPECT_EQ(field(writing.TotalProgress), field(writing.TrackProgress));
  Gate::instance().open();
  const TKDeviceStatusEx_t last = ended(h);
  EXPECT_EQ(field(last.Error.ErrorCode), 0u) << last.Error.ErrorText;
  EXPECT_EQ(field(last.TotalProgress), 100);
}

TEST_F(JobThreads, StatusIsReadFromAnotherThreadWhileTheJobRuns) {
  const TKHandle h = open(keln::test::kBurner);
  Gate::instance().arm(kWriteTrack);
  std::atomic<bool> done{false};
  std::atomic<int> polls{0}, wentBack{0}, failed{0};
  std::thread poller([&] {
    int32_t last = 0;
    while (!done) {
      TKDeviceStatusEx_t s{};
      TKError_t e{};
      if (!tk_getcdrstatus_ex(&e, h, &s))
        ++failed;
      if (field(s.State) == 8 && field(s.TotalProgress) < last)
        ++wentBack;
      if (field(s.State) == 8)
        last = field(s.TotalProgress);
      ++polls;
    }
  });
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Ext", 16, h, 1, 0), 0) << err.ErrorText;
  Gate::instance().waitReached();
  const int before = polls;
  while (polls < before + 10)
    std::this_thread::yield();
  Gate::instance().open();
  const TKDeviceStatusEx_t last = ended(h);
  done = true;
  poller.join();
  EXPECT_EQ(field(last.Error.ErrorCode), 0u) << last.Error.ErrorText;
  EXPECT_EQ(failed.load(), 0);
  EXPECT_EQ(wentBack.load(), 0);
}

TEST_F(JobThreads, AStopFromAnotherThreadIsSeenWithinOneBlock) {
  const TKHandle h = open(keln::test::kBurner);
  Gate::instance().arm(kWriteTrack);
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Ext", 16, h, 1, 0), 0) << err.ErrorText;
  Gate::instance().waitReached();
  std::thread stopper([h] {
    TKError_t e{};
    EXPECT_NE(tk_setcdrstatus(&e, h, 1), 0) << e.ErrorText;
  });
  stopper.join();
  Gate::instance().open();
  const TKDeviceStatusEx_t last = ended(h);
  EXPECT_EQ(field(last.Error.ErrorCode), TK_ERR_INTERRUPTED);
  EXPECT_LE(field(last.TrackProgress), 20) << "the first of five blocks";
  EXPECT_EQ(field(disc(h)->firstWritable), -1);
}

TEST_F(JobThreads, TheEngineStopWaitsForARunningJob) {
  const TKHandle h = open(keln::test::kBurner);
  Gate::instance().arm(kWriteTrack);
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Ext", 16, h, 1, 0), 0) << err.ErrorText;
  Gate::instance().waitReached();
  std::atomic<bool> stopped{false};
  std::thread exiting([&] {
    ExitKelnToolkit();
    stopped = true;
  });
  // The stop asks the job to end and waits; the job ends once it goes on.
  Gate::instance().open();
  exiting.join();
  EXPECT_TRUE(stopped);
  // What the stopped job left is the disc at the next start.
  SUserFunc callbacks = keln::test::LineSink::callbacks();
  ASSERT_NE(InitKelnToolkitEx(&callbacks, LANG_ENGLISH, 0x4000000, &err), 0);
  const TKHandle again = open(keln::test::kBurner);
  EXPECT_EQ(field(disc(again)->firstWritable), -1) << "an unfinished session";
}

TEST_F(JobThreads, ADirectCopyHoldsBothRecordersAndCopiesEverySector) {
  const TKHandle source = open(keln::test::kBurner);
  const TKHandle target = open(keln::test::kSpare);
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Ext", 16, source, 0, 0), 0) << err.ErrorText;
  Gate::instance().arm(kReadTrack);
  ASSERT_NE(tk_copycddirect(1, &err, 0, source, target, 1), 0) << err.ErrorText;
  Gate::instance().waitReached();
  EXPECT_EQ(field(status(source).State), 7u) << "reading";
  EXPECT_NE(field(status(target).State), 0u);
  EXPECT_EQ(tk_writecd_vol(1, &err, 0, "Ext", 16, target, 0, 0), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_DEVICE_BUSY);
  Gate::instance().open();
  const TKDeviceStatusEx_t last = ended(target);
  EXPECT_EQ(field(last.Error.ErrorCode), 0u) << last.Error.ErrorText;
  EXPECT_EQ(field(ended(source).State), 0u);
  EXPECT_EQ(bytesOf(discFolder("cdr2") / "track01.iso"), bytesOf(image_));
  // The copy takes the track file it read for itself, never the source's.
  EXPECT_EQ(bytesOf(discFolder("cdr") / "track01.iso"), bytesOf(image_));
  const fs::path jobs = fs::path(std::getenv("KELN_ENGINE_STATE")) / "jobs";
  EXPECT_TRUE(!fs::exists(jobs) || fs::is_empty(jobs)) << "nothing staged is left";
  auto from = disc(source);
  auto to = disc(target);
  EXPECT_EQ(field(to->trackCount), field(from->trackCount));
  EXPECT_EQ(field(to->firstWritable), field(from->firstWritable)) << "closed as the source";
}

}  // namespace
