// The disc copy dialog over the simulated recorders, through the commands
// that open it: a written mixed disc copied on the fly and through one
// recorder, each copy reading back as the source (the engine's own reads
// for every track, isoinfo for the data track); a DDP set and a disc image
// written to discs; the refusals of OK; and every way out giving back the
// recorders the dialog locked.
#include <controls/audio/testing/audiofixtures.h>
#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>
#include <kelnui/listctrl.h>
#include <kelnui/testing/scriptedui.h>
#include <testsupport/hermetic.h>
#include <testsupport/runtool.h>

#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

#include <app/callbacks/enginecallbacks.h>
#include <app/shellutil/dirselectiondlg.h>
#include <discops/copydiscdlg.h>
#include <discops/copymultidiscdlg.h>
#include <discops/discopsids.h>
#include <shell/devicecommands/devicecommands.h>

#include <shell/mastering/tests/masteringfixture.h>

namespace shell::test {
namespace {

namespace fs = std::filesystem;
using discops::CCopyDiscDlg;

class CopyDiscTest : public MasteringTest {
 protected:
  void SetUp() override {
    MasteringTest::SetUp();
    temp_ = keln::test::freshFolder("temp");
    std::snprintf(host_.settings.TempDirectory, sizeof host_.settings.TempDirectory, "%s",
                  temp_.c_str());
  }
  // A third recorder with a blank disc and two spare blank ones beside it,
  // and a fourth with a blank disc.
  std::string ExtraWorld() const override {
    return R"(
[disc cdr3]
medium = cd
type = r
capacity = 359847

[disc cdr4]
medium = cd
type = r
capacity = 359847

[disc cdr6]
medium = cd
type = r
capacity = 359847

[device third]
kind = 102
vendor = ACME
product = Third
address = 0:3:0
disc = cdr3
stack = cdr4 cdr6
writemethods = 0x7b11007f

[disc cdr5]
medium = cd
type = r
capacity = 359847

[device fourth]
kind = 102
vendor = ACME
product = Fourth
address = 0:4:0
disc = cdr5
writemethods = 0x7b11007f
)";
  }

  // A disc of a data track (two files) and an audio track, written to the
  // Burner's disc.
  void WriteMixedDisc() {
    const fs::path files = keln::test::freshFolder("files");
    std::ofstream(files / "readme.txt") << "a mixed disc\n";
    std::ofstream(files / "big.bin", std::ios::binary) << std::string(300000, 'm');
    keln::controls::testing::ToneSpec tone;
    tone.seconds = 2.0;
    keln::controls::testing::WriteToneWave(files / "tone.wav", tone);
    ASSERT_TRUE(Run("NEWVOL Mixed\nNEWTRK 2\nCOPY \"" + (files / "readme.txt").string() +
                    "\"\nCOPY \"" + (files / "big.bin").string() + "\"\nNEWTRK 200\nCOPY \"" +
                    (files / "tone.wav").string() + "\"\nCLOSEVOL"));
    CRecorder* burner = Recorder("Burner");
    TKError_t err{};
    ASSERT_NE(burner->mf_WriteVolume(1, "Mixed", &err, 16), 0) << err.ErrorText;
    Select(RowOfProduct("Burner"));
  }
  // The album's texts and ISRCs as the engine reads them from a recorder's
  // disc, one line each.
  std::vector<std::string> TextsAndIsrcs(const char* product) {
    auto info = std::make_unique<TKDiscInfoEx_t>();
    TKError_t err{};
    EXPECT_NE(Recorder(product)->mf_DiscInfo(info.get(), &err, 0x12, 0x1000), 0)
        << product << ": " << err.ErrorText;
    std::vector<std::string> lines{std::string("disc ") + info->discCdText[0] + " / " +
                                   info->discCdText[1]};
    for (int t = 1; t <= info->trackCount; ++t) {
      const TKDiscTrack_t& track = info->tracks[t];
      lines.push_back(std::to_string(t) + " " + std::string(track.isrc, strnlen(track.isrc, 13)) +
                      " " + track.title + " / " + track.performer);
    }
    return lines;
  }
  CRecorder* Recorder(const char* product) {
    const int row = RowOfProduct(product);
    if (!table_->Row(row).recorder) {
      EXPECT_TRUE(table_->OpenRecorder(row));
    }
    return table_->Row(row).recorder.get();
  }
  bool AnyRowLocked() const {
    for (int i = 0; i < table_->Count(); ++i)
      if (table_->Row(i).locked)
        return true;
    return false;
  }
  // The destination list's row of a recorder, or -1.
  static int DestinationRow(ui::Dialog& d, const std::string& product) {
    ui::ListCtrl list = d.ListView(discops::IDC_COPY_DISC_DESTINATIONS);
    for (int i = 0; i < list.GetItemCount(); ++i)
      if (list.GetItemText(i, 0).find(product) != std::string::npos)
        return i;
    return -1;
  }
  static std::vector<std::string> Strategies(ui::Dialog& d) {
    std::vector<std::string> out;
    ui::ListCtrl list = d.ListView(discops::IDC_COPY_DISC_STRATEGIES);
    for (int i = 0; i < list.GetItemCount(); ++i)
      out.push_back(list.GetItemText(i, 0));
    return out;
  }
  static void SelectStrategy(ui::Dialog& d, const std::string& text) {
    ui::ListCtrl list = d.ListView(discops::IDC_COPY_DISC_STRATEGIES);
    for (int i = 0; i < list.GetItemCount(); ++i)
      if (list.GetItemText(i, 0) == text) {
        EXPECT_TRUE(list.SetItemState(i, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,
                                      ui::LVIS_SELECTED | ui::LVIS_FOCUSED));
      }
  }
  static void SelectDestination(ui::Dialog& d, const std::string& product) {
    const int row = DestinationRow(d, product);
    ASSERT_GE(row, 0) << product;
    EXPECT_TRUE(d.ListView(discops::IDC_COPY_DISC_DESTINATIONS)
                    .SetItemState(row, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,
                                  ui::LVIS_SELECTED | ui::LVIS_FOCUSED));
  }
  // The data track of a disc as an ISO file, and what isoinfo lists of it.
  std::string IsoListing(const char* product, const char* name) {
    const fs::path iso = temp_ / name;
    TKError_t err{};
    EXPECT_NE(Recorder(product)->mf_ReadTrack(1, iso.c_str(), 0, 1, &err), 0) << err.ErrorText;
    const keln::test::ToolResult listing =
        keln::test::runTool({"isoinfo", "-l", "-i", iso.string()});
    EXPECT_EQ(listing.exitCode, 0) << listing.err;
    return listing.out;
  }
  void RunCopyDisc() { DeviceCommands(host_).OnCopyDisc(); }
  // The multiple-copies dialog, when it opens, starts its copies and runs
  // until they are made.
  void RunMultipleCopiesToTheEnd() {
    services_.modal.byTemplate[discops::CCopyMultiDiscDlg::IDD] = [this](ui::Dialog& d) {
      ASSERT_TRUE(services_.timers.Fire(d, 1));
      while (!d.IsEnded()) {
        table_->UpdateDeviceRows();
        ui::testing::RunEventLoopOnce();
        std::this_thread::yield();
      }
    };
  }

