// Device jobs over the real engine at time scale 0: a job writes a volume
// (erasing a rewritable disc first when it holds something), a monitor
// watches an erase, and the refresh on the GUI thread frees the rows while
// they run. The tests run under ThreadSanitizer.
#include <devices/devicejobstarters.h>
#include <devices/devicejobthreads.h>
#include <devices/devicetexts.h>
#include <devices/progresslistctrl.h>
#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>
#include <kelnaw32/kelnaw32.h>
#include <kelntk32/errors.h>
#include <testsupport/hermetic.h>
#include <testsupport/runtool.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include <devices/tests/devicefixture.h>

namespace devices::test {
namespace {

namespace fs = std::filesystem;

std::string recorder(const std::string& id, const std::string& address, const std::string& disc,
                     int testWrite = 1) {
  std::ostringstream s;
  s << "[device " << id << "]\nkind = 102\nvendor = KELN\nproduct = " << id
    << "\nrevision = 1.00\naddress = " << address << "\ntestwrite = " << testWrite
    << "\nwritemethods = 0x7b11007f\nmediacapacity = 0x7b11007f\nreadtracks = 0x17f00018f\n"
       "tao = 7\ndao = 7\nrawdao = 7\nmultisession = 0xf1d\nfixation = 0x303\nerase = 0xf\n"
       "speeds.cdr-write = 4 8 16\nspeeds.cdrw-write = 4 10\n";
  if (!disc.empty())
    s << "disc = " << disc << "\n";
  return s.str() + "\n";
}

// Two recorders with blank CD-Rs, one with a CD-RW that holds data, one
// with a blank CD-RW.
std::string world(double timescale) {
  std::ostringstream s;
  s << "[engine]\ntimescale = " << timescale << "\nrealdrives = 0\n\n"
    << recorder("first", "0:1:0", "cdr1") << recorder("second", "0:2:0", "cdr2")
    << recorder("rewritable", "0:3:0", "rw") << recorder("blankrw", "0:4:0", "blank-rw")
    << "[disc cdr1]\nmedium = cd\ncapacity = 359847\n\n"
    << "[disc cdr2]\nmedium = cd\ncapacity = 359847\n\n"
    << "[disc rw]\nmedium = cd\ntype = rw\nstate = appendable\ncontent = data\n"
       "capacity = 359847\nused = 20000\n\n"
    << "[disc blank-rw]\nmedium = cd\ntype = rw\ncapacity = 359847\n";
  return s.str();
}

class DeviceJobsTest : public DeviceTableTest {
 protected:
  void SetUp() override {
    DeviceTableTest::SetUp();
    state_ = keln::test::freshFolder("state");
    setenv("KELN_ENGINE_STATE", state_.c_str(), 1);
    SetDevicePollWait([] { std::this_thread::yield(); });
  }
  void TearDown() override {
    gate_ = {};
    table_.reset();  // joins every job
    SetDevicePollWait(nullptr);
    DeviceTableTest::TearDown();
  }

  void Start(double timescale = 0) {
    UseWorld(world(timescale));
    StartAndScan();
  }

  // A data volume of one file in the engine's working folder.
  void MakeVolume(const std::string& name) {
    MakeDataVolume(*api_, name, "written by a device job\n");
  }

  CRecorder* Lock(int row) {
    Select(row);
    return table_->LockSelectedRecorder(nullptr);
  }

  fs::path DiscFolder(const std::string& id) const { return state_ / "discs" / id; }

  // The workers wait between polls until the test lets them go.
  void GateThePolls() {
    gate_ = std::make_shared<std::promise<void>>();
    std::shared_future<void> open = gate_->get_future().share();
    SetDevicePollWait([open] { open.wait(); });
  }
  void OpenTheGate() { gate_->set_value(); }

