// The end of a job on a device row: a worker thread writes the row's live
// fields and, last, `finished`; the refresh on the GUI thread joins it,
// puts the saved parameters back, posts the end-of-job message exactly once
// and frees the row. Runs under ThreadSanitizer, which catches a row field
// shared without the agreed atomics or lock.
#include <devices/devicetexts.h>
#include <devices/progresslistctrl.h>
#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>
#include <kelnui/messages.h>
#include <kelnui/testing/scriptedui.h>

#include <functional>
#include <future>
#include <thread>

#include <devices/tests/devicefixture.h>

namespace devices::test {
namespace {

// What a worker does on its row, step by step as the test allows it.
std::function<void(DeviceEntry_t&)> FakeJob(std::shared_future<void> busy,
                                            std::shared_future<void> end, uint32_t errorCode) {
  return [busy, end, errorCode](DeviceEntry_t& row) {
    row.SetResultText("");
    row.state.store(8, std::memory_order_relaxed);
    row.totalProgress.store(40, std::memory_order_relaxed);
    row.trackProgress.store(60, std::memory_order_relaxed);
    row.bufferFill.store(90, std::memory_order_relaxed);
    row.speed.store(16, std::memory_order_relaxed);
    busy.wait();
    if (row.cancelRequest.exchange(0))
      row.cancelling.store(1, std::memory_order_relaxed);
    end.wait();
    TKError_t err{};
    err.ErrorCode = errorCode;
    row.state.store(0, std::memory_order_relaxed);
    row.SetOutcome(err, errorCode ? "Recording failed" : "Recording was successful");
  };
}

class DeviceJobEndTest : public DeviceTableTest {
 protected:
  // Selects and locks a recorder's row for a job that writes a volume.
  CRecorder* LockForJob(int row) {
    Select(row);
    CRecorder* recorder = table_->LockSelectedRecorder(nullptr);
    table_->Row(row).activity = ACT_WRITE_VOLUME;
    return recorder;
  }
  // Starts the scripted job on the row; it goes on as LetTheJobRun and LetTheJobEnd allow.
  bool StartScriptedJob(int row, uint32_t errorCode) {
    return table_->StartWorker(
        row, FakeJob(busy_.get_future().share(), end_.get_future().share(), errorCode));
  }
  void LetTheJobRun() { busy_.set_value(); }
  // Lets the job end and waits, without a clock, for its last write.
  void LetTheJobEnd(int row) {
    end_.set_value();
    while (!table_->Row(row).finished.load(std::memory_order_acquire))
      std::this_thread::yield();
  }

  void TearDown() override {
    // A test that stopped early leaves its job waiting: abandoning the
    // promises lets it end before the table joins it.
    busy_ = {};
    end_ = {};
    DeviceTableTest::TearDown();
  }