  // The same, with every question answered `answer`; a run that asks on
  // without end is stopped after a few questions, as a failure.
  void RunMultipleCopiesAnswering(int answer) {
    services_.modal.byTemplate[discops::CCopyMultiDiscDlg::IDD] = [this, answer](ui::Dialog& d) {
      ASSERT_TRUE(services_.timers.Fire(d, 1));
      while (!d.IsEnded()) {
        if (services_.boxes.shown.size() > 8) {
          ADD_FAILURE() << "the copies ask without end:\n" << Boxes();
          services_.boxes.answers = {ui::IDYES};
          d.ClickDlgButton(ui::IDCANCEL);
          break;
        }
        services_.boxes.answers = {answer};
        table_->UpdateDeviceRows();
        ui::testing::RunEventLoopOnce();
        std::this_thread::yield();
      }
    };
  }

  // A volume file of that name in the working folder (any extension case).
  bool HasVolumeFile(const std::string& name) const {
    for (const fs::directory_entry& e : fs::directory_iterator(out_))
      if (e.path().stem() == name)
        return true;
    return false;
  }
  std::string Boxes() const {
    std::string out;
    for (const ui::MessageBoxRequest& b : services_.boxes.shown)
      out += "[" + b.caption + "] " + b.text + "\n";
    return out;
  }

