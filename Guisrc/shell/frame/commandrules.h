#pragma once
// The main frame's update rules: when each command of the main menu, the
// toolbar and the accelerators is enabled (and checked), decided by pure
// functions over a snapshot of the program's state, so one table holds
// them all. A row says only what its rule allows: the frame still shows a
// command disabled while nothing in the command chain handles it.
#include <cstdint>
#include <vector>

namespace shell {

// What the rules look at, taken afresh for each update.
struct FrameState {
  bool devicesReady = false;   // the start-up device scan has ended
  bool projectOpen = false;    // the application's project-open flag
  int32_t projectType = 0;     // the application's project type
  bool document = false;       // a project document exists
  bool packetTrack = false;    // its current track is packet-written
  bool editorBusy = false;     // the audio editor edits one of its tracks
  bool hdOrBluRay = false;     // its medium is HD DVD or Blu-ray
  uint8_t deviceClass = 15;    // of the selected row: 11, 0, 20, 3, 10; 15 none
  bool rowLocked = false;      // the selected row is locked (busy)
  bool allIdle = true;         // no device row is busy
  bool jukeboxFound = false;   // the scan found a jukebox
  bool tapeFound = false;      // the scan found a tape unit
  bool ddpWriterOpen = false;  // a DDP command holds its DDP writer
  bool nt4 = false;            // never on this platform
  bool loggingActive = false;  // the engine writes its log file
  bool projectBarVisible = false;
  bool logVisible = false;
};

using StateRule = bool (*)(const FrameState&);

// One command: its enable rule and, for a command shown with a check mark,
// its check rule.
struct CommandRule {
  int id;
  StateRule enable;
  StateRule check = nullptr;
};

// Every command of the frame's map that has a rule of its own; commands of
// the project views and the document follow their own rules.
const std::vector<CommandRule>& MainFrameCommandRules();
// The row of a command; null for a command the table does not hold.
const CommandRule* FindCommandRule(int id);
// Whether a rule reads the engine (the log state), which is asked only
// for the commands that need it.
bool RuleReadsEngine(const CommandRule& rule);
// Whether the audio editor alone keeps a command off now: its rule refuses
// it while the editor edits one of the project's tracks and would allow it
// otherwise (Close, Write, the project's tape and DDP commands).
bool RefusedForTheEditor(const CommandRule& rule, const FrameState& s);

// The rules by their terms, for rows added elsewhere.
namespace rules {
bool Always(const FrameState& s);
bool NoProject(const FrameState& s);
bool Project(const FrameState& s);
bool NoProjectAllIdle(const FrameState& s);
bool NoProjectFreeRecorder(const FrameState& s);
bool AllIdle(const FrameState& s);
bool NotNT4(const FrameState& s);
bool WriteProject(const FrameState& s);
bool ReadyFreeDiscDevice(const FrameState& s);
bool ReadyFreeDiscDeviceNotNT4(const FrameState& s);
bool ReadyFreeRecorder(const FrameState& s);
bool FreeDiscDevice(const FrameState& s);
bool ReadyLockedDiscDevice(const FrameState& s);
bool JukeboxSelected(const FrameState& s);
bool ProjectToTape(const FrameState& s);
bool ProjectToDdp(const FrameState& s);
bool DiscToTape(const FrameState& s);
bool DiscToDdp(const FrameState& s);
bool TapeSelected(const FrameState& s);
bool TapeSettings(const FrameState& s);
bool Never(const FrameState& s);
// Check rules.
bool LoggingActive(const FrameState& s);
bool ProjectBarVisible(const FrameState& s);
bool LogVisible(const FrameState& s);
}  // namespace rules

}  // namespace shell