  fs::path state_;
  std::shared_ptr<std::promise<void>> gate_;
};

TEST_F(DeviceJobsTest, TwoRecordersWriteAtOnceAndBothDiscsRead) {
  Start();
  MakeVolume("Alpha");
  MakeVolume("Beta");
  const int first = RowOfProduct("first"), second = RowOfProduct("second");
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  CRecorder* a = Lock(first);
  CRecorder* b = Lock(second);
  ASSERT_TRUE(a && b);
  NotifyWindow notify;
  ASSERT_TRUE(StartWriteVolumeJob(*table_, "Alpha", a, &notify));
  ASSERT_TRUE(StartWriteVolumeJob(*table_, "Beta", b, &notify));
  EXPECT_FALSE(table_->AreAllDevicesIdle());
  RefreshUntilFree(first);
  RefreshUntilFree(second);
  EXPECT_EQ(Result(first), "Recording was successful");
  EXPECT_EQ(Result(second), "Recording was successful");
  EXPECT_TRUE(table_->AreAllDevicesIdle());
  ui::testing::RunEventLoopOnce();
  EXPECT_EQ(notify.received.size(), 2u);

  for (const auto& [disc, volume] : {std::pair{"cdr1", "ALPHA"}, std::pair{"cdr2", "BETA"}}) {
    const fs::path track = DiscFolder(disc) / "track01.iso";
    ASSERT_TRUE(fs::exists(track)) << disc;
    if (!keln::test::toolAvailable("isoinfo"))
      continue;
    const keln::test::ToolResult info = keln::test::runTool({"isoinfo", "-d", "-i", track});
    EXPECT_NE(info.out.find(std::string("Volume id: ") + volume), std::string::npos) << info.out;
    const keln::test::ToolResult file =
        keln::test::runTool({"isoinfo", "-J", "-x", "/notes.txt;1", "-i", track});
    EXPECT_EQ(file.out, "written by a device job\n")
        << keln::test::runTool({"isoinfo", "-J", "-l", "-i", track}).out;
  }
}

// Whether the job erases first depends on the disc it finds.
TEST_F(DeviceJobsTest, EraseFirstOnlyForARewritableDiscThatHoldsSomething) {
  Start();
  MakeVolume("Gamma");
  struct Case {
    const char* recorder;
    const char* disc;
    bool erases;
  };
  for (const Case& c : {Case{"rewritable", "rw", true}, Case{"blankrw", "blank-rw", false},
                        Case{"first", "cdr1", false}}) {
    SCOPED_TRACE(c.recorder);
    const int row = RowOfProduct(c.recorder);
    CRecorder* recorder = Lock(row);
    ASSERT_NE(recorder, nullptr);
    const auto before = Disc(recorder);
    ASSERT_TRUE(StartWriteVolumeJob(*table_, "Gamma", recorder, nullptr));
    RefreshUntilFree(row);
    EXPECT_EQ(Result(row), "Recording was successful");
    const auto after = Disc(recorder);
    // The old session is gone only when the disc was erased first.
    EXPECT_EQ(after->sessionCount, 1) << c.disc;
    if (!c.erases) {
      EXPECT_EQ(before->sessionCount, 0);
    }
  }

  // An erase nobody agreed to (a jukebox writer's disc) is told in the row.
  const int row = RowOfProduct("rewritable");
  CRecorder* recorder = Lock(row);
  auto job = std::make_unique<DeviceJob_t>();
  InitWriteVolumeJob(*job);
  job->eraseUnasked = 1;
  job->writeFlags = DEVJOB_FLAGS_WRITE;
  st_strcpy(job->volumePath, "Gamma", sizeof job->volumePath - 1);
  ASSERT_TRUE(StartDeviceJob(*table_, recorder, ACT_WRITE_VOLUME, std::move(job), nullptr));
  RefreshUntilFree(row);
  EXPECT_EQ(Result(row), "Recording was successful; the disc was quick-erased first");
  EXPECT_EQ(Disc(recorder)->sessionCount, 1);
}

// A disc read into a track list, written to another recorder: as a track
// list, and as the writing side of a disc copy with its source named.
TEST_F(DeviceJobsTest, TrackListJobsWriteWhatTheEngineRead) {
  Start();
  CRecorder* reader = Lock(RowOfProduct("rewritable"));
  TKCDDescr_t* trackList = nullptr;
  TKError_t err{};
  ASSERT_TRUE(
      reader->mf_ReadCD(&trackList, keln::test::freshFolder("read").c_str(), TK_WM_DAO, 1, &err))
      << err.ErrorText;
  ASSERT_TRUE(table_->ReleaseRecorder(reader, false));
  struct Case {
    const char* recorder;
    bool discCopy;
    int32_t activity;
    const char* result;
  };
  for (const Case& c : {Case{"first", false, ACT_WRITE_TLF, "Tracklist successfully written"},
                        Case{"second", true, ACT_DISC_COPY_WRITE, "Disc copy was successful"}}) {
    const int row = RowOfProduct(c.recorder);
    CRecorder* writer = Lock(row);
    ASSERT_TRUE(
        StartWriteTrackListJob(*table_, trackList, writer, c.discCopy, "the source", nullptr));
    EXPECT_EQ(table_->Row(row).activity, c.activity);
    EXPECT_STREQ(table_->Row(row).sourceName, c.discCopy ? "the source" : "");
    RefreshUntilFree(row);
    EXPECT_EQ(Result(row), c.result);
    EXPECT_EQ(Disc(writer)->sessionCount, 1);
  }
}

TEST_F(DeviceJobsTest, RefusedStartEndsWithTheActivitysFailureText) {
  Start();
  const int row = RowOfProduct("first");
  CRecorder* recorder = Lock(row);
  ASSERT_NE(recorder, nullptr);
  // No such volume: the engine refuses the write.
  ASSERT_TRUE(StartWriteVolumeJob(*table_, "Missing", recorder, nullptr));
  RefreshUntilFree(row);
  EXPECT_EQ(Result(row), "Recording failed" + std::string(kExtraInfoSuffix));
  EXPECT_NE(table_->Row(row).ErrorCode(), 0u);

  // A DDP set cannot be written by this engine yet: its text is kept.
  recorder = Lock(row);
  ASSERT_TRUE(StartWriteDDPJob(*table_, "nowhere", "", recorder, nullptr));
  RefreshUntilFree(row);
  EXPECT_EQ(Result(row).rfind("DDP to Disc failed", 0), 0u) << Result(row);
  EXPECT_NE(table_->Row(row).ErrorCode(), 0u);
}

// A cancel that comes before the engine job started must not end as a
// success with nothing written; it reads as the stop it was.
TEST_F(DeviceJobsTest, CancelBeforeTheStartIsAStopAndWritesNothing) {
  Start();
  MakeVolume("Delta");
  const int row = RowOfProduct("first");
  CRecorder* recorder = Lock(row);
  GateThePolls();
  ASSERT_TRUE(StartWriteVolumeJob(*table_, "Delta", recorder, nullptr));
  table_->Row(row).worker->Cancel();
  // The program may not close while the job lives.
  table_->UpdateDeviceRows();
  EXPECT_FALSE(table_->AreAllDevicesIdle());
  EXPECT_FALSE(table_->ResetEntry(row));
  EXPECT_FALSE(table_->ReleaseRecorder(recorder, false));
  OpenTheGate();
  RefreshUntilFree(row);
  EXPECT_EQ(Result(row).rfind("Recording was cancelled", 0), 0u) << Result(row);
  EXPECT_EQ(table_->Row(row).ErrorCode(), uint32_t{TK_ERR_INTERRUPTED});
  EXPECT_EQ(Disc(recorder)->sessionCount, 0);
  EXPECT_TRUE(table_->AreAllDevicesIdle());
}

// Until its engine work runs, a job's row once showed the device's idle
// state with the figures of its last job: "Idle" at 100 %.
TEST_F(DeviceJobsTest, BeforeTheWriteRunsTheRowShowsNoIdleStateAndNoOldProgress) {
  // At a medium's pace, so the write cannot have ended by the second look.
  Start(0.05);
  MakeVolume("Zeta");
  const int row = RowOfProduct("rewritable");
  CRecorder* recorder = Lock(row);
  TKError_t err{};
  ASSERT_TRUE(recorder->mf_EraseDisc(1, 0, &err, 0)) << err.ErrorText;
  ASSERT_TRUE(StartDeviceMonitor(*table_, recorder, ACT_ERASE_DISC, nullptr));
  RefreshUntilFree(row);  // the device's last status: idle at 100 %

  // The worker's waits are let through one at a time.
  struct Steps {
    std::mutex m;
    std::condition_variable cv;
    int entered = 0;
    int allowed = 0;
    void wait() {
      std::unique_lock hold(m);
      ++entered;
      cv.notify_all();
      cv.wait(hold, [&] { return allowed >= entered; });
    }
    void waitEntered(int n) {
      std::unique_lock hold(m);
      cv.wait(hold, [&] { return entered >= n; });
    }
    void allow(int n) {
      std::lock_guard hold(m);
      allowed = n;
      cv.notify_all();
    }
  };
  auto steps = std::make_shared<Steps>();
  SetDevicePollWait([steps] { steps->wait(); });
  struct LetGo {
    std::shared_ptr<Steps> steps;
    ~LetGo() { steps->allow(1 << 30); }
  } letGo{steps};

  recorder = Lock(row);
  ASSERT_TRUE(StartWriteVolumeJob(*table_, "Zeta", recorder, nullptr));
  for (int step = 1; step <= 2; ++step) {
    SCOPED_TRACE(step);
    steps->waitEntered(step);
    table_->UpdateDeviceRows();
    EXPECT_NE(dlg_->List()->GetItemText(row, 2), "Idle");
    EXPECT_NE(table_->Row(row).live.totalPercent, 100);
    steps->allow(step);
  }
  steps->allow(1 << 30);
  RefreshUntilFree(row);
  EXPECT_EQ(Result(row), "Recording was successful");
}

TEST_F(DeviceJobsTest, CancelAfterTheEndKeepsTheSuccess) {
  Start();
  MakeVolume("Eps");
  const int row = RowOfProduct("first");
  CRecorder* recorder = Lock(row);
  ASSERT_TRUE(StartWriteVolumeJob(*table_, "Eps", recorder, nullptr));
  while (!table_->Row(row).worker->Ended())
    std::this_thread::yield();
  table_->Row(row).worker->Cancel();
  RefreshUntilFree(row);
  EXPECT_EQ(Result(row), "Recording was successful");
}

TEST_F(DeviceJobsTest, MonitoredEraseReportsFromTheEngineStatus) {
  Start();
  const int row = RowOfProduct("rewritable");
  CRecorder* recorder = Lock(row);
  TKError_t err{};
  ASSERT_TRUE(recorder->mf_EraseDisc(1, 0, &err, 0)) << err.ErrorText;
  ASSERT_TRUE(StartDeviceMonitor(*table_, recorder, ACT_ERASE_DISC, nullptr));
  RefreshUntilFree(row);
  EXPECT_EQ(Result(row), "Erase disc was successful");
  EXPECT_EQ(Disc(recorder)->discKind, 1u);  // blank

  // A refused erase leaves its failure in the device's status; an activity
  // the table does not know names the device.
  const int first = RowOfProduct("first");
  recorder = Lock(first);
  EXPECT_FALSE(recorder->mf_EraseDisc(1, 0, &err, 0));
  ASSERT_TRUE(StartDeviceMonitor(*table_, recorder, 42, nullptr));
  RefreshUntilFree(first);
  EXPECT_EQ(Result(first), "Unknown action failed on device: " +
                               std::string(table_->Row(first).displayName) + kExtraInfoSuffix);
}

class DeviceJobsSlowTest : public DeviceJobsTest {};

// At a thousand times real time the write outlasts the test: the cancel
// stops it, the row shows "Cancelling" until the device is idle.
TEST_F(DeviceJobsSlowTest, CancelWhileWritingStopsTheEngineJob) {
  Start(1000);
  MakeVolume("Slow");
  const int row = RowOfProduct("first");
  CRecorder* recorder = Lock(row);
  ASSERT_TRUE(StartWriteVolumeJob(*table_, "Slow", recorder, nullptr));
  DeviceEntry_t& r = table_->Row(row);
  while (r.live.phase != 8 && r.worker)
    table_->UpdateDeviceRows();
  ASSERT_NE(r.worker, nullptr) << "the write ended before it was seen writing";
  r.worker->Cancel();
  while (!r.worker->Status().stopping)
    std::this_thread::yield();
  table_->UpdateDeviceRows();
  // The next poll may already have seen the device idle.
  const std::string action = dlg_->List()->GetItemText(row, 2);
  EXPECT_TRUE(action == "Cancelling Writing" || action == "Idle") << action;
  RefreshUntilFree(row);
  EXPECT_EQ(Result(row).rfind("Recording was cancelled", 0), 0u) << Result(row);
  EXPECT_EQ(table_->Row(row).ErrorCode(), uint32_t{TK_ERR_INTERRUPTED});
}

}  // namespace
}  // namespace devices::test