  fs::path temp_;
};

TEST_F(CopyDiscTest, AMixedDiscCopiedOnTheFlyReadsBackAsTheSource) {
  WriteMixedDisc();
  bool lockedWhileOpen = false;
  services_.modal.byTemplate[CCopyDiscDlg::IDD] = [&](ui::Dialog& d) {
    ui::testing::RunEventLoopOnce();
    lockedWhileOpen = AnyRowLocked();
    EXPECT_EQ(Strategies(d).front(), "One copy\non-the-fly");
    EXPECT_EQ(d.GetDlgItemText(discops::IDC_COPY_DISC_LINE).rfind("CD", 0), 0u);
    EXPECT_TRUE(d.IsDlgItemEnabled(ui::IDOK));
    // The source is never its own destination on the fly.
    EXPECT_EQ(DestinationRow(d, "Burner"), -1);
    SelectDestination(d, "Spare");
    d.ClickDlgButton(ui::IDOK);
  };
  RunCopyDisc();
  EXPECT_TRUE(lockedWhileOpen);
  RefreshUntilFree(RowOfProduct("Spare"));
  RefreshUntilFree(RowOfProduct("Burner"));
  EXPECT_FALSE(AnyRowLocked());
  EXPECT_TRUE(services_.boxes.shown.empty()) << services_.boxes.shown.front().text;
  EXPECT_EQ(DiscLines(ReadDisc("cdr2")), DiscLines(ReadDisc("cdr")));
  EXPECT_EQ(IsoListing("Spare", "copy.iso"), IsoListing("Burner", "source.iso"));
  ASSERT_EQ(host_.logLines.size(), 1u);
  EXPECT_EQ(host_.logLines[0].rfind("Copy Disc started: ", 0), 0u) << host_.logLines[0];
}

// A destination without a disc refuses Copy with a message naming it, and
// the recorders are given back when the dialog is cancelled.
TEST_F(CopyDiscTest, OnTheFlyToARecorderWithoutADiscSaysWhy) {
  WriteMixedDisc();
  TKError_t err{};
  ASSERT_NE(Recorder("Spare")->mf_Eject(&err), 0) << err.ErrorText;
  services_.modal.byTemplate[CCopyDiscDlg::IDD] = [&](ui::Dialog& d) {
    ui::testing::RunEventLoopOnce();
    SelectDestination(d, "Spare");
    d.ClickDlgButton(ui::IDOK);
    d.ClickDlgButton(ui::IDCANCEL);
  };
  RunCopyDisc();
  ASSERT_EQ(services_.boxes.shown.size(), 1u) << Boxes();
  EXPECT_NE(services_.boxes.shown[0].text.find("Spare"), std::string::npos) << Boxes();
  EXPECT_FALSE(AnyRowLocked());
  EXPECT_TRUE(host_.logLines.empty()) << "no copy started";
}

TEST_F(CopyDiscTest, AMixedDiscCopiedToThreeRecordersAtOnceReadsBackOnEach) {
  WriteMixedDisc();
  services_.modal.byTemplate[CCopyDiscDlg::IDD] = [&](ui::Dialog& d) {
    ui::testing::RunEventLoopOnce();
    SelectStrategy(d, "Multiple copies to\nmultiple devices");
    EXPECT_FALSE(d.IsDlgItemVisible(discops::IDC_COPY_DISC_TEST));
    ui::ListCtrl list = d.ListView(discops::IDC_COPY_DISC_DESTINATIONS);
    for (const char* product : {"Spare", "Third", "Fourth"})
      EXPECT_TRUE(list.SetCheck(DestinationRow(d, product), true));
    d.SetDlgItemText(discops::IDC_COPY_DISC_COPIES, "2");
    d.ClickDlgButton(ui::IDOK);
    ASSERT_FALSE(d.IsEnded()) << "three destinations for two copies";
    d.SetDlgItemText(discops::IDC_COPY_DISC_COPIES, "3");
    d.ClickDlgButton(ui::IDOK);
  };
  RunMultipleCopiesToTheEnd();
  RunCopyDisc();
  EXPECT_FALSE(AnyRowLocked());
  ASSERT_GE(services_.boxes.shown.size(), 1u);
  EXPECT_EQ(services_.boxes.shown[0].text,
            "Too many destination drives are selected for the number of copies to be made.\n"
            "Only 2 copies but 3 destination devices.");
  const std::vector<std::string> source = DiscLines(ReadDisc("cdr"));
  for (const char* copy : {"cdr2", "cdr3", "cdr5"})
    EXPECT_EQ(DiscLines(ReadDisc(copy)), source) << copy << "\n" << Boxes();
  EXPECT_EQ(IsoListing("Fourth", "copy.iso"), IsoListing("Burner", "source.iso"));
}

// Two copies asked for through one recorder were one disc written and the
// copy reported as made: each copy is written on a disc of its own, the
// first on the blank disc loaded (it was once ejected for the next).
TEST_F(CopyDiscTest, AMixedDiscCopiedTwiceThroughOneRecorderReadsBackAsTheSourceOnEach) {
  WriteMixedDisc();
  services_.modal.byTemplate[CCopyDiscDlg::IDD] = [&](ui::Dialog& d) {
    ui::testing::RunEventLoopOnce();
    SelectStrategy(d, "Multiple copies to\na single device");
    EXPECT_TRUE(d.IsDlgItemVisible(discops::IDC_COPY_DISC_COPIES));
    EXPECT_TRUE(d.IsDlgItemVisible(discops::IDC_COPY_DISC_TEMP_GROUP));
    SelectDestination(d, "Third");
    d.SetDlgItemText(discops::IDC_COPY_DISC_COPIES, "2");
    d.ClickDlgButton(ui::IDOK);
  };
  RunCopyDisc();
  EXPECT_FALSE(AnyRowLocked());
  // A prompt for the second copy: a writable disc for the recorder, which
  // swaps its disc.
  ASSERT_EQ(services_.boxes.shown.size(), 1u) << Boxes();
  EXPECT_EQ(services_.boxes.shown[0].text.rfind("Please load a writable disc for:\n", 0), 0u)
      << Boxes();
  EXPECT_EQ(services_.boxes.shown[0].caption, "Copy Disc");
  const std::vector<std::string> source = DiscLines(ReadDisc("cdr"));
  EXPECT_EQ(DiscLines(ReadDisc("cdr3")), source);
  EXPECT_EQ(DiscLines(ReadDisc("cdr4")), source);
  EXPECT_EQ(IsoListing("Third", "copy.iso"), IsoListing("Burner", "source.iso"));
  ASSERT_EQ(host_.logLines.size(), 1u);
  EXPECT_EQ(host_.logLines[0].rfind("Copy Disc written on ", 0), 0u) << host_.logLines[0];
}

// An audio disc with CD-Text and ISRCs keeps both when it is copied on the
// fly and when it is copied through one recorder.
TEST_F(CopyDiscTest, AnAudioDiscKeepsItsTextsAndIsrcsOnEveryCopyRoad) {
  BuildAlbum("Album");
  TKError_t err{};
  ASSERT_NE(Recorder("Burner")->mf_WriteVolume(1, "Album", &err, 16), 0) << err.ErrorText;
  const std::vector<std::string> source = TextsAndIsrcs("Burner");
  ASSERT_EQ(source.size(), 4u);
  EXPECT_EQ(source[0], "disc The Album / The Band");
  EXPECT_EQ(source[1], "1 USABC0912345 Song 1 / Singer");
  EXPECT_EQ(source[3], "3 GBXYZ2400001 Song 3 / Singer");
  struct Road {
    const char* strategy;
    const char* destination;
  };
  for (const Road& road : {Road{"One copy\non-the-fly", "Spare"},
                           Road{"Multiple copies to\na single device", "Third"}}) {
    SCOPED_TRACE(road.strategy);
    Select(RowOfProduct("Burner"));
    services_.modal.byTemplate[CCopyDiscDlg::IDD] = [&](ui::Dialog& d) {
      ui::testing::RunEventLoopOnce();
      SelectStrategy(d, road.strategy);
      SelectDestination(d, road.destination);
      // The disc's CD-Text is shown as going with the copy.
      EXPECT_TRUE(d.IsDlgItemVisible(discops::IDC_COPY_DISC_CDTEXT));
      EXPECT_EQ(d.IsDlgButtonChecked(discops::IDC_COPY_DISC_CDTEXT), 1);
      d.ClickDlgButton(ui::IDOK);
    };
    RunCopyDisc();
    RefreshUntilFree(RowOfProduct(road.destination));
    RefreshUntilFree(RowOfProduct("Burner"));
    EXPECT_FALSE(AnyRowLocked());
    EXPECT_EQ(TextsAndIsrcs(road.destination), source);
  }
}

TEST_F(CopyDiscTest, ADdpSetIsWrittenToADisc) {
  BuildData("Data");
  const fs::path staging = keln::test::freshFolder("staging");
  TKError_t err{};
  ASSERT_NE(tk_writeddpdir_vol(1, &err, "Data", staging.c_str(), "data", 0), 0) << err.ErrorText;
  services_.modal.byTemplate[CCopyDiscDlg::IDD] = [&](ui::Dialog& d) {
    ui::testing::RunEventLoopOnce();
    EXPECT_EQ(d.GetWindowText(), "Copy DDP Image to Disc");
    // No disc is copied on the fly from a DDP set.
    EXPECT_EQ(Strategies(d), (std::vector<std::string>{"Multiple copies to\nmultiple devices",
                                                       "Multiple copies to\na single device"}));
    SelectStrategy(d, "Multiple copies to\na single device");
    SelectDestination(d, "Spare");
    d.ClickDlgButton(ui::IDOK);
    EXPECT_FALSE(d.IsEnded()) << "no folder yet";
    d.SetDlgItemText(discops::IDC_COPY_DISC_DDP_FOLDER, (staging / "data").string());
    d.ClickDlgButton(ui::IDOK);
  };
  commands_.OnDDPToDisc();
  // The blank disc loaded takes the set: no other is asked for.
  ASSERT_EQ(services_.boxes.shown.size(), 1u) << Boxes();
  EXPECT_EQ(services_.boxes.shown[0].text, "No DDP source folder selected");
  EXPECT_EQ(services_.boxes.shown[0].caption, "Copy DDP");
  EXPECT_FALSE(AnyRowLocked());
  EXPECT_EQ(DiscLines(ReadDisc("cdr2")), DiscLines(ReadSet(staging / "data")));
}

// A Blu-ray writer holding the user's blank CD-R, with a blank BD-R
// waiting behind it; the strategy of the copy.
class DdpToDiscTest : public CopyDiscTest, public ::testing::WithParamInterface<const char*> {
 protected:
  std::string ExtraWorld() const override {
    return CopyDiscTest::ExtraWorld() + R"(
[disc users-cdr]
medium = cd
type = r
capacity = 359847

[disc next-bdr]
medium = bd
type = r
capacity = 12219392

[device bdburner]
kind = 140
vendor = ACME
product = BD Burner
address = 0:5:0
disc = users-cdr
stack = next-bdr
writemethods = 0x30007b11007f
)";
  }
};

