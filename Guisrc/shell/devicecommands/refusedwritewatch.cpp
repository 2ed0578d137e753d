/*
 * Decides which engine errors count as a refused write, and gives the closed project back after
 * one. Watch keeps, per recorder, the closed project's path and a listener to pass the job's end
 * on to. Forget drops that entry. OnDeviceJobDone removes the entry, tells the next listener, and
 * then reads the device row. It posts GiveBack only when the row shows a failed job with a
 * refusal. The post goes through a zero-delay timer on posted_, so it runs later from the event
 * loop, and Qt drops it if posted_ is destroyed first. GiveBack can also be called directly for
 * writes the caller waited for.
 */
#include <shell/devicecommands/refusedwritewatch.h>

#include <kelntk32/errors.h>
#include <kelnui/services.h>

#include <QTimer>

#include <cstring>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/common/textformat.h>
#include <app/dialogs/messagetitle.h>
#include <devices/devicemanager.h>
#include <shell/devicecommands/devicecommandhost.h>
#include <shell/devicecommands/devicecommandids.h>

namespace shell {

bool IsRefusedWrite(const TKError_t& error) {
  switch (error.ErrorCode) {
    case TK_ERR_NO_DISC:
    case TK_ERR_CANNOT_WRITE:
    case TK_ERR_DISC_NOT_WRITABLE:
    case TK_ERR_DISC_FULL:
    case TK_ERR_WRONG_MEDIUM:
    case TK_ERR_DISC_CHANGED:
    case TK_ERR_AUDIO_AFTER_SESSION:
    case TK_ERR_DEVICE_BUSY:
    case TK_ERR_DRIVE_ACCESS:
      return true;
    default:
      return false;
  }
}

RefusedWriteWatch::RefusedWriteWatch(DeviceCommandHost& host) : host_(host) {}

RefusedWriteWatch::~RefusedWriteWatch() = default;

void RefusedWriteWatch::Watch(const CRecorder* recorder, const std::string& closedProject,
                              devices::DeviceJobListener* next) {
  // A second Watch on the same recorder replaces the first entry.
  watched_[recorder] = {closedProject, next};
}

void RefusedWriteWatch::Forget(const CRecorder* recorder) {
  watched_.erase(recorder);
}

void RefusedWriteWatch::OnDeviceJobDone(CRecorder* recorder) {
  const auto it = watched_.find(recorder);
  if (it == watched_.end())
    return;
  // The entry is copied because erase invalidates it.
  const Watched watched = it->second;
  watched_.erase(it);
  // The next listener is told of every watched job's end, whatever its outcome.
  if (watched.next)
    watched.next->OnDeviceJobDone(recorder);
  const devices::DeviceEntry_t* row =
      host_.Devices() ? host_.Devices()->GetEntry(recorder) : nullptr;
  // The row holds the job's end until it is reset, after this call.
  if (!row || row->live.state != app::JobState::Failed || !IsRefusedWrite(row->Error()))
    return;
  // deviceNameCopy is used when it is non-empty, otherwise displayName.
  const std::string device = row->deviceNameCopy[0] ? row->deviceNameCopy : row->displayName;
  // Project, device and error are captured by value, because the row is reset before the timer
  // fires.
  QTimer::singleShot(0, &posted_, [this, project = watched.project, device, error = row->Error()] {
    GiveBack(project, device, error);
  });
}

void RefusedWriteWatch::GiveBack(const std::string& closedProject, const std::string& device,
                                 const TKError_t& error) {
  // An empty path means no project was closed, so there is nothing to reopen.
  if (closedProject.empty() || !IsRefusedWrite(error))
    return;
  const bool reopened = host_.ReopenProject(closedProject);
  if (!reopened)
    host_.WriteLogLine("The project " + closedProject + " was not opened again");
  // strnlen keeps the read inside ErrorText even when the buffer has no terminating NUL.
  std::string reason(error.ErrorText, strnlen(error.ErrorText, sizeof error.ErrorText));
  // For example, an empty text with ErrorCode 42 becomes "error 42".
  if (reason.empty())
    reason = "error " + std::to_string(error.ErrorCode);
  // The device name and the reason fill the message's two placeholders, in that order.
  std::string text = app::FormatText(app::UiText(IDS_WRITE_REFUSED), {device, reason});
  // A project that did not open again has said why itself.
  if (reopened)
    text += "\n" + app::UiText(IDS_PROJECT_OPEN_AGAIN);
  ui::MessageBoxRequest box;
  box.text = text;
  box.caption = app::MessageTitle(app::IDS_TITLE_ERROR);
  box.type = ui::MB_OK | ui::MB_ICONERROR;
  ui::Services().messageBoxes->Show(host_.MainWidget(), box);
}

}  // namespace shell
