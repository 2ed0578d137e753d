// The device table: locking and releasing rows, drives by path, and the
// recorder parameters saved around a job.
#include <kelnapi/jukebox.h>
#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>
#include <kelnapi/tape.h>
#include <kelnaw32/kelnaw32.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include <devices/devicemanager.h>
#include <devices/enginerecparams.h>
#include <devices/progresslistctrl.h>

namespace devices {

namespace {

// The eighteen speed fields, write speeds per medium then read speeds.
constexpr size_t kSpeedsBegin = offsetof(RecParamsEx_t, WriteCDRSpeed);
constexpr size_t kSpeedsEnd = offsetof(RecParamsEx_t, ReadBDRESpeed) + sizeof(uint16_t);
static_assert(kSpeedsEnd - kSpeedsBegin == 18 * sizeof(uint16_t));

}  // namespace

CRecorder* CDeviceManager::LockSelectedRecorder(int* reason) {
  const int row = GetSelectedIndex();
  if (row < 0)
    return nullptr;
  DeviceEntry_t& r = rows_[static_cast<size_t>(row)];
  if (r.locked) {
    if (reason)
      *reason = LOCK_ALREADY_LOCKED;
    return nullptr;
  }
  if (IsJukeboxOrTape(row)) {
    if (reason)
      *reason = LOCK_JUKEBOX_OR_TAPE;
    return nullptr;
  }
  // A recorder that did not open stays in the row: the engine's next calls
  // report their own errors.
  if (!r.recorder)
    (void)OpenRecorder(row);
  r.locked = 1;
  r.SetResultText("");
  if (reason)
    *reason = LOCK_OK;
  return r.recorder.get();
}

bool CDeviceManager::LockRecorder(const CRecorder* recorder) {
  bool any = false;
  for (int i = 0; i < count_ && recorder; ++i) {
    DeviceEntry_t& r = rows_[static_cast<size_t>(i)];
    if (!r.locked && r.recorder.get() == recorder) {
      r.locked = 1;
      any = true;
    }
  }
  return any;
}

void CDeviceManager::LockFreeRecorders(std::vector<CRecorder*>& list, bool recordersOnly,
                                       bool doNotOpen, bool saveParams) {
  for (int i = 0; i < count_; ++i) {
    DeviceEntry_t& r = rows_[static_cast<size_t>(i)];
    if (IsJukeboxOrTape(i) || r.locked)
      continue;
    if (recordersOnly && r.address.Kind != DEVCLASS_RECORDER)
      continue;
    if (!r.recorder && !doNotOpen)
      (void)OpenRecorder(i);  // one that did not open stays; its calls report
    if (!r.recorder)
      continue;
    r.locked = 1;
    r.SetResultText("");
    // A recorder whose parameters cannot be read has none put back at its
    // release; its job runs with what it holds.
    if (saveParams)
      (void)SaveParams(r.recorder.get(), r.savedParams);
    list.push_back(r.recorder.get());
  }
}

bool CDeviceManager::ReleaseRecorder(const CRecorder* recorder, bool close) {
  const int row = RowOf(recorder);
  if (row < 0 || RefuseWhileWorking(row, "release"))
    return false;
  DeviceEntry_t& r = rows_[static_cast<size_t>(row)];
  RestoreRowParams(r);
  // Not refused: the row's job was found not running above.
  (void)ResetEntry(row);
  if (close) {
    TKError_t err{};
    // Refused only for a drive the engine no longer holds open or one whose
    // job goes on; the next open of the drive says so in the engine's words.
    (void)r.recorder->mf_CloseDrive(&err, KELN_MODE_OWN);
    // Shared with a jukebox row that uses it as its writer: the object goes
    // when its last holder lets go.
    r.recorder.reset();
  }
  return true;
}

int CDeviceManager::ReleaseRecorders(const std::vector<CRecorder*>& list, bool close) {
  // A row whose job still runs keeps its recorder locked to the job; the
  // refusal is logged.
  for (CRecorder* recorder : list)
    (void)ReleaseRecorder(recorder, close);
  return static_cast<int>(list.size());
}

void CDeviceManager::RemoveRecorder(std::vector<CRecorder*>& list, const CRecorder* recorder) {
  std::erase(list, recorder);
}

void CDeviceManager::AddRecorderOnce(std::vector<CRecorder*>& list, CRecorder* recorder) {
  if (std::find(list.begin(), list.end(), recorder) == list.end())
    list.push_back(recorder);
}

namespace {

// A drive text compared with a path: trailing separators go, letter case
// does not count, and only the drive itself matches (not a path below it).
bool DriveMatches(const char* drive, const char* path) {
  if (!path || !drive || drive[0] == '\0')
    return false;
  std::string p(path);
  while (!p.empty() && (p.back() == '\\' || p.back() == '/'))
    p.pop_back();
  return !p.empty() && st_stricmp(p.c_str(), drive) == 0;
}

}  // namespace

CRecorder* CDeviceManager::GetFreeRecorderByDrive(const char* path) {
  for (int i = 0; i < count_; ++i) {
    DeviceEntry_t& r = rows_[static_cast<size_t>(i)];
    if (!DriveMatches(r.drive, path))
      continue;
    if (r.locked)
      return nullptr;
    if (!r.recorder)
      (void)OpenRecorder(i);  // one that did not open stays; its calls report
    r.SetResultText("");
    return r.recorder.get();
  }
  return nullptr;
}

const char* CDeviceManager::GetDeviceNameByDrive(const char* path) const {
  for (int i = 0; i < count_; ++i) {
    if (DriveMatches(rows_[static_cast<size_t>(i)].drive, path)) {
      return rows_[static_cast<size_t>(i)].displayName;
    }
  }
  return nullptr;
}

CJukebox* CDeviceManager::GetSelectedJukebox() {
  const int row = GetSelectedIndex();
  if (row < 0)
    return nullptr;
  DeviceEntry_t& r = rows_[static_cast<size_t>(row)];
  // Null when the user chose no writer for it: there is nothing to open.
  if (!r.jukebox)
    (void)OpenJukebox(row);
  return r.jukebox.get();
}

CTape* CDeviceManager::LockSelectedTape() {
  return LockTape(GetSelectedIndex());
}

CTape* CDeviceManager::LockTape(int row) {
  if (row < 0 || row >= count_)
    return nullptr;
  DeviceEntry_t& r = rows_[static_cast<size_t>(row)];
  if (r.address.Kind != DEVCLASS_TAPE)
    return nullptr;
  if (!r.tape)
    (void)OpenTape(row);  // a unit that did not open stays; its calls report
  r.SetResultText("");
  r.locked = 1;
  return r.tape.get();
}

bool CDeviceManager::ReleaseTape(const CTape* tape) {
  for (int i = 0; i < count_ && tape; ++i) {
    DeviceEntry_t& r = rows_[static_cast<size_t>(i)];
    if (r.tape.get() != tape)
      continue;
    if (RefuseWhileWorking(i, "release"))
      return false;
    TKError_t err{};
    // As for a recorder: the next open of the unit reports what held it.
    (void)r.tape->mf_CloseDrive(&err, KELN_MODE_OWN);
    r.tape.reset();
    return ResetEntry(i);
  }
  return false;
}

bool CDeviceManager::CancelSelectedAction() {
  const int row = GetSelectedIndex();
  if (row < 0)
    return false;
  // A row without a running job has nothing to stop; the next job starts
  // with a request of its own.
  if (IsWorkerRunning(row))
    rows_[static_cast<size_t>(row)].worker->Cancel();
  return true;
}

void CDeviceManager::SelectRecorderRow(const CRecorder* recorder) {
  const int row = RowOf(recorder);
  if (row < 0 || !list_)
    return;
  // The list holds one selection: it moves to the row.
  (void)list_->SetItemState(-1, 0, ui::LVIS_SELECTED);  // fails only without a list
  list_->SetSelected(row, true);
  list_->SetFocused(row);
}

// ---------------------------------------------------------------- parameters

bool CDeviceManager::SaveRecorderParams(const CRecorder* recorder) {
  const int row = RowOf(recorder);
  if (row < 0)
    return false;
  DeviceEntry_t& r = rows_[static_cast<size_t>(row)];
  return SaveParams(r.recorder.get(), r.savedParams);
}

bool CDeviceManager::SaveParams(CRecorder* recorder, std::unique_ptr<SavedRecorderParams>& slot) {
  auto saved = std::make_unique<SavedRecorderParams>();
  TKError_t err{};
  if (!recorder || !recorder->mf_GetParams(&saved->head, &err, KELN_MODE_OWN)) {
    // A record that was not read is never put back as the recorder's.
    slot.reset();
    return false;
  }
  slot = std::move(saved);
  return true;
}

bool CDeviceManager::RestoreParams(CRecorder* recorder, std::unique_ptr<SavedRecorderParams>& slot,
                                   TKError_t* why) {
  if (!slot)
    return false;
  const std::unique_ptr<SavedRecorderParams> saved = std::move(slot);
  TKError_t ownErr{};
  TKError_t& err = why ? *why : ownErr;
  int result = recorder ? recorder->mf_SetParams(&saved->head, &err, KELN_MODE_OWN) : 0;
  if (!result && recorder) {
    // The saved speeds may no longer suit the loaded medium: keep the
    // current speeds and put the rest back.
    EngineRecParams current(api_);
    if (current.get() && recorder->mf_GetParams(current.get(), &err, KELN_MODE_OWN)) {
      std::memcpy(reinterpret_cast<char*>(&saved->head) + kSpeedsBegin,
                  reinterpret_cast<const char*>(current.get()) + kSpeedsBegin,
                  kSpeedsEnd - kSpeedsBegin);
      result = recorder->mf_SetParams(&saved->head, &err, KELN_MODE_OWN);
    }
  }
  return result != 0;
}

void CDeviceManager::RestoreRowParams(DeviceEntry_t& r) {
  if (!r.savedParams)
    return;
  TKError_t err{};
  if (!RestoreParams(r.recorder.get(), r.savedParams, &err))
    LogSettingsRefused(r, err);
}

CRecorder* CDeviceManager::GetJukeboxWriter(const CJukebox* jukebox) const {
  if (!jukebox)
    return nullptr;
  for (int i = 0; i < count_; ++i) {
    const DeviceEntry_t& r = rows_[static_cast<size_t>(i)];
    if (r.jukebox.get() == jukebox)
      return r.recorder.get();
  }
  return nullptr;
}

bool CDeviceManager::IsJukeboxWriter(CRecorder* recorder) {
  EngineRecParams params(api_);
  TKError_t err{};
  if (!recorder || !params.get() || !recorder->mf_GetParams(params.get(), &err, KELN_MODE_OWN)) {
    return false;
  }
  return params.get()->MediumChanger && params.get()->MediumChanger->UseMediumChanger == 1;
}

}  // namespace devices