// DDP to disc on the Blu-ray writer ejected the blank CD-R the user had
// loaded, loaded the BD-R behind it and failed: "set is for a CD disc".
// The loaded disc is looked at first and takes the set, through one
// recorder and through several, with no question and no tray moved.
TEST_P(DdpToDiscTest, TheBlankCdLoadedTakesACdSet) {
  const std::string strategy = GetParam();
  BuildData("Data");
  const fs::path staging = keln::test::freshFolder("staging");
  TKError_t err{};
  ASSERT_NE(tk_writeddpdir_vol(1, &err, "Data", staging.c_str(), "data", 0), 0) << err.ErrorText;
  RunMultipleCopiesAnswering(ui::IDOK);
  services_.modal.byTemplate[CCopyDiscDlg::IDD] = [&](ui::Dialog& d) {
    ui::testing::RunEventLoopOnce();
    SelectStrategy(d, strategy);
    d.SetDlgItemText(discops::IDC_COPY_DISC_DDP_FOLDER, (staging / "data").string());
    if (strategy.find("single") != std::string::npos)
      SelectDestination(d, "BD Burner");
    else
      EXPECT_TRUE(d.ListView(discops::IDC_COPY_DISC_DESTINATIONS)
                      .SetCheck(DestinationRow(d, "BD Burner"), true));
    d.ClickDlgButton(ui::IDOK);
  };
  commands_.OnDDPToDisc();
  RefreshUntilFree(RowOfProduct("BD Burner"));
  EXPECT_FALSE(AnyRowLocked());
  for (const ui::MessageBoxRequest& box : services_.boxes.shown) {
    EXPECT_EQ(box.text.find("failed"), std::string::npos) << Boxes();
    EXPECT_EQ(box.text.find("Insert"), std::string::npos) << Boxes();
  }
  EXPECT_EQ(DiscLines(ReadDisc("users-cdr")), DiscLines(ReadSet(staging / "data")));
}

INSTANTIATE_TEST_SUITE_P(Strategies, DdpToDiscTest,
                         ::testing::Values("Multiple copies to\na single device",
                                           "Multiple copies to\nmultiple devices"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.index == 0 ? "ThroughOneRecorder"
                                                              : "ThroughSeveralRecorders");
                         });

