#pragma once
// CDeviceManager: the one table of the program's devices, up to 32 rows
// found by one bus scan at start-up. Commands take their device from here:
// the table opens each device's toolkit object on first use, marks a row
// locked while a command owns it, keeps the live state, progress and last
// result of the job running on the row, and paints all of it into the
// device window's list every 300 ms (UpdateDeviceRows).
//
// Every operation runs on the GUI thread. A row's worker thread (started
// with StartWorker) writes only the row's live fields; `finished` is set
// after its work returns, and the refresh joins it before the row is reset.
// Nothing but the table's destructor waits for a running worker: the GUI
// thread must stay free for the questions a worker may be waiting on.
#include <kelntk32/records.h>
#include <win/profilefile.h>

#include <QPointer>
#include <QProgressBar>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <devices/deviceentry.h>

class CKELNApi;
class CJukebox;
class CRecorder;
class CTape;

namespace devices {

class CProgressListCtrl;
class DeviceHost;

// Reasons of LockSelectedRecorder.
enum LockReason : int {
  LOCK_OK = 0,
  LOCK_JUKEBOX_OR_TAPE = 1,
  LOCK_ALREADY_LOCKED = 98,
};

class CDeviceManager {
 public:
  static constexpr int kMaxRows = 32;

  // The profile (settings file) gives each device's own settings; null
  // leaves the engine's defaults.
  CDeviceManager(CKELNApi* api, const keln::win::ProfileFile* profile);
  virtual ~CDeviceManager();
  CDeviceManager(const CDeviceManager&) = delete;
  CDeviceManager& operator=(const CDeviceManager&) = delete;

  // ---- scan and list
  void ScanDevices(DeviceHost* host, CProgressListCtrl* list);
  void UpdateDeviceRows();
  void FillDeviceList();
  int Count() const { return count_; }
  DeviceEntry_t& Row(int i) { return rows_[static_cast<size_t>(i)]; }
  const DeviceEntry_t& Row(int i) const { return rows_[static_cast<size_t>(i)]; }

  // ---- lookup
  DeviceEntry_t* GetEntry(const CRecorder* recorder);
  // The recorder's row, or -1.
  int GetRowIndex(const CRecorder* recorder) const { return RowOf(recorder); }
  int GetSelectedIndex() const;
  bool IsSelectedRecorder(const CRecorder* recorder) const;
  int IsSelectedLocked() const;
  uint8_t GetSelectedDeviceClass() const;
  uint8_t GetSelectedDeviceType() const;
  const tagKelnDeviceInfo_t* GetSelectedDeviceInfo() const;
  uint8_t GetRecorderDeviceType(const CRecorder* recorder) const;
  const char* GetRecorderName(const CRecorder* recorder) const;
  const char* GetDeviceNameByDrive(const char* path) const;
  int HasTapeDevice() const { return hasTape_; }
  bool AreAllDevicesIdle() const;

  // ---- locking
  CRecorder* LockSelectedRecorder(int* reason);
  bool LockRecorder(const CRecorder* recorder);
  void LockFreeRecorders(std::vector<CRecorder*>& list, bool recordersOnly, bool doNotOpen,
                         bool saveParams);
  // Puts the saved parameters back, frees the row and, with `close`, closes
  // the recorder. Refused (false, logged, nothing changed) while the row's
  // worker runs.
  bool ReleaseRecorder(const CRecorder* recorder, bool close);
  int ReleaseRecorders(const std::vector<CRecorder*>& list, bool close);
  static void RemoveRecorder(std::vector<CRecorder*>& list, const CRecorder* recorder);
  static void AddRecorderOnce(std::vector<CRecorder*>& list, CRecorder* recorder);
  CRecorder* GetFreeRecorderByDrive(const char* path);
  CJukebox* GetSelectedJukebox();
  CTape* LockSelectedTape();
  bool ReleaseTape(const CTape* tape);
  bool CancelSelectedAction();
  void SelectRecorderRow(const CRecorder* recorder);
  void OnDeviceRowDblClk(int row, int column);

  // ---- recorder parameters
  bool SaveRecorderParams(const CRecorder* recorder);
  // Reads the recorder's parameters into the slot (replacing what it held).
  bool SaveParams(CRecorder* recorder, std::unique_ptr<SavedRecorderParams>& slot);
  // Puts the saved parameters back and empties the slot; false when the slot
  // was empty or the recorder refused them.
  bool RestoreParams(CRecorder* recorder, std::unique_ptr<SavedRecorderParams>& slot);
  bool IsJukeboxWriter(CRecorder* recorder);

  // ---- rows
  // Frees the row for the next job. Refused (false, logged, nothing changed)
  // while the row's worker runs; a worker that has finished is joined.
  bool ResetEntry(int row);
  bool OpenRecorder(int row);
  bool OpenJukebox(int row);
  bool OpenTape(int row);
  // Starts a job's worker on a row. The row's live fields and its cancel
  // request are reset before the thread starts, so a cancel pressed while no
  // job ran cannot stop this one. `work` runs on the new thread; `finished`
  // is set (release) when it returns. False, and nothing started, while an
  // earlier worker of the row runs.
  bool StartWorker(int row, std::function<void(DeviceEntry_t&)> work);
  // A worker was started on the row and has not finished.
  bool IsWorkerRunning(int row) const;

 private:
  int RowOf(const CRecorder* recorder) const;
  bool IsJukeboxOrTape(int row) const;
  void CreateRowBars(int row);
  void DestroyRowBars(int row);
  void JoinWorker(int row);
  void ResetLiveFields(DeviceEntry_t& r);
  bool RefuseWhileWorking(int row, const char* what) const;
  void ApplyRowView(int row);

  CKELNApi* api_;
  const keln::win::ProfileFile* profile_;
  std::array<DeviceEntry_t, kMaxRows> rows_;
  // Per row: track, total and buffer bar.
  std::array<std::array<QPointer<QProgressBar>, 3>, kMaxRows> bars_{};
  CProgressListCtrl* list_ = nullptr;
  DeviceHost* host_ = nullptr;
  int count_ = 0;
  int hasJukebox_ = 0;
  int hasTape_ = 0;
};

}  // namespace devices
