#include <discops/copymultidiscdlg.h>

#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>
#include <kelnaw32/kelnaw32.h>
#include <kelntk32/engine.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/messages.h>
#include <kelnui/services.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/common/textformat.h>
#include <app/progress/progressids.h>
#include <devices/devicejobstarters.h>
#include <devices/devicemanager.h>
#include <discops/discopsids.h>

namespace discops {

const int CCopyMultiDiscDlg::IDD = IDD_COPY_MULTI_DISC;

namespace {

constexpr int kStartTimer = 1;

const ui::DialogTemplate kTemplate{
    CCopyMultiDiscDlg::IDD,
    "Copy Disc",
    240,
    64,
    ui::DS_CENTER,
    8,
    {
        {ui::Ctl::Static, IDC_COPY_MULTI_COUNT, "", 10, 8, 220, 10, 0},
        {ui::Ctl::Progress, IDC_COPY_MULTI_PROGRESS, "", 10, 22, 220, 10, ui::WS_BORDER},
        {ui::Ctl::Button, ui::IDCANCEL, "Cancel", 95, 42, 50, 14,
         ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON, app::IDS_CANCEL},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

// A UI text with one to three values put in.
template <typename... Args>
std::string formatText(int id, Args... args) {
  return app::FormatText(app::UiText(id), {app::TextArg(args)...});
}

int operationText(MultiCopyKind kind) {
  switch (kind) {
    case MULTICOPY_IMAGE:
      return IDS_COPY_IMAGE_OPERATION;
    case MULTICOPY_DDP:
      return IDS_COPY_DDP_OPERATION;
    case MULTICOPY_DISC:
      break;
  }
  return app::IDS_PROGRESS_COPY_DISC;
}

}  // namespace

CCopyMultiDiscDlg::CCopyMultiDiscDlg(devices::CDeviceManager& table, CKELNApi& api,
                                     MultiCopyKind kind, const std::vector<CRecorder*>& recorders,
                                     int copies, ui::Wnd* parent)
    : ui::Dialog(IDD, parent),
      table_(table),
      api_(api),
      kind_(kind),
      recorders_(recorders),
      copyParams_(recorders.size()),
      held_(recorders.size(), true),
      model_(static_cast<int>(recorders.size()), copies, *this) {
  OnMessage(ui::WM_DEVICE_JOB_DONE, [this](ui::WPARAM, ui::LPARAM recorder) {
    OnJobDone(reinterpret_cast<CRecorder*>(recorder));
    return ui::LRESULT{0};
  });
}

CCopyMultiDiscDlg::CCopyMultiDiscDlg(devices::CDeviceManager& table, CKELNApi& api,
                                     TKCDDescr_t* trackList,
                                     const std::vector<CRecorder*>& recorders, int copies,
                                     ui::Wnd* parent, std::shared_ptr<const void> trackListFiles)
    : CCopyMultiDiscDlg(table, api, MULTICOPY_DISC, recorders, copies, parent) {
  trackList_ = trackList;
  trackListFiles_ = std::move(trackListFiles);
  if (trackList)
    medium_ = CKELNApi::mf_CDDescrFlagsToPrjMediaType(trackList->DescrFlags);
}

CCopyMultiDiscDlg::CCopyMultiDiscDlg(devices::CDeviceManager& table, CKELNApi& api,
                                     const std::string& volumePath,
                                     const std::vector<CRecorder*>& recorders, int copies,
                                     ui::Wnd* parent)
    : CCopyMultiDiscDlg(table, api, MULTICOPY_IMAGE, recorders, copies, parent) {
  volumePath_ = volumePath;
  // The volume list and the write take a name: a path once went to the
  // engine whole, and every copy failed.
  const std::filesystem::path path(volumePath);
  if (path.has_parent_path())
    volumeFolder_ = path.parent_path().string();
  volumeName_ = path.filename().string();
  if (volumeName_.size() > 4 &&
      st_stricmp(volumeName_.c_str() + volumeName_.size() - 4, ".vol") == 0)
    volumeName_.resize(volumeName_.size() - 4);
}

CCopyMultiDiscDlg::CCopyMultiDiscDlg(devices::CDeviceManager& table, CKELNApi& api,
                                     const std::string& ddpFolder, const std::string& secondFolder,
                                     const std::vector<CRecorder*>& recorders, int copies,
                                     ui::Wnd* parent)
    : CCopyMultiDiscDlg(table, api, MULTICOPY_DDP, recorders, copies, parent) {
  ddpFolder_ = ddpFolder;
  secondFolder_ = secondFolder;
  // The set says which disc it is for; one that cannot be read is reported
  // by each recorder's disc check and write.
  uint32_t flags = 0;
  TKError_t err{};
  if (tk_getddpinfo(api.mf_GetCommandMode(), &err, &flags, ddpFolder.c_str(), secondFolder.c_str()))
    medium_ = CKELNApi::mf_CDDescrFlagsToPrjMediaType(flags);
}

CCopyMultiDiscDlg::~CCopyMultiDiscDlg() {
  ReleaseHeld();
  LetVolumeGo();
  // Jobs still running finish in their rows without telling a window that
  // is gone.
  for (CRecorder* recorder : recorders_) {
    devices::DeviceEntry_t* row = table_.GetEntry(recorder);
    if (row && row->jobListener == this)
      row->jobListener = nullptr;
  }
}

bool CCopyMultiDiscDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  operation_ = app::UiText(operationText(kind_));
  SetWindowText(formatText(IDS_MULTI_COPY_TITLE, operation_.c_str()));
  // A recorder whose parameters cannot be read here has none set for its
  // later copies: they go with what it holds then.
  for (size_t i = 0; i < recorders_.size(); ++i)
    (void)table_.SaveParams(recorders_[i], copyParams_[i]);
  ShowProgress(model_.Done(), model_.Total());
  SetTimer(kStartTimer, 1000);
  return true;
}

void CCopyMultiDiscDlg::OnTimer(int id) {
  if (id != kStartTimer)
    return;
  (void)KillTimer(kStartTimer);  // it runs: it just fired
  if (kind_ == MULTICOPY_IMAGE)
    HoldVolumeOpen();
  model_.Begin();
}

bool CCopyMultiDiscDlg::UseVolumeFolder(TKError_t& err) {
  return volumeFolder_.empty() || api_.mf_SetCurrentWorkingDirectory(volumeFolder_.c_str(), &err);
}

void CCopyMultiDiscDlg::HoldVolumeOpen() {
  // A write job that finds its volume closed reads it from its file and
  // locks the file for itself, so a second recorder's job would be refused.
  // Held open by the engine, the volume is shared by every job.
  const uint16_t mode = api_.mf_GetCommandMode();
  TKError_t err{};
  // Each job then reports the folder it cannot reach.
  if (!UseVolumeFolder(err))
    return;
  int count = 0;
  std::vector<TKHandle> before(64);
  if (!tk_openvolumes(mode, &err, before.data(), static_cast<int>(before.size()), &count))
    count = 0;
  before.resize(static_cast<size_t>(count < 64 ? count : 64));
  const TKHandle handle = tk_openvol(mode, &err, volumeName_.c_str(), 0);
  if (handle && std::find(before.begin(), before.end(), handle) == before.end())
    openedVolume_ = handle;
  CurVolumeInfo_t info{};
  if (handle && tk_getvolinfo(mode, &err, handle, &info))
    medium_ = CKELNApi::mf_VolFlagsToPrjMediaType(info.VolumeFlags);
}

void CCopyMultiDiscDlg::LetVolumeGo() {
  if (!openedVolume_)
    return;
  // Jobs still writing it keep it open; the engine closes it when it stops.
  for (CRecorder* recorder : recorders_) {
    const int row = table_.GetRowIndex(recorder);
    if (row >= 0 && table_.IsWorkerRunning(row))
      return;
  }
  CloseVolume();
}

void CCopyMultiDiscDlg::CloseVolume() {
  if (!openedVolume_)
    return;
  TKError_t err{};
  tk_closevol(api_.mf_GetCommandMode(), &err, openedVolume_);
  openedVolume_ = 0;
}

void CCopyMultiDiscDlg::DeleteVolumeWhenIdle() {
  // No copy of this run writes it any more, whatever else the rows run.
  if (kind_ != MULTICOPY_IMAGE || model_.Running() > 0)
    return;
  CloseVolume();
  TKError_t err{};
  // A volume that cannot be deleted stays in the working folder under its
  // own name, where the user finds it among the projects.
  (void)api_.mf_DeleteVolPath(volumePath_.c_str(), &err);
}

void CCopyMultiDiscDlg::OnCancel() {
  if (Ask(window(), app::UiText(IDS_CANCEL_COPYING), ui::MB_YESNO | ui::MB_ICONQUESTION) !=
      ui::IDYES) {
    return;
  }
  (void)KillTimer(kStartTimer);  // one that is not running is stopped as well
  ReleaseHeld();
  // A cancel while copies are written leaves the volume to those jobs.
  DeleteVolumeWhenIdle();
  EndDialog(ui::IDCANCEL);
}

void CCopyMultiDiscDlg::OnDeviceJobDone(CRecorder* recorder) {
  // The row still holds the job's end here; the reset that follows keeps only
  // its error. A stopped job or one that never reached the engine is never a
  // copy, whatever error code it left.
  const int index = IndexOf(recorder);
  const devices::DeviceEntry_t* row = table_.GetEntry(recorder);
  if (index >= 0 && row) {
    const TKError_t error = row->Error();
    succeeded_[index] = row->live.Succeeded() && error.ErrorCode == 0;
    errorText_[index] =
        std::string(error.ErrorText, strnlen(error.ErrorText, sizeof error.ErrorText));
    if (errorText_[index].empty())
      errorText_[index] = row->ResultText();
  }
  // The window is open while it holds the jobs' devices.
  (void)PostMessage(ui::WM_DEVICE_JOB_DONE, 0, reinterpret_cast<ui::LPARAM>(recorder));
}

void CCopyMultiDiscDlg::OnJobDone(CRecorder* recorder) {
  const int index = IndexOf(recorder);
  if (index < 0 || IsEnded())
    return;
  auto it = succeeded_.find(index);
  const bool succeeded = it != succeeded_.end() && it->second;
  succeeded_.erase(index);
  model_.JobEnded(index, succeeded, succeeded ? std::string() : errorText_[index]);
}

// ---------------------------------------------------------------- the driver

DiscLoad CCopyMultiDiscDlg::LoadDisc(int index, bool first) {
  CRecorder* r = recorders_[static_cast<size_t>(index)];
  if (!first) {
    // The row was freed when the last job ended; someone else may hold it.
    if (!table_.LockRecorder(r))
      return DiscLoad::Busy;
    held_[static_cast<size_t>(index)] = true;
    TKError_t err{};
    // A simulated recorder then loads a disc of the source's medium from
    // its stack, as the user would choose one. The tray only helps the
    // user, who loads a disc either way; the check looks at what is there.
    if (medium_ != PRJ_MEDIA_NOT_SET)
      (void)r->mf_SetWantedDisc(medium_, 0, &err);
    (void)r->mf_Eject(&err);
    // Without an owner: the question concerns one recorder, not this
    // window. Cancel (Esc, the close button) ends this recorder's part.
    if (Ask(nullptr, formatText(IDS_LOAD_ANOTHER_DISC, NameOf(index).c_str()),
            ui::MB_OKCANCEL | ui::MB_ICONQUESTION) != ui::IDOK) {
      (void)r->mf_SetWantedDisc(PRJ_MEDIA_NOT_SET, 0, &err);
      return DiscLoad::Stopped;
    }
    (void)r->mf_Retract(&err);
  }
  return !discCheck_ || discCheck_(r) ? DiscLoad::Loaded : DiscLoad::Stopped;
}

bool CCopyMultiDiscDlg::StartCopy(int index, bool first) {
  CRecorder* recorder = recorders_[static_cast<size_t>(index)];
  TKError_t err{};
  if (!first) {
    // The recorder's own parameters go back at the job's end; the job runs
    // with those set for the copy. Own ones that cannot be read are not
    // put back: the recorder then keeps the copy's.
    (void)table_.SaveRecorderParams(recorder);
    const auto& params = copyParams_[static_cast<size_t>(index)];
    if (params && !recorder->mf_SetParams(&params->head, &err, KELN_MODE_OWN)) {
      // With the recorder's own settings the disc would not be the copy
      // asked for: this recorder makes no more copies, and says why.
      errorText_[index] = std::string(err.ErrorText, strnlen(err.ErrorText, sizeof err.ErrorText));
      ReportFailure(index, false);
      return false;
    }
  }
  bool started = false;
  switch (kind_) {
    case MULTICOPY_DISC:
      started = devices::StartWriteTrackListJob(table_, trackList_, recorder, true, "", this,
                                                trackListFiles_);
      break;
    case MULTICOPY_IMAGE:
      started =
          UseVolumeFolder(err) && devices::StartWriteVolumeJob(table_, volumeName_, recorder, this);
      break;
    case MULTICOPY_DDP:
      started = devices::StartWriteDDPJob(table_, ddpFolder_, secondFolder_, recorder, this);
      break;
  }
  if (started)
    held_[static_cast<size_t>(index)] = false;  // the job's end frees the row
  return started;
}

void CCopyMultiDiscDlg::Release(int index) {
  if (!held_[static_cast<size_t>(index)])
    return;
  held_[static_cast<size_t>(index)] = false;
  // A held row runs no job of its own: the release is not refused.
  (void)table_.ReleaseRecorder(recorders_[static_cast<size_t>(index)], false);
}

void CCopyMultiDiscDlg::ReleaseHeld() {
  for (int i = 0; i < static_cast<int>(recorders_.size()); ++i)
    Release(i);
}

void CCopyMultiDiscDlg::ShowProgress(int done, int total) {
  SetDlgItemText(IDC_COPY_MULTI_COUNT, formatText(IDS_COPIES_DONE, done, total));
  ui::ProgressCtrl bar = Progress(IDC_COPY_MULTI_PROGRESS);
  bar.SetRange(0, 100);
  bar.SetPos(MultiCopyPercent(done, total));
}

void CCopyMultiDiscDlg::ReportFailure(int recorder, bool again) {
  const auto it = errorText_.find(recorder);
  const std::string error = it == errorText_.end() ? std::string() : it->second;
  std::string text = formatText(IDS_MULTI_COPY_FAILED, NameOf(recorder).c_str(), operation_.c_str(),
                                error.c_str());
  if (again)
    text += "\n\n" + app::UiText(IDS_MULTI_COPY_NO_MORE);
  Ask(window(), text, ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

void CCopyMultiDiscDlg::ReportFinished(int total) {
  Ask(window(), formatText(IDS_MULTI_COPY_FINISHED, total), ui::MB_OK | ui::MB_ICONINFORMATION);
  DeleteVolumeWhenIdle();
  EndDialog(ui::IDOK);
}

void CCopyMultiDiscDlg::ReportStalled(int remaining, int total, bool stopped) {
  Ask(window(),
      formatText(stopped ? IDS_MULTI_COPY_STOPPED : IDS_MULTI_COPY_STALLED, remaining, total),
      ui::MB_OK | ui::MB_ICONEXCLAMATION);
  ReleaseHeld();
  DeleteVolumeWhenIdle();
  EndDialog(ui::IDCANCEL);
}

// ---------------------------------------------------------------- helpers

int CCopyMultiDiscDlg::IndexOf(const CRecorder* recorder) const {
  for (size_t i = 0; i < recorders_.size(); ++i) {
    if (recorders_[i] == recorder)
      return static_cast<int>(i);
  }
  return -1;
}

std::string CCopyMultiDiscDlg::NameOf(int recorder) const {
  const char* name = table_.GetRecorderName(recorders_[static_cast<size_t>(recorder)]);
  return name ? name : "";
}

int CCopyMultiDiscDlg::Ask(QWidget* owner, const std::string& text, unsigned type) {
  ui::MessageBoxRequest box;
  box.text = text;
  box.caption = operation_;
  box.type = type;
  return ui::Services().messageBoxes->Show(owner, box);
}

}  // namespace discops