// Cancel in a DDP folder's chooser once wrote the working folder into the
// field, which the second layer then took as its set; OK takes the chosen
// folder, and the chooser opens on the folder already entered.
TEST_F(CopyDiscTest, CancelInADdpFolderChooserKeepsTheFolderEntered) {
  const fs::path entered = keln::test::freshFolder("entered");
  const fs::path chosen = keln::test::freshFolder("chosen");
  struct Case {
    const char* name;
    int edit, browse;
    std::string before;
    bool choose;
    std::string after;
  };
  const Case cases[] = {
      {"set, cancelled", discops::IDC_COPY_DISC_DDP_FOLDER, discops::IDC_COPY_DISC_DDP_BROWSE,
       entered.string(), false, entered.string()},
      {"second layer left empty, cancelled", discops::IDC_COPY_DISC_DDP2_FOLDER,
       discops::IDC_COPY_DISC_DDP2_BROWSE, "", false, ""},
      {"second layer, chosen", discops::IDC_COPY_DISC_DDP2_FOLDER,
       discops::IDC_COPY_DISC_DDP2_BROWSE, entered.string(), true, chosen.string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string openedOn;
    services_.modal.byTemplate[app::CDirSelectionDlg::IDD] = [&](ui::Dialog& chooser) {
      auto& dirs = static_cast<app::CDirSelectionDlg&>(chooser);
      openedOn = dirs.FolderTree()->GetSelectedPath();
      if (c.choose) {
        ASSERT_TRUE(dirs.FolderTree()->SelectPath(chosen.string()));
        chooser.ClickDlgButton(ui::IDOK);
      } else {
        chooser.ClickDlgButton(ui::IDCANCEL);
      }
    };
    services_.modal.byTemplate[CCopyDiscDlg::IDD] = [&](ui::Dialog& d) {
      ui::testing::RunEventLoopOnce();
      d.SetDlgItemText(c.edit, c.before);
      d.ClickDlgButton(c.browse);
      EXPECT_EQ(d.GetDlgItemText(c.edit), c.after);
      EXPECT_EQ(openedOn,
                c.before.empty() ? std::string(host_.settings.WorkingDirectory) : c.before);
      d.ClickDlgButton(ui::IDCANCEL);
    };
    commands_.OnDDPToDisc();
    EXPECT_FALSE(AnyRowLocked());
  }
}

TEST_F(CopyDiscTest, ADiscImageIsWrittenAndItsTemporaryVolumeDeleted) {
  // The image's temporary volume, made in the working folder as opening an
  // image makes it.
  TKError_t err{};
  ASSERT_NE(api_->mf_SetCurrentWorkingDirectory(out_.c_str(), &err), 0) << err.ErrorText;
  BuildData("Extern001");
  const fs::path volume = out_ / "Extern001";
  ASSERT_TRUE(HasVolumeFile("Extern001"));
  host_.imageCopy = {volume.string(), "/images/data.iso", "CD, Mode 1, 2048"};
  services_.modal.byTemplate[CCopyDiscDlg::IDD] = [&](ui::Dialog& d) {
    ui::testing::RunEventLoopOnce();
    EXPECT_EQ(d.GetWindowText(), "Copy Disc Image to Disc");
    EXPECT_EQ(d.GetDlgItemText(discops::IDC_COPY_DISC_IMAGE_PATH), "/images/data.iso");
    SelectStrategy(d, "Multiple copies to\na single device");
    SelectDestination(d, "Spare");
    d.ClickDlgButton(ui::IDOK);
  };
  DeviceCommands(host_).OnCopyDiscImage();
  EXPECT_FALSE(AnyRowLocked());
  // The blank disc loaded there takes the image as it is: no disc is asked
  // for and none swapped.
  EXPECT_TRUE(services_.boxes.shown.empty()) << Boxes();
  const std::string copy = IsoListing("Spare", "copy.iso");
  EXPECT_NE(copy.find("BIG.BIN"), std::string::npos) << copy;
  EXPECT_FALSE(HasVolumeFile("Extern001"));
}

// A copy of a disc image to several recorders failed every time ("... is a
// path, not a volume name"), and its "Please load another writable disc"
// had only OK, so the failures went on until the program was killed. Each
// recorder's blank disc takes a copy; Cancel at a recorder's prompt for
// another disc ends its part, and the run ends saying how many copies were
// not made.
TEST_F(CopyDiscTest, AnImageCopiedToTwoRecordersAtOnceStopsAtTheUsersCancel) {
  TKError_t err{};
  ASSERT_NE(api_->mf_SetCurrentWorkingDirectory(out_.c_str(), &err), 0) << err.ErrorText;
  BuildData("Extern010");
  host_.imageCopy = {(out_ / "Extern010").string(), "/images/data.iso", "CD, Mode 1, 2048"};
  services_.modal.byTemplate[CCopyDiscDlg::IDD] = [&](ui::Dialog& d) {
    ui::testing::RunEventLoopOnce();
    SelectStrategy(d, "Multiple copies to\nmultiple devices");
    for (const char* product : {"Third", "Fourth"})
      EXPECT_TRUE(d.ListView(discops::IDC_COPY_DISC_DESTINATIONS)
                      .SetCheck(DestinationRow(d, product), true));
    d.SetDlgItemText(discops::IDC_COPY_DISC_COPIES, "3");
    d.ClickDlgButton(ui::IDOK);
  };
  RunMultipleCopiesAnswering(ui::IDCANCEL);
  DeviceCommands(host_).OnCopyDiscImage();
  for (const char* product : {"Third", "Fourth"})
    RefreshUntilFree(RowOfProduct(product));
  EXPECT_FALSE(AnyRowLocked());
  ASSERT_EQ(services_.boxes.shown.size(), 3u) << Boxes();
  for (int i : {0, 1}) {
    EXPECT_EQ(services_.boxes.shown[i].text.rfind("Recorder: ", 0), 0u) << Boxes();
    EXPECT_EQ(services_.boxes.shown[i].type & 0xF, ui::MB_OKCANCEL) << Boxes();
  }
  EXPECT_EQ(services_.boxes.shown[2].text, "The copies were stopped: 1 of 3 copies were not made.");
  // The blank discs loaded took the first two copies; the trays stay open
  // on them after the Cancels.
  for (const char* disc : {"cdr3", "cdr5"}) {
    const keln::test::ToolResult copy = keln::test::runTool(
        {"isoinfo", "-l", "-i", (state_ / "discs" / disc / "track01.iso").string()});
    EXPECT_NE(copy.out.find("BIG.BIN"), std::string::npos) << disc << "\n" << copy.err;
  }
}

TEST_F(CopyDiscTest, EveryWayOutGivesBackTheRecorders) {
  WriteMixedDisc();
  BuildData("Other");
  TKError_t err{};
  ASSERT_NE(Recorder("Spare")->mf_WriteVolume(1, "Other", &err, 16), 0) << err.ErrorText;
  struct Case {
    const char* name;
    std::function<void(ui::Dialog&)> script;
    size_t boxes;
  };
  const Case cases[] = {
      {"cancel", [](ui::Dialog& d) { d.ClickDlgButton(ui::IDCANCEL); }, 0},
      {"closed before the first show", [](ui::Dialog&) {}, 0},
      {"refused: no destination",
       [](ui::Dialog& d) {
         ui::testing::RunEventLoopOnce();
         EXPECT_TRUE(
             d.ListView(discops::IDC_COPY_DISC_DESTINATIONS).SetItemState(0, 0, ui::LVIS_SELECTED));
         d.ClickDlgButton(ui::IDOK);
         d.ClickDlgButton(ui::IDCANCEL);
       },
       1},
      {"on the fly to a disc that is not blank",
       [&](ui::Dialog& d) {
         ui::testing::RunEventLoopOnce();
         d.SetDlgItemText(discops::IDC_COPY_DISC_COPIES, "0");
         EXPECT_EQ(d.GetDlgItemText(discops::IDC_COPY_DISC_COPIES), "1");
         d.SetDlgItemText(discops::IDC_COPY_DISC_COPIES, "5000");
         EXPECT_EQ(d.GetDlgItemText(discops::IDC_COPY_DISC_COPIES), "1000");
         SelectDestination(d, "Spare");
         d.ClickDlgButton(ui::IDOK);
         EXPECT_FALSE(d.IsEnded());
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services_.boxes.shown.clear();
    services_.modal.byTemplate[CCopyDiscDlg::IDD] = c.script;
    RunCopyDisc();
    EXPECT_FALSE(AnyRowLocked());
    EXPECT_EQ(services_.boxes.shown.size(), c.boxes);
  }
  EXPECT_EQ(services_.boxes.shown.back().text,
            "The disc in the recorder is not empty. Please insert an empty disc");
  EXPECT_TRUE(fs::is_empty(temp_));
}

// After "Finished making 3 copies" the read disc's image and track list
// (KELN Temp/_DUMMY01.iso, 2 GiB for a DVD, and _DUMMY.TLF) stayed, also
// after the program ended. The disc is read into a folder of the copy's own,
// gone when the copy ends, through one recorder or several, written or
// failed; files of those names that the user has there are neither written
// over nor removed.
TEST_F(CopyDiscTest, ACopyThroughTheTemporaryFolderLeavesNothingThere) {
  WriteMixedDisc();
  std::ofstream(temp_ / "_DUMMY.TLF") << "the user's own";
  std::ofstream(temp_ / "_DUMMY01.iso") << "the user's own too";
  auto entries = [&] {
    std::map<std::string, std::string> out;
    for (const fs::directory_entry& e : fs::directory_iterator(temp_))
      out[e.path().filename().string()] =
          e.is_regular_file() ? keln::test::readFile(e.path()) : "(a folder)";
    return out;
  };
  const std::map<std::string, std::string> before = entries();
  struct Road {
    const char* name;
    const char* strategy;
    std::vector<const char*> destinations;
    const char* outcome;  // the start of the last box shown, or none
  };
  const Road roads[] = {
      // The blank disc loaded takes it without a question.
      {"through one recorder", "Multiple copies to\na single device", {"Third"}, nullptr},
      {"through several recorders",
       "Multiple copies to\nmultiple devices",
       {"Spare", "Fourth"},
       "Finished making 2 copies"},
      // The Spare's disc holds the copy made before; the user does not
      // swap it.
      {"through one recorder, stopped",
       "Multiple copies to\na single device",
       {"Spare"},
       "Copy Disc on "},
  };
  RunMultipleCopiesToTheEnd();
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    services_.boxes.shown.clear();
    Select(RowOfProduct("Burner"));
    services_.modal.byTemplate[CCopyDiscDlg::IDD] = [&](ui::Dialog& d) {
      ui::testing::RunEventLoopOnce();
      SelectStrategy(d, road.strategy);
      if (road.destinations.size() == 1) {
        SelectDestination(d, road.destinations[0]);
      } else {
        for (const char* product : road.destinations)
          EXPECT_TRUE(d.ListView(discops::IDC_COPY_DISC_DESTINATIONS)
                          .SetCheck(DestinationRow(d, product), true));
        d.SetDlgItemText(discops::IDC_COPY_DISC_COPIES, std::to_string(road.destinations.size()));
      }
      d.ClickDlgButton(ui::IDOK);
    };
    // Only the last road meets a disc prompt: its Cancel.
    services_.boxes.answers = {ui::IDCANCEL};
    RunCopyDisc();
    for (const char* product : road.destinations)
      RefreshUntilFree(RowOfProduct(product));
    EXPECT_FALSE(AnyRowLocked());
    if (road.outcome) {
      ASSERT_FALSE(services_.boxes.shown.empty());
      EXPECT_EQ(services_.boxes.shown.back().text.rfind(road.outcome, 0), 0u) << Boxes();
    } else {
      EXPECT_TRUE(services_.boxes.shown.empty()) << Boxes();
    }
    EXPECT_EQ(entries(), before);
  }
}

// The user's Cancel while the source disc is read: the engine asks for the
// interrupt as it reads, and the program's Cancel has set it by then.
class CopyDiscStopTest : public CopyDiscTest {
 protected:
  SUserFunc Callbacks() const override {
    SUserFunc f{};
    f.GetUserInterrupt = [](void*) -> int32_t {
      if (!armed_)
        return 0;
      ++asked_;
      (void)app::EngineCallbacks::Current()->SetInterruptRequest(true);  // as Cancel sets it
      return 1;
    };
    return f;
  }
  static inline bool armed_ = false;  // only while the copy runs
  static inline int asked_ = 0;
  app::EngineCallbacks callbacks_;  // what the program's Cancel sets
};

// A stop while the source was read was reported as a failure of the
// destination ("Copy Disc failed on <destination>"): it is a stop of the
// reading recorder, in the log and the message, on both roads that read.
TEST_F(CopyDiscStopTest, ACancelWhileTheSourceIsReadIsReportedAsAStop) {
  WriteMixedDisc();
  RunMultipleCopiesToTheEnd();
  const struct {
    const char* strategy;
    std::vector<const char*> destinations;
  } roads[] = {
      {"Multiple copies to\na single device", {"Third"}},
      {"Multiple copies to\nmultiple devices", {"Spare", "Fourth"}},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.strategy);
    services_.boxes.shown.clear();
    host_.logLines.clear();
    asked_ = 0;
    Select(RowOfProduct("Burner"));
    services_.modal.byTemplate[CCopyDiscDlg::IDD] = [&](ui::Dialog& d) {
      ui::testing::RunEventLoopOnce();
      SelectStrategy(d, road.strategy);
      if (road.destinations.size() == 1) {
        SelectDestination(d, road.destinations[0]);
      } else {
        for (const char* product : road.destinations)
          EXPECT_TRUE(d.ListView(discops::IDC_COPY_DISC_DESTINATIONS)
                          .SetCheck(DestinationRow(d, product), true));
        d.SetDlgItemText(discops::IDC_COPY_DISC_COPIES, "2");
      }
      d.ClickDlgButton(ui::IDOK);
    };
    armed_ = true;
    RunCopyDisc();
    armed_ = false;
    EXPECT_GT(asked_, 0) << "the read asked whether to stop";
    EXPECT_FALSE(AnyRowLocked());
    ASSERT_EQ(host_.logLines.size(), 1u);
    EXPECT_NE(host_.logLines[0].find("Burner"), std::string::npos) << host_.logLines[0];
    EXPECT_NE(host_.logLines[0].find("was stopped by the user"), std::string::npos)
        << host_.logLines[0];
    ASSERT_EQ(services_.boxes.shown.size(), 1u) << Boxes();
    const ui::MessageBoxRequest& box = services_.boxes.shown[0];
    EXPECT_EQ(box.text, host_.logLines[0]);
    EXPECT_EQ(box.text.find("failed"), std::string::npos) << box.text;
    for (const char* product : road.destinations)
      EXPECT_EQ(box.text.find(product), std::string::npos) << box.text;
  }
}

// A destination that refused the copy's settings (write method, copies)
// was written all the same on its own settings and the copy reported as
// asked. The copy does not start: nothing is read or written, the recorders
// are given back and the failure names the recorder. The engine refuses a
// recorder that is no longer open.
struct RefusingRoad {
  const char* name;
  const char* strategy;
  std::vector<const char*> destinations;
  const char* refusing;
};

void PrintTo(const RefusingRoad& road, std::ostream* out) {
  *out << road.name;
}

class CopyDiscRefusedSettingsTest : public CopyDiscTest,
                                    public ::testing::WithParamInterface<RefusingRoad> {};

TEST_P(CopyDiscRefusedSettingsTest, NothingIsWrittenAndTheFailureNamesTheRecorder) {
  const RefusingRoad& road = GetParam();
  WriteMixedDisc();
  // What the engine keeps of every disc, blank ones too.
  auto discs = [&] {
    std::map<std::string, std::string> out;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(state_ / "discs"))
      if (e.is_regular_file())
        out[e.path().string()] = keln::test::readFile(e.path());
    return out;
  };
  const std::map<std::string, std::string> before = discs();
  bool copiesStarted = false;
  services_.modal.byTemplate[discops::CCopyMultiDiscDlg::IDD] = [&](ui::Dialog&) {
    copiesStarted = true;
  };
  services_.modal.byTemplate[CCopyDiscDlg::IDD] = [&](ui::Dialog& d) {
    ui::testing::RunEventLoopOnce();
    SelectStrategy(d, road.strategy);
    if (road.destinations.size() == 1) {
      SelectDestination(d, road.destinations[0]);
    } else {
      for (const char* product : road.destinations)
        EXPECT_TRUE(d.ListView(discops::IDC_COPY_DISC_DESTINATIONS)
                        .SetCheck(DestinationRow(d, product), true));
    }
    d.SetDlgItemText(discops::IDC_COPY_DISC_COPIES, "2");
    TKError_t err{};
    ASSERT_NE(tk_exitcdr(0, &err, Recorder(road.refusing)->mf_GetDeviceHandle()), 0)
        << err.ErrorText;
    d.ClickDlgButton(ui::IDOK);
  };
  RunCopyDisc();
  EXPECT_FALSE(AnyRowLocked());
  EXPECT_FALSE(copiesStarted);
  ASSERT_EQ(services_.boxes.shown.size(), 1u) << Boxes();
  const std::string& text = services_.boxes.shown[0].text;
  EXPECT_EQ(text.rfind("Copy Disc failed on ", 0), 0u) << text;
  EXPECT_NE(text.find(road.refusing), std::string::npos) << text;
  ASSERT_EQ(host_.logLines.size(), 1u);
  EXPECT_NE(host_.logLines[0].find(road.refusing), std::string::npos) << host_.logLines[0];
  EXPECT_NE(host_.logLines[0].find("failed"), std::string::npos) << host_.logLines[0];
  EXPECT_TRUE(discs() == before) << "a disc was written";
  EXPECT_TRUE(fs::is_empty(temp_)) << "the source was not read";
}

