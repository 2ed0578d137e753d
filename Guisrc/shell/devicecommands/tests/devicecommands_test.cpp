// The device commands over the real engine at time scale 0, with a scripted
// prompter: writing a volume through the disc check and its prompt loop,
// the refusals before it, the lock refusals and the erase.
#include <app/settings/guisettings.h>
#include <app/testing/englishtexts.h>
#include <audio/audioids.h>
#include <audio/copytracksdlg.h>
#include <controls/audio/testing/audiofixtures.h>
#include <devices/devicejobthreads.h>
#include <devices/enginerecparams.h>
#include <devices/progresslistctrl.h>
#include <jukebox/jukeboxids.h>
#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>
#include <kelntk32/errors.h>
#include <kelntk32/trace.h>
#include <kelnui/dialog.h>
#include <kelnui/testing/scriptedui.h>
#include <project/model/projectrules.h>
#include <shell/devicecommands/devicecommandhost.h>
#include <shell/devicecommands/devicecommandids.h>
#include <shell/devicecommands/devicecommands.h>
#include <shell/devicecommands/eraseselectdlg.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <testsupport/hermetic.h>
#include <testsupport/localhttpserver.h>
#include <testsupport/scopedenv.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>

#include <devices/tests/devicefixture.h>
#include <devicesettings/devicesettingsids.h>
#include <devicesettings/tapeset.h>
#include <discops/discinfoadvdlg.h>
#include <discops/discopsids.h>
#include <kelnui/listctrl.h>
#include <kelnui/treectrl.h>
#include <testsupport/runtool.h>

namespace shell {
namespace {

namespace fs = std::filesystem;
using devices::test::DeviceTableTest;

std::string recorderSection(const std::string& id, const std::string& address,
                            const std::string& disc, int testWrite, const std::string& stack = {},
                            const std::string& moreLines = {}) {
  std::ostringstream s;
  s << "[device " << id << "]\nkind = 102\nvendor = KELN\nproduct = " << id
    << "\nrevision = 1.00\naddress = " << address << "\ntestwrite = " << testWrite
    << "\nwritemethods = 0x7b11007f\nmediacapacity = 0x7b11007f\nreadtracks = 0x17f00018f\n"
       "tao = 7\ndao = 7\nmultisession = 0xf1d\nfixation = 0x303\nerase = 0xf\n"
       "speeds.cdr-write = 4 8 16\nspeeds.cdrw-write = 4 10\ndisc = "
    << disc << "\n";
  if (!stack.empty())
    s << "stack = " << stack << "\n";
  s << moreLines << "\n";
  return s.str();
}

std::string World() {
  return "[engine]\ntimescale = 0\nrealdrives = 0\n\n" +
         recorderSection("first", "0:1:0", "cdr1", 1) +
         recorderSection("rewritable", "0:2:0", "rw", 1) +
         recorderSection("notest", "0:3:0", "cdr2", 0) +
         recorderSection("music", "0:4:0", "cdda", 0) +
         recorderSection("mixed", "0:5:0", "mix", 0) +
         recorderSection("swapper", "0:6:0", "closed", 0, "nextcdr") +
         recorderSection("dvdswapper", "0:7:0", "cdr3", 0, "nextcdr2 blankdvd",
                         "speeds.dvdr-write = 2 4\n") +
         recorderSection("appender", "0:8:0", "twodata", 0, "blankafter") +
         "[disc cdr1]\nmedium = cd\ncapacity = 359847\n\n"
         // A CD-R holding two data sessions, and a blank one beside it.
         "[disc twodata]\nmedium = cd\ntype = r\nstate = appendable\ncontent = data\n"
         "capacity = 359847\nused = 3000\nsessions = 2\ntracks = 2\n\n"
         "[disc blankafter]\nmedium = cd\ncapacity = 359847\n\n"
         "[disc cdr3]\nmedium = cd\ncapacity = 359847\n\n"
         "[disc nextcdr2]\nmedium = cd\ncapacity = 359847\n\n"
         "[disc blankdvd]\nmedium = dvd\ncapacity = 2295104\n\n"
         "[disc cdr2]\nmedium = cd\ncapacity = 359847\n\n"
         "[disc nextcdr]\nmedium = cd\ncapacity = 359847\n\n"
         "[disc closed]\nmedium = cd\nstate = closed\ncontent = data\ncapacity = 359847\n"
         "used = 3000\n\n"
         "[disc cdda]\nmedium = cd\nstate = closed\ncontent = audio\ncapacity = 359847\n"
         "used = 300\ntracks = 2\ntitle = Cold Water\nperformer = The Keln Band\n"
         "track.1.title = First\ntrack.2.title = Second\n\n"
         "[disc rw]\nmedium = cd\ntype = rw\nstate = appendable\ncontent = data\n"
         "capacity = 359847\nused = 20000\n\n"
         // A data session, then a session of two audio tracks.
         "[disc mix]\nmedium = cd\ntype = rw\nstate = appendable\ncontent = mixed\n"
         "capacity = 359847\nused = 3000\nsessions = 2\ntracks = 3\ntrack.2.title = Two\n"
         "track.2.isrc = DEABC2400002\n";
}

// Message boxes answered by steps of the test, which may change the world
// (load a disc) before they answer.
class PromptScript : public ui::MessageBoxService {
 public:
  using Step = std::function<int(const ui::MessageBoxRequest&)>;
  int Show(QWidget*, const ui::MessageBoxRequest& request) override {
    shown.push_back(request);
    if (steps.empty())
      return ui::IDCANCEL;
    Step step = steps.front();
    steps.pop_front();
    return step(request);
  }
  std::deque<Step> steps;
  std::vector<ui::MessageBoxRequest> shown;
};

class TestHost : public DeviceCommandHost {
 public:
  CKELNApi* Api() override { return api; }
  devices::CDeviceManager* Devices() override { return table; }
  devices::DeviceJobListener* JobListener() override { return nullptr; }
  void ResetStatusTargets() override { ++resets; }
  // As the main frame reads, noting the flags and the windows shown meanwhile.
  int GetDiscInfo(CRecorder* recorder, TKDiscInfoEx_t* info, uint32_t flags,
                  TKError_t* err) override {
    DiscRead read{flags, {}};
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible())
        read.windows.push_back(w->windowTitle().toStdString());
    discReads.push_back(read);
    return recorder->mf_DiscInfo(info, err, flags, KELN_MODE_OWN);
  }
  CTape* LockCurrentTape() override { return table->LockSelectedTape(); }
  QWidget* MainWidget() override { return nullptr; }
  bool ConfirmRealWrite() const override { return confirm; }
  bool IsProjectOpen() const override { return !volumePath.empty(); }
  int32_t ProjectType() const override { return projectType; }
  std::string ExtImagePath() const override { return extImage; }
  int32_t ExtImageType() const override { return extImageType; }
  std::string ProjectVolumePath() const override { return volumePath; }
  uint32_t ProjectVolumeSectors() const override { return volumeSectors; }
  std::string CloseProjectForWrite() override {
    ++closed;
    return std::exchange(volumePath, std::string());
  }
  bool ReopenProject(const std::string& path) override {
    reopened.push_back(path);
    volumePath = path;
    return true;
  }
  const app::SGuiSettings* Settings() const override { return settings; }
  bool IsJukeboxBarVisible() const override { return jukeboxBar; }
  void ShowJukeboxBar(bool show) override { jukeboxBar = show; }
  bool AppendToDisc(int session, int track, CRecorder* recorder) override {
    appended.push_back({session, track});
    appendRecorder = recorder;
    return true;
  }
  void WriteLogLine(const std::string& line) override { logLines.push_back(line); }

  CKELNApi* api = nullptr;
  devices::CDeviceManager* table = nullptr;
  bool confirm = false;
  std::string volumePath;
  uint32_t volumeSectors = 100;
  int32_t projectType = 1;
  std::string extImage;
  int32_t extImageType = 0;
  bool jukeboxBar = false;
  const app::SGuiSettings* settings = nullptr;
  int resets = 0;
  int closed = 0;
  std::vector<std::string> reopened;
  std::vector<std::pair<int, int>> appended;
  CRecorder* appendRecorder = nullptr;
  struct DiscRead {
    uint32_t flags;
    std::vector<std::string> windows;
  };
  std::vector<DiscRead> discReads;
  std::vector<std::string> logLines;
};

// The lines the engine writes to the program's log, from any thread.
class EngineLines {
 public:
  static SUserFunc Callbacks() {
    SUserFunc f{};
    f.WriteLine = [](void*, const char* text) {
      std::lock_guard lock(Mutex());
      Lines().push_back(text ? text : "");
    };
    return f;
  }
  static std::vector<std::string> Take() {
    std::lock_guard lock(Mutex());
    return std::exchange(Lines(), {});
  }

 private:
  static std::mutex& Mutex() {
    static std::mutex m;
    return m;
  }
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
};

class DeviceCommandsTest : public DeviceTableTest {
 protected:
  void SetUp() override {
    DeviceTableTest::SetUp();
    state_ = keln::test::freshFolder("state");
    setenv("KELN_ENGINE_STATE", state_.c_str(), 1);
    devices::SetDevicePollWait([] { std::this_thread::yield(); });
    ui::Services().messageBoxes = &prompts_;
    devices::test::UseWorld(World() + ExtraWorld());
    StartAndScan(EngineLines::Callbacks());
    host_.api = api_.get();
    host_.table = table_.get();
  }
  void TearDown() override {
    table_.reset();
    devices::SetDevicePollWait(nullptr);
    DeviceTableTest::TearDown();
  }

  // Sections a fixture adds to the world.
  virtual std::string ExtraWorld() const { return {}; }

  // A data volume in the working folder whose one file is named `fileName`;
  // answers its file.
  // `medium`: NEWVOL's size and options ("0 1" a DVD); a CD without.
  std::string MakeVolume(const std::string& name, const std::string& fileName = "readme.txt",
                         const std::string& medium = {}) {
    const fs::path file = keln::test::freshFolder("files") / "readme.txt";
    std::ofstream(file) << "device commands\n";
    std::vector<std::string> lines = {"NEWVOL " + name + (medium.empty() ? "" : " " + medium),
                                      "NEWTRK 2", "COPY \"" + file.string() + "\""};
    if (fileName != "readme.txt")
      lines.push_back("RENAME readme.txt \"" + fileName + "\"");
    lines.push_back("CLOSEVOL");
    for (const std::string& line : lines) {
      TKError_t err{};
      EXPECT_TRUE(api_->mf_ParseCommand(line.c_str(), api_->mf_GetCommandMode(), &err, nullptr))
          << line << ": " << err.ErrorText;
    }
    return VolumeFile(name);
  }

