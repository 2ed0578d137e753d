// The device table: construction, the scan, the list and the lookups.
#include <devices/devicemanager.h>

#include <app/common/apptexts.h>
#include <app/settings/devicesettings.h>
#include <app/settings/tapesettings.h>
#include <kelnapi/jukebox.h>
#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>
#include <kelnapi/tape.h>
#include <kelnaw32/kelnaw32.h>

#include <QGuiApplication>
#include <QProgressBar>

#include <cstring>

#include <devices/devicehost.h>
#include <devices/devicetexts.h>
#include <devices/enginerecparams.h>
#include <devices/enginetapeparams.h>
#include <devices/progresslistctrl.h>

namespace devices {

namespace {

// Opening devices can take a while on real hardware.
struct WaitCursor {
  WaitCursor() {
    if (QGuiApplication::instance())
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~WaitCursor() {
    if (QGuiApplication::instance())
      QGuiApplication::restoreOverrideCursor();
  }
};

}  // namespace

void CDeviceManager::LogSettingsRefused(const DeviceEntry_t& r, const TKError_t& err) const {
  if (host_)
    host_->WriteLogLine(SettingsRefusedLine(r.displayName, err));
}

CDeviceManager::CDeviceManager(CKELNApi* api, const keln::win::ProfileFile* profile)
    : api_(api), profile_(profile) {}

CDeviceManager::~CDeviceManager() {
  // No job may outlive the rows it reads: ask them all to stop, then wait.
  for (DeviceEntry_t& r : rows_) {
    if (r.worker)
      r.worker->Cancel();
  }
  for (int i = 0; i < kMaxRows; ++i) {
    DeviceEntry_t& r = rows_[static_cast<size_t>(i)];
    r.worker.reset();
    r.savedParams.reset();
    r.job.reset();
    r.jukebox.reset();
    r.tape.reset();
    r.recorder.reset();
    DestroyRowBars(i);
  }
}

bool CDeviceManager::IsWorkerRunning(int row) const {
  const DeviceEntry_t& r = rows_[static_cast<size_t>(row)];
  return r.worker && !r.worker->Ended();
}

bool CDeviceManager::RefuseWhileWorking(int row, const char* what) const {
  if (!IsWorkerRunning(row))
    return false;
  qInfo("device row %d (%s): %s refused while its job runs", row,
        rows_[static_cast<size_t>(row)].displayName, what);
  return true;
}

bool CDeviceManager::StartWorker(int row, RowWork work) {
  if (row < 0 || row >= kMaxRows || !work || RefuseWhileWorking(row, "a second job"))
    return false;
  DeviceEntry_t& r = rows_[static_cast<size_t>(row)];
  DropEndedJob(r);
  r.live = app::JobStatus{};
  r.SetResultText("");
  auto job = std::make_unique<app::BackgroundJob>();
  if (!job->Start(
          [&r, work = std::move(work)](app::JobContext& context) { return work(r, context); }))
    return false;
  r.worker = std::move(job);
  return true;
}

// ---------------------------------------------------------------- scan

void CDeviceManager::ScanDevices(DeviceHost* host, CProgressListCtrl* list) {
  host_ = host;
  list_ = list;
  count_ = 0;
  if (list_)
    list_->SetProgressColumns(3, 4, 5);

  std::array<TKDevicePre_t, kMaxRows> entries{};
  for (size_t i = 0; i + 1 < entries.size(); ++i)
    entries[i].Next = &entries[i + 1];
  entries.back().Next = nullptr;

  TKError_t err{};
  if (!api_ || !api_->mf_ScanSCSIDevices(entries.data(), &err, 1, 1, 1, 1,
                                         static_cast<uint16_t>(api_->mf_GetCommandMode() + 0x4))) {
    count_ = 0;
    // No jukebox to control: its commands stay disabled, so a bar the
    // saved layout shows could not be hidden again.
    if (host_)
      host_->HideJukeboxBar();
    return;
  }

  hasJukebox_ = 0;
  hasTape_ = 0;
  for (const TKDevicePre_t* e = entries.data(); e && e->Vendor[0] != '\0'; e = e->Next) {
    const DeviceTypeRule rule = ClassifyDeviceType(e->Kind);
    if (rule.skipped)
      continue;
    if (rule.listed && count_ < kMaxRows) {
      const int row = count_;
      DeviceEntry_t& r = rows_[static_cast<size_t>(row)];
      const std::string format =
          rule.labelTextId ? app::UiText(rule.labelTextId) : std::string(rule.labelLiteral);
      char drive[3] = {};
      st_strcpy(drive, e->Extra, sizeof drive - 1);
      const std::string name =
          DeviceDisplayName(DeviceLabel(format, drive), e->Vendor, e->Product, e->Revision);
      st_strcpy(r.displayName, name.c_str(), sizeof r.displayName - 1);
      std::memcpy(r.drive, drive, sizeof r.drive);
      r.deviceType = static_cast<uint8_t>(e->Kind & 0xFF);
      r.locked = 0;
      r.address = {rule.deviceClass, e->HostAdapter, e->Target, e->Lun};
      (void)ResetEntry(row);  // a new row runs no job: the reset is not refused
      CreateRowBars(row);
      if (rule.deviceClass == DEVCLASS_JUKEBOX)
        hasJukebox_ = 1;
      if (rule.deviceClass == DEVCLASS_TAPE)
        hasTape_ = 1;
      ++count_;
    }
  }
  // Decided once the whole bus is known: the recorders come before the
  // jukebox, and hiding the bar on their account would drop the layout's
  // shown bar although its jukebox is there.
  if (host_) {
    if (hasJukebox_)
      host_->SetJukeboxPresent();
    else
      host_->HideJukeboxBar();
  }

  if (list_)
    list_->EnableWindow(count_ > 0);
  if (count_ == 0 && host_)
    host_->SetNoDeviceKind();
  FillDeviceList();
}

void CDeviceManager::CreateRowBars(int row) {
  if (!list_ || !list_->BarParent())
    return;
  QWidget* parent = list_->BarParent();
  // Track, total and buffer bar; the track and buffer bars share their id.
  const int ids[3] = {5000 + row, 6000 + row, 5000 + row};
  for (int k = 0; k < 3; ++k) {
    auto* bar = new QProgressBar(parent);
    bar->setProperty("ctrlId", ids[k]);
    bar->setRange(0, 100);
    // The percentage as text too: a bar's length alone is hard to read.
    bar->setTextVisible(true);
    bar->setFormat(QStringLiteral("%p%"));
    bar->setAlignment(Qt::AlignCenter);
    bar->setAutoFillBackground(true);
    bar->setPalette(list_->widget()->palette());
    bar->hide();
    bars_[static_cast<size_t>(row)][static_cast<size_t>(k)] = bar;
  }
  auto& b = bars_[static_cast<size_t>(row)];
  list_->SetRowProgressCtrls(row, b[1], b[0], b[2]);  // columns 3, 4, 5
}

void CDeviceManager::DestroyRowBars(int row) {
  for (QPointer<QProgressBar>& bar : bars_[static_cast<size_t>(row)]) {
    delete bar.data();
    bar = nullptr;
  }
}

void CDeviceManager::FillDeviceList() {
  if (!list_)
    return;
  std::vector<DeviceListSource::Device> shown;
  for (int i = 0; i < count_; ++i) {
    const DeviceEntry_t& r = rows_[static_cast<size_t>(i)];
    shown.push_back({r.displayName, DeviceIcon(r.address.Kind, r.deviceType)});
  }
  list_->ShowDevices(std::move(shown));
  if (count_ > 0) {
    list_->SetFocused(0);
    list_->SetSelected(0, true);
  }
}

// ---------------------------------------------------------------- lookups

int CDeviceManager::RowOf(const CRecorder* recorder) const {
  if (!recorder)
    return -1;
  // A jukebox row shares its writer's recorder; the writer's own row is
  // the recorder's row.
  for (int i = 0; i < count_; ++i) {
    const DeviceEntry_t& r = rows_[static_cast<size_t>(i)];
    if (r.recorder.get() == recorder && r.address.Kind != DEVCLASS_JUKEBOX)
      return i;
  }
  return -1;
}

DeviceEntry_t* CDeviceManager::GetEntry(const CRecorder* recorder) {
  const int row = RowOf(recorder);
  return row < 0 ? nullptr : &rows_[static_cast<size_t>(row)];
}

int CDeviceManager::GetSelectedIndex() const {
  if (!list_)
    return -1;
  const int row = list_->GetSelectedIndex();
  return row < count_ ? row : -1;
}

bool CDeviceManager::IsSelectedRecorder(const CRecorder* recorder) const {
  const int row = GetSelectedIndex();
  return row >= 0 && recorder && rows_[static_cast<size_t>(row)].recorder.get() == recorder;
}

int CDeviceManager::IsSelectedLocked() const {
  const int row = GetSelectedIndex();
  return row < 0 ? 0 : rows_[static_cast<size_t>(row)].locked;
}

uint8_t CDeviceManager::GetSelectedDeviceClass() const {
  const int row = GetSelectedIndex();
  return row < 0 ? static_cast<uint8_t>(DEVCLASS_NONE)
                 : rows_[static_cast<size_t>(row)].address.Kind;
}

uint8_t CDeviceManager::GetSelectedDeviceType() const {
  const int row = GetSelectedIndex();
  return row < 0 ? 15 : rows_[static_cast<size_t>(row)].deviceType;
}

const tagKelnDeviceInfo_t* CDeviceManager::GetSelectedDeviceInfo() const {
  const int row = GetSelectedIndex();
  return row < 0 ? nullptr : &rows_[static_cast<size_t>(row)].address;
}

uint8_t CDeviceManager::GetRecorderDeviceType(const CRecorder* recorder) const {
  const int row = RowOf(recorder);
  return row < 0 ? 15 : rows_[static_cast<size_t>(row)].deviceType;
}

const char* CDeviceManager::GetRecorderName(const CRecorder* recorder) const {
  const int row = RowOf(recorder);
  return row < 0 ? nullptr : rows_[static_cast<size_t>(row)].displayName;
}

bool CDeviceManager::AreAllDevicesIdle() const {
  for (int i = 0; i < count_; ++i) {
    const DeviceEntry_t& r = rows_[static_cast<size_t>(i)];
    // A job that the refresh has not yet taken still owns its row.
    if (r.live.phase != 0 || r.worker)
      return false;
  }
  return true;
}

bool CDeviceManager::IsJukeboxOrTape(int row) const {
  const uint8_t cls = rows_[static_cast<size_t>(row)].address.Kind;
  return cls == DEVCLASS_JUKEBOX || cls == DEVCLASS_TAPE;
}

// ---------------------------------------------------------------- opening

bool CDeviceManager::OpenRecorder(int row) {
  DeviceEntry_t& r = rows_[static_cast<size_t>(row)];
  const uint8_t cls = r.address.Kind;
  if (cls != DEVCLASS_RECORDER && cls != DEVCLASS_CDROM && cls != DEVCLASS_DVDROM)
    return false;
  WaitCursor wait;
  RecParamsEx_t* params = nullptr;
  if (!api_->mf_AllocateRecParams(&params))
    params = nullptr;
  r.recorder = std::make_shared<CRecorder>(api_, 1);
  TKError_t err{};
  if (params && r.recorder->mf_GetDefaults(params, &err, KELN_MODE_OWN)) {
    if (profile_)
      // The engine's record holds its interface and changer: all is read.
      (void)app::LoadRecorderParams(*profile_, r.displayName, params);
    if (!r.recorder->mf_SetDefaults(params, &err, KELN_MODE_OWN))
      LogSettingsRefused(r, err);
  }
  const int opened = r.recorder->mf_OpenDrive(
      &r.address, &err, static_cast<uint16_t>(r.recorder->mf_GetCommandMode() + 0x4));
  (void)ResetEntry(row);  // a row without its recorder ran no job: not refused
  if (params)
    api_->mf_DeAllocateRecParams(params);
  // The recorder stays in the row even when it did not open: the engine's
  // next calls report their own errors.
  return opened != 0;
}

bool CDeviceManager::OpenTape(int row) {
  DeviceEntry_t& r = rows_[static_cast<size_t>(row)];
  if (r.address.Kind != DEVCLASS_TAPE)
    return false;
  WaitCursor wait;
  r.tape = std::make_unique<CTape>(api_);
  TKError_t err{};
  {
    const EngineTapeParams params(api_);
    if (params.get() && r.tape->mf_GetDefaults(params.get(), &err)) {
      if (profile_)
        (void)app::LoadTapeParams(*profile_, params.get());  // with its interface: all is read
      if (!r.tape->mf_SetDefaults(params.get(), &err))
        LogSettingsRefused(r, err);
    }
  }
  const int opened = r.tape->mf_OpenDrive(&r.address, &err,
                                          static_cast<uint16_t>(r.tape->mf_GetCommandMode() + 0x4));
  (void)ResetEntry(row);  // a row without its unit ran no job: not refused
  return opened != 0;
}

bool CDeviceManager::OpenJukebox(int row) {
  DeviceEntry_t& r = rows_[static_cast<size_t>(row)];
  if (r.address.Kind != DEVCLASS_JUKEBOX || !host_)
    return false;
  WaitCursor wait;
  CRecorder* writer = host_->ChooseJukeboxWriter();
  if (!writer)
    return false;
  const int writerRow = RowOf(writer);
  if (writerRow < 0)
    return false;
  r.recorder = rows_[static_cast<size_t>(writerRow)].recorder;
  r.jukebox = std::make_shared<CJukebox>(writer);
  // The writer is opened again with the medium changer in use, so that its
  // writes take their discs from the changer.
  EngineRecParams params(api_);
  TKError_t err{};
  DeviceEntry_t& writerEntry = rows_[static_cast<size_t>(writerRow)];
  if (params.get() && writer->mf_GetParams(params.get(), &err, KELN_MODE_OWN)) {
    // A writer that does not close is opened again over itself below.
    (void)writer->mf_CloseDrive(&err, KELN_MODE_OWN);
    if (params.get()->MediumChanger) {
      params.get()->MediumChanger->UseMediumChanger = 1;
      params.get()->MediumChanger->InitializeMediumChanger = 1;
    }
    if (!writer->mf_SetDefaults(params.get(), &err, KELN_MODE_OWN))
      LogSettingsRefused(writerEntry, err);
  }
  // A writer that did not open stays in the jukebox's row as a recorder row
  // keeps one: the jukebox's moves and writes report the engine's refusal.
  (void)writer->mf_OpenDrive(&writerEntry.address, &err, KELN_MODE_OWN);
  // The reopened writer keeps the parameters it had; the changer goes into
  // them as well.
  if (params.get() && writer->mf_GetParams(params.get(), &err, KELN_MODE_OWN) &&
      params.get()->MediumChanger) {
    params.get()->MediumChanger->UseMediumChanger = 1;
    params.get()->MediumChanger->InitializeMediumChanger = 1;
    if (!writer->mf_SetParams(params.get(), &err, KELN_MODE_OWN))
      LogSettingsRefused(writerEntry, err);
  }
  // The writer's row runs no job while the jukebox is being opened.
  (void)ReleaseRecorder(writer, false);
  host_->JukeboxOpened(r.jukebox.get());
  return true;
}

}  // namespace devices
