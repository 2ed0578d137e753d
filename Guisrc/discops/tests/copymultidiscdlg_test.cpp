// Multiple copies over the real engine at time scale 0 with three simulated
// recorders, each with a stack of blank CD-Rs that the trays swap: the
// dialog starts a job per recorder, counts the device table's end-of-job
// notices, asks for new discs, makes a failed copy again on the same
// recorder, and every copy reads back equal. Jobs run on the rows' threads:
// the tests run under ThreadSanitizer.
#include <discops/copymultidiscdlg.h>
#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>
#include <kelnaw32/kelnaw32.h>
#include <kelnaw32/temporaryfolder.h>
#include <testsupport/hermetic.h>
#include <testsupport/runtool.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <sstream>
#include <thread>

#include <app/testing/englishtexts.h>
#include <devices/devicejobthreads.h>
#include <devices/tests/devicefixture.h>
#include <discops/discopsids.h>

namespace discops::test {
namespace {

namespace fs = std::filesystem;

const char* const kWriters[] = {"alpha", "beta", "gamma"};
constexpr int kStackDepth = 4;

std::string recorderSection(const std::string& id, const std::string& address,
                            const std::string& disc, const std::string& stack) {
  std::ostringstream s;
  s << "[device " << id << "]\nkind = 102\nvendor = KELN\nproduct = " << id
    << "\nrevision = 1.00\naddress = " << address
    << "\ntestwrite = 1\nwritemethods = 0x7b11007f\nmediacapacity = 0x7b11007f\n"
       "readtracks = 0x17f00018f\ntao = 7\ndao = 7\nrawdao = 7\nmultisession = 0xf1d\n"
       "fixation = 0x303\nerase = 0xf\nspeeds.cdr-write = 4 8 16\n"
    << "disc = " << disc << "\n";
  if (!stack.empty())
    s << "stack = " << stack << "\n";
  return s.str() + "\n";
}

// The writers' blank discs are "<writer><n>"; the source recorder holds a
// closed data disc. `failOnce` names a writer whose first job fails; with
// `dvdFirst` each writer's stack starts with a blank DVD-R, "<writer>dvd".
std::string world(const std::string& failOnce, bool dvdFirst = false) {
  std::ostringstream s;
  s << "[engine]\ntimescale = 0\nrealdrives = 0\n\n";
  s << recorderSection("source", "0:1:0", "data", "");
  int target = 2;
  for (const char* w : kWriters) {
    std::string stack = dvdFirst ? std::string(w) + "dvd " : std::string();
    for (int n = 1; n < kStackDepth; ++n)
      stack += (n > 1 ? " " : "") + std::string(w) + std::to_string(n);
    s << recorderSection(w, "0:" + std::to_string(target++) + ":0", std::string(w) + "0", stack);
  }
  s << "[disc data]\nmedium = cd\ntype = r\nstate = closed\ncontent = data\n"
       "capacity = 359847\nused = 3000\n\n";
  for (const char* w : kWriters) {
    for (int n = 0; n < kStackDepth; ++n)
      s << "[disc " << w << n << "]\nmedium = cd\ncapacity = 359847\n\n";
    if (dvdFirst)
      s << "[disc " << w << "dvd]\nmedium = dvd\ncapacity = 2295104\n\n";
  }
  if (!failOnce.empty())
    s << "[fault once]\nop = job\ntarget = " << failOnce << "\ntimes = 1\npercent = 40\n";
  return s.str();
}

class CopyMultiDiscTest : public devices::test::DeviceTableTest {
 protected:
  void SetUp() override {
    DeviceTableTest::SetUp();
    texts_ = std::make_unique<apptest::EnglishTexts>();
    ASSERT_TRUE(texts_->ok());
    state_ = keln::test::freshFolder("state");
    setenv("KELN_ENGINE_STATE", state_.c_str(), 1);
    devices::SetDevicePollWait([] { std::this_thread::yield(); });
  }
  void TearDown() override {
    table_.reset();  // joins every job
    devices::SetDevicePollWait(nullptr);
    texts_.reset();
    DeviceTableTest::TearDown();
  }

  void Start(const std::string& failOnce = {}, bool dvdFirst = false) {
    devices::test::UseWorld(world(failOnce, dvdFirst));
    StartAndScan();
  }

