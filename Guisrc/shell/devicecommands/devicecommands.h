#pragma once
// DeviceCommands: the main frame's commands on the device selected in the
// device window. The write commands lock the recorder, check the volume
// and the loaded disc and hand the write to a device job; the tray, erase,
// format and close-session commands act on the disc; erase and format
// continue on a device monitor. Every command that locks a recorder gives it
// back on every way out, unless a started job or monitor owns it; that
// row is freed by the device table's refresh when the work has ended.
//
// Everything runs on the GUI thread. Messages go through the UI services,
// so tests answer them.
#include <kelntk32/records.h>

#include <cstdint>
#include <memory>
#include <string>

class CRecorder;

namespace discops {
enum class CopyDiscMode : int;
}

namespace shell {

class DeviceCommandHost;
class RefusedWriteWatch;

class DeviceCommands {
 public:
  explicit DeviceCommands(DeviceCommandHost& host);
  ~DeviceCommands();
  DeviceCommands(const DeviceCommands&) = delete;
  DeviceCommands& operator=(const DeviceCommands&) = delete;

  // ---- writing (Recorder menu)
  void OnWriteProject();
  void OnTestWriteProject();
  void OnWriteVolume() { WriteVolumeFile(true); }
  void OnTestWriteVolume() { WriteVolumeFile(false); }
  void OnWriteBinCueImage() { WriteBinCueImage(); }
  void WriteVolumeFile(bool write);
  // The write of the open project (no path) or of the volume at `path`
  // (without ".vol") on a locked recorder. Answers the engine's answer of an
  // external-image or track-list-file write, else 0.
  int WriteProject(bool write, CRecorder* recorder, const std::string* path);
  // 1 a usable disc is loaded (or one that cannot be erased, which the user
  // agreed to write after its sessions), 2 the user agreed to overwrite a
  // disc that is not blank, 0 cancelled or refused. One source is given;
  // `audio`: what is written holds audio tracks, which never go after a
  // disc's sessions. `wholeDisc`: what is written is a whole disc (a copy),
  // so a disc that is not blank is asked to be swapped, never offered to be
  // written over nor after its sessions.
  int CheckDiscForWrite(CRecorder* recorder, const _TKVDirVolumeInfo_t* volume,
                        const TKCDDescr_t* trackList, const char* ddpFolder,
                        const char* ddpSecondPath, bool allowNotBlank, bool audio = false,
                        bool wholeDisc = false);
  void WriteBinCueImage();
  void StartWriteExtImage(CRecorder* recorder, const std::string& path);

  // ---- the disc and the tray
  void OnEject();
  void OnRetract();
  void OnEraseDisc();
  // Mode 1 a full erase, else quick; false when nothing was started.
  [[nodiscard]] bool EraseDisc(int mode, CRecorder* recorder);
  // Asks before a disc that holds sessions is erased, naming what it holds
  // (medium, sessions and tracks, label, space used); true for OK, and for
  // a disc without anything to lose.
  [[nodiscard]] bool ConfirmErase(CRecorder* recorder);
  void OnFormatDisc();
  // Copies the tracks of the selected recorder's disc to audio files.
  void OnRipDisc();
  // The Disc Information dialog over the selected recorder's disc, shown
  // again after a fresh read for as long as it asks for one.
  void OnDiscInfo();
  void OnFixateDisc();
  // Cancel Action: stops the job of the selected row. A stop that would
  // leave the disc unusable (a write, an erase or a format under way) is
  // asked first.
  void OnCancelAction();
  // Copies the source's disc to the destination's; both rows are watched.
  // False when the engine did not start the copy, with its reason in `why`.
  [[nodiscard]] bool CopyDiscDirect(int testFirst, CRecorder* source, CRecorder* destination,
                                    std::string* why = nullptr);
  // Copy Disc: the disc copy dialog over the free recorders.
  void OnCopyDisc();
  // Copy Disc Image: a disc image the user chooses, opened as a temporary
  // volume and written by the disc copy dialog. A copy that was not made
  // (failed, or stopped at the disc prompt) opens the dialog again with its
  // choices on the same volume; the volume goes when the dialog is
  // cancelled.
  void OnCopyDiscImage();
  // The disc copy dialog in `mode` (Image with the temporary volume, the
  // image file and its description); the dialog's end code, or IDCANCEL
  // when no recorder was free.
  int RunCopyDisc(discops::CopyDiscMode mode, const std::string& volumePath = {},
                  const std::string& imagePath = {}, const std::string& imageInfo = {});

  // ---- settings of the selected device and of the engine's defaults
  // The recorder settings sheet of the selected recorder or reader, locked
  // for the run; a locked row is refused with a message.
  void OnRecorderSettings();
  // The read settings of the selected recorder (its engine defaults),
  // locked for the run; a locked row is refused with a message.
  void OnAdvancedReadSettings();
  // The mastering settings of the selected tape unit, locked for the run;
  // without any tape unit in the table, the engine's tape defaults alone,
  // on a tape of the command's own opened on the null unit for the sheet.
  void OnTapeSettings();
  // The disk interface sheet.
  void OnDiskSettings();

  // ---- jukebox
  void OnMediaScan();
  void OnJukeboxControl();
  // Select Device: a device picked among the free recorders and readers
  // becomes the device window's selection. No menu item or key sends it.
  void OnSelectDevice();

 private:
  // Locks the selected recorder; with a caption, a row that another
  // command holds is refused with `refusalText` in a box of `refusalIcon`.
  CRecorder* LockRecorder(const char* refusalCaption, const char* refusalText = "Device is locked",
                          unsigned refusalIcon = 0);
  // The selected recorder locked for a command that reads its disc into a
  // dialog (Disc Information, Rip Disc), refused as those commands say.
  CRecorder* LockRecorderForDiscRead();
  void Release(CRecorder* recorder);
  // An engine start the engine refused: its failure goes into the row, and
  // the recorder is given back.
  void RefuseStart(CRecorder* recorder, int32_t activity, const TKError_t& err);
  int Box(const std::string& text, const std::string& caption, unsigned type);
  // A failed tray, fixation or changer call: the engine's text in the log,
  // and in a box captioned `caption` unless the engine's own message, shown
  // since `messagesBefore`, told the user already.
  void EngineFailure(const TKError_t& err, const std::string& caption, uint64_t messagesBefore);
  // The label of the disc's latest data session, read from the disc; empty
  // when it has none.
  std::string DiscLabel(CRecorder* recorder, const TKDiscInfoEx_t& disc);
  // The engine's answer to the write of an external image or track list;
  // `closedProject` is given back when the engine refuses the write.
  int WriteImageProject(bool write, CRecorder* recorder, uint32_t flags, bool trackList,
                        const std::string& closedProject);
  void TrayCommand(bool eject);
  // The loaded disc's information, read under the busy window; the read's
  // result.
  int ReadDiscInfo(CRecorder* recorder, TKDiscInfoEx_t& disc, uint32_t flags = 0,
                   TKError_t* error = nullptr);
  // The same for a dialog over the disc: the busy window names the
  // recorder, and the read goes through the main frame's disc read.
  int ReadDiscForDialog(CRecorder* recorder, TKDiscInfoEx_t& disc, uint32_t flags,
                        TKError_t* error = nullptr);

  DeviceCommandHost& host_;
  // Gives the open project back when the engine refuses its write.
  std::unique_ptr<RefusedWriteWatch> refusedWrites_;
};

}  // namespace shell