  // An audio volume of one track in the working folder; answers its file.
  std::string MakeAudioVolume(const std::string& name) {
    const fs::path wave = keln::test::freshFolder("tune") / "tune.wav";
    keln::controls::testing::WriteToneWave(wave, {});
    for (const std::string& line : {"NEWVOL " + name, std::string("NEWTRK 200"),
                                    "COPY \"" + wave.string() + "\"", std::string("CLOSEVOL")}) {
      TKError_t err{};
      EXPECT_TRUE(api_->mf_ParseCommand(line.c_str(), api_->mf_GetCommandMode(), &err, nullptr))
          << line << ": " << err.ErrorText;
    }
    return VolumeFile(name);
  }
  // The file of the working folder's volume `name`.
  std::string VolumeFile(const std::string& name) {
    _TKVDirVolumeInfo_t* list = nullptr;
    TKError_t err{};
    EXPECT_TRUE(api_->mf_VDir(&list, &err));
    for (; list; list = list->Next) {
      if (std::string(list->VolumeName) == name)
        return list->VolumePath;
    }
    ADD_FAILURE() << "no volume " << name;
    return {};
  }

  CRecorder* RecorderOf(int row) {
    if (!table_->Row(row).recorder) {
      EXPECT_TRUE(table_->OpenRecorder(row));
    }
    return table_->Row(row).recorder.get();
  }
  int Sessions(CRecorder* recorder) { return Disc(recorder)->sessionCount; }
  // The volume chosen in the file dialog of Write Volume.
  void ChooseFile(const std::string& path) { services_.files.fileAnswers.push_back({path}); }