  // Whether the volume can still be written (gamma is free to try it).
  bool VolumeWritable(const char* name) {
    Select(RowOfProduct("gamma"));
    CRecorder* writer = table_->LockSelectedRecorder(nullptr);
    if (!writer)
      return false;
    TKError_t err{};
    const bool written = writer->mf_WriteVolume(1, name, &err, 16) != 0;
    EXPECT_TRUE(table_->ReleaseRecorder(writer, false));
    return written;
  }
  // A data volume of one file in the engine's working folder.
  void MakeVolume(const std::string& name) {
    devices::test::MakeDataVolume(*api_, name, "copied to many discs\n");
  }
  // The path of the working folder's volume `name`, as the volume list
  // gives it.
  std::string VolumePath(const std::string& name) {
    _TKVDirVolumeInfo_t* list = nullptr;
    TKError_t err{};
    EXPECT_TRUE(api_->mf_VDir(&list, &err)) << err.ErrorText;
    for (; list; list = list->Next)
      if (name == list->VolumeName)
        return list->VolumePath;
    ADD_FAILURE() << "no volume " << name;
    return {};
  }
  void Run(const std::string& line) {
    TKError_t err{};
    ASSERT_TRUE(api_->mf_ParseCommand(line.c_str(), api_->mf_GetCommandMode(), &err, nullptr))
        << line << ": " << err.ErrorText;
  }

  // The source recorder's disc read into a track list in `into` (a fresh
  // folder without), as the disc copy dialog reads it before the copies;
  // null (and a failure) when it cannot.
  TKCDDescr_t* ReadSourceDisc(const fs::path& into = {}) {
    Select(RowOfProduct("source"));
    CRecorder* source = table_->LockSelectedRecorder(nullptr);
    EXPECT_NE(source, nullptr);
    if (!source)
      return nullptr;
    TKCDDescr_t* trackList = nullptr;
    TKError_t err{};
    const fs::path folder = into.empty() ? keln::test::freshFolder("read") : into;
    EXPECT_TRUE(source->mf_ReadCD(&trackList, folder.c_str(), TK_WM_DAO, 1, &err)) << err.ErrorText;
    EXPECT_TRUE(table_->ReleaseRecorder(source, false));
    return trackList;
  }

  // The writers, locked as the disc copy dialog hands them over.
  std::vector<CRecorder*> LockWriters(int count) {
    std::vector<CRecorder*> writers;
    for (int i = 0; i < count; ++i) {
      const int row = RowOfProduct(kWriters[i]);
      EXPECT_GE(row, 0);
      Select(row);
      CRecorder* r = table_->LockSelectedRecorder(nullptr);
      EXPECT_TRUE(table_->SaveRecorderParams(r));
      writers.push_back(r);
    }
    return writers;
  }

  // Runs the dialog as the user would: the start timer fires, the device
  // timer refreshes the rows and the queued notices arrive until it ends.
  int RunDialog(CCopyMultiDiscDlg& dlg) {
    services_.modal.byTemplate[CCopyMultiDiscDlg::IDD] = [this](ui::Dialog& d) {
      EXPECT_EQ(services_.timers.Interval(d, 1), 1000);
      EXPECT_EQ(d.GetDlgItemText(IDC_COPY_MULTI_COUNT),
                "Copies done: 0 / " + std::to_string(copies_));
      title_ = d.GetWindowText();
      ASSERT_TRUE(services_.timers.Fire(d, 1));
      EXPECT_FALSE(services_.timers.IsRunning(d, 1)) << "the start runs once";
      while (!d.IsEnded()) {
        table_->UpdateDeviceRows();
        ui::testing::RunEventLoopOnce();
        std::this_thread::yield();
      }
    };
    return dlg.DoModal();
  }

  // The copies of a disc read into `trackList` made on the first
  // `recorders` writers; how many were made.
  int CopyTrackList(TKCDDescr_t* trackList, int recorders) {
    const std::vector<CRecorder*> writers = LockWriters(recorders);
    CCopyMultiDiscDlg dlg(*table_, *api_, trackList, writers, copies_);
    EXPECT_EQ(RunDialog(dlg), ui::IDOK);
    return dlg.Model().Done();
  }

