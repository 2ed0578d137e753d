// The device table: the 300 ms refresh, the end of a job, resetting a row
// and the double click on a row.
#include <kelnapi/jukebox.h>
#include <kelnapi/recorder.h>
#include <kelnapi/tape.h>
#include <kelnaw32/kelnaw32.h>
#include <kelntk32/errors.h>
#include <kelnui/messages.h>
#include <kelnui/services.h>

#include <QProgressBar>

#include <cstring>

#include <app/common/apptexts.h>
#include <app/common/textformat.h>
#include <devices/devicehost.h>
#include <devices/deviceids.h>
#include <devices/devicejoblistener.h>
#include <devices/devicemanager.h>
#include <devices/devicetexts.h>
#include <devices/progresslistctrl.h>

namespace devices {

namespace {

// An ended job's outcome as the row keeps it: the result text, with the
// engine's error code and text behind it.
void storeOutcome(DeviceEntry_t& r, const app::JobStatus& end) {
  TKError_t error{};
  error.ErrorCode = static_cast<uint32_t>(end.code);
  st_strcpy(error.ErrorText, end.detail.c_str(), sizeof error.ErrorText - 1);
  r.SetOutcome(error, end.resultText);
}

// The log window's line for an action's end: the row's new result on its
// device, and the engine's reason for an action that did not succeed. A
// stop the user asked for is told with its reason too.
std::string endLine(const DeviceEntry_t& r, const std::string& result, bool succeeded,
                    const std::string& reason) {
  const std::string device = r.deviceNameCopy[0] ? r.deviceNameCopy : r.displayName;
  if (!succeeded && !reason.empty())
    return app::FormatText(app::UiText(IDS_DEVICE_JOB_ENDED_REASON_LINE), {result, device, reason});
  return app::FormatText(app::UiText(IDS_DEVICE_JOB_ENDED_LINE), {result, device});
}

}  // namespace

bool CDeviceManager::ResetEntry(int row) {
  if (RefuseWhileWorking(row, "reset"))
    return false;
  DeviceEntry_t& r = rows_[static_cast<size_t>(row)];
  DropEndedJob(r);
  r.locked = 0;
  r.activity = ACT_NONE;
  r.live = app::JobStatus{};
  r.jobListener = nullptr;
  r.job.reset();
  return true;
}

void CDeviceManager::DropEndedJob(DeviceEntry_t& r) {
  if (!r.worker)
    return;
  storeOutcome(r, r.worker->Status());
  r.worker.reset();  // ended: the join is immediate
}

void CDeviceManager::UpdateDeviceRows() {
  for (int i = 0; i < count_; ++i) {
    DeviceEntry_t& r = rows_[static_cast<size_t>(i)];
    if (r.worker) {
      r.live = r.worker->Status();
      if (r.live.Ended())
        EndJob(i);
    }
    ApplyRowView(i);
  }
}

void CDeviceManager::EndJob(int row) {
  DeviceEntry_t& r = rows_[static_cast<size_t>(row)];
  // Taken from the row first: the engine calls below pump the callbacks,
  // which may run this refresh again, and the job must end only once. The
  // work has returned, so the join is immediate and nothing else reads the
  // row from now on.
  const std::unique_ptr<app::BackgroundJob> ended = std::move(r.worker);
  ended->Join();
  storeOutcome(r, r.live);
  if (host_ && !r.live.resultText.empty())
    host_->WriteLogLine(
        endLine(r, r.live.resultText, r.live.state == app::JobState::Succeeded, r.live.detail));
  RestoreRowParams(r);
  if (r.jobListener)
    r.jobListener->OnDeviceJobDone(r.recorder.get());
  (void)ResetEntry(row);  // the row's job has ended: the reset is not refused
}

void CDeviceManager::RecordOutcome(const CRecorder* recorder, const TKError_t& error,
                                   const std::string& text) {
  const int row = RowOf(recorder);
  if (row < 0)
    return;
  DeviceEntry_t& r = rows_[static_cast<size_t>(row)];
  r.SetOutcome(error, text);
  if (host_ && !text.empty())
    host_->WriteLogLine(
        endLine(r, text, error.ErrorCode == 0,
                std::string(error.ErrorText, strnlen(error.ErrorText, sizeof error.ErrorText))));
}

void CDeviceManager::ApplyRowView(int row) {
  if (!list_)
    return;
  const DeviceEntry_t& r = rows_[static_cast<size_t>(row)];
  // The list paints from this snapshot of the row until the next refresh.
  const RowView v = BuildRowView(r);
  list_->ShowRowView(row, v);
  if (!v.hasBars)
    return;
  // bars_ holds track, total, buffer; the view gives total, track, buffer.
  const auto& b = bars_[static_cast<size_t>(row)];
  QProgressBar* ordered[3] = {b[1], b[0], b[2]};
  for (int k = 0; k < 3; ++k) {
    QProgressBar* bar = ordered[k];
    if (!bar)
      continue;
    const int value = v.bars[k] > 0 ? v.bars[k] : 0;
    if (bar->value() != value)
      bar->setValue(value);
    if (bar->isVisible() != (v.bars[k] > 0))
      bar->setVisible(v.bars[k] > 0);
  }
}

void CDeviceManager::OnDeviceRowDblClk(int row, int column) {
  if (column == 0) {
    const uint8_t cls = GetSelectedDeviceClass();
    const int selected = GetSelectedIndex();
    if (selected < 0 || cls == DEVCLASS_JUKEBOX || cls == DEVCLASS_TAPE || cls == DEVCLASS_NONE) {
      return;
    }
    // The host opens the disc information of the selected recorder.
    // Not shown yet while the program starts; the double click then does nothing.
    if (host_)
      (void)host_->ShowDiscInformation();
    return;
  }
  if (column == 6 && row >= 0 && row < count_) {
    const DeviceEntry_t& r = rows_[static_cast<size_t>(row)];
    const TKError_t error = r.Error();
    ui::MessageBoxRequest box;
    box.caption = r.displayName;
    if (error.ErrorText[0] == '\0') {
      box.text = "No extra information available";
    } else {
      box.text = r.ResultText() + "\n\n" + error.ErrorText;
    }
    // A stop the user asked for is no error; what it left the disc with is
    // worth a warning.
    box.type = ui::MB_OK | (error.ErrorCode == TK_ERR_INTERRUPTED ? ui::MB_ICONWARNING
                            : error.ErrorCode != 0                ? ui::MB_ICONERROR
                                                                  : ui::MB_ICONINFORMATION);
    ui::Services().messageBoxes->Show(nullptr, box);
  }
}

}  // namespace devices
