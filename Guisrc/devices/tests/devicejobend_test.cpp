// The end of a job on a device row: the row's background job reports its
// status and, last, its outcome; the refresh on the GUI thread joins it,
// stores the outcome in the row, puts the saved parameters back, posts the
// end-of-job message exactly once and frees the row. Runs under
// ThreadSanitizer, which catches a row field shared with the job's thread.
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

// What a job does on its row, step by step as the test allows it.
CDeviceManager::RowWork FakeJob(std::shared_future<void> busy, std::shared_future<void> end,
                                uint32_t errorCode) {
  return [busy, end, errorCode](const DeviceEntry_t&, app::JobContext& context) {
    context.SetPhase(8);
    context.SetTotalPercent(40);
    context.SetItemPercent(60);
    context.SetBufferFill(90);
    context.SetSpeed(16);
    busy.wait();
    if (context.CancelRequested())
      context.ReportStopping();
    end.wait();
    context.SetPhase(0);
    if (errorCode)
      return app::JobOutcome::Failure(static_cast<int32_t>(errorCode), "Recording failed");
    return app::JobOutcome::Success("Recording was successful");
  };
}

// Waits, without a clock, until the row's job has returned.
void WaitForTheEnd(const DeviceEntry_t& row) {
  while (!row.worker->Ended())
    std::this_thread::yield();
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
    WaitForTheEnd(table_->Row(row));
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
  EXPECT_EQ(row.worker, nullptr);
  EXPECT_EQ(row.savedParams, nullptr);
  EXPECT_EQ(row.live.totalPercent, -1);
  EXPECT_EQ(recorder->mf_GetWriteCDRSpeed(), speedBefore);
  EXPECT_TRUE(table_->AreAllDevicesIdle());
  EXPECT_EQ(list->GetItemText(0, 1), "Available");
  EXPECT_EQ(list->GetItemText(0, 2), "Idle");
  EXPECT_EQ(list->GetItemText(0, 6), "Recording was successful");
  EXPECT_EQ(list->GetItemImage(0, 6), IMG_RESULT_OK);
  EXPECT_TRUE(table_->ReleaseRecorder(recorder, false));
}

TEST_F(DeviceJobEndTest, CancelledJobShowsCancellingThenTheFailure) {
  StartAndScan();
  CRecorder* recorder = LockForJob(1);
  ASSERT_NE(recorder, nullptr);
  DeviceEntry_t& row = table_->Row(1);
  ASSERT_TRUE(StartScriptedJob(1, 7));
  while (row.worker->Status().phase != 8)
    std::this_thread::yield();
  table_->UpdateDeviceRows();
  devices::CProgressListCtrl* list = dlg_->List();
  EXPECT_EQ(list->GetItemText(1, 2), "Writing 16x");

  ASSERT_TRUE(table_->CancelSelectedAction());
  LetTheJobRun();
  while (!row.worker->Status().stopping)
    std::this_thread::yield();
  table_->UpdateDeviceRows();
  EXPECT_EQ(list->GetItemText(1, 2), "Cancelling Writing");

  LetTheJobEnd(1);
  table_->UpdateDeviceRows();
  EXPECT_EQ(list->GetItemText(1, 6), std::string("Recording failed") + kExtraInfoSuffix);
  EXPECT_EQ(list->GetItemImage(1, 6), IMG_RESULT_ERROR);
  EXPECT_EQ(list->GetItemText(1, 2), "Idle");
  EXPECT_TRUE(table_->ReleaseRecorder(recorder, false));
}

// A cancelled write once left no line in the log window. The log line is
// what outlasts the row's result, which the row's next lock clears.
TEST_F(DeviceJobEndTest, EveryEndLeavesALogLineThatOutlastsTheRowsResult) {
  struct Case {
    const char* name;
    app::JobOutcome outcome;
    const char* line;  // after the result and the device
  };
  const Case cases[] = {
      {"written", app::JobOutcome::Success("Recording was successful"), ""},
      {"stopped by the user",
       app::JobOutcome::Cancelled(2121, "Recording was cancelled", "Writing stopped by the user"),
       ": Writing stopped by the user"},
      {"failed", app::JobOutcome::Failure(2020, "Recording failed", "No disc in the recorder"),
       ": No disc in the recorder"},
  };
  StartAndScan();
  const int row = 0;
  const std::string device = table_->Row(row).displayName;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_.logLines.clear();
    ASSERT_NE(LockForJob(row), nullptr);
    ASSERT_TRUE(table_->StartWorker(
        row, [&c](const DeviceEntry_t&, app::JobContext&) { return c.outcome; }));
    EXPECT_EQ(table_->Row(row).ResultText(), "") << "a new job clears the last result";
    WaitForTheEnd(table_->Row(row));
    table_->UpdateDeviceRows();
    ASSERT_EQ(host_.logLines.size(), 1u);
    EXPECT_EQ(host_.logLines[0], c.outcome.text + " on " + device + c.line);

    EXPECT_EQ(table_->Row(row).ResultText(), c.outcome.text);

    CRecorder* reader = table_->LockSelectedRecorder(nullptr);
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(table_->ReleaseRecorder(reader, false));
    table_->UpdateDeviceRows();
    EXPECT_EQ(table_->Row(row).ResultText(), "");
    EXPECT_EQ(host_.logLines.size(), 1u) << "a lock writes no line and takes none back";
  }
}