  // The texts of the message boxes shown, with how often each was shown.
  int Shown(const std::string& prefix) const {
    int n = 0;
    for (const ui::MessageBoxRequest& box : services_.boxes.shown)
      n += box.text.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  // The written copies: the data track of every writer's disc that holds one.
  std::vector<fs::path> WrittenTrackFiles() const {
    std::vector<fs::path> tracks;
    for (const char* w : kWriters) {
      for (int n = 0; n < kStackDepth; ++n) {
        const fs::path track =
            state_ / "discs" / (std::string(w) + std::to_string(n)) / "track01.iso";
        if (fs::exists(track))
          tracks.push_back(track);
      }
    }
    return tracks;
  }
  std::vector<std::string> WrittenTracks() const {
    std::vector<std::string> tracks;
    for (const fs::path& track : WrittenTrackFiles())
      tracks.push_back(keln::test::readFile(track));
    return tracks;
  }
  // The volume's one file, read from a copy's file system.
  static void ExpectNotesFile(const fs::path& track) {
    if (!keln::test::toolAvailable("isoinfo"))
      return;
    const keln::test::ToolResult file =
        keln::test::runTool({"isoinfo", "-J", "-x", "/notes.txt;1", "-i", track});
    EXPECT_EQ(file.out, "copied to many discs\n") << track;
  }

  // No copy failed and none went to the DVD-R at the front of a stack.
  void ExpectEveryCopyOnACd() const {
    for (const ui::MessageBoxRequest& box : services_.boxes.shown)
      EXPECT_EQ(box.text.find("failed"), std::string::npos) << box.text;
    EXPECT_EQ(WrittenTrackFiles().size(), static_cast<size_t>(copies_));
    for (const char* w : kWriters)
      EXPECT_FALSE(fs::exists(state_ / "discs" / (std::string(w) + "dvd") / "track01.iso")) << w;
    ExpectEveryRowFree();
  }

  void ExpectEveryRowFree() const {
    for (int i = 0; i < table_->Count(); ++i)
      EXPECT_EQ(table_->Row(i).locked, 0) << table_->Row(i).displayName;
  }

  std::unique_ptr<apptest::EnglishTexts> texts_;
  fs::path state_;
  int copies_ = 0;
  std::string title_;
};

TEST_F(CopyMultiDiscTest, DiscReadIntoATrackListIsCopiedFiveTimesOnTwoRecorders) {
  Start();
  TKCDDescr_t* trackList = ReadSourceDisc();
  ASSERT_NE(trackList, nullptr);

  copies_ = 5;
  EXPECT_EQ(CopyTrackList(trackList, 2), 5);
  EXPECT_EQ(title_, "Copy Disc - multiple copies to multiple devices");
  // Two first copies on the blank discs loaded, then one question for each
  // later copy.
  EXPECT_EQ(Shown("Recorder: "), 3);
  EXPECT_EQ(Shown("Finished making 5 copies"), 1);
  ASSERT_FALSE(services_.boxes.shown.empty());
  EXPECT_EQ(services_.boxes.shown.back().caption, "Copy Disc");
  ExpectEveryRowFree();

  const std::vector<std::string> tracks = WrittenTracks();
  ASSERT_EQ(tracks.size(), 5u);
  const std::string original = keln::test::readFile(state_ / "discs" / "data" / "track01.iso");
  ASSERT_FALSE(original.empty());
  for (const std::string& copy : tracks)
    EXPECT_TRUE(copy == original) << "a copy differs from the source disc";
}

// A recorder's stack that starts with another medium (the simulated DVD
// writer holds blank DVD-Rs before its CD-Rs) once got the front disc for
// every copy of a CD, failed it and asked again without end: each recorder
// asked for a disc loads one of the source's medium, for a disc and for a
// disc image alike.
TEST_F(CopyMultiDiscTest, EveryRecorderLoadsADiscOfTheDiscsMedium) {
  Start({}, true);
  TKCDDescr_t* trackList = ReadSourceDisc();
  ASSERT_NE(trackList, nullptr);
  copies_ = 4;
  EXPECT_EQ(CopyTrackList(trackList, 2), copies_);
  ExpectEveryCopyOnACd();
}

TEST_F(CopyMultiDiscTest, EveryRecorderLoadsADiscOfTheImagesMedium) {
  Start({}, true);
  MakeVolume("Image");
  copies_ = 4;
  {
    CCopyMultiDiscDlg dlg(*table_, *api_, std::string("Image"), LockWriters(2), copies_);
    EXPECT_EQ(RunDialog(dlg), ui::IDOK);
    EXPECT_EQ(dlg.Model().Done(), copies_);
  }
  ExpectEveryCopyOnACd();
}

// The volume is given as the disc copy dialog has it, by its path: that
// path once went to the engine as the volume's name, and every copy failed.
TEST_F(CopyMultiDiscTest, DiscImageOnThreeRecordersRedoesAFailedCopyAndDeletesTheVolume) {
  Start("beta");
  MakeVolume("Image");
  copies_ = 4;
  const std::vector<CRecorder*> writers = LockWriters(3);
  {
    CCopyMultiDiscDlg dlg(*table_, *api_, VolumePath("Image"), writers, copies_);
    EXPECT_EQ(RunDialog(dlg), ui::IDOK);
    EXPECT_EQ(dlg.OperationName(), "Disc Image to Disc");
  }
  // Beta's first copy failed once; it was reported and made again.
  EXPECT_EQ(Shown("Recorder: " + std::string(table_->GetRecorderName(writers[1])) +
                  "\n\nDisc Image to Disc failed\n\nError: "),
            1);
  EXPECT_EQ(Shown("Finished making 4 copies"), 1);

  ExpectEveryRowFree();

  // Each copy is the volume written at its own time (the file system's dates
  // differ): its files read back equal.
  const std::vector<fs::path> tracks = WrittenTrackFiles();
  ASSERT_EQ(tracks.size(), 4u) << "the failed disc holds no finished track";
  for (const fs::path& track : tracks)
    ExpectNotesFile(track);

  EXPECT_FALSE(VolumeWritable("Image")) << "the volume is deleted";
}

TEST_F(CopyMultiDiscTest, DdpSetWrittenByTheEngineIsCopiedToTwoRecorders) {
  Start();
  MakeVolume("Master");
  const fs::path sets = keln::test::freshFolder("sets");
  Run("WRITEDDPDIR Master \"" + sets.string() + "\" SET1");
  copies_ = 2;
  const std::vector<CRecorder*> writers = LockWriters(2);
  {
    CCopyMultiDiscDlg dlg(*table_, *api_, (sets / "SET1").string(), std::string(), writers,
                          copies_);
    EXPECT_EQ(RunDialog(dlg), ui::IDOK);
    EXPECT_EQ(dlg.OperationName(), "DDP to Disc");
  }
  EXPECT_EQ(Shown("Finished making 2 copies"), 1);
  EXPECT_EQ(Shown("Recorder: "), 0) << "one copy each needs no second disc";
  ExpectEveryRowFree();
  const std::vector<fs::path> tracks = WrittenTrackFiles();
  ASSERT_EQ(tracks.size(), 2u);
  for (const fs::path& track : tracks)
    ExpectNotesFile(track);
}

// Every start refused (both rows busy with another command's job when the
// copies should start): the dialog says so instead of waiting silently, and
// gives back what it holds.
TEST_F(CopyMultiDiscTest, NoRecorderCanStartSaysSoAndReleasesEverything) {
  Start();
  MakeVolume("Image");
  copies_ = 3;
  const std::vector<CRecorder*> writers = LockWriters(2);
  {
    CCopyMultiDiscDlg dlg(*table_, *api_, std::string("Image"), writers, copies_);
    // Both rows run a job of someone else when the copies should start.
    std::promise<void> hold;
    std::shared_future<void> held = hold.get_future().share();
    for (CRecorder* r : writers) {
      ASSERT_TRUE(table_->StartWorker(table_->GetRowIndex(r),
                                      [held](const devices::DeviceEntry_t&, app::JobContext&) {
                                        held.wait();
                                        return app::JobOutcome::Success();
                                      }));
    }
    services_.modal.byTemplate[CCopyMultiDiscDlg::IDD] = [&](ui::Dialog& d) {
      ASSERT_TRUE(services_.timers.Fire(d, 1));
      EXPECT_TRUE(d.IsEnded());
    };
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(Shown("No recorder could start a copy: 3 of 3 copies were not made."), 1);
    hold.set_value();
    for (CRecorder* r : writers)
      RefreshUntilFree(table_->GetRowIndex(r));
  }
  ExpectEveryRowFree();
  EXPECT_FALSE(VolumeWritable("Image")) << "no copy will come: the volume is deleted";
}

// A cancel before any copy started leaves nothing behind: the recorders
// are free and the image's temporary volume is deleted.
TEST_F(CopyMultiDiscTest, CancelBeforeTheFirstCopyDeletesTheVolume) {
  Start();
  MakeVolume("Image");
  copies_ = 2;
  const std::vector<CRecorder*> writers = LockWriters(2);
  {
    CCopyMultiDiscDlg dlg(*table_, *api_, std::string("Image"), writers, copies_);
    services_.modal.byTemplate[CCopyMultiDiscDlg::IDD] = [&](ui::Dialog& d) {
      services_.boxes.answers = {ui::IDYES};
      d.ClickDlgButton(ui::IDCANCEL);
      EXPECT_TRUE(d.IsEnded());
    };
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  }
  ExpectEveryRowFree();
  EXPECT_TRUE(WrittenTracks().empty());
  EXPECT_FALSE(VolumeWritable("Image"));
}

TEST_F(CopyMultiDiscTest, CancelAsksAndLeavesRunningJobsToTheirRows) {
  Start();
  MakeVolume("Image");
  copies_ = 6;
  const std::vector<CRecorder*> writers = LockWriters(2);
  devices::test::NotifyWindow others;
  {
    CCopyMultiDiscDlg dlg(*table_, *api_, std::string("Image"), writers, copies_);
    services_.modal.byTemplate[CCopyMultiDiscDlg::IDD] = [&](ui::Dialog& d) {
      // No: the dialog stays; Yes: it ends while both jobs run.
      services_.boxes.answers = {ui::IDNO, ui::IDYES};
      ASSERT_TRUE(services_.timers.Fire(d, 1));
      d.ClickDlgButton(ui::IDCANCEL);
      EXPECT_FALSE(d.IsEnded());
      d.ClickDlgButton(ui::IDCANCEL);
      EXPECT_TRUE(d.IsEnded());
    };
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(Shown("Are you sure you want to cancel copying?"), 2);
  }
  // The dialog is gone; the jobs finish in their rows and free them.
  for (CRecorder* r : writers)
    RefreshUntilFree(table_->GetRowIndex(r));
  ui::testing::RunEventLoopOnce();
  ExpectEveryRowFree();
  EXPECT_EQ(WrittenTracks().size(), 2u) << Result(table_->GetRowIndex(writers[0])) << " / "
                                        << Result(table_->GetRowIndex(writers[1]));
  EXPECT_EQ(Shown("Recorder: "), 0) << "no new disc asked for after the cancel";
}

// The folder a disc was read into for its copies is held by each copy's job:
// a cancel while copies run leaves it to them (their rows are reset only by
// the device table's refresh), and it goes with the last of them.
TEST_F(CopyMultiDiscTest, TheReadDiscGoesWithTheLastCopyThatReadsIt) {
  Start();
  auto files = std::make_shared<keln::TemporaryFolder>();
  std::string why;
  ASSERT_TRUE(files->make(keln::test::freshFolder("temp"), ".keln-copy-", why)) << why;
  const fs::path folder = files->path();
  TKCDDescr_t* trackList = ReadSourceDisc(folder);
  ASSERT_NE(trackList, nullptr);
  ASSERT_TRUE(fs::exists(folder / "_DUMMY.TLF"));
  copies_ = 6;
  const std::vector<CRecorder*> writers = LockWriters(2);
  {
    CCopyMultiDiscDlg dlg(*table_, *api_, trackList, writers, copies_, nullptr, std::move(files));
    services_.modal.byTemplate[CCopyMultiDiscDlg::IDD] = [&](ui::Dialog& d) {
      services_.boxes.answers = {ui::IDYES};
      ASSERT_TRUE(services_.timers.Fire(d, 1));
      d.ClickDlgButton(ui::IDCANCEL);
      EXPECT_TRUE(d.IsEnded());
    };
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  }
  EXPECT_TRUE(fs::exists(folder / "_DUMMY.TLF")) << "the two copies started still read it";
  for (CRecorder* r : writers)
    RefreshUntilFree(table_->GetRowIndex(r));
  EXPECT_FALSE(fs::exists(folder));
  const std::vector<std::string> tracks = WrittenTracks();
  ASSERT_EQ(tracks.size(), 2u);
  const std::string original = keln::test::readFile(state_ / "discs" / "data" / "track01.iso");
  for (const std::string& copy : tracks)
    EXPECT_TRUE(copy == original) << "a copy differs from the source disc";
}

// With more recorders than copies, the recorder that gets no copy goes back
// at once instead of staying locked while the others write.
TEST_F(CopyMultiDiscTest, RecorderWithoutACopyIsGivenBackAtTheStart) {
  Start();
  MakeVolume("Image");
  copies_ = 2;
  const std::vector<CRecorder*> writers = LockWriters(3);
  CCopyMultiDiscDlg dlg(*table_, *api_, std::string("Image"), writers, copies_);
  services_.modal.byTemplate[CCopyMultiDiscDlg::IDD] = [&](ui::Dialog& d) {
    ASSERT_TRUE(services_.timers.Fire(d, 1));
    EXPECT_EQ(table_->Row(table_->GetRowIndex(writers[2])).locked, 0);
    EXPECT_NE(table_->Row(table_->GetRowIndex(writers[0])).worker, nullptr);
    while (!d.IsEnded()) {
      table_->UpdateDeviceRows();
      ui::testing::RunEventLoopOnce();
      std::this_thread::yield();
    }
  };
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(WrittenTracks().size(), 2u);
  ExpectEveryRowFree();
}

}  // namespace
}  // namespace discops::test