// On the fly the destination's disc is looked at first, which a recorder
// that is not open fails already.
INSTANTIATE_TEST_SUITE_P(Roads, CopyDiscRefusedSettingsTest,
                         ::testing::Values(RefusingRoad{"ThroughOneRecorder",
                                                        "Multiple copies to\na single device",
                                                        {"Third"},
                                                        "Third"},
                                           RefusingRoad{"ThroughSeveralRecorders",
                                                        "Multiple copies to\nmultiple devices",
                                                        {"Spare", "Fourth"},
                                                        "Fourth"}),
                         [](const ::testing::TestParamInfo<RefusingRoad>& info) {
                           return info.param.name;
                         });

// A Blu-ray writer beside the CD and DVD writers, holding the user's
// written audio CD, with a blank CD-R and a blank BD-R waiting beside it in
// that order; a second one holding the user's backup on a BD-RE; the
// Spare's first write fails half-way.
class CopyImageTest : public CopyDiscTest {
 protected:
  std::string ExtraWorld() const override {
    return CopyDiscTest::ExtraWorld() + R"(
[disc album]
medium = cd
type = r
state = closed
content = audio
capacity = 359847
used = 30000

[disc waiting-cdr]
medium = cd
type = r
capacity = 359847

[disc waiting-bdr]
medium = bd
type = r
capacity = 12219392

[device bdwriter]
kind = 140
vendor = ACME
product = BD Writer
address = 0:5:0
disc = album
stack = waiting-cdr waiting-bdr
writemethods = 0x30007b11007f

[disc backup]
medium = bd
type = rw
state = appendable
content = data
capacity = 12219392
used = 5000

[device bdrewriter]
kind = 140
vendor = ACME
product = BD Rewriter
address = 0:6:0
disc = backup
writemethods = 0x30007b11007f

[fault spare-write]
op = job
target = spare
times = 1
)";
  }
  // A data volume for a Blu-ray disc in the working folder, as opening a
  // Blu-ray image makes it; the image copy's host hands it over.
  fs::path OpenBlurayImage(const std::string& name) {
    TKError_t err{};
    EXPECT_NE(api_->mf_SetCurrentWorkingDirectory(out_.c_str(), &err), 0) << err.ErrorText;
    const fs::path files = keln::test::freshFolder("bdfiles");
    std::ofstream(files / "movie.bin", std::ios::binary) << std::string(200000, 'b');
    EXPECT_TRUE(Run("NEWVOL " + name + " 0 4096\nNEWTRK 2\nCOPY \"" +
                    (files / "movie.bin").string() + "\"\nCLOSEVOL"));
    host_.imageCopy = {(out_ / name).string(), "/images/film.iso", "Disc type:  BluRay"};
    return out_ / name;
  }
  // The disc loaded in a recorder: its medium flags and the sectors used.
  std::pair<uint64_t, int32_t> LoadedDisc(const char* product) {
    auto info = std::make_unique<TKDiscInfoEx_t>();
    TKError_t err{};
    EXPECT_NE(Recorder(product)->mf_DiscInfo(info.get(), &err, 0, 0x1000), 0) << err.ErrorText;
    // Copies, not references: the record is packed.
    const uint64_t flags = info->mediaFlags;
    const int32_t firstWritable = info->firstWritable;
    return {flags, firstWritable};
  }
  static std::vector<std::string> Destinations(ui::Dialog& d) {
    std::vector<std::string> out;
    ui::ListCtrl list = d.ListView(discops::IDC_COPY_DISC_DESTINATIONS);
    for (int i = 0; i < list.GetItemCount(); ++i)
      out.push_back(list.GetItemText(i, 0));
    return out;
  }
  static std::string SelectedDestination(ui::Dialog& d) {
    ui::ListCtrl list = d.ListView(discops::IDC_COPY_DISC_DESTINATIONS);
    const int item = list.GetNextSelected();
    return item >= 0 ? list.GetItemText(item, 0) : std::string();
  }
};

