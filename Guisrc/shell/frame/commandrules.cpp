/*
 * Implements the update rules as plain predicates over a FrameState snapshot and binds each
 * main-frame command id to them in one static table. The table is searched linearly by id. A row's
 * enable rule decides the enabled state, and its optional check rule the check mark.
 * RefusedForTheEditor runs a rule twice, once on a copy with the editor marked idle, to tell
 * whether the audio editor alone blocks a command.
 */
#include <devices/deviceentry.h>
#include <kelnui/wintypes.h>
#include <resource/commands.h>
#include <shell/frame/commandrules.h>

namespace shell {

namespace rules {

namespace {

// Recorders, CD-ROM and DVD-ROM drives count as disc devices; jukebox and tape rows do not.
bool discDevice(const FrameState& s) {
  return s.deviceClass == devices::DEVCLASS_RECORDER || s.deviceClass == devices::DEVCLASS_CDROM ||
         s.deviceClass == devices::DEVCLASS_DVDROM;
}

bool recorder(const FrameState& s) {
  return s.deviceClass == devices::DEVCLASS_RECORDER;
}

}  // namespace

// Never keeps ID_WINDOW_SELECT_DEVICE disabled whatever the state is.
bool Always(const FrameState&) {
  return true;
}
bool Never(const FrameState&) {
  return false;
}
bool NoProject(const FrameState& s) {
  return !s.projectOpen;
}
// Closing the project under the audio editor would let a later write take
// the track's file as it was before the edit.
bool ProjectNoEditor(const FrameState& s) {
  return s.projectOpen && !s.editorBusy;
}
// Deleting a project needs both no open project and no busy device row.
bool NoProjectAllIdle(const FrameState& s) {
  return !s.projectOpen && s.allIdle;
}
bool NoProjectFreeRecorder(const FrameState& s) {
  return !s.projectOpen && !s.rowLocked && recorder(s);
}
bool AllIdle(const FrameState& s) {
  return s.allIdle;
}
bool NotNT4(const FrameState& s) {
  return !s.nt4;
}
// Every condition must hold: the scan is done, a project is open with a document, the selected row
// is a free recorder, the current track is not packet-written and the audio editor is idle.
bool WriteProject(const FrameState& s) {
  return s.devicesReady && s.projectOpen && !s.rowLocked && recorder(s) && s.document &&
         !s.packetTrack && !s.editorBusy;
}
bool ReadyFreeDiscDevice(const FrameState& s) {
  return s.devicesReady && !s.rowLocked && discDevice(s);
}
bool ReadyFreeDiscDeviceNotNT4(const FrameState& s) {
  return ReadyFreeDiscDevice(s) && !s.nt4;
}
bool ReadyFreeRecorder(const FrameState& s) {
  return s.devicesReady && !s.rowLocked && recorder(s);
}
bool FreeDiscDevice(const FrameState& s) {
  return !s.rowLocked && discDevice(s);
}
// The reverse of the others: cancel is enabled only while the selected disc device's row is
// locked, meaning busy.
bool ReadyLockedDiscDevice(const FrameState& s) {
  return s.devicesReady && s.rowLocked && discDevice(s);
}
bool JukeboxSelected(const FrameState& s) {
  return s.jukeboxFound && s.deviceClass == devices::DEVCLASS_JUKEBOX;
}
// While a DDP command holds its DDP writer, the engine's one tape slot is
// taken: no other tape or DDP command may start.
bool ProjectToTape(const FrameState& s) {
  // Unlike ProjectToDdp, this also needs a tape row selected; both refuse HD DVD and Blu-ray
  // projects.
  return !s.ddpWriterOpen && s.document && s.deviceClass == devices::DEVCLASS_TAPE &&
         !s.editorBusy && !s.hdOrBluRay;
}
bool ProjectToDdp(const FrameState& s) {
  return !s.ddpWriterOpen && s.document && !s.editorBusy && !s.hdOrBluRay;
}
bool DiscToTape(const FrameState& s) {
  // Enabled on a selected tape row, or on a free disc device while the scan found a tape unit.
  // DiscToDdp below drops the tape-found condition.
  return !s.ddpWriterOpen &&
         (s.deviceClass == devices::DEVCLASS_TAPE || (s.tapeFound && FreeDiscDevice(s)));
}
bool DiscToDdp(const FrameState& s) {
  return !s.ddpWriterOpen && (s.deviceClass == devices::DEVCLASS_TAPE || FreeDiscDevice(s));
}
bool TapeSelected(const FrameState& s) {
  return !s.ddpWriterOpen && s.deviceClass == devices::DEVCLASS_TAPE;
}
bool TapeSettings(const FrameState& s) {
  // Tape settings are open on a tape row, and also whenever the scan found no tape unit at all.
  return s.deviceClass == devices::DEVCLASS_TAPE || !s.tapeFound;
}
// Check rules set only the check mark; the table pairs them with Always for enabling.
bool LoggingActive(const FrameState& s) {
  return s.loggingActive;
}
bool ProjectBarVisible(const FrameState& s) {
  return s.projectBarVisible;
}
bool LogVisible(const FrameState& s) {
  return s.logVisible;
}

}  // namespace rules

// Built on the first call. FindCommandRule returns the first row with an id, so an id listed twice
// would use only its first rule.
const std::vector<CommandRule>& MainFrameCommandRules() {
  using namespace rules;
  static const std::vector<CommandRule> table = {
      // File
      {res::ID_FILE_NEW_PROJECT, NoProject},
      {res::ID_FILE_OPEN_PROJECT, NoProject},
      {res::ID_FILE_APPEND_SESSION, NoProjectFreeRecorder},
      {res::ID_FILE_CLOSE_PROJECT, ProjectNoEditor},
      {res::ID_FILE_DELETE_PROJECT, NoProjectAllIdle},
      {res::ID_FILE_ADD_TO_FPW_DISC, NoProjectFreeRecorder},
      {res::ID_FILE_OPEN_DISC_IMAGE, NoProject},
      {res::ID_FILE_GENERATE_LOG, Always, LoggingActive},
      {res::ID_FILE_RUN_BATCH, AllIdle},
      {res::ID_FILE_RUN_COMMAND, Always},
      {res::ID_APP_EXIT, Always},
      {res::ID_FILE_PREFERENCES, Always},
      {res::ID_FILE_AUDIO_EDITOR, NotNT4},
      // Audio
      {res::ID_AUDIO_CONVERT_FILES, Always},
      {res::ID_AUDIO_ENCODER_SETTINGS, Always},
      // Recorder
      {res::ID_RECORDER_WRITE_PROJECT, WriteProject},
      {res::ID_RECORDER_TEST_WRITE_PROJECT, WriteProject},
      {res::ID_RECORDER_OPEN_TRAY, ReadyFreeDiscDevice},
      {res::ID_RECORDER_CLOSE_TRAY, ReadyFreeDiscDevice},
      {res::ID_RECORDER_DISC_INFO, ReadyFreeDiscDevice},
      {res::ID_RECORDER_RIP_DISC, ReadyFreeDiscDeviceNotNT4},
      {res::ID_RECORDER_COPY_DISC, ReadyFreeDiscDevice},
      {res::ID_RECORDER_COPY_IMAGE, NoProject},
      {res::ID_RECORDER_TEST_WRITE_VOLUME, ReadyFreeRecorder},
      {res::ID_RECORDER_WRITE_VOLUME, ReadyFreeRecorder},
      {res::ID_RECORDER_CLOSE_SESSION, ReadyFreeRecorder},
      {res::ID_RECORDER_ERASE_DISC, ReadyFreeRecorder},
      {res::ID_RECORDER_FORMAT_DISC, ReadyFreeRecorder},
      {res::ID_RECORDER_SETTINGS, FreeDiscDevice},
      {res::ID_CANCEL_ACTION, ReadyLockedDiscDevice},
      // Jukebox
      {res::ID_JUKEBOX_MEDIA_SCAN, JukeboxSelected},
      {res::ID_JUKEBOX_CONTROL, JukeboxSelected},
      {res::ID_JUKEBOX_SETTINGS, JukeboxSelected},
      // Mastering
      {res::ID_MASTERING_WRITE_TO_TAPE, ProjectToTape},
      {res::ID_MASTERING_PROJECT_TO_DDP, ProjectToDdp},
      {res::ID_MASTERING_DISC_TO_TAPE, DiscToTape},
      {res::ID_MASTERING_DISC_TO_DDP, DiscToDdp},
      {res::ID_MASTERING_VERIFY_DDP, Always},
      {res::ID_MASTERING_DDP_TO_DISC, FreeDiscDevice},
      {res::ID_MASTERING_SEND_DDP, Always},
      {res::ID_MASTERING_FTP_SETTINGS, Always},
      {res::ID_MASTERING_RESTORE_TAPE, TapeSelected},
      {res::ID_MASTERING_SETTINGS, TapeSettings},
      // Window
      {res::ID_WINDOW_SELECT_DEVICE, Never},
      {res::ID_VIEW_SHOW_PROJECTBAR, Always, ProjectBarVisible},
      {res::ID_VIEW_SHOW_LOG, Always, LogVisible},
      // Help
      {res::ID_HELP_MANUAL, Always},
      {ui::ID_HELP, Always},
      {res::ID_HELP_CONTEXT_HELP, Always},
      {res::ID_HELP_UPDATES, Always},
      {res::ID_APP_ABOUT, Always},
      {ui::ID_CONTEXT_HELP, Always},
      // Sent by no menu item, button or key.
      {res::ID_SCSI_DISK_SETTINGS, Always},
      {res::ID_ADVANCED_READ_SETTINGS, Always},
      {res::ID_LOG_WINDOW_SETTINGS, Always},
      {res::ID_RECORDER_WRITE_BINCUE, ReadyFreeRecorder},
      {res::ID_SELECT_DEVICE, Always},
      {res::ID_MOUNT_IMAGE, Always},
      {res::ID_HELP_INDEX, Always},
  };
  return table;
}

// A linear scan over the table, giving null for an id it does not hold.
const CommandRule* FindCommandRule(int id) {
  for (const CommandRule& row : MainFrameCommandRules()) {
    if (row.id == id)
      return &row;
  }
  return nullptr;
}

// Compares by function pointer, so only rows whose check is exactly rules::LoggingActive count;
// another function reading loggingActive would not.
bool RuleReadsEngine(const CommandRule& rule) {
  return rule.check == &rules::LoggingActive;
}

// Example: Close with a project open and the editor busy: ProjectNoEditor refuses, the copy with
// the editor idle passes, so the result is true. With no project open the copy fails too and the
// result is false; when the editor is idle or the rule already allows the command, it is false at
// once.
bool RefusedForTheEditor(const CommandRule& rule, const FrameState& s) {
  if (!s.editorBusy || rule.enable(s))
    return false;
  // The rule sees a copy, so the caller's snapshot keeps editorBusy set.
  FrameState without = s;
  without.editorBusy = false;
  return rule.enable(without);
}

}  // namespace shell