TEST_F(DeviceJobEndTest, TableDestroyedWhileAWorkerRunsStopsAndJoinsIt) {
  StartAndScan();
  // A job that ends once it is asked to cancel.
  ASSERT_TRUE(table_->StartWorker(0, [](const DeviceEntry_t&, app::JobContext& context) {
    while (!context.CancelRequested())
      std::this_thread::yield();
    return app::JobOutcome::Cancelled();
  }));
  EXPECT_FALSE(table_->AreAllDevicesIdle());
  table_.reset();  // must not return before the job has ended
  SUCCEED();
}

// A cancel pressed on a locked row with no job once stayed set and stopped
// the next job on the row at its first look.
TEST_F(DeviceJobEndTest, ACancelPressedBeforeTheJobStartsDoesNotReachIt) {
  StartAndScan();
  Select(0);
  CRecorder* recorder = table_->LockSelectedRecorder(nullptr);
  ASSERT_NE(recorder, nullptr);
  DeviceEntry_t& row = table_->Row(0);
  // An earlier job left its progress in the row.
  ASSERT_TRUE(table_->StartWorker(0, [](const DeviceEntry_t&, app::JobContext& context) {
    context.SetItemPercent(70);
    return app::JobOutcome::Success();
  }));
  WaitForTheEnd(row);
  row.live = row.worker->Status();
  ASSERT_EQ(row.live.itemPercent, 70);
  ASSERT_TRUE(table_->CancelSelectedAction());

  std::promise<bool> sawCancel;
  ASSERT_TRUE(table_->StartWorker(0, [&sawCancel](const DeviceEntry_t&, app::JobContext& context) {
    sawCancel.set_value(context.CancelRequested());
    return app::JobOutcome::Success();
  }));
  EXPECT_EQ(row.live.itemPercent, -1) << "no progress of an earlier job";
  EXPECT_FALSE(sawCancel.get_future().get()) << "no cancel";
  WaitForTheEnd(row);
  table_->UpdateDeviceRows();
  EXPECT_TRUE(table_->ReleaseRecorder(recorder, false));
}

// Releasing or resetting a row under a running job once cancelled and
// joined it on the GUI thread, which hangs when the job waits for that
// thread. Both are refused; the job goes on and ends as usual.
TEST_F(DeviceJobEndTest, ReleaseAndResetAreRefusedWhileTheWorkerRuns) {
  StartAndScan();
  CRecorder* recorder = LockForJob(0);
  ASSERT_NE(recorder, nullptr);
  DeviceEntry_t& row = table_->Row(0);
  ASSERT_TRUE(StartScriptedJob(0, 0));
  EXPECT_FALSE(table_->ReleaseRecorder(recorder, true));
  EXPECT_FALSE(table_->ResetEntry(0));
  EXPECT_FALSE(table_->StartWorker(0, [](const DeviceEntry_t&, app::JobContext&) {
    return app::JobOutcome::Success();
  })) << "a second job on a busy row";
  EXPECT_TRUE(table_->IsWorkerRunning(0));
  EXPECT_EQ(row.locked, 1);
  EXPECT_EQ(row.activity, ACT_WRITE_VOLUME);
  EXPECT_FALSE(row.worker->Status().cancelRequested);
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
  ASSERT_TRUE(table_->StartWorker(
      0, [](const DeviceEntry_t&, app::JobContext&) { return app::JobOutcome::Success(); }));
  WaitForTheEnd(row);
  table_->UpdateDeviceRows();
  ui::testing::RunEventLoopOnce();
  EXPECT_TRUE(notify.reentered);
  EXPECT_EQ(notify.received.size(), 1u);
  EXPECT_TRUE(table_->ReleaseRecorder(recorder, false));
}

}  // namespace
}  // namespace devices::test