bool Lists(const std::vector<std::string>& rows, const char* product) {
  for (const std::string& row : rows)
    if (row.find(product) != std::string::npos)
      return true;
  return false;
}

// A DVD writer was offered for a Blu-ray image; only recorders that write a
// disc large enough for the image are listed, on both roads that list them,
// and with none free the copy is refused in words before any disc is asked
// for.
TEST_F(CopyImageTest, AnImageIsOfferedOnlyToRecordersThatWriteItsDisc) {
  for (const char* strategy :
       {"Multiple copies to\na single device", "Multiple copies to\nmultiple devices"}) {
    SCOPED_TRACE(strategy);
    OpenBlurayImage("Extern003");
    services_.modal.byTemplate[CCopyDiscDlg::IDD] = [&](ui::Dialog& d) {
      ui::testing::RunEventLoopOnce();
      SelectStrategy(d, strategy);
      const std::vector<std::string> rows = Destinations(d);
      EXPECT_TRUE(Lists(rows, "BD Writer"));
      for (const char* dvdWriter : {"Burner", "Spare", "Third", "Fourth"})
        EXPECT_FALSE(Lists(rows, dvdWriter)) << dvdWriter;
      d.ClickDlgButton(ui::IDCANCEL);
    };
    DeviceCommands(host_).OnCopyDiscImage();
  }
  // A CD image goes to every recorder that writes CDs.
  BuildData("Extern004");
  host_.imageCopy = {(out_ / "Extern004").string(), "/images/data.iso", "CD"};
  services_.modal.byTemplate[CCopyDiscDlg::IDD] = [&](ui::Dialog& d) {
    ui::testing::RunEventLoopOnce();
    SelectStrategy(d, "Multiple copies to\na single device");
    const std::vector<std::string> rows = Destinations(d);
    for (const char* writer : {"Burner", "Spare", "Third", "Fourth", "BD Writer"})
      EXPECT_TRUE(Lists(rows, writer)) << writer;
    d.ClickDlgButton(ui::IDCANCEL);
  };
  DeviceCommands(host_).OnCopyDiscImage();

  // The Blu-ray writers busy with another command: nobody free writes the
  // image.
  OpenBlurayImage("Extern005");
  std::vector<CRecorder*> held;
  for (const char* product : {"BD Writer", "BD Rewriter"}) {
    Select(RowOfProduct(product));
    int reason = 0;
    held.push_back(table_->LockSelectedRecorder(&reason));
    ASSERT_NE(held.back(), nullptr) << product << " " << reason;
  }
  const auto before = LoadedDisc("BD Writer");
  services_.boxes.shown.clear();
  services_.modal.byTemplate[CCopyDiscDlg::IDD] = [&](ui::Dialog& d) {
    ui::testing::RunEventLoopOnce();
    SelectStrategy(d, "Multiple copies to\na single device");
    EXPECT_TRUE(Destinations(d).empty());
    d.ClickDlgButton(ui::IDOK);
    EXPECT_FALSE(d.IsEnded());
    d.ClickDlgButton(ui::IDCANCEL);
  };
  DeviceCommands(host_).OnCopyDiscImage();
  for (CRecorder* recorder : held)
    EXPECT_TRUE(table_->ReleaseRecorder(recorder, false));
  ASSERT_EQ(services_.boxes.shown.size(), 1u) << Boxes();
  const std::string& refusal = services_.boxes.shown[0].text;
  EXPECT_EQ(refusal.rfind("None of the free recorders writes a disc that holds this image "
                          "(Blu-ray, ",
                          0),
            0u)
      << refusal;
  EXPECT_EQ(services_.boxes.shown[0].caption, "Disc Image to Disc");
  EXPECT_EQ(LoadedDisc("BD Writer"), before);
  EXPECT_FALSE(HasVolumeFile("Extern005"));
}