  fs::path state_;
  PromptScript prompts_;
  TestHost host_;
  DeviceCommands commands_{host_};
};

TEST_F(DeviceCommandsTest, WriteVolumeWritesTheChosenVolumeToTheSelectedRecorder) {
  const int row = RowOfProduct("first");
  Select(row);
  const std::string volume = MakeVolume("Alpha");
  ChooseFile(volume);
  commands_.OnWriteVolume();
  EXPECT_TRUE(prompts_.shown.empty());
  EXPECT_EQ(table_->Row(row).volumePath, volume.substr(0, volume.size() - 4));
  RefreshUntilFree(row);
  EXPECT_EQ(Result(row), "Recording was successful");
  EXPECT_EQ(Sessions(RecorderOf(row)), 1);
}

TEST_F(DeviceCommandsTest, AFileThatIsNoVolumeIsRefusedBeforeAnyLock) {
  const int row = RowOfProduct("first");
  Select(row);
  const std::string volume = MakeVolume("Beta");
  ChooseFile(volume.substr(0, volume.size() - 4) + ".iso");
  commands_.OnTestWriteVolume();
  ASSERT_EQ(prompts_.shown.size(), 1u);
  EXPECT_NE(prompts_.shown[0].text.find("is not a volume file"), std::string::npos);
  EXPECT_EQ(table_->Row(row).locked, 0);
  EXPECT_EQ(Sessions(RecorderOf(row)), 0);
}

TEST_F(DeviceCommandsTest, NoDiscPromptsUntilADiscIsLoaded) {
  const int row = RowOfProduct("first");
  Select(row);
  commands_.OnEject();
  EXPECT_EQ(table_->Row(row).locked, 0);
  ChooseFile(MakeVolume("Gamma"));
  CRecorder* recorder = RecorderOf(row);
  prompts_.steps.push_back([recorder](const ui::MessageBoxRequest& box) {
    EXPECT_EQ(box.text.rfind("No disc loaded.\nInsert a blank or overwritable disc (type CD)", 0),
              0u)
        << box.text;
    TKError_t err{};
    EXPECT_TRUE(recorder->mf_Retract(&err)) << err.ErrorText;  // the user loads the disc
    return ui::IDOK;
  });
  commands_.OnWriteVolume();
  EXPECT_EQ(prompts_.shown.size(), 1u);
  RefreshUntilFree(row);
  EXPECT_EQ(Result(row), "Recording was successful");
}

// A name longer than Joliet holds reached the disc cut without a word: the
// write names it first, Cancel keeps the disc as it was, and OK writes it
// whole in Rock Ridge and shortened with its extension in Joliet.
TEST_F(DeviceCommandsTest, TheWriteTellsWhichNamesTheDiscShortens) {
  const apptest::EnglishTexts texts;
  const int row = RowOfProduct("first");
  Select(row);
  const std::string name = std::string(96, 'n') + ".txt";
  const std::string volume = MakeVolume("Lambda", name);
  for (int answer : {ui::IDCANCEL, ui::IDOK}) {
    SCOPED_TRACE(answer == ui::IDOK ? "written" : "cancelled");
    prompts_.shown.clear();
    prompts_.steps.push_back([answer](const ui::MessageBoxRequest&) { return answer; });
    ChooseFile(volume);
    commands_.OnWriteVolume();
    ASSERT_EQ(prompts_.shown.size(), 1u);
    const std::string& text = prompts_.shown[0].text;
    EXPECT_NE(text.find("longer than Joliet holds"), std::string::npos) << text;
    EXPECT_NE(text.find("(Joliet: " + std::string(60, 'n') + ".txt)"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), "Do you want to write the disc?");
    if (answer == ui::IDCANCEL) {
      EXPECT_EQ(table_->Row(row).locked, 0);
      EXPECT_EQ(Sessions(RecorderOf(row)), 0);
    }
  }
  RefreshUntilFree(row);
  EXPECT_EQ(Result(row), "Recording was successful");
  const fs::path track = state_ / "discs" / "cdr1" / "track01.iso";
  ASSERT_TRUE(fs::exists(track));
  const std::string rr = keln::test::runTool({"isoinfo", "-R", "-l", "-i", track}).out;
  EXPECT_NE(rr.find("  " + name), std::string::npos) << rr;
  const std::string joliet = keln::test::runTool({"isoinfo", "-J", "-l", "-i", track}).out;
  EXPECT_NE(joliet.find("  " + std::string(60, 'n') + ".txt"), std::string::npos) << joliet;
}

// The disc prompt once asked again and again about the same disc: its OK
// opens the tray, the next OK closes it on the next disc, which is written.
TEST_F(DeviceCommandsTest, TheDiscPromptLoadsTheNextDiscOfTheDrive) {
  const int row = RowOfProduct("swapper");
  Select(row);
  ChooseFile(MakeVolume("Kappa"));
  CRecorder* recorder = RecorderOf(row);
  auto trayOpen = [recorder] {
    auto disc = std::make_unique<TKDiscInfoEx_t>();
    TKError_t err{};
    return !recorder->mf_DiscInfo(disc.get(), &err, 0, 0x10) &&
           std::string(err.ErrorText).find("tray") != std::string::npos;
  };
  prompts_.steps.push_back([&](const ui::MessageBoxRequest& box) {
    EXPECT_EQ(box.text.rfind("Loaded disc is not writable.\n", 0), 0u) << box.text;
    EXPECT_NE(box.text.find("OK opens the tray"), std::string::npos) << box.text;
    EXPECT_FALSE(trayOpen());
    return ui::IDOK;
  });
  prompts_.steps.push_back([&](const ui::MessageBoxRequest& box) {
    EXPECT_EQ(box.text.rfind("No disc loaded.\n", 0), 0u) << box.text;
    EXPECT_NE(box.text.find("The tray is open"), std::string::npos) << box.text;
    EXPECT_TRUE(trayOpen());
    return ui::IDOK;
  });
  commands_.OnWriteVolume();
  EXPECT_EQ(prompts_.shown.size(), 2u);
  RefreshUntilFree(row);
  EXPECT_EQ(Result(row), "Recording was successful");
  EXPECT_EQ(Sessions(recorder), 1);
}

// A DVD write on a recorder holding a CD-R, with a blank CD-R before the
// blank DVD in its stack, once took three OKs: the swap loaded the CD-R,
// which brought a second "does not match" prompt.
TEST_F(DeviceCommandsTest, ADvdWriteIsOfferedADvdFromTheStack) {
  const int row = RowOfProduct("dvdswapper");
  Select(row);
  ChooseFile(MakeVolume("Omega", "readme.txt", "0 1"));
  CRecorder* recorder = RecorderOf(row);
  prompts_.steps.push_back([](const ui::MessageBoxRequest& box) {
    EXPECT_NE(box.text.find("OK opens the tray"), std::string::npos) << box.text;
    return ui::IDOK;
  });
  prompts_.steps.push_back([](const ui::MessageBoxRequest& box) {
    EXPECT_NE(box.text.find("The tray is open"), std::string::npos) << box.text;
    return ui::IDOK;
  });
  commands_.OnWriteVolume();
  EXPECT_EQ(prompts_.shown.size(), 2u);
  RefreshUntilFree(row);
  EXPECT_EQ(Result(row), "Recording was successful");
  EXPECT_NE(Disc(recorder)->mediaFlags & TK_MEDIA_LO_DVD, 0u);
  EXPECT_EQ(Sessions(recorder), 1);
}

// A check that fails for what is to be written, not for the disc (a DDP
// set that cannot be read), asked for disc after disc: no disc changes it,
// so it is said once, in the engine's words, and the write ends.
TEST_F(DeviceCommandsTest, AFailureNoDiscMendsIsSaidOnceWithoutADiscPrompt) {
  const int row = RowOfProduct("first");
  const fs::path missing = keln::test::freshFolder("ddp") / "no-such-set";
  EXPECT_EQ(
      commands_.CheckDiscForWrite(RecorderOf(row), nullptr, nullptr, missing.c_str(), "", false),
      0);
  ASSERT_EQ(prompts_.shown.size(), 1u);
  EXPECT_EQ(prompts_.shown[0].type & 0xF, unsigned{ui::MB_OK});
  EXPECT_NE(prompts_.shown[0].text.find("no-such-set"), std::string::npos)
      << prompts_.shown[0].text;
  EXPECT_EQ(prompts_.shown[0].text.find("Insert"), std::string::npos) << prompts_.shown[0].text;
}

TEST_F(DeviceCommandsTest, CancelInTheDiscPromptGivesTheRecorderBack) {
  const int row = RowOfProduct("first");
  Select(row);
  commands_.OnEject();
  ChooseFile(MakeVolume("Delta"));
  prompts_.steps.push_back([](const ui::MessageBoxRequest&) { return ui::IDCANCEL; });
  commands_.OnWriteVolume();
  EXPECT_EQ(prompts_.shown.size(), 1u);
  EXPECT_EQ(table_->Row(row).locked, 0);
  EXPECT_TRUE(table_->AreAllDevicesIdle());
}

TEST_F(DeviceCommandsTest, AFirstSessionOnADiscThatHoldsDataAsksAndErasesFirst) {
  const apptest::EnglishTexts texts;
  const int row = RowOfProduct("rewritable");
  Select(row);
  const std::string path = MakeVolume("Eps");

  // A later session accepts such a disc without asking.
  auto volume = std::make_unique<_TKVDirVolumeInfo_t>();
  TKError_t err{};
  _TKVDirVolumeInfo_t* list = nullptr;
  ASSERT_TRUE(api_->mf_VDir(&list, &err));
  *volume = *list;
  EXPECT_EQ(
      commands_.CheckDiscForWrite(RecorderOf(row), volume.get(), nullptr, nullptr, nullptr, true),
      1);
  EXPECT_TRUE(prompts_.shown.empty());

  // The first session asks, naming what the disc holds, and the job
  // erases the disc before it writes.
  ChooseFile(path);
  prompts_.steps.push_back([](const ui::MessageBoxRequest& box) {
    EXPECT_EQ(box.text.rfind("CD-RW: Sessions: 1, Tracks: 1\nLabel: RW\nUsed space: 38.77 MB", 0),
              0u)
        << box.text;
    const std::string question = "\n\nLoaded disc is not blank, do you want to overwrite it?";
    EXPECT_EQ(box.text.substr(box.text.size() - question.size()), question) << box.text;
    return ui::IDOK;
  });
  commands_.OnWriteVolume();
  EXPECT_EQ(prompts_.shown.size(), 1u);
  RefreshUntilFree(row);
  EXPECT_EQ(Result(row), "Recording was successful");
  EXPECT_EQ(Sessions(RecorderOf(row)), 1);  // the old session went with the erase
}

// An audio project written to a CD-R holding two data sessions was asked
// "Loaded disc is not blank, do you want to overwrite it?", and OK appended
// it as session 3, a disc no CD player plays. A disc that cannot be erased
// is never promised an overwrite: audio is asked for another disc with the
// reason (Cancel writes nothing; OK swaps the disc for the blank one beside
// it), and data is asked whether it may go after the disc's sessions.
TEST_F(DeviceCommandsTest, ADiscThatCannotBeErasedIsNeverPromisedAnOverwrite) {
  const apptest::EnglishTexts texts;
  const int row = RowOfProduct("appender");
  Select(row);
  CRecorder* recorder = RecorderOf(row);
  const std::string tune = MakeAudioVolume("Tune");
  const std::string data = MakeVolume("Notes");
  auto refusesAudio = [&](const ui::MessageBoxRequest& box) {
    EXPECT_EQ(box.text.rfind("The disc holds 2 session(s) already and cannot be erased: CD "
                             "players play audio only from a disc's first session.\n"
                             "Insert a blank or overwritable disc (type CD) in:\n",
                             0),
              0u)
        << box.text;
    EXPECT_EQ(box.text.find("overwrite it"), std::string::npos) << box.text;
  };

  // Audio, cancelled: nothing is written and the recorder goes back.
  prompts_.steps.push_back([&](const ui::MessageBoxRequest& box) {
    refusesAudio(box);
    return ui::IDCANCEL;
  });
  ChooseFile(tune);
  commands_.OnWriteVolume();
  EXPECT_EQ(prompts_.shown.size(), 1u);
  EXPECT_EQ(table_->Row(row).locked, 0);
  EXPECT_EQ(Sessions(recorder), 2);

  // Data: asked whether it may follow the disc's sessions, and it does
  // (leaving the disc open for more).
  ASSERT_TRUE(recorder->mf_SetMultiSession(1));
  prompts_.shown.clear();
  prompts_.steps.push_back([&](const ui::MessageBoxRequest& box) {
    EXPECT_EQ(box.text.rfind("The disc in " + std::string(table_->GetRecorderName(recorder)) +
                                 " cannot be erased and holds 2 session(s) already.\n",
                             0),
              0u)
        << box.text;
    EXPECT_NE(box.text.find("as a new session"), std::string::npos) << box.text;
    return ui::IDOK;
  });
  ChooseFile(data);
  commands_.OnWriteVolume();
  EXPECT_EQ(prompts_.shown.size(), 1u);
  RefreshUntilFree(row);
  EXPECT_EQ(Result(row), "Recording was successful");
  EXPECT_EQ(Sessions(recorder), 3);

  // Audio again, OK: the tray opens, closes on the blank disc beside it,
  // and the audio is its first session.
  prompts_.shown.clear();
  prompts_.steps.push_back([&](const ui::MessageBoxRequest& box) {
    EXPECT_EQ(box.text.rfind("The disc holds 3 session(s) already", 0), 0u) << box.text;
    EXPECT_NE(box.text.find("OK opens the tray"), std::string::npos) << box.text;
    return ui::IDOK;
  });
  prompts_.steps.push_back([](const ui::MessageBoxRequest& box) {
    EXPECT_NE(box.text.find("The tray is open"), std::string::npos) << box.text;
    return ui::IDOK;
  });
  ChooseFile(tune);
  commands_.OnWriteVolume();
  EXPECT_EQ(prompts_.shown.size(), 2u);
  RefreshUntilFree(row);
  EXPECT_EQ(Result(row), "Recording was successful");
  EXPECT_EQ(Sessions(recorder), 1);
  EXPECT_EQ(Disc(recorder)->tracks[1].trackMode, TK_MODE_AUDIO);
}

TEST_F(DeviceCommandsTest, AVolumeInUseIsRefusedBeforeAnyDiscCheck) {
  const int row = RowOfProduct("first");
  Select(row);
  const fs::path volume = MakeVolume("Zeta");
  const fs::path lock = volume.parent_path() / ("." + volume.filename().string() + ".lock");
  const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  ChooseFile(volume.string());
  commands_.OnWriteVolume();
  ::close(fd);
  ASSERT_EQ(prompts_.shown.size(), 1u);
  EXPECT_EQ(prompts_.shown[0].text,
            "The selected volume cannot be used because it is already in use by another process");
  EXPECT_EQ(host_.resets, 0);  // no disc was read
  EXPECT_EQ(table_->Row(row).locked, 0);
}

TEST_F(DeviceCommandsTest, TestWriteOnARecorderThatCannotIsRefused) {
  const int row = RowOfProduct("notest");
  Select(row);
  ChooseFile(MakeVolume("Eta"));
  commands_.OnTestWriteVolume();
  ASSERT_EQ(prompts_.shown.size(), 1u);
  EXPECT_EQ(prompts_.shown[0].text, "The selected device cannot do test writes");
  EXPECT_EQ(prompts_.shown[0].caption, "Test Write");
  EXPECT_EQ(table_->Row(row).locked, 0);
}

// The project was closed as its write was asked for, so a refused write or a
// cancelled disc prompt left the user without it.
TEST_F(DeviceCommandsTest, TheOpenProjectStaysOpenUntilItsWriteStarts) {
  const int row = RowOfProduct("notest");
  Select(row);
  const std::string volume = MakeVolume("Theta");
  host_.volumePath = volume.substr(0, volume.size() - 4);
  commands_.OnTestWriteProject();
  EXPECT_EQ(host_.closed, 0);
  EXPECT_TRUE(host_.IsProjectOpen());
  EXPECT_EQ(table_->Row(row).locked, 0);

  // Cancelled in the disc prompt.
  commands_.OnEject();
  prompts_.steps.push_back([](const ui::MessageBoxRequest&) { return ui::IDCANCEL; });
  commands_.OnWriteProject();
  EXPECT_EQ(prompts_.shown.size(), 2u);
  EXPECT_EQ(host_.closed, 0);
  EXPECT_EQ(table_->Row(row).locked, 0);
  commands_.OnRetract();

  // A project larger than the disc is refused by what the document holds
  // now, not by the size its file was saved with.
  prompts_.shown.clear();
  host_.volumeSectors = 400000;
  prompts_.steps.push_back([](const ui::MessageBoxRequest& box) {
    EXPECT_EQ(box.text.rfind("The capacity of the loaded disc is not sufficient", 0), 0u)
        << box.text;
    return ui::IDCANCEL;
  });
  commands_.OnWriteProject();
  EXPECT_EQ(prompts_.shown.size(), 1u);
  EXPECT_EQ(host_.closed, 0);

  // Written for real, with the confirmation the settings ask for: closed as
  // the write starts.
  host_.volumeSectors = 100;
  host_.confirm = true;
  prompts_.steps.push_back([](const ui::MessageBoxRequest&) { return ui::IDYES; });
  commands_.OnWriteProject();
  EXPECT_EQ(host_.closed, 1);
  RefreshUntilFree(row);
  EXPECT_EQ(Result(row), "Recording was successful");
}

// A write refused once the project was closed for it (its job could not
// start beside the row's job that still runs) left the user without the
// project and without a word.
TEST_F(DeviceCommandsTest, AWriteWhoseJobCannotStartGivesTheProjectBackAndSaysSo) {
  const apptest::EnglishTexts texts;
  ASSERT_TRUE(texts.ok());
  const int row = RowOfProduct("first");
  Select(row);
  const std::string volume = MakeVolume("Kappa");
  const std::string project = volume.substr(0, volume.size() - 4);
  host_.volumePath = project;
  std::promise<void> running, end;
  std::shared_future<void> ended = end.get_future().share();
  ASSERT_TRUE(
      table_->StartWorker(row, [&running, ended](const devices::DeviceEntry_t&, app::JobContext&) {
        running.set_value();
        ended.wait();
        return app::JobOutcome::Success();
      }));
  running.get_future().wait();

  commands_.OnTestWriteProject();
  EXPECT_EQ(host_.closed, 1);
  EXPECT_EQ(host_.reopened, std::vector<std::string>{project});
  EXPECT_TRUE(host_.IsProjectOpen());
  ASSERT_EQ(prompts_.shown.size(), 1u);
  EXPECT_EQ(prompts_.shown[0].text, std::string("The write on ") + table_->Row(row).displayName +
                                        " could not be started: nothing was written to the disc.");
  EXPECT_EQ(prompts_.shown[0].type & ui::MB_ICONMASK, unsigned{ui::MB_ICONERROR});
  end.set_value();
  table_->Row(row).worker->Join();
}

// A write the engine refused once the project was closed for it (on a
// jukebox's drive, whose disc is not checked first: it holds a closed
// disc) left the project closed with "Recording failed" alone in its row,
// whether it ran as a job or the caller waited for it (an external image, a
// track list):
// the project opens again and the engine's reason is said.
TEST_F(DeviceCommandsTest, AWriteTheEngineRefusesGivesTheProjectBackAndSaysWhy) {
  const apptest::EnglishTexts texts;
  ASSERT_TRUE(texts.ok());
  const int row = RowOfProduct("swapper");
  Select(row);
  CRecorder* recorder = RecorderOf(row);
  {
    devices::EngineRecParams params(api_.get());
    TKError_t err{};
    ASSERT_TRUE(params.get() && recorder->mf_GetParams(params.get(), &err, KELN_MODE_OWN))
        << err.ErrorText;
    // Read by value: the record is packed, its pointer not aligned.
    MediumChangerParams_t* const changer = params.get()->MediumChanger;
    ASSERT_NE(changer, nullptr);
    changer->UseMediumChanger = 1;
    ASSERT_TRUE(recorder->mf_SetParams(params.get(), &err, KELN_MODE_OWN)) << err.ErrorText;
  }
  const fs::path folder = keln::test::freshFolder("image");
  const fs::path image = folder / "data.iso";
  std::ofstream(image) << std::string(300 * 2048, '\0');
  const fs::path wave = folder / "song.wav";
  keln::controls::testing::WriteToneWave(wave, {});
  const fs::path trackList = folder / "tracklist.tlf";
  std::ofstream(trackList) << "FILE \"song.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";
  const std::string volume = MakeVolume("Mu");
  const std::string project = volume.substr(0, volume.size() - 4);
  const std::string refused =
      std::string("The write on ") + table_->Row(row).displayName + " was refused: ";
  struct Case {
    int32_t type;
    fs::path file;
    const char* result;
  } cases[] = {{1, {}, "Recording failed"},
               {project::kProjectExternalImage, image, "Recording failed"},
               {project::kProjectAudioDocument, trackList, "Writing tracklist failed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    host_.reopened.clear();
    prompts_.shown.clear();
    host_.volumePath = project;
    host_.projectType = c.type;
    host_.extImage = c.file.string();
    host_.extImageType = TK_TRACK_DATA_ISO9660;
    commands_.OnWriteProject();
    RefreshUntilFree(row);
    // The project opens once the device table has freed the row.
    ui::testing::RunEventLoopOnce();
    EXPECT_EQ(table_->Row(row).ResultText(), c.result);
    EXPECT_EQ(table_->Row(row).ErrorCode(), uint32_t{TK_ERR_DISC_NOT_WRITABLE});
    EXPECT_EQ(host_.reopened, std::vector<std::string>{project});
    ASSERT_EQ(prompts_.shown.size(), 1u) << "no disc check before, one message after";
    const std::string& text = prompts_.shown[0].text;
    EXPECT_EQ(text.rfind(refused, 0), 0u) << text;
    EXPECT_GT(text.size(), refused.size() + std::string("\nThe project is open again.").size())
        << "the engine's reason: " << text;
    EXPECT_EQ(text.substr(text.rfind('\n')), "\nThe project is open again.") << text;
    EXPECT_EQ(table_->Row(row).locked, 0);
  }
  EXPECT_EQ(host_.closed, 3);

  // A write the engine takes leaves the project closed, as before.
  host_.reopened.clear();
  prompts_.shown.clear();
  host_.projectType = 1;
  host_.volumePath = project;
  const int written = RowOfProduct("first");
  Select(written);
  commands_.OnWriteProject();
  RefreshUntilFree(written);
  ui::testing::RunEventLoopOnce();
  EXPECT_EQ(Result(written), "Recording was successful");
  EXPECT_TRUE(host_.reopened.empty());
  EXPECT_TRUE(prompts_.shown.empty());
}

// A session made for the disc's next free sector, written after another
// session took that sector, passes the disc's check (the disc is
// appendable) and is refused by the engine: the append project opens again
// and the engine's reason is said.
TEST_F(DeviceCommandsTest, AnAppendTheEngineRefusesGivesTheProjectBackAndSaysWhy) {
  const apptest::EnglishTexts texts;
  ASSERT_TRUE(texts.ok());
  const int row = RowOfProduct("appender");
  Select(row);
  CRecorder* recorder = RecorderOf(row);
  ASSERT_TRUE(recorder->mf_SetMultiSession(1));
  for (const char* line :
       {"INITCDR 0:8", "SESSION Early", "CLOSEVOL", "SESSION Late", "CLOSEVOL", "EXITCDR"}) {
    TKError_t err{};
    ASSERT_TRUE(api_->mf_ParseCommand(line, api_->mf_GetCommandMode(), &err, nullptr))
        << line << ": " << err.ErrorText;
  }
  const auto projectOf = [this](const std::string& name) {
    const std::string file = VolumeFile(name);
    return file.substr(0, file.size() - 4);
  };
  host_.volumePath = projectOf("Late");
  commands_.OnWriteProject();
  RefreshUntilFree(row);
  ui::testing::RunEventLoopOnce();
  ASSERT_EQ(Result(row), "Recording was successful");
  ASSERT_EQ(Sessions(recorder), 3);
  EXPECT_TRUE(host_.reopened.empty());

  prompts_.shown.clear();
  host_.volumePath = projectOf("Early");
  commands_.OnWriteProject();
  RefreshUntilFree(row);
  ui::testing::RunEventLoopOnce();
  EXPECT_EQ(table_->Row(row).ErrorCode(), uint32_t{TK_ERR_DISC_CHANGED});
  EXPECT_EQ(host_.reopened, std::vector<std::string>{host_.volumePath});
  ASSERT_FALSE(prompts_.shown.empty());
  const std::string& text = prompts_.shown.back().text;
  EXPECT_EQ(
      text.rfind(std::string("The write on ") + table_->Row(row).displayName + " was refused: ", 0),
      0u)
      << text;
  EXPECT_EQ(Sessions(recorder), 3);
  EXPECT_EQ(table_->Row(row).locked, 0);
}

// Write Volume on a file the engine does not list as a volume ended
// without a word, where opening it says why.
TEST_F(DeviceCommandsTest, WriteVolumeOnAFileThatIsNoVolumeSaysSo) {
  const apptest::EnglishTexts texts;
  ASSERT_TRUE(texts.ok());
  const int row = RowOfProduct("first");
  Select(row);
  const fs::path fake = fs::path(MakeVolume("Nu")).parent_path() / "Fake.vol";
  std::ofstream(fake) << "not a volume";
  ChooseFile(fake.string());
  commands_.OnWriteVolume();
  ASSERT_EQ(prompts_.shown.size(), 1u);
  EXPECT_EQ(prompts_.shown[0].text,
            fake.string() +
                " cannot be opened: the file is missing, is not a volume, or is "
                "damaged.");
  EXPECT_EQ(table_->Row(row).locked, 0);
  EXPECT_EQ(Sessions(RecorderOf(row)), 0);
}

// An external image's write that the user stopped in the progress window
// read "Recording failed".
TEST_F(DeviceCommandsTest, AnImageWriteTheUserStopsReadsAsCancelled) {
  // The engine again, for a user who stops whatever runs.
  table_.reset();
  api_ = std::make_unique<CKELNApi>();
  SUserFunc callbacks{};
  callbacks.GetUserInterrupt = [](void*) -> int32_t { return 1; };
  TKError_t err{};
  api_->mf_LoadLib();
  ASSERT_TRUE(api_->mf_Initialize(&callbacks, LANG_ENGLISH, &err)) << err.ErrorText;
  table_ = std::make_unique<devices::CDeviceManager>(api_.get(), nullptr);
  table_->ScanDevices(&(DeviceTableTest::host_), dlg_->List());
  host_.api = api_.get();
  host_.table = table_.get();

  const int row = RowOfProduct("first");
  Select(row);
  const fs::path image = keln::test::freshFolder("image") / "data.iso";
  std::ofstream(image) << std::string(300 * 2048, '\0');
  const std::string volume = MakeVolume("Iota");
  host_.volumePath = volume.substr(0, volume.size() - 4);
  host_.projectType = project::kProjectExternalImage;
  host_.extImage = image.string();
  host_.extImageType = TK_TRACK_DATA_ISO9660;
  commands_.OnWriteProject();
  EXPECT_EQ(table_->Row(row).ResultText(), "Recording was cancelled");
  EXPECT_EQ(table_->Row(row).ErrorCode(), uint32_t{TK_ERR_INTERRUPTED});
  EXPECT_EQ(table_->Row(row).locked, 0);
}

// Commands on a row that another command holds.
TEST_F(DeviceCommandsTest, LockedRowsAreRefusedWithTheCommandsCaption) {
  const int row = RowOfProduct("first");
  Select(row);
  ASSERT_NE(table_->LockSelectedRecorder(nullptr), nullptr);
  const char* const deviceLocked = "Device is locked";
  const char* const noDiscInfo = "Recorder is locked, cannot get discinfo";
  struct Case {
    void (DeviceCommands::*command)();
    const char* caption;  // null: refused silently
    const char* text;
    unsigned icon;
  };
  const Case cases[] = {
      {&DeviceCommands::OnEject, "Eject", deviceLocked, 0},
      {&DeviceCommands::OnRetract, "Retract", deviceLocked, 0},
      {&DeviceCommands::OnFormatDisc, "Format", deviceLocked, 0},
      {&DeviceCommands::OnFixateDisc, "Fixate", deviceLocked, 0},
      {&DeviceCommands::OnEraseDisc, nullptr, nullptr, 0},
      {&DeviceCommands::OnWriteProject, nullptr, nullptr, 0},
      {&DeviceCommands::OnAdvancedReadSettings, "Advanced Read Settings", deviceLocked, 0},
      {&DeviceCommands::OnDiscInfo, "Disc Info", noDiscInfo, ui::MB_ICONEXCLAMATION},
      {&DeviceCommands::OnRipDisc, "Disc Info", noDiscInfo, ui::MB_ICONEXCLAMATION},
  };
  for (const Case& c : cases) {
    prompts_.shown.clear();
    (commands_.*c.command)();
    if (c.caption) {
      ASSERT_EQ(prompts_.shown.size(), 1u) << c.caption;
      EXPECT_EQ(prompts_.shown[0].text, c.text);
      EXPECT_EQ(prompts_.shown[0].caption, c.caption);
      EXPECT_EQ(prompts_.shown[0].type & ui::MB_ICONMASK, c.icon) << c.caption;
    } else {
      EXPECT_TRUE(prompts_.shown.empty());
    }
    EXPECT_EQ(table_->Row(row).locked, 1);
  }
  EXPECT_TRUE(services_.modal.ran.empty());
}

// Advanced Read Settings is sent without a menu rule, so it may come with
// no row selected: no recorder is no lock, and nothing opens.
TEST_F(DeviceCommandsTest, ReadSettingsWithoutASelectedRecorderSayNothing) {
  Select(-1);
  commands_.OnAdvancedReadSettings();
  EXPECT_TRUE(prompts_.shown.empty());
  EXPECT_TRUE(services_.modal.ran.empty());
}

// Cancel Action once stopped a write at once; a stop that leaves the disc
// unusable is asked first, and No lets the job go on.
TEST_F(DeviceCommandsTest, CancelActionAsksBeforeAStopThatHarmsTheDisc) {
  const apptest::EnglishTexts texts;
  const int row = RowOfProduct("first");
  Select(row);
  ASSERT_NE(table_->LockSelectedRecorder(nullptr), nullptr);
  struct Case {
    const char* name;
    int32_t activity;
    int answer;  // 0: no question
    bool stopped;
  };
  const Case cases[] = {
      {"a write, not stopped", devices::ACT_WRITE_VOLUME, ui::IDNO, false},
      {"a write, stopped", devices::ACT_WRITE_VOLUME, ui::IDYES, true},
      {"a test write", devices::ACT_TEST_WRITE, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompts_.shown.clear();
    devices::DeviceEntry_t& r = table_->Row(row);
    r.activity = c.activity;
    std::promise<void> writing;
    ASSERT_TRUE(table_->StartWorker(
        row, [&writing](const devices::DeviceEntry_t&, app::JobContext& context) {
          context.SetPhase(8);
          writing.set_value();
          while (!context.CancelRequested())
            std::this_thread::yield();
          return app::JobOutcome::Cancelled();
        }));
    writing.get_future().wait();
    table_->UpdateDeviceRows();
    if (c.answer)
      prompts_.steps.push_back([&](const ui::MessageBoxRequest&) { return c.answer; });
    commands_.OnCancelAction();
    ASSERT_EQ(prompts_.shown.size(), c.answer ? 1u : 0u);
    if (c.answer) {
      EXPECT_EQ(prompts_.shown[0].caption, r.displayName);
      EXPECT_NE(prompts_.shown[0].text.find("leaves the disc unusable"), std::string::npos);
    }
    EXPECT_EQ(r.worker->Status().cancelRequested, c.stopped);
    r.worker->Cancel();  // the case ends its job either way
    r.worker->Join();
    table_->UpdateDeviceRows();
    ASSERT_NE(table_->LockSelectedRecorder(nullptr), nullptr);
  }
}

// Settings that encode copied tracks in `format` (stereo, 44.1 kHz, MP3 at
// 128 kbit/s) into `out`, without a CDDB lookup.
std::unique_ptr<app::SGuiSettings> RipSettings(int32_t format, const fs::path& out) {
  auto settings = std::make_unique<app::SGuiSettings>();
  settings->UseFreeDB = false;
  app::AudioEncoderPresets_t& presets = settings->EncoderPresets;
  presets.AudioEncFormatSel = format;
  presets.AudioEncPCMChan = presets.AudioEncMP3Chan = 2;
  presets.AudioEncPCMFreq = presets.AudioEncMP3Freq = 44100;
  presets.AudioEncPCMBps = 16;
  presets.AudioEncMP3Bitr = 128;
  std::snprintf(presets.AudioEncOutputDir, sizeof presets.AudioEncOutputDir, "%s", out.c_str());
  return settings;
}

// In the copy tracks dialog: copies the checked tracks, lets the timer run
// the copy to its end and closes the dialog.
void CopyAndClose(ui::Dialog& dlg) {
  auto& copy = dynamic_cast<audio::CCopyTracksDlg&>(dlg);
  dlg.ClickDlgButton(audio::IDC_COPYTRACKS_COPY);
  while (copy.Copying()) {
    copy.OnTimer(20);
    std::this_thread::yield();
  }
  EXPECT_EQ(copy.LastStatus().state, app::JobState::Succeeded) << copy.LastStatus().detail;
  dlg.ClickDlgButton(ui::IDOK);
}

// Rip Disc reads the audio disc's tracks through the engine into WAV files
// of the settings' folder, each read in the recorder's command mode 1
// whatever mode an earlier command left, and gives the recorder back.
// Without a CDDB lookup the disc's own CD-Text names them from the start,
// the album's artist and title too (they stayed "Artist" and "Album" until
// CD-Text was switched on and the disc read again).
TEST_F(DeviceCommandsTest, RipDiscCopiesTheTracksOfTheSelectedRecorder) {
  const int row = RowOfProduct("music");
  Select(row);
  RecorderOf(row)->mf_SetCommandMode(0x14);
  tk_trace_enable(1);
  tk_trace_clear();
  const fs::path out = keln::test::freshFolder("rip-out");
  auto settings = RipSettings(audio::AUDIO_FORMAT_PCM, out);
  host_.settings = settings.get();
  services_.modal.byTemplate[audio::CCopyTracksDlg::IDD] = [](ui::Dialog& dlg) {
    EXPECT_EQ(dlg.ListView(audio::IDC_COPYTRACKS_LIST).GetItemCount(), 2);
    // The caption names the recorder after the "Disc Information" text.
    const std::string caption = dlg.GetWindowText();
    const std::string head = app::UiText(app::IDS_DISC_INFO) + "  ";
    EXPECT_EQ(caption.rfind(head, 0), 0u) << caption;
    EXPECT_NE(caption.find("music"), std::string::npos) << caption;
    EXPECT_TRUE(dlg.IsDlgButtonChecked(audio::IDC_COPYTRACKS_CDTEXT));
    EXPECT_EQ(dlg.GetDlgItemText(audio::IDC_COPYTRACKS_ARTIST), "The Keln Band");
    EXPECT_EQ(dlg.GetDlgItemText(audio::IDC_COPYTRACKS_ALBUM), "Cold Water");
    CopyAndClose(dlg);
  };
  commands_.OnRipDisc();
  EXPECT_EQ(table_->Row(row).locked, 0);
  ASSERT_EQ(host_.discReads.size(), 1u) << "read through the main frame's disc read";
  EXPECT_EQ(host_.discReads[0].flags, 1u | 16u) << "the disc and its CD-Text";
  std::vector<std::string> reads;
  for (int32_t i = 0, n = tk_trace_count(); i < n; ++i) {
    char line[1024] = {};
    tk_trace_line(i, line, sizeof line);
    if (std::string(line).rfind("tk_readtrack(", 0) == 0)
      reads.push_back(line);
  }
  tk_trace_enable(0);
  ASSERT_EQ(reads.size(), 2u);
  for (const std::string& read : reads)
    EXPECT_EQ(read.rfind("tk_readtrack(mode=1,", 0), 0u) << read;
  const fs::path album = out / "The Keln Band" / "Cold Water";
  for (const char* name : {"01 First.wav", "02 Second.wav"}) {
    const auto probe = keln::controls::testing::Probe(album / name);
    EXPECT_EQ(probe.codecName, "pcm_s16le") << name;
    EXPECT_GT(probe.durationSeconds, 0.0) << name;
  }
}

// Refresh Info reads the disc again and opens a new dialog that keeps the
// choices of the last one; the recorder is given back after the last.
TEST_F(DeviceCommandsTest, RipDiscRefreshOpensANewDialogWithTheLastChoices) {
  const int row = RowOfProduct("music");
  Select(row);
  auto settings = RipSettings(audio::AUDIO_FORMAT_PCM, keln::test::freshFolder("rip-refresh"));
  host_.settings = settings.get();
  int opened = 0;
  services_.modal.byTemplate[audio::CCopyTracksDlg::IDD] = [&](ui::Dialog& dlg) {
    auto& copy = dynamic_cast<audio::CCopyTracksDlg&>(dlg);
    ui::ListCtrl list = dlg.ListView(audio::IDC_COPYTRACKS_LIST);
    ASSERT_EQ(list.GetItemCount(), 2);
    if (++opened == 1) {
      EXPECT_TRUE(copy.CDTextChosen()) << "the disc carries CD-Text";
      EXPECT_EQ(list.GetItemText(0, 4), "First");
      dlg.ClickDlgButton(audio::IDC_COPYTRACKS_CDTEXT);
      EXPECT_EQ(list.GetItemText(0, 4), "Track 1");
      dlg.ClickDlgButton(audio::IDC_COPYTRACKS_REFRESH);
      return;
    }
    EXPECT_FALSE(copy.CDTextChosen()) << "the user's choice holds";
    EXPECT_FALSE(dlg.IsDlgButtonChecked(audio::IDC_COPYTRACKS_CDTEXT));
    EXPECT_EQ(list.GetItemText(0, 4), "Track 1");
    EXPECT_EQ(list.GetItemText(1, 4), "Track 2");
    // Switched on again, the disc's texts show at once, without a refresh.
    dlg.ClickDlgButton(audio::IDC_COPYTRACKS_CDTEXT);
    EXPECT_EQ(list.GetItemText(1, 4), "Second");
    EXPECT_EQ(dlg.GetDlgItemText(audio::IDC_COPYTRACKS_ALBUM), "Cold Water");
    dlg.ClickDlgButton(ui::IDOK);
  };
  commands_.OnRipDisc();
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(table_->Row(row).locked, 0);
}

// Rip Disc on a recorder without a disc it can read did nothing visible:
// it says so with the engine's reason, and gives the recorder back.
TEST_F(DeviceCommandsTest, RipDiscWithoutADiscSaysSo) {
  const apptest::EnglishTexts texts;
  ASSERT_TRUE(texts.ok());
  const int row = RowOfProduct("music");
  Select(row);
  commands_.OnEject();
  services_.modal.byTemplate[audio::CCopyTracksDlg::IDD] = [](ui::Dialog&) {
    ADD_FAILURE() << "the dialog opened without a disc";
  };
  commands_.OnRipDisc();
  ASSERT_EQ(prompts_.shown.size(), 1u);
  const std::string head =
      std::string("There is no disc in ") + table_->Row(row).displayName + " that can be read: ";
  EXPECT_EQ(prompts_.shown[0].text.rfind(head, 0), 0u) << prompts_.shown[0].text;
  EXPECT_GT(prompts_.shown[0].text.size(), head.size()) << "the engine's reason";
  EXPECT_EQ(prompts_.shown[0].caption, "Rip Disc");
  EXPECT_EQ(table_->Row(row).locked, 0);
}

// Rip Disc as a user meets it: the disc is looked up on a CDDB server (the
// test's own), and its tracks become MP3 and FLAC files named and tagged by
// the entry, in a folder per artist and album; the FLAC files hold every
// sample of their track.
TEST_F(DeviceCommandsTest, RipDiscNamesAndTagsTheFilesFromTheCDDBEntry) {
  const int row = RowOfProduct("music");
  Select(row);
  const std::unique_ptr<TKDiscInfoEx_t> disc = Disc(RecorderOf(row));
  ASSERT_EQ(disc->trackCount, 2);
  ScopedEnv noProxy("no_proxy", "*");
  keln::test::LocalHttpServer server;
  const struct {
    int32_t format;
    const char* extension;
    const char* codec;
  } formats[] = {{audio::AUDIO_FORMAT_FLAC, "flac", "flac"},
                 {audio::AUDIO_FORMAT_MP3, "mp3", "mp3"}};
  for (const auto& f : formats) {
    SCOPED_TRACE(f.codec);
    server.Script(
        keln::test::HttpAnswer::Status(200, "200 folk 0a0b0c0d The Keln Band / Cold Days\r\n"));
    server.Script(keln::test::HttpAnswer::Status(
        200,
        "210 folk 0a0b0c0d\r\n# an entry\r\nDISCID=0a0b0c0d\r\nDTITLE=The Keln Band / Cold Days\r\n"
        "DYEAR=1999\r\nDGENRE=Folk\r\nTTITLE0=First Light\r\nTTITLE1=Last Train\r\n.\r\n"));
    const fs::path out = keln::test::freshFolder("rip-cddb");
    auto settings = RipSettings(f.format, out);
    settings->UseFreeDB = true;
    std::snprintf(settings->FreeDBServer, sizeof settings->FreeDBServer, "%s",
                  server.HostPort().c_str());
    std::snprintf(settings->FreeDBScript, sizeof settings->FreeDBScript, "/~cddb/cddb.cgi");
    host_.settings = settings.get();
    services_.modal.byTemplate[audio::CCopyTracksDlg::IDD] = [](ui::Dialog& dlg) {
      // The lookup runs beside the dialog; its timer shows the answer.
      auto& copy = dynamic_cast<audio::CCopyTracksDlg&>(dlg);
      while (copy.LookingUp()) {
        copy.OnTimer(21);
        std::this_thread::yield();
      }
      ui::ListCtrl list = dlg.ListView(audio::IDC_COPYTRACKS_LIST);
      ASSERT_EQ(list.GetItemCount(), 2);
      EXPECT_EQ(list.GetItemText(1, 4), "Last Train");
      CopyAndClose(dlg);
    };
    commands_.OnRipDisc();
    EXPECT_EQ(table_->Row(row).locked, 0);
    const fs::path album = out / "The Keln Band" / "Cold Days";
    const std::string names[] = {"First Light", "Last Train"};
    for (int t = 1; t <= 2; ++t) {
      const std::string title = names[t - 1];
      const fs::path file = album / ("0" + std::to_string(t) + " " + title + "." + f.extension);
      const auto probe = keln::controls::testing::Probe(file);
      ASSERT_TRUE(probe.ok) << file;
      EXPECT_EQ(probe.codecName, f.codec);
      EXPECT_EQ(probe.sampleRate, 44100);
      EXPECT_EQ(probe.channels, 2);
      const int32_t sectors = disc->tracks[t].length;
      const double seconds = sectors * 588 / 44100.0;
      if (f.format == audio::AUDIO_FORMAT_FLAC)
        EXPECT_NEAR(probe.durationSeconds, seconds, 0.5 / 44100) << "every sample, no more";
      else
        EXPECT_NEAR(probe.durationSeconds, seconds, 0.06);
      TagLib::FileRef tags(file.c_str());
      ASSERT_FALSE(tags.isNull());
      ASSERT_NE(tags.tag(), nullptr);
      EXPECT_EQ(tags.tag()->title().to8Bit(true), title);
      EXPECT_EQ(tags.tag()->artist().to8Bit(true), "The Keln Band");
      EXPECT_EQ(tags.tag()->album().to8Bit(true), "Cold Days");
      EXPECT_EQ(tags.tag()->year(), 1999u);
      EXPECT_EQ(tags.tag()->track(), static_cast<unsigned>(t));
    }
  }
  const std::vector<std::string> targets = server.Targets();
  ASSERT_EQ(targets.size(), 4u);
  EXPECT_EQ(targets[0].rfind("/~cddb/cddb.cgi?cmd=cddb+query+", 0), 0u) << targets[0];
  EXPECT_EQ(targets[1].rfind("/~cddb/cddb.cgi?cmd=cddb+read+folk+0a0b0c0d&", 0), 0u) << targets[1];
}

// Disc Information over a written mixed disc: its sessions and tracks, its
// tracks copied to files that other programs read, each named in the log
// (never under a temporary name) with a last line of how many were made
// and where, a refresh with the ISRC switch on, and the recorder given back;
// the next Disc Information starts with its switches off.
TEST_F(DeviceCommandsTest, DiscInformationShowsAWrittenMixedDiscAndCopiesItsTracks) {
  const apptest::EnglishTexts texts;
  ASSERT_TRUE(texts.ok());
  const int row = RowOfProduct("mixed");
  Select(row);
  const fs::path out = keln::test::freshFolder("discinfo-out");
  int runs = 0;
  auto copy = [&](discops::CDiscInfoAdvDlg& dlg, const fs::path& base) {
    services_.files.fileAnswers.push_back({base.string()});
    dlg.ClickDlgButton(discops::IDC_DISC_INFO_ADV_COPY);
    while (dlg.Copying()) {
      dlg.OnTimer(31);
      std::this_thread::yield();
    }
    EXPECT_TRUE(dlg.LastStatus().Succeeded()) << dlg.LastStatus().detail;
  };
  services_.modal.byTemplate[discops::CDiscInfoAdvDlg::IDD] = [&](ui::Dialog& d) {
    auto& dlg = dynamic_cast<discops::CDiscInfoAdvDlg&>(d);
    ui::TreeCtrl tree = d.Tree(discops::IDC_DISC_INFO_ADV_TREE);
    ui::ListCtrl list = d.ListView(discops::IDC_DISC_INFO_ADV_LIST);
    const ui::HTREEITEM disc = tree.GetChildItem(tree.GetRootItem());
    const ui::HTREEITEM first = tree.GetChildItem(disc);
    const ui::HTREEITEM second = tree.GetNextSiblingItem(first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(tree.GetNextSiblingItem(second), nullptr) << "two sessions";
    if (++runs == 2) {
      EXPECT_TRUE(dlg.isrcOn);
      EXPECT_TRUE(tree.SelectItem(second));
      EXPECT_EQ(list.GetColumnText(5), "ISRC Code");
      EXPECT_EQ(list.GetItemText(0, 5), "DEABC2400002");
      d.ClickDlgButton(ui::IDOK);
      return;
    }
    EXPECT_EQ(d.GetWindowText().rfind("Disc Information  ", 0), 0u);
    EXPECT_TRUE(tree.SelectItem(disc));
    EXPECT_EQ(list.GetItemText(0, 1), " 1");
    EXPECT_EQ(list.GetItemText(1, 1), " 2");
    EXPECT_TRUE(tree.SelectItem(second));
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemData(0), 202);
    EXPECT_EQ(list.GetItemText(1, 4), "Audio");
    for (int r : {0, 1})
      EXPECT_TRUE(list.SetItemState(r, ui::LVIS_SELECTED, ui::LVIS_SELECTED));
    copy(dlg, out / "Track");
    EXPECT_TRUE(tree.SelectItem(first));
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemData(0), 101);
    EXPECT_TRUE(list.SetItemState(0, ui::LVIS_SELECTED, ui::LVIS_SELECTED));
    copy(dlg, out / "T");
    d.ClickDlgButton(discops::IDC_DISC_INFO_ADV_ISRC);
  };
  EngineLines::Take();
  commands_.OnDiscInfo();
  EXPECT_EQ(host_.logLines, (std::vector<std::string>{
                                "Track 2 copied to " + (out / "Track02.rba").string(),
                                "Track 3 copied to " + (out / "Track03.rba").string(),
                                "The copy is done: 2 file(s) made in " + out.string(),
                                "Track 1 copied to " + (out / "T01.iso").string(),
                                "The copy is done: 1 file(s) made in " + out.string(),
                            }));
  for (const std::string& line : EngineLines::Take())
    EXPECT_EQ(line.find(".keln-"), std::string::npos) << "a temporary name: " << line;
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(table_->Row(row).locked, 0);
  // Each read goes through the main frame's disc read under a busy window
  // that names the recorder; the second with the ISRC switch on.
  ASSERT_EQ(host_.discReads.size(), 2u);
  EXPECT_EQ(host_.discReads[0].flags, 1u);
  EXPECT_EQ(host_.discReads[1].flags, 1u | 2u);
  const std::string busyTitle = "Disc Information  " + std::string(table_->Row(row).displayName);
  for (const auto& read : host_.discReads)
    EXPECT_NE(std::find(read.windows.begin(), read.windows.end(), busyTitle), read.windows.end())
        << ::testing::PrintToString(read.windows);

  for (const char* name : {"Track02.rba", "Track03.rba"}) {
    const fs::path file = out / name;
    ASSERT_TRUE(fs::exists(file)) << name;
    EXPECT_EQ(fs::file_size(file), 1000u * 2352u) << name;
    const keln::test::ToolResult probe =
        keln::test::runTool({"ffprobe", "-v", "error", "-f", "s16le", "-ar", "44100", "-ac", "2",
                             "-show_entries", "format=duration", "-of", "csv=p=0", file.string()});
    EXPECT_EQ(probe.exitCode, 0) << probe.err;
    EXPECT_NEAR(std::stod(probe.out.empty() ? "0" : probe.out), 1000.0 / 75.0, 0.01) << name;
  }
  const keln::test::ToolResult iso =
      keln::test::runTool({"isoinfo", "-d", "-i", (out / "T01.iso").string()});
  EXPECT_EQ(iso.exitCode, 0) << iso.err;
  EXPECT_NE(iso.out.find("Volume id:"), std::string::npos) << iso.out;

  // The next Disc Information starts with both switches off again.
  services_.modal.byTemplate[discops::CDiscInfoAdvDlg::IDD] = [](ui::Dialog& d) {
    auto& dlg = dynamic_cast<discops::CDiscInfoAdvDlg&>(d);
    EXPECT_FALSE(dlg.isrcOn);
    EXPECT_FALSE(dlg.cdTextOn);
    d.ClickDlgButton(ui::IDOK);
  };
  commands_.OnDiscInfo();
  ASSERT_EQ(host_.discReads.size(), 3u);
  EXPECT_EQ(host_.discReads[2].flags, 1u);
  EXPECT_EQ(table_->Row(row).locked, 0);
}

// Erase Disc erased a disc holding data after one OK that did not say what
// was on it. The question names what the disc holds (medium, sessions and
// tracks, the latest session's label, the space used); its Cancel, the
// default, erases nothing; a blank disc is not asked about.
TEST_F(DeviceCommandsTest, EraseRunsUnderAMonitorWithTheChosenMode) {
  const apptest::EnglishTexts texts;
  const int row = RowOfProduct("rewritable");
  Select(row);
  const fs::path file = keln::test::freshFolder("labelled") / "notes.txt";
  std::ofstream(file) << "kept until erased\n";
  for (const std::string& line : {std::string("NEWVOL Labelled"), std::string("NEWTRK 2"),
                                  std::string("TRKPARM VOLUMEID BACKUP_2024"),
                                  "COPY \"" + file.string() + "\"", std::string("CLOSEVOL")}) {
    TKError_t err{};
    ASSERT_TRUE(api_->mf_ParseCommand(line.c_str(), api_->mf_GetCommandMode(), &err, nullptr))
        << line << ": " << err.ErrorText;
  }
  TKError_t err{};
  ASSERT_TRUE(RecorderOf(row)->mf_WriteVolume(1, "Labelled", &err, 16)) << err.ErrorText;
  const int sessions = Sessions(RecorderOf(row));
  ASSERT_GE(sessions, 1);
  services_.modal.byTemplate[CEraseSelectDlg::IDD] = [](ui::Dialog& dlg) {
    dlg.ClickDlgButton(IDC_ERASE_FULL);
    dlg.ClickDlgButton(ui::IDOK);
  };
  commands_.OnEraseDisc();
  ASSERT_EQ(prompts_.shown.size(), 1u);
  const ui::MessageBoxRequest& question = prompts_.shown[0];
  EXPECT_EQ(question.text.rfind("The disc in " + std::string(table_->Row(row).displayName) +
                                    " holds:\nCD-RW: " + "Sessions: " + std::to_string(sessions) +
                                    ", Tracks: ",
                                0),
            0u)
      << question.text;
  EXPECT_NE(question.text.find("\nLabel: BACKUP_2024\nUsed space: "), std::string::npos)
      << question.text;
  EXPECT_NE(question.text.find(" MB\n\n"), std::string::npos) << question.text;
  EXPECT_EQ(question.type & ui::MB_DEFBUTTON2, ui::MB_DEFBUTTON2) << "Cancel is the default";
  EXPECT_EQ(table_->Row(row).locked, 0);
  EXPECT_EQ(Sessions(RecorderOf(row)), sessions) << "nothing erased";

  prompts_.steps.push_back([](const ui::MessageBoxRequest&) { return ui::IDOK; });
  commands_.OnEraseDisc();
  RefreshUntilFree(row);
  EXPECT_EQ(Result(row), "Erase disc was successful");
  EXPECT_EQ(Sessions(RecorderOf(row)), 0);

  // Cancel gives the recorder back; an erase the engine refuses shows why.
  services_.modal.byTemplate[CEraseSelectDlg::IDD] = [](ui::Dialog& dlg) {
    dlg.ClickDlgButton(ui::IDCANCEL);
  };
  commands_.OnEraseDisc();
  EXPECT_EQ(table_->Row(row).locked, 0);
  const int first = RowOfProduct("first");
  Select(first);
  services_.modal.byTemplate[CEraseSelectDlg::IDD] = [](ui::Dialog& dlg) {
    dlg.ClickDlgButton(ui::IDOK);
  };
  commands_.OnEraseDisc();
  EXPECT_EQ(table_->Row(first).locked, 0);
  EXPECT_EQ(prompts_.shown.size(), 2u) << "a blank disc is not asked about";
  table_->UpdateDeviceRows();
  EXPECT_EQ(Result(first).rfind("Erase disc failed", 0), 0u) << Result(first);
}

TEST_F(DeviceCommandsTest, FormatAsksAgainWithoutADiscAndGivesTheRecorderBackOnCancel) {
  const int row = RowOfProduct("rewritable");
  Select(row);
  commands_.OnEject();
  CRecorder* recorder = RecorderOf(row);
  prompts_.steps.push_back([recorder](const ui::MessageBoxRequest& box) {
    EXPECT_EQ(box.type & 0xF, unsigned{ui::MB_OKCANCEL});
    TKError_t err{};
    EXPECT_TRUE(recorder->mf_Retract(&err)) << err.ErrorText;
    return ui::IDOK;  // try again, now with the disc
  });
  prompts_.steps.push_back([](const ui::MessageBoxRequest& box) {
    EXPECT_EQ(box.type & 0xF0, unsigned{ui::MB_ICONINFORMATION});  // the CD-RW question
    return ui::IDOK;
  });
  commands_.OnFormatDisc();
  EXPECT_EQ(prompts_.shown.size(), 2u);
  RefreshUntilFree(row);
  EXPECT_EQ(Result(row), "Disc format was successful");

  // A disc that cannot be formatted: Cancel gives the recorder back.
  const int first = RowOfProduct("first");
  Select(first);
  prompts_.shown.clear();
  commands_.OnFormatDisc();
  EXPECT_EQ(prompts_.shown.size(), 1u);
  EXPECT_EQ(table_->Row(first).locked, 0);
}

// Append To in the Disc Information dialog hands the recorder, still
// held, and the chosen session and track to the append command.
TEST_F(DeviceCommandsTest, DiscInformationAppendPassesTheChosenSessionAndTrack) {
  const apptest::EnglishTexts texts;
  ASSERT_TRUE(texts.ok());
  const int row = RowOfProduct("mixed");
  Select(row);
  services_.modal.byTemplate[discops::CDiscInfoAdvDlg::IDD] = [&](ui::Dialog& d) {
    ui::TreeCtrl tree = d.Tree(discops::IDC_DISC_INFO_ADV_TREE);
    ui::ListCtrl list = d.ListView(discops::IDC_DISC_INFO_ADV_LIST);
    const ui::HTREEITEM disc = tree.GetChildItem(tree.GetRootItem());
    EXPECT_TRUE(tree.SelectItem(tree.GetNextSiblingItem(tree.GetChildItem(disc))));
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_TRUE(list.SetItemState(1, ui::LVIS_SELECTED, ui::LVIS_SELECTED));
    dynamic_cast<discops::CDiscInfoAdvDlg&>(d).OnAppendTo();
  };
  commands_.OnDiscInfo();
  EXPECT_EQ(host_.appended, (std::vector<std::pair<int, int>>{{2, 3}}));
  EXPECT_EQ(host_.appendRecorder, RecorderOf(row));
  EXPECT_NE(table_->Row(row).locked, 0) << "the append command holds the recorder";
  EXPECT_TRUE(table_->ReleaseRecorder(RecorderOf(row), false));
}

// An action that ends at once, without a job on the row (an erase the
// engine refuses, Close Session), leaves its own result in the row instead
// of the last one, and a line in the log window as a job's end does.
TEST_F(DeviceCommandsTest, ActionsEndedAtOnceLeaveTheirResultAndALogLine) {
  const apptest::EnglishTexts texts;
  ASSERT_TRUE(texts.ok());
  services_.modal.byTemplate[CEraseSelectDlg::IDD] = [](ui::Dialog& dlg) {
    dlg.ClickDlgButton(ui::IDOK);
  };
  const struct Case {
    const char* name;
    const char* product;
    void (DeviceCommands::*command)();
    const char* result;
    bool failed;
  } cases[] = {
      {"an erase of a CD-R", "first", &DeviceCommands::OnEraseDisc, "Erase disc failed", true},
      {"closing an appendable disc", "rewritable", &DeviceCommands::OnFixateDisc,
       "Close session was successful", false},
      {"closing a closed disc", "swapper", &DeviceCommands::OnFixateDisc, "Close session failed",
       true},
  };
  std::vector<std::string>& log = DeviceTableTest::host_.logLines;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int row = RowOfProduct(c.product);
    Select(row);
    table_->Row(row).SetResultText("Recording was successful");
    log.clear();
    (commands_.*c.command)();
    EXPECT_EQ(table_->Row(row).locked, 0);
    EXPECT_EQ(table_->Row(row).ResultText(), c.result);
    EXPECT_EQ(table_->Row(row).ErrorCode() != 0, c.failed);
    ASSERT_EQ(log.size(), 1u);
    const std::string head = std::string(c.result) + " on " + table_->Row(row).displayName;
    if (c.failed) {
      EXPECT_EQ(log[0].rfind(head + ": ", 0), 0u) << log[0];
      EXPECT_GT(log[0].size(), head.size() + 2) << "the engine's reason follows";
    } else {
      EXPECT_EQ(log[0], head);
    }
  }
}

TEST_F(DeviceCommandsTest, CloseSessionClosesAnAppendableDisc) {
  const int row = RowOfProduct("rewritable");
  Select(row);
  commands_.OnFixateDisc();
  EXPECT_TRUE(prompts_.shown.empty());
  EXPECT_EQ(table_->Row(row).locked, 0);
  auto info = std::make_unique<TKDiscInfoEx_t>();
  TKError_t err{};
  ASSERT_TRUE(RecorderOf(row)->mf_DiscInfo(info.get(), &err, 0, KELN_MODE_OWN));
  const int32_t firstWritable = info->firstWritable;  // a packed field: copied
  EXPECT_EQ(firstWritable, -1) << "closed";
}

// A recorder the engine cannot open: its parameters cannot be read.
class DeafRecorderTest : public DeviceCommandsTest {
 protected:
  std::string ExtraWorld() const override {
    return recorderSection("deaf", "0:9:0", "deafcd", 0) +
           "[disc deafcd]\nmedium = cd\ncapacity = 359847\n\n"
           "[fault deaf]\nop = open\ntarget = deaf\ncode = 2100\n"
           "text = The recorder does not answer\n";
  }
};

// The message that the recorder's parameters could not be read is an error
// of the program: its caption names the program as its other errors do.
TEST_F(DeafRecorderTest, CloseSessionSaysTheParametersCouldNotBeReadInAnErrorBox) {
  const apptest::EnglishTexts texts;
  ASSERT_TRUE(texts.ok());
  Select(RowOfProduct("deaf"));
  commands_.OnFixateDisc();
  ASSERT_EQ(prompts_.shown.size(), 1u);
  EXPECT_EQ(prompts_.shown[0].text, "Unable to change recorder WriteEnable flag.");
  EXPECT_EQ(prompts_.shown[0].caption, ui::AppName() + " ERROR");
  EXPECT_EQ(prompts_.shown[0].type & ui::MB_ICONMASK, unsigned{ui::MB_ICONERROR});
  EXPECT_EQ(table_->Row(RowOfProduct("deaf")).locked, 0);
}

// A direct copy is watched on both rows; the reading side's success leaves
// its result empty, the writing side reports the copy.
TEST_F(DeviceCommandsTest, DirectCopyWatchesBothRows) {
  const int from = RowOfProduct("rewritable"), to = RowOfProduct("first");
  Select(from);
  CRecorder* source = table_->LockSelectedRecorder(nullptr);
  Select(to);
  CRecorder* destination = table_->LockSelectedRecorder(nullptr);
  ASSERT_TRUE(source && destination);
  ASSERT_TRUE(commands_.CopyDiscDirect(0, source, destination));
  EXPECT_STREQ(table_->Row(from).sourceName, table_->Row(from).displayName);
  EXPECT_STREQ(table_->Row(to).deviceNameCopy, table_->Row(to).displayName);
  RefreshUntilFree(to);
  RefreshUntilFree(from);
  EXPECT_EQ(Result(to), "Disc copy was successful");
  EXPECT_EQ(Result(from), "");
  EXPECT_EQ(Sessions(destination), Sessions(source));

  // A copy the engine refuses comes back with its reason for the user.
  Select(from);
  source = table_->LockSelectedRecorder(nullptr);
  ASSERT_TRUE(source);
  std::string why;
  EXPECT_FALSE(commands_.CopyDiscDirect(0, source, source, &why));
  EXPECT_NE(why.find("same recorder"), std::string::npos) << why;
  EXPECT_TRUE(table_->ReleaseRecorder(source, false));
}

TEST_F(DeviceCommandsTest, BinCueImagesAreWrittenUnderAMonitor) {
  const int row = RowOfProduct("first");
  Select(row);
  const fs::path folder = keln::test::freshFolder("image");
  std::ofstream(folder / "disc.bin", std::ios::binary) << std::string(2048 * 300, 'D');
  std::ofstream(folder / "disc.cue") << "FILE \"disc.bin\" BINARY\n  TRACK 01 MODE1/2048\n"
                                        "    INDEX 01 00:00:00\n";
  ChooseFile((folder / "disc.cue").string());
  commands_.OnWriteBinCueImage();
  ASSERT_EQ(services_.files.fileRequests.size(), 1u);
  EXPECT_EQ(services_.files.fileRequests[0].defaultExt, "cue");
  RefreshUntilFree(row);
  EXPECT_EQ(Result(row), "Bin/Cue image successfully written");
  EXPECT_EQ(Sessions(RecorderOf(row)), 1);

  // A sheet the engine refuses: the row tells why, the recorder is free.
  std::ofstream(folder / "bad.cue") << "TRACK 01 AUDIO\n";
  ChooseFile((folder / "bad.cue").string());
  commands_.OnWriteBinCueImage();
  EXPECT_EQ(table_->Row(row).locked, 0);
  table_->UpdateDeviceRows();
  EXPECT_EQ(Result(row).rfind("Writing Bin/Cue image failed", 0), 0u) << Result(row);
}

// Select Device: the recorder chosen becomes the device window's
// selection, and no row stays locked.
TEST_F(DeviceCommandsTest, SelectDeviceSelectsTheChosenRowAndFreesEveryOne) {
  Select(0);
  std::string chosen;
  services_.modal.byTemplate[jukebox::IDD_JUKEBOX_WRITER_SELECTION] = [&](ui::Dialog& d) {
    ui::ComboBox devices = d.Combo(jukebox::IDC_JUKESELECT_DEVICES);
    ASSERT_GE(devices.GetCount(), 2);
    devices.SetCurSel(1);
    chosen = devices.GetLBText(1);
    d.ClickDlgButton(ui::IDOK);
  };
  commands_.OnSelectDevice();
  const int selected = table_->GetSelectedIndex();
  ASSERT_GE(selected, 0);
  EXPECT_EQ(table_->Row(selected).displayName, chosen);
  EXPECT_NE(selected, 0);
  for (int i = 0; i < table_->Count(); ++i)
    EXPECT_EQ(table_->Row(i).locked, 0) << i;
}

// The engine's tape defaults with their interface block.
struct TapeDefaults {
  SCSIParams_t iface{};
  TKTapeParams_t params{};
  TapeDefaults() {
    params.Interface = &iface;
    TKError_t err{};
    EXPECT_NE(tk_gettapedefaults(1, &err, &params), 0) << err.ErrorText;
  }
};

// Tape Settings without any tape unit edits the tape defaults on a tape of
// the command's own, opened on the engine's null unit (interface kind 0)
// for the sheet and closed after it. The sheet shows the user's own
// interface, not the null unit's: Cancel leaves the defaults as they were,
// and an unchanged OK keeps them too.
TEST_F(DeviceCommandsTest, TapeSettingsWithoutATapeUnitOpenTheNullUnitForTheSheet) {
  const apptest::EnglishTexts texts;
  ASSERT_TRUE(texts.ok());
  ASSERT_FALSE(table_->HasTapeDevice());
  Select(-1);
  const struct Case {
    const char* name;
    int answer;
    uint16_t kind;  // of the defaults afterwards
    uint8_t bus;
  } cases[] = {{"cancelled", ui::IDCANCEL, 1, 3}, {"stored unchanged", ui::IDOK, 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      TapeDefaults d;
      d.iface.InterfaceKind = 1;
      d.iface.BusID = 3;
      TKError_t err{};
      ASSERT_NE(tk_settapedefaults(1, &err, &d.params), 0) << err.ErrorText;
    }
    std::string unit;
    int driver = -1;
    services_.modal.any = [&](ui::Dialog& sheet) {
      TapeUnitInfo_t info{};
      TKError_t err{};
      if (tk_tapeunitinfo(1, &err, &info))
        unit = info.Product;
      auto& set = dynamic_cast<devicesettings::CTapeSet&>(sheet);
      ui::ComboBox drivers = set.SCSIPage().Combo(devicesettings::IDC_TAPESCSI_DRIVER);
      if (drivers.GetCurSel() >= 0)
        driver = static_cast<int>(drivers.GetItemData(drivers.GetCurSel()));
      sheet.ClickDlgButton(c.answer);
    };
    commands_.OnTapeSettings();
    services_.modal.any = nullptr;
    EXPECT_EQ(unit, "DDP Writer") << "the null unit is open while the sheet shows";
    EXPECT_EQ(driver, 1) << "the sheet shows the user's interface";
    TapeUnitInfo_t info{};
    TKError_t err{};
    EXPECT_EQ(tk_tapeunitinfo(1, &err, &info), 0) << "closed after the sheet";
    TapeDefaults after;
    EXPECT_EQ(after.iface.InterfaceKind, c.kind);
    EXPECT_EQ(after.iface.BusID, c.bus);
  }
  for (const auto& p : prompts_.shown)
    EXPECT_EQ(p.text.find("could not be read"), std::string::npos) << p.text;
}

TEST_F(DeviceCommandsTest, TheJukeboxBarToggles) {
  commands_.OnJukeboxControl();
  EXPECT_TRUE(host_.jukeboxBar);
  commands_.OnJukeboxControl();
  EXPECT_FALSE(host_.jukeboxBar);
}

}  // namespace
}  // namespace shell
