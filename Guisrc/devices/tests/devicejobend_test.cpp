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

#include <future>
#include <thread>

#include <devices/tests/devicefixture.h>

namespace devices::test {
namespace {

// What a worker does on its row, step by step as the test allows it.
std::thread FakeWorker(DeviceEntry_t& row, std::shared_future<void> busy,
                       std::shared_future<void> end, uint32_t errorCode) {
  return std::thread([&row, busy, end, errorCode] {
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
    row.finished.store(1, std::memory_order_release);
  });
}

class DeviceJobEndTest : public DeviceTableTest {};

TEST_F(DeviceJobEndTest, FinishedJobResetsRowRestoresParamsAndNotifiesOnce) {
  StartAndScan();
  Select(0);
  CRecorder* recorder = table_->LockSelectedRecorder(nullptr);
  ASSERT_NE(recorder, nullptr);
  const uint16_t speedBefore = recorder->mf_GetWriteCDRSpeed();
  ASSERT_TRUE(table_->SaveRecorderParams(recorder));
  // The job changes the recorder's parameters.
  ASSERT_TRUE(recorder->mf_SetWriteCDRSpeed(static_cast<uint16_t>(speedBefore == 8 ? 16 : 8)));
  ASSERT_NE(recorder->mf_GetWriteCDRSpeed(), speedBefore);

  NotifyWindow notify;
  DeviceEntry_t& row = table_->Row(0);
  row.activity = ACT_WRITE_VOLUME;
  row.jobListener = &notify;
  row.job = std::make_unique<DeviceJob_t>();
  InitWriteVolumeJob(*row.job);

  std::promise<void> busy, end;
  table_->AttachWorker(0, FakeWorker(row, busy.get_future().share(), end.get_future().share(), 0));

  // While the job runs the program may not close, and the row shows it.
  EXPECT_FALSE(table_->AreAllDevicesIdle());
  table_->UpdateDeviceRows();
  devices::CProgressListCtrl* list = dlg_->List();
  EXPECT_EQ(list->GetItemText(0, 1), "Write Volume");
  EXPECT_EQ(list->GetItemImage(0, 1), IMG_LOCKED);

  busy.set_value();
  end.set_value();
  // Wait for the worker's last write without a clock: the refresh joins.
  while (!row.finished.load(std::memory_order_acquire))
    std::this_thread::yield();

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
  Select(1);
  CRecorder* recorder = table_->LockSelectedRecorder(nullptr);
  ASSERT_NE(recorder, nullptr);
  DeviceEntry_t& row = table_->Row(1);
  row.activity = ACT_WRITE_VOLUME;

  std::promise<void> busy, end;
  table_->AttachWorker(1, FakeWorker(row, busy.get_future().share(), end.get_future().share(), 7));
  while (row.state.load() != 8)
    std::this_thread::yield();
  table_->UpdateDeviceRows();
  devices::CProgressListCtrl* list = dlg_->List();
  EXPECT_EQ(list->GetItemText(1, 2), "Writing 16x");

  ASSERT_TRUE(table_->CancelSelectedAction());
  busy.set_value();
  while (!row.cancelling.load())
    std::this_thread::yield();
  table_->UpdateDeviceRows();
  EXPECT_EQ(list->GetItemText(1, 2), "Cancelling Writing");

  end.set_value();
  while (!row.finished.load(std::memory_order_acquire))
    std::this_thread::yield();
  table_->UpdateDeviceRows();
  EXPECT_EQ(list->GetItemText(1, 6), std::string("Recording failed") + kExtraInfoSuffix);
  EXPECT_EQ(list->GetItemImage(1, 6), IMG_RESULT_ERROR);
  EXPECT_EQ(list->GetItemText(1, 2), "Idle");
  table_->ReleaseRecorder(recorder, false);
}

TEST_F(DeviceJobEndTest, TableDestroyedWhileAWorkerRunsStopsAndJoinsIt) {
  StartAndScan();
  DeviceEntry_t& row = table_->Row(0);
  // A worker that ends once it is asked to cancel.
  table_->AttachWorker(0, std::thread([&row] {
                         while (!row.cancelRequest.load())
                           std::this_thread::yield();
                         row.finished.store(1, std::memory_order_release);
                       }));
  EXPECT_FALSE(table_->AreAllDevicesIdle());
  table_.reset();  // must not return before the worker has ended
  SUCCEED();
}

}  // namespace
}  // namespace devices::test