// OK in "Please load a writable disc" swapped the user's written audio CD
// for the next waiting disc, a CD-R, and the copy failed at once; the image
// and every choice were gone. The loaded disc is looked at first and leaves
// the drive only on the user's word; a stop offers the copy again with the
// same choices on the same image, and the user's OKs swap in a disc that
// takes it.
TEST_F(CopyImageTest, TheLoadedDiscIsSwappedOnlyOnTheUsersWordAndAStopKeepsTheChoices) {
  const fs::path volume = OpenBlurayImage("Extern006");
  const auto album = LoadedDisc("BD Writer");
  ASSERT_EQ(CKELNApi::mf_DiscInfoFlagsToPrjMediaType(album.first), PRJ_MEDIA_CD);
  int runs = 0;
  bool volumeKept = false;
  services_.modal.byTemplate[CCopyDiscDlg::IDD] = [&](ui::Dialog& d) {
    ui::testing::RunEventLoopOnce();
    ++runs;
    if (runs == 1) {
      SelectStrategy(d, "Multiple copies to\na single device");
      SelectDestination(d, "BD Writer");
      // The disc prompt: Cancel.
      services_.boxes.answers = {ui::IDCANCEL};
    } else {
      // Offered again as the user left it.
      volumeKept = HasVolumeFile("Extern006");
      ui::ListCtrl strategies = d.ListView(discops::IDC_COPY_DISC_STRATEGIES);
      EXPECT_EQ(strategies.GetItemText(strategies.GetNextSelected(), 0),
                "Multiple copies to\na single device");
      EXPECT_NE(SelectedDestination(d).find("BD Writer"), std::string::npos);
      // Now the user opens the tray and loads a disc that takes the image.
      services_.boxes.shown.clear();
      services_.boxes.answers = {ui::IDOK, ui::IDOK};
    }
    d.ClickDlgButton(ui::IDOK);
  };
  DeviceCommands(host_).OnCopyDiscImage();
  EXPECT_FALSE(AnyRowLocked());
  ASSERT_EQ(runs, 2);
  EXPECT_TRUE(volumeKept);
  ASSERT_EQ(host_.logLines.size(), 2u);
  EXPECT_NE(host_.logLines[0].find("was stopped by the user"), std::string::npos)
      << host_.logLines[0];
  // The two prompts of the second run: the written CD, then the open tray.
  ASSERT_EQ(services_.boxes.shown.size(), 2u) << Boxes();
  EXPECT_EQ(services_.boxes.shown[0].text.rfind(
                "Loaded disc is not writable.\n"
                "Insert a blank or overwritable disc (type Blu-ray single layer) in:\n",
                0),
            0u)
      << Boxes();
  // The waiting BD-R, not the CD-R in front of it, took the image.
  const auto written = LoadedDisc("BD Writer");
  EXPECT_EQ(CKELNApi::mf_DiscInfoFlagsToPrjMediaType(written.first), PRJ_MEDIA_BD);
  EXPECT_NE(written.second, 0) << "written";
  EXPECT_EQ(host_.logLines[1].rfind("Disc Image to Disc written on ", 0), 0u) << host_.logLines[1];
  TKError_t err{};
  EXPECT_EQ(api_->mf_DeleteVolPath(volume.c_str(), &err), 0) << "deleted once written";
}

// The user's Cancel at the first disc prompt leaves the written disc in the
// drive, its tray shut: a closed CD, and a rewritable disc, which an image
// is never written over unasked.
TEST_F(CopyImageTest, CancelAtTheDiscPromptLeavesTheUsersDiscInTheDrive) {
  const struct {
    const char* product;
    const char* prompt;
  } cases[] = {
      {"BD Writer", "Loaded disc is not writable.\n"},
      {"BD Rewriter", "Loaded disc is not blank.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.product);
    services_.boxes.shown.clear();
    OpenBlurayImage("Extern007");
    const auto before = LoadedDisc(c.product);
    int runs = 0;
    services_.modal.byTemplate[CCopyDiscDlg::IDD] = [&](ui::Dialog& d) {
      ui::testing::RunEventLoopOnce();
      if (++runs > 1) {
        d.ClickDlgButton(ui::IDCANCEL);
        return;
      }
      SelectStrategy(d, "Multiple copies to\na single device");
      SelectDestination(d, c.product);
      services_.boxes.answers = {ui::IDCANCEL};
      d.ClickDlgButton(ui::IDOK);
    };
    DeviceCommands(host_).OnCopyDiscImage();
    EXPECT_EQ(runs, 2);
    ASSERT_FALSE(services_.boxes.shown.empty());
    EXPECT_EQ(services_.boxes.shown[0].text.rfind(c.prompt, 0), 0u) << Boxes();
    EXPECT_EQ(LoadedDisc(c.product), before);
    EXPECT_FALSE(AnyRowLocked());
    EXPECT_FALSE(HasVolumeFile("Extern007")) << "gone with the final Cancel";
  }
}

// A copy that failed deleted the image's volume: every setting had to be
// chosen again. It is offered again with its choices while the volume stays;
// the user's Cancel lets the volume go.
TEST_F(CopyImageTest, AFailedCopyIsOfferedAgainWithItsChoices) {
  TKError_t err{};
  ASSERT_NE(api_->mf_SetCurrentWorkingDirectory(out_.c_str(), &err), 0) << err.ErrorText;
  BuildData("Extern008");
  host_.imageCopy = {(out_ / "Extern008").string(), "/images/data.iso", "CD"};
  int runs = 0;
  bool volumeKept = false;
  services_.modal.byTemplate[CCopyDiscDlg::IDD] = [&](ui::Dialog& d) {
    ui::testing::RunEventLoopOnce();
    if (++runs == 1) {
      SelectStrategy(d, "Multiple copies to\na single device");
      SelectDestination(d, "Spare");
      d.SetDlgItemText(discops::IDC_COPY_DISC_COPIES, "3");
      d.ClickDlgButton(ui::IDOK);
      return;
    }
    volumeKept = HasVolumeFile("Extern008");
    ui::ListCtrl strategies = d.ListView(discops::IDC_COPY_DISC_STRATEGIES);
    EXPECT_EQ(strategies.GetItemText(strategies.GetNextSelected(), 0),
              "Multiple copies to\na single device");
    EXPECT_NE(SelectedDestination(d).find("Spare"), std::string::npos);
    EXPECT_EQ(d.GetDlgItemText(discops::IDC_COPY_DISC_COPIES), "3");
    d.ClickDlgButton(ui::IDCANCEL);
  };
  DeviceCommands(host_).OnCopyDiscImage();
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(volumeKept);
  EXPECT_FALSE(AnyRowLocked());
  ASSERT_EQ(services_.boxes.shown.size(), 1u) << Boxes();
  EXPECT_EQ(services_.boxes.shown[0].caption, "Disc Image to Disc");
  EXPECT_EQ(services_.boxes.shown[0].text.rfind("Disc Image to Disc failed on ", 0), 0u) << Boxes();
  ASSERT_EQ(host_.logLines.size(), 1u);
  EXPECT_NE(host_.logLines[0].find("failed"), std::string::npos);
  EXPECT_FALSE(HasVolumeFile("Extern008")) << "gone with the Cancel";
}

}  // namespace
}  // namespace shell::test
