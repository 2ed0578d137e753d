// The main frame's update rules over snapshots of the program's state: one
// row a situation, the commands it enables.
#include <gtest/gtest.h>
#include <kelnui/wintypes.h>
#include <resource/commands.h>

#include <set>
#include <string>

#include <shell/frame/commandrules.h>

namespace shell {
namespace {

// Device classes that idle() puts into FrameState::deviceClass; each case picks one, and the rules
// choose device commands from it.
constexpr uint8_t kRecorder = 11, kCdRom = 0, kDvdRom = 20, kJukebox = 3, kTape = 10, kNone = 15;

// The baseline situation: scan finished, tape and jukebox found, every other field at FrameState's
// defaults. Each case then changes one or two fields, so a row of expected commands differs from
// its neighbours only by what that change does.
FrameState idle(uint8_t deviceClass) {
  FrameState s;
  s.devicesReady = true;
  s.deviceClass = deviceClass;
  s.tapeFound = true;
  s.jukeboxFound = true;
  return s;
}

// Asks every row of the table about the state; the set keeps each enabled id once, whatever the
// row order.
std::set<int> enabledIn(const FrameState& s) {
  std::set<int> on;
  for (const CommandRule& row : MainFrameCommandRules()) {
    if (row.enable(s))
      on.insert(row.id);
  }
  return on;
}

// Commands that no device, project or busy row can disable.
const std::set<int> kAlways = {res::ID_FILE_GENERATE_LOG,
                               res::ID_FILE_RUN_COMMAND,
                               res::ID_APP_EXIT,
                               res::ID_FILE_PREFERENCES,
                               res::ID_AUDIO_CONVERT_FILES,
                               res::ID_AUDIO_ENCODER_SETTINGS,
                               res::ID_FILE_AUDIO_EDITOR,
                               res::ID_MASTERING_VERIFY_DDP,
                               res::ID_MASTERING_SEND_DDP,
                               res::ID_MASTERING_FTP_SETTINGS,
                               res::ID_VIEW_SHOW_PROJECTBAR,
                               res::ID_VIEW_SHOW_LOG,
                               res::ID_HELP_MANUAL,
                               ui::ID_HELP,
                               res::ID_HELP_CONTEXT_HELP,
                               res::ID_HELP_UPDATES,
                               res::ID_APP_ABOUT,
                               ui::ID_CONTEXT_HELP,
                               res::ID_SCSI_DISK_SETTINGS,
                               res::ID_ADVANCED_READ_SETTINGS,
                               res::ID_LOG_WINDOW_SETTINGS,
                               res::ID_SELECT_DEVICE,
                               res::ID_MOUNT_IMAGE,
                               res::ID_HELP_INDEX};

// Takes `base` by value, so the named sets it is built from stay unchanged for later cases.
std::set<int> with(std::set<int> base, std::initializer_list<int> more) {
  base.insert(more.begin(), more.end());
  return base;
}

TEST(CommandRules, EachSituationEnablesExactlyItsCommands) {
  using namespace res;
  // Commands that only appear while no project is open; the cases with a project leave the whole
  // set out.
  const std::set<int> noProject = {ID_FILE_NEW_PROJECT, ID_FILE_OPEN_PROJECT,
                                   ID_FILE_OPEN_DISC_IMAGE, ID_RECORDER_COPY_IMAGE};
  // Delete Project and Run Batch join the always-on commands only when nothing is busy, so the
  // busy cases build from kAlways instead.
  const std::set<int> idleNoProject = with(kAlways, {ID_FILE_DELETE_PROJECT, ID_FILE_RUN_BATCH});
  // Disc commands both readers and the recorder get once the scan is done; the reader cases below
  // expect exactly these and no write command.
  const std::set<int> discReader = {
      ID_RECORDER_OPEN_TRAY,     ID_RECORDER_CLOSE_TRAY,   ID_RECORDER_DISC_INFO,
      ID_RECORDER_RIP_DISC,      ID_RECORDER_COPY_DISC,    ID_RECORDER_SETTINGS,
      ID_MASTERING_DISC_TO_TAPE, ID_MASTERING_DISC_TO_DDP, ID_MASTERING_DDP_TO_DISC};
  // Write, erase and format commands only the recorder class gets. Append Session and Add to FPW
  // Disc are among them yet stay enabled before the scan ends, unlike the rest.
  const std::set<int> recorderOnly = {ID_FILE_APPEND_SESSION,        ID_FILE_ADD_TO_FPW_DISC,
                                      ID_RECORDER_TEST_WRITE_VOLUME, ID_RECORDER_WRITE_VOLUME,
                                      ID_RECORDER_CLOSE_SESSION,     ID_RECORDER_ERASE_DISC,
                                      ID_RECORDER_FORMAT_DISC,       ID_RECORDER_WRITE_BINCUE};
  auto join = [](std::initializer_list<std::set<int>> sets) {
    std::set<int> all;
    for (const auto& s : sets)
      all.insert(s.begin(), s.end());
    return all;
  };

  struct Case {
    std::string name;
    FrameState state;
    std::set<int> enabled;
  };
  std::vector<Case> cases;

  // For example, an idle recorder without a project enables the union of all four sets, the widest
  // row of the table.
  cases.push_back({"idle recorder, no project", idle(kRecorder),
                   join({idleNoProject, noProject, discReader, recorderOnly})});
  // Both reader classes must give the same set, so one loop covers them.
  for (uint8_t reader : {kCdRom, kDvdRom})
    cases.push_back({"idle reader " + std::to_string(reader), idle(reader),
                     join({idleNoProject, noProject, discReader})});

  {
    // A locked row plus allIdle false is the busy situation; either flag alone is tested
    // elsewhere.
    FrameState s = idle(kRecorder);
    s.rowLocked = true;
    s.allIdle = false;
    // Busy: Cancel Action, never Write, Erase, Disc Info or the settings.
    cases.push_back({"busy recorder", s, join({kAlways, noProject, {ID_CANCEL_ACTION}})});
  }
  {
    FrameState s = idle(kRecorder);
    s.devicesReady = false;
    // Before the scan ends the device commands wait; the project commands do not.
    cases.push_back(
        {"before the device scan", s,
         join({idleNoProject,
               noProject,
               {ID_FILE_APPEND_SESSION, ID_FILE_ADD_TO_FPW_DISC, ID_RECORDER_SETTINGS,
                ID_MASTERING_DISC_TO_TAPE, ID_MASTERING_DISC_TO_DDP, ID_MASTERING_DDP_TO_DISC}})});
  }
  {
    // With nothing selected, Mastering Settings is enabled only while no tape was found; the next
    // case turns on the tape and expects it gone.
    FrameState s = idle(kNone);
    s.tapeFound = false;
    cases.push_back({"nothing selected, no tape", s,
                     join({idleNoProject, noProject, {ID_MASTERING_SETTINGS}})});
  }
  {
    FrameState s = idle(kNone);
    cases.push_back({"nothing selected, a tape exists", s, join({idleNoProject, noProject})});
  }
  {
    // A project swaps the no-project commands for Close Project and the tape and DDP writes of the
    // project.
    FrameState s = idle(kTape);
    s.document = true;
    s.projectOpen = true;
    cases.push_back({"tape with a project", s,
                     with(kAlways, {ID_FILE_RUN_BATCH, ID_FILE_CLOSE_PROJECT,
                                    ID_MASTERING_WRITE_TO_TAPE, ID_MASTERING_PROJECT_TO_DDP,
                                    ID_MASTERING_DISC_TO_TAPE, ID_MASTERING_DISC_TO_DDP,
                                    ID_MASTERING_RESTORE_TAPE, ID_MASTERING_SETTINGS})});
  }
  {
    // Same as the case above plus the DDP writer, which leaves only Run Batch, Close Project and
    // Mastering Settings beside kAlways.
    FrameState s = idle(kTape);
    s.document = true;
    s.projectOpen = true;
    s.ddpWriterOpen = true;
    // A DDP command holds the engine's tape slot: no tape or DDP command starts beside it.
    cases.push_back(
        {"tape with a project, DDP writer open", s,
         with(kAlways, {ID_FILE_RUN_BATCH, ID_FILE_CLOSE_PROJECT, ID_MASTERING_SETTINGS})});
  }
  // hd true runs with a free editor, hd false with a busy one, so each pass shows one reason
  // alone; only the free editor leaves Close Project on.
  for (bool hd : {false, true}) {
    FrameState s = idle(kTape);
    s.document = true;
    s.projectOpen = true;
    s.hdOrBluRay = hd;
    s.editorBusy = !hd;
    // An HD DVD or Blu-ray medium, or a busy editor, keeps the project off tape and DDP;
    // a busy editor also keeps the project open under it.
    std::set<int> on =
        join({kAlways,
              {ID_FILE_RUN_BATCH, ID_MASTERING_DISC_TO_TAPE, ID_MASTERING_DISC_TO_DDP,
               ID_MASTERING_RESTORE_TAPE, ID_MASTERING_SETTINGS}});
    if (hd)
      on.insert(ID_FILE_CLOSE_PROJECT);
    cases.push_back({hd ? "tape, Blu-ray project" : "tape, editor busy", s, on});
  }
  {
    FrameState s = idle(kJukebox);
    cases.push_back({"jukebox", s,
                     join({idleNoProject,
                           noProject,
                           {ID_JUKEBOX_MEDIA_SCAN, ID_JUKEBOX_CONTROL, ID_JUKEBOX_SETTINGS}})});
    s.jukeboxFound = false;
    cases.push_back({"jukebox row without the jukebox flag", s, join({idleNoProject, noProject})});
  }
  {
    // A recorder with a project enables the disc reader commands and the project writes, but none
    // of the no-project set.
    FrameState s = idle(kRecorder);
    s.projectOpen = true;
    s.document = true;
    cases.push_back(
        {"recorder with a project", s,
         join({kAlways,
               discReader,
               {ID_FILE_RUN_BATCH, ID_FILE_CLOSE_PROJECT, ID_RECORDER_WRITE_PROJECT,
                ID_RECORDER_TEST_WRITE_PROJECT, ID_RECORDER_TEST_WRITE_VOLUME,
                ID_RECORDER_WRITE_VOLUME, ID_RECORDER_CLOSE_SESSION, ID_RECORDER_ERASE_DISC,
                ID_RECORDER_FORMAT_DISC, ID_RECORDER_WRITE_BINCUE, ID_MASTERING_PROJECT_TO_DDP}})});
    // The packet case copies cases.back(), so it must be pushed right after the case above; moving
    // either breaks the expected set.
    s.packetTrack = true;
    // A packet-written track is written as it is made: no Write Project.
    std::set<int> packet = cases.back().enabled;
    packet.erase(ID_RECORDER_WRITE_PROJECT);
    packet.erase(ID_RECORDER_TEST_WRITE_PROJECT);
    cases.push_back({"recorder with a packet-written project", s, packet});
  }
  {
    // Another row working (allIdle false, rowLocked false) drops only Delete Project and Run
    // Batch; this device's commands stay, unlike the busy recorder.
    FrameState s = idle(kRecorder);
    s.allIdle = false;  // another row works
    std::set<int> e = join({kAlways, noProject, discReader, recorderOnly});
    cases.push_back({"another device busy", s, e});
  }

  // Both directions are checked, so an extra and a missing command each report its id.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::set<int> got = enabledIn(c.state);
    for (int id : got)
      EXPECT_TRUE(c.enabled.count(id)) << "enabled but should not be: " << id;
    for (int id : c.enabled)
      EXPECT_TRUE(got.count(id)) << "disabled but should not be: " << id;
  }
}

TEST(CommandRules, ChecksFollowTheirState) {
  FrameState s;
  // The ASSERT stops the test before a null rule or a null check function is called.
  const CommandRule* log = FindCommandRule(res::ID_FILE_GENERATE_LOG);
  const CommandRule* bar = FindCommandRule(res::ID_VIEW_SHOW_PROJECTBAR);
  const CommandRule* logWindow = FindCommandRule(res::ID_VIEW_SHOW_LOG);
  ASSERT_TRUE(log && bar && logWindow && log->check && bar->check && logWindow->check);
  // A default FrameState leaves all three checks off.
  EXPECT_FALSE(log->check(s) || bar->check(s) || logWindow->check(s));
  s.loggingActive = s.projectBarVisible = s.logVisible = true;
  EXPECT_TRUE(log->check(s) && bar->check(s) && logWindow->check(s));
  // Only the log state needs the engine.
  EXPECT_TRUE(RuleReadsEngine(*log));
  EXPECT_FALSE(RuleReadsEngine(*bar));
  // Select Device Window (F9) has no rule that enables it.
  EXPECT_FALSE(FindCommandRule(res::ID_WINDOW_SELECT_DEVICE)->enable(idle(kRecorder)));
  // An id with no row gives nullptr, not a default rule.
  EXPECT_EQ(FindCommandRule(12345), nullptr);
}

// The audio editor is named as the reason only where its hold on a track
// alone keeps a command back: a packet-written track keeps Write back
// whatever the editor does, and without the editor nothing is its doing.
TEST(CommandRules, TheEditorIsTheReasonOnlyWhereItAloneHoldsACommandBack) {
  using namespace res;
  // Collects the rows for which the editor is given as the reason the command is refused.
  auto heldBack = [](const FrameState& s) {
    std::set<int> held;
    for (const CommandRule& row : MainFrameCommandRules())
      if (RefusedForTheEditor(row, s))
        held.insert(row.id);
    return held;
  };
  // recorder is built first; packet and noEditor copy it and change one flag each, so every case
  // differs from recorder in one field.
  FrameState recorder = idle(kRecorder);
  recorder.projectOpen = recorder.document = recorder.editorBusy = true;
  FrameState packet = recorder;
  packet.packetTrack = true;
  FrameState tape = idle(kTape);
  tape.projectOpen = tape.document = tape.editorBusy = true;
  FrameState noEditor = recorder;
  noEditor.editorBusy = false;
  const struct {
    const char* name;
    FrameState state;
    std::set<int> held;
  } cases[] = {
      {"recorder",
       recorder,
       {ID_FILE_CLOSE_PROJECT, ID_RECORDER_WRITE_PROJECT, ID_RECORDER_TEST_WRITE_PROJECT,
        ID_MASTERING_PROJECT_TO_DDP}},
      {"packet-written track", packet, {ID_FILE_CLOSE_PROJECT, ID_MASTERING_PROJECT_TO_DDP}},
      {"tape",
       tape,
       {ID_FILE_CLOSE_PROJECT, ID_MASTERING_WRITE_TO_TAPE, ID_MASTERING_PROJECT_TO_DDP}},
      {"no editor", noEditor, {}},
  };
  // An empty expected set for noEditor means no row may name the editor when it is free.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(heldBack(c.state), c.held);
  }
}

// insert reports false on an id already present, which names the duplicated row.
TEST(CommandRules, EachCommandHasOneRow) {
  std::set<int> ids;
  for (const CommandRule& row : MainFrameCommandRules())
    EXPECT_TRUE(ids.insert(row.id).second) << row.id;
}

}  // namespace
}  // namespace shell
