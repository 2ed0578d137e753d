#pragma once
// CDeviceManager: the one table of the program's devices, up to 32 rows
// found by one bus scan at start-up. Commands take their device from here:
// the table opens each device's toolkit object on first use, marks a row
// locked while a command owns it, keeps the live state, progress and last
// result of the job running on the row, and paints all of it into the
// device window's list every 300 ms (UpdateDeviceRows).
//
// Every operation runs on the GUI thread. Work on a row runs as the row's
// background job (started with StartWorker), which reports through its own
// status; the refresh reads that status, and once the job has ended it
// joins it, stores its outcome in the row and frees the row. Nothing but the
// table's destructor waits for a running job: the GUI thread must stay free
// for the questions a job's engine calls may be waiting on.
#include <kelntk32/records.h>
#include <win/profilefile.h>

#include <QPointer>
#include <QProgressBar>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <app/jobs/jobcontext.h>
#include <app/jobs/jobstatus.h>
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
  // Every lock of a row, and the drive lookup that hands its recorder out,
  // clears the row's "Last action result" (its error copy stays): the
  // column shows the result of the row's last action, and the log window
  // keeps a line for every job's end.
  CRecorder* LockSelectedRecorder(int* reason);
  [[nodiscard]] bool LockRecorder(const CRecorder* recorder);
  void LockFreeRecorders(std::vector<CRecorder*>& list, bool recordersOnly, bool doNotOpen,
                         bool saveParams);
  // Puts the saved parameters back, frees the row and, with `close`, closes
  // the recorder. Refused (false, logged, nothing changed) while the row's
  // job runs.
  [[nodiscard]] bool ReleaseRecorder(const CRecorder* recorder, bool close);
  int ReleaseRecorders(const std::vector<CRecorder*>& list, bool close);
  static void RemoveRecorder(std::vector<CRecorder*>& list, const CRecorder* recorder);
  static void AddRecorderOnce(std::vector<CRecorder*>& list, CRecorder* recorder);
  CRecorder* GetFreeRecorderByDrive(const char* path);
  CJukebox* GetSelectedJukebox();
  // The writer of an opened jukebox (the recorder its row drives it
  // through); null for none.
  CRecorder* GetJukeboxWriter(const CJukebox* jukebox) const;
  CTape* LockSelectedTape();
  // The tape unit of row `row`, locked and opened with the tape settings
  // when it is not open yet; null for a row that is no tape unit.
  CTape* LockTape(int row);
  [[nodiscard]] bool ReleaseTape(const CTape* tape);
  [[nodiscard]] bool CancelSelectedAction();
  void SelectRecorderRow(const CRecorder* recorder);
  void OnDeviceRowDblClk(int row, int column);

  // ---- recorder parameters
  [[nodiscard]] bool SaveRecorderParams(const CRecorder* recorder);
  // Reads the recorder's parameters into the slot (replacing what it held);
  // false, and the slot empty, when they cannot be read.
  [[nodiscard]] bool SaveParams(CRecorder* recorder, std::unique_ptr<SavedRecorderParams>& slot);
  // Puts the saved parameters back and empties the slot; false when the slot
  // was empty or the recorder refused them (`err`, when given, says why).
  [[nodiscard]] bool RestoreParams(CRecorder* recorder, std::unique_ptr<SavedRecorderParams>& slot,
                                   TKError_t* err = nullptr);
  // Puts the row's saved parameters back, when it has any; a recorder that
  // refuses them is named in the log window with the engine's reason.
  void RestoreRowParams(DeviceEntry_t& row);
  bool IsJukeboxWriter(CRecorder* recorder);

  // ---- rows
  // Frees the row for the next job. Refused (false, logged, nothing changed)
  // while the row's job runs; a job that has ended is joined and dropped.
  [[nodiscard]] bool ResetEntry(int row);
  [[nodiscard]] bool OpenRecorder(int row);
  [[nodiscard]] bool OpenJukebox(int row);
  [[nodiscard]] bool OpenTape(int row);
  // The work of a row's job: it may read the row's fields that the GUI
  // thread set before the start (recorder, job, activity, names), reports
  // through the context and gives back the row's result text with the
  // engine's error code and text.
  using RowWork =
      std::function<app::JobOutcome(const DeviceEntry_t& row, app::JobContext& context)>;
  // Starts `work` as the row's new job. The row's result text and live
  // status are cleared first; the job is new, so a cancel pressed before it
  // cannot stop it. False, and nothing started, while an earlier job of the
  // row runs or when no thread can be made.
  [[nodiscard]] bool StartWorker(int row, RowWork work);
  // A job was started on the row and has not ended.
  bool IsWorkerRunning(int row) const;
  // The end of an action on the recorder's row that ran without a job of the
  // row (a start the engine refused, a session closed while the user
  // waited): the row keeps the result text and the error as a job's end
  // leaves them, and the log window gets the line a job's end writes.
  void RecordOutcome(const CRecorder* recorder, const TKError_t& error, const std::string& text);

 private:
  int RowOf(const CRecorder* recorder) const;
  bool IsJukeboxOrTape(int row) const;
  void CreateRowBars(int row);
  void DestroyRowBars(int row);
  // The refresh has read the row's ended job into `live`: its outcome goes
  // into the row, the saved parameters back to the recorder, the listener
  // is told and the row is freed.
  void EndJob(int row);
  // A job that has ended and that the refresh has not taken: its outcome
  // stays in the row, the job goes.
  static void DropEndedJob(DeviceEntry_t& r);
  [[nodiscard]] bool RefuseWhileWorking(int row, const char* what) const;
  void ApplyRowView(int row);
  // A line in the log: the engine refused the saved settings of the row's
  // device, which then works on the engine's own.
  void LogSettingsRefused(const DeviceEntry_t& r, const TKError_t& err) const;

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