 private:
  std::promise<void> busy_, end_;
};

TEST_F(DeviceJobEndTest, FinishedJobResetsRowRestoresParamsAndNotifiesOnce) {
  StartAndScan();
  CRecorder* recorder = LockForJob(0);
  ASSERT_NE(recorder, nullptr);
  const uint16_t speedBefore = recorder->mf_GetWriteCDRSpeed();
  ASSERT_TRUE(table_->SaveRecorderParams(recorder));
  // The job changes the recorder's parameters.
  ASSERT_TRUE(recorder->mf_SetWriteCDRSpeed(static_cast<uint16_t>(speedBefore == 8 ? 16 : 8)));
  ASSERT_NE(recorder->mf_GetWriteCDRSpeed(), speedBefore);

  NotifyWindow notify;
  DeviceEntry_t& row = table_->Row(0);
  row.jobListener = &notify;
  row.job = std::make_unique<DeviceJob_t>();
  InitWriteVolumeJob(*row.job);
  ASSERT_TRUE(StartScriptedJob(0, 0));

  // While the job runs the program may not close, and the row shows it.
  EXPECT_FALSE(table_->AreAllDevicesIdle());
  table_->UpdateDeviceRows();
  devices::CProgressListCtrl* list = dlg_->List();
  EXPECT_EQ(list->GetItemText(0, 1), "Write Volume");
  EXPECT_EQ(list->GetItemImage(0, 1), IMG_LOCKED);

  LetTheJobRun();
  LetTheJobEnd(0);
  table_->UpdateDeviceRows();
  table_->UpdateDeviceRows();            // a second tick must not notify again
  EXPECT_TRUE(notify.received.empty());  // queued, not sent
  ui::testing::RunEventLoopOnce();
  ASSERT_EQ(notify.received.size(), 1u);
  EXPECT_EQ(notify.received[0], reinterpret_cast<ui::LPARAM>(recorder));

  EXPECT_EQ(row.locked, 0);
  EXPECT_EQ(row.activity, ACT_NONE);
  EXPECT_EQ(row.job, nullptr);
  EXPECT_FALSE(row.worker.joinable());
  EXPECT_EQ(row.savedParams, nullptr);
  EXPECT_EQ(row.totalProgress.load(), -1);
  EXPECT_EQ(recorder->mf_GetWriteCDRSpeed(), speedBefore);
  EXPECT_TRUE(table_->AreAllDevicesIdle());
  EXPECT_EQ(list->GetItemText(0, 1), "Available");
  EXPECT_EQ(list->GetItemText(0, 2), "Idle");
  EXPECT_EQ(list->GetItemText(0, 6), "Recording was successful");
  EXPECT_EQ(list->GetItemImage(0, 6), IMG_RESULT_OK);
  table_->ReleaseRecorder(recorder, false);
}

TEST_F(DeviceJobEndTest, CancelledJobShowsCancellingThenTheFailure) {
  StartAndScan();
  CRecorder* recorder = LockForJob(1);
  ASSERT_NE(recorder, nullptr);
  DeviceEntry_t& row = table_->Row(1);
  ASSERT_TRUE(StartScriptedJob(1, 7));
  while (row.state.load() != 8)
    std::this_thread::yield();
  table_->UpdateDeviceRows();
  devices::CProgressListCtrl* list = dlg_->List();
  EXPECT_EQ(list->GetItemText(1, 2), "Writing 16x");

  ASSERT_TRUE(table_->CancelSelectedAction());
  LetTheJobRun();
  while (!row.cancelling.load())
    std::this_thread::yield();
  table_->UpdateDeviceRows();
  EXPECT_EQ(list->GetItemText(1, 2), "Cancelling Writing");

  LetTheJobEnd(1);
  table_->UpdateDeviceRows();
  EXPECT_EQ(list->GetItemText(1, 6), std::string("Recording failed") + kExtraInfoSuffix);
  EXPECT_EQ(list->GetItemImage(1, 6), IMG_RESULT_ERROR);
  EXPECT_EQ(list->GetItemText(1, 2), "Idle");
  table_->ReleaseRecorder(recorder, false);
}

TEST_F(DeviceJobEndTest, TableDestroyedWhileAWorkerRunsStopsAndJoinsIt) {
  StartAndScan();
  // A worker that ends once it is asked to cancel.
  ASSERT_TRUE(table_->StartWorker(0, [](DeviceEntry_t& row) {
    while (!row.cancelRequest.load())
      std::this_thread::yield();
  }));
  EXPECT_FALSE(table_->AreAllDevicesIdle());
  table_.reset();  // must not return before the worker has ended
  SUCCEED();
}

// A cancel pressed on a locked row with no job once stayed set and stopped
// the next job on the row at its first look.
TEST_F(DeviceJobEndTest, ACancelPressedBeforeTheJobStartsDoesNotReachIt) {
  StartAndScan();
  Select(0);
  CRecorder* recorder = table_->LockSelectedRecorder(nullptr);
  ASSERT_NE(recorder, nullptr);
  ASSERT_TRUE(table_->CancelSelectedAction());
  DeviceEntry_t& row = table_->Row(0);
  row.trackProgress.store(70);  // left by an earlier job

  std::promise<int> seen;
  ASSERT_TRUE(table_->StartWorker(0, [&seen](DeviceEntry_t& r) {
    seen.set_value(r.cancelRequest.load() * 10 + (r.trackProgress.load() == -1));
  }));
  EXPECT_EQ(seen.get_future().get(), 1) << "no cancel, no progress of an earlier job";
  while (!row.finished.load(std::memory_order_acquire))
    std::this_thread::yield();
  table_->UpdateDeviceRows();
  table_->ReleaseRecorder(recorder, false);
}

// Releasing or resetting a row under a running worker once cancelled and
// joined it on the GUI thread, which hangs when the worker waits for that
// thread. Both are refused; the job goes on and ends as usual.
TEST_F(DeviceJobEndTest, ReleaseAndResetAreRefusedWhileTheWorkerRuns) {
  StartAndScan();
  CRecorder* recorder = LockForJob(0);
  ASSERT_NE(recorder, nullptr);
  DeviceEntry_t& row = table_->Row(0);
  ASSERT_TRUE(StartScriptedJob(0, 0));
  EXPECT_FALSE(table_->ReleaseRecorder(recorder, true));
  EXPECT_FALSE(table_->ResetEntry(0));
  EXPECT_FALSE(table_->StartWorker(0, [](DeviceEntry_t&) {})) << "a second job on a busy row";
  EXPECT_TRUE(table_->IsWorkerRunning(0));
  EXPECT_EQ(row.locked, 1);
  EXPECT_EQ(row.activity, ACT_WRITE_VOLUME);
  EXPECT_EQ(row.cancelRequest.load(), 0);
  EXPECT_NE(row.recorder, nullptr);

  LetTheJobRun();
  LetTheJobEnd(0);
  EXPECT_FALSE(table_->IsWorkerRunning(0));
  table_->UpdateDeviceRows();
  EXPECT_EQ(row.locked, 0);
  EXPECT_TRUE(table_->ReleaseRecorder(recorder, true));
}

// The engine calls at a job's end pump the callbacks, and the pump can run
// the refresh again: the job must still end once.
class ReenteringListener : public NotifyWindow {
 public:
  void OnDeviceJobDone(CRecorder* recorder) override {
    NotifyWindow::OnDeviceJobDone(recorder);
    if (table && !reentered) {
      reentered = true;
      table->UpdateDeviceRows();
    }
  }
  CDeviceManager* table = nullptr;
  bool reentered = false;
};

TEST_F(DeviceJobEndTest, ARefreshReenteredAtTheJobsEndPostsTheEndOnce) {
  StartAndScan();
  Select(0);
  CRecorder* recorder = table_->LockSelectedRecorder(nullptr);
  ASSERT_NE(recorder, nullptr);
  ReenteringListener notify;
  notify.table = table_.get();
  DeviceEntry_t& row = table_->Row(0);
  row.jobListener = &notify;
  ASSERT_TRUE(table_->StartWorker(0, [](DeviceEntry_t&) {}));
  while (!row.finished.load(std::memory_order_acquire))
    std::this_thread::yield();
  table_->UpdateDeviceRows();
  ui::testing::RunEventLoopOnce();
  EXPECT_TRUE(notify.reentered);
  EXPECT_EQ(notify.received.size(), 1u);
  table_->ReleaseRecorder(recorder, false);
}

}  // namespace
}  // namespace devices::test
