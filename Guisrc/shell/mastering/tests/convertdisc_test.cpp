// The disc conversion dialogs over the simulated recorders and tape unit: a
// written audio disc converted to a DDP set that reads as the disc, and to
// a tape whose restored files read as the disc; the index-scan question;
// a set name checked again after a folder change; a tape unit that cannot
// be opened reported with nothing converted.
#include <kelnapi/kelnapi.h>
#include <kelnui/testing/combotextroom.h>
#include <kelnui/testing/scriptedui.h>
#include <testsupport/hermetic.h>

#include <kelnapi/recorder.h>

#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QPalette>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <app/shellutil/dirselectiondlg.h>
#include <devicesettings/cdrset.h>
#include <devicesettings/devicesettingsids.h>
#include <devicesettings/tapeset.h>
#include <shell/mastering/convertcdtoddpdirdlg.h>
#include <shell/mastering/convertcdtotapedlg.h>
#include <shell/mastering/masteringids.h>

#include <shell/mastering/tests/masteringfixture.h>

namespace shell::test {
namespace {

namespace fs = std::filesystem;

// A second tape unit beside the fixture's own, at 1:5:0.
std::string ExtraTapeUnit(const std::string& id, const std::string& product, long capacity) {
  return "\n[device " + id + "]\nkind = 10\nvendor = KELN\nproduct = " + product +
         "\naddress = 1:5:0\ncapabilities = 0xf100f1\nsectorsizes = 0xb000b\n"
         "blockfactors = 0x3f003f\ncapacity = " +
         std::to_string(capacity) + "\n";
}

// How the dialogs describe the album written to a CD-R.
constexpr const char* kAlbumLine = "CD, Audio Disc: Sessions: 1, Tracks: 3";

class ConvertDiscTest : public MasteringTest {
 protected:
  // The album written to the Burner's disc through a set of its own.
  void WriteAlbumDisc() {
    BuildAlbum("Album");
    const fs::path staging = keln::test::freshFolder("staging");
    TKError_t err{};
    ASSERT_NE(tk_writeddpdir_vol(1, &err, "Album", staging.c_str(), "album", 0), 0)
        << err.ErrorText;
    ASSERT_NE(WriteSetToDisc(staging / "album", "Burner"), 0);
    Select(RowOfProduct("Burner"));
  }
  bool AnyRowLocked() const {
    for (int i = 0; i < table_->Count(); ++i)
      if (table_->Row(i).locked)
        return true;
    return false;
  }
};

TEST_F(ConvertDiscTest, AnAudioDiscBecomesADdpSetThatReadsAsTheDisc) {
  WriteAlbumDisc();
  fs::create_directory(out_ / "DDP000");
  SetTapeDefaultsKind(2);
  bool lockedWhileOpen = false;
  services_.modal.byTemplate[CConvertCDToDDPDirDlg::IDD] = [&](ui::Dialog& d) {
    ui::testing::RunEventLoopOnce();  // the slow start after showing
    lockedWhileOpen = AnyRowLocked();
    EXPECT_EQ(TapeDefaultsKind(), 0);
    EXPECT_EQ(d.GetDlgItemText(IDC_DISCDDP_SET_NAME), "DDP001");
    EXPECT_EQ(d.GetDlgItemText(IDC_DISCDDP_DISC_LINE), kAlbumLine);
    EXPECT_TRUE(d.IsDlgItemEnabled(ui::IDOK));
    d.CheckDlgButton(IDC_DISCDDP_SCAN_INDEXES, 1);
    d.ClickDlgButton(ui::IDOK);
  };
  commands_.OnDiscToDDP();
  EXPECT_TRUE(lockedWhileOpen) << "the free recorders are held while the dialog is open";
  EXPECT_FALSE(AnyRowLocked()) << "and given back";
  EXPECT_EQ(TapeDefaultsKind(), 2);
  EXPECT_EQ(host_.writerMarks, (std::vector<bool>{true, false}));

  const fs::path set = out_ / "DDP001";
  // The user is told where the set is and how big it is.
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_EQ(services_.boxes.shown[0].text.rfind(
                "The DDP image set was made in:\n" + set.string() + "\n\n", 0),
            0u)
      << services_.boxes.shown[0].text;
  const std::string fromSet = ReadSet(set);
  EXPECT_EQ(DiscLines(fromSet), DiscLines(ReadDisc("cdr"))) << fromSet;
  uint32_t flags = 99;
  TKError_t err{};
  ASSERT_NE(tk_getddpinfo(1, &err, &flags, set.c_str(), ""), 0) << err.ErrorText;
  // The set written back to a blank disc reads as the original disc.
  ASSERT_NE(WriteSetToDisc(set, "Spare"), 0);
  EXPECT_EQ(DiscLines(ReadDisc("cdr2")), DiscLines(ReadDisc("cdr")));
}

// A set that cannot be made says where and why; nothing is sent. The
// folder lies under a regular file, which no user may make a folder in.
TEST_F(ConvertDiscTest, ADdpSetThatCannotBeMadeFromADiscSaysWhereAndWhy) {
  WriteAlbumDisc();
  host_.canSend = true;
  const fs::path destination = UnmakeableWorkingFolder();
  services_.modal.byTemplate[CConvertCDToDDPDirDlg::IDD] = [](ui::Dialog& d) {
    ui::testing::RunEventLoopOnce();  // the slow start after showing
    d.CheckDlgButton(IDC_DISCDDP_SCAN_INDEXES, 1);
    d.ClickDlgButton(IDC_DISCDDP_SEND_FTP);
    d.ClickDlgButton(ui::IDOK);
  };
  commands_.OnDiscToDDP();
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  const std::string& text = services_.boxes.shown[0].text;
  EXPECT_EQ(text.rfind("The DDP image set could not be made in:\n" +
                           (destination / "DDP000").string() + "\n\n",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("is not a folder"), std::string::npos) << text;
  EXPECT_TRUE(host_.sent.empty());
  EXPECT_FALSE(AnyRowLocked());
}

TEST_F(ConvertDiscTest, TheSetNameIsCheckedAgainAfterAFolderChange) {
  WriteAlbumDisc();
  const fs::path other = keln::test::freshFolder("other");
  fs::create_directory(other / "DDP000");
  services_.modal.byTemplate[app::CDirSelectionDlg::IDD] = [&](ui::Dialog& d) {
    ASSERT_TRUE(static_cast<app::CDirSelectionDlg&>(d).FolderTree()->SelectPath(other.string()));
    d.ClickDlgButton(ui::IDOK);
  };
  services_.modal.byTemplate[CConvertCDToDDPDirDlg::IDD] = [&](ui::Dialog& d) {
    ui::testing::RunEventLoopOnce();  // the slow start after showing
    EXPECT_EQ(d.GetDlgItemText(IDC_DISCDDP_SET_NAME), "DDP000");
    EXPECT_TRUE(d.IsDlgItemEnabled(ui::IDOK));
    d.ClickDlgButton(IDC_DISCDDP_BROWSE);
    EXPECT_EQ(d.GetDlgItemText(IDC_DISCDDP_NAME_NOTE),
              "The DDP image directory name already exists");
    EXPECT_FALSE(d.IsDlgItemEnabled(ui::IDOK));
    d.SetDlgItemText(IDC_DISCDDP_SET_NAME, "../DDP000");
    EXPECT_FALSE(d.IsDlgItemEnabled(ui::IDOK));
    // The longest note shows every line, above the transfer options.
    auto* note = qobject_cast<QLabel*>(d.GetDlgItem(IDC_DISCDDP_NAME_NOTE));
    ASSERT_NE(note, nullptr);
    EXPECT_LE(note->heightForWidth(note->width()), note->height()) << note->text().toStdString();
    EXPECT_LT(note->geometry().bottom(),
              d.GetDlgItem(IDC_DISCDDP_TRANSFER_GROUP)->geometry().top());
    d.SetDlgItemText(IDC_DISCDDP_SET_NAME, "");
    EXPECT_EQ(d.GetDlgItemText(IDC_DISCDDP_NAME_NOTE), "The DDP image directory name is missing");
    d.ClickDlgButton(ui::IDCANCEL);
  };
  commands_.OnDiscToDDP();
  EXPECT_TRUE(fs::is_empty(out_));
  EXPECT_FALSE(AnyRowLocked());
}

TEST_F(ConvertDiscTest, ABlankDiscKeepsOkDisabledWhateverTheName) {
  Select(RowOfProduct("Spare"));
  services_.modal.byTemplate[CConvertCDToDDPDirDlg::IDD] = [](ui::Dialog& d) {
    ui::testing::RunEventLoopOnce();  // the slow start after showing
    EXPECT_EQ(d.GetDlgItemText(IDC_DISCDDP_DISC_LINE), "Empty Disc");
    EXPECT_FALSE(d.IsDlgItemEnabled(ui::IDOK));
    EXPECT_FALSE(d.IsDlgItemEnabled(IDC_DISCDDP_SETTINGS));
    d.SetDlgItemText(IDC_DISCDDP_SET_NAME, "fresh");
    EXPECT_FALSE(d.IsDlgItemEnabled(ui::IDOK));
    d.ClickDlgButton(ui::IDCANCEL);
  };
  commands_.OnDiscToDDP();
  EXPECT_TRUE(fs::is_empty(out_));
}

TEST_F(ConvertDiscTest, AnAudioDiscWithoutIndexScanningIsAskedAboutFirst) {
  WriteAlbumDisc();
  services_.modal.byTemplate[CConvertCDToDDPDirDlg::IDD] = [](ui::Dialog& d) {
    ui::testing::RunEventLoopOnce();  // the slow start after showing
    d.ClickDlgButton(ui::IDOK);
  };
  services_.boxes.answers.push_back(ui::IDCANCEL);
  commands_.OnDiscToDDP();
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_EQ(services_.boxes.shown[0].type & 0xf, ui::MB_OKCANCEL);
  EXPECT_TRUE(fs::is_empty(out_)) << "Cancel converts nothing";
  EXPECT_FALSE(AnyRowLocked());
}

TEST_F(ConvertDiscTest, ADiscConvertedToTapeIsRestoredWithTheSameFiles) {
  WriteAlbumDisc();
  services_.modal.byTemplate[CConvertCDToTapeDlg::IDD] = [](ui::Dialog& d) {
    ui::testing::RunEventLoopOnce();  // the slow start after showing
    EXPECT_FALSE(d.IsDlgItemVisible(IDC_DISCTAPE_RW_SUBCODE));
    EXPECT_FALSE(d.IsDlgItemVisible(IDC_DISCTAPE_TEMP_FOLDERS));
    d.CheckDlgButton(IDC_DISCTAPE_SCAN_INDEXES, 1);
    d.ClickDlgButton(ui::IDOK);
  };
  commands_.OnDiscToTape();
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_EQ(services_.boxes.shown[0].text, "Tape has been successfully recorded");
  // The log names what was written: a disc, not a project.
  ASSERT_FALSE(host_.logLines.empty());
  EXPECT_EQ(host_.logLines.back().rfind("The disc was written to the tape in ", 0), 0u)
      << host_.logLines.back();
  EXPECT_FALSE(AnyRowLocked());

  SelectTape();
  const fs::path restored = keln::test::freshFolder("restored");
  services_.modal.byTemplate[app::CDirSelectionDlg::IDD] = [&](ui::Dialog& d) {
    ASSERT_TRUE(static_cast<app::CDirSelectionDlg&>(d).FolderTree()->SelectPath(restored.string()));
    d.ClickDlgButton(ui::IDOK);
  };
  commands_.OnRestoreTapeFiles();
  EXPECT_EQ(DiscLines(ReadSet(restored)), DiscLines(ReadDisc("cdr")));
}

TEST_F(ConvertDiscTest, TheTemporaryFolderListKeepsWholeMountFolders) {
  WriteAlbumDisc();
  const std::vector<MountedFolder> mounts = {
      {"/", 0, false}, {"/media/user/Backup Disk", 500, false}, {"/net/share", 9000, true}};
  CConvertCDToTapeDlg::MountLister lister = [&] { return mounts; };
  services_.modal.byTemplate[CConvertCDToTapeDlg::IDD] = [](ui::Dialog& d) {
    ui::testing::RunEventLoopOnce();  // the slow start after showing
    d.ClickDlgButton(IDC_DISCTAPE_VIA_FOLDER);
    EXPECT_TRUE(d.IsDlgItemVisible(IDC_DISCTAPE_TEMP_FOLDERS));
    EXPECT_TRUE(d.IsDlgItemEnabled(IDC_DISCTAPE_TEMP_FOLDERS));
    ui::ComboBox folders = d.Combo(IDC_DISCTAPE_TEMP_FOLDERS);
    ASSERT_EQ(folders.GetCount(), 2);
    EXPECT_EQ(folders.GetLBText(0), "/media/user/Backup Disk (500 MB free) local drive");
    EXPECT_EQ(folders.GetLBText(1), "/net/share (9000 MB free) network drive");
    d.ClickDlgButton(ui::IDCANCEL);
  };
  CConvertCDToTapeDlg dlg(host_, nullptr, lister);
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(dlg.TempFolder(), "/media/user/Backup Disk") << "local before network";

  CConvertCDToTapeDlg none(host_, nullptr, [] { return std::vector<MountedFolder>{}; });
  services_.modal.byTemplate[CConvertCDToTapeDlg::IDD] = [](ui::Dialog& d) {
    ui::testing::RunEventLoopOnce();  // the slow start after showing
    EXPECT_FALSE(d.IsDlgItemEnabled(IDC_DISCTAPE_TEMP_FOLDERS));
    EXPECT_EQ(d.GetDlgItemText(IDC_DISCTAPE_TEMP_FOLDERS), "none");
    d.ClickDlgButton(ui::IDCANCEL);
  };
  none.DoModal();
  EXPECT_TRUE(none.TempFolder().empty());
}

// With every recorder held by another command there is no source to read:
// the status keeps each dialog's own reading text and OK stays off.
TEST_F(ConvertDiscTest, WithoutAFreeRecorderTheStatusKeepsTheReadingText) {
  std::vector<CRecorder*> held;
  table_->LockFreeRecorders(held, false, false, false);
  ASSERT_FALSE(held.empty());
  std::string ddp, tape;
  services_.modal.byTemplate[CConvertCDToDDPDirDlg::IDD] = [&](ui::Dialog& d) {
    ui::testing::RunEventLoopOnce();  // the slow start after showing
    ddp = d.GetDlgItemText(IDC_DISCDDP_DISC_LINE);
    EXPECT_FALSE(d.IsDlgItemEnabled(ui::IDOK));
    d.ClickDlgButton(ui::IDCANCEL);
  };
  services_.modal.byTemplate[CConvertCDToTapeDlg::IDD] = [&](ui::Dialog& d) {
    ui::testing::RunEventLoopOnce();
    tape = d.GetDlgItemText(IDC_DISCTAPE_DISC_LINE);
    EXPECT_FALSE(d.IsDlgItemEnabled(ui::IDOK));
    d.ClickDlgButton(ui::IDCANCEL);
  };
  commands_.OnDiscToDDP();
  commands_.OnDiscToTape();
  EXPECT_EQ(ddp, "Reading disc infomation, please wait...");
  EXPECT_EQ(tape, "Reading disc infomation...");
  table_->ReleaseRecorders(held, false);
}

// The devices are read once the window is up, never before it shows and
// never twice; until then a red status says what is going on.
TEST_F(ConvertDiscTest, TheSourceIsReadOnceAfterTheDialogShows) {
  WriteAlbumDisc();
  services_.modal.byTemplate[CConvertCDToDDPDirDlg::IDD] = [](ui::Dialog& d) {
    auto* status = qobject_cast<QLabel*>(d.GetDlgItem(IDC_DISCDDP_DISC_LINE));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(d.GetDlgItemText(IDC_DISCDDP_DISC_LINE), "Initializing devices, please wait...");
    EXPECT_EQ(status->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(d.Combo(IDC_DISCDDP_SOURCE).GetCount(), 0);
    EXPECT_FALSE(d.IsDlgItemEnabled(ui::IDOK));

    ui::testing::RunEventLoopOnce();
    EXPECT_EQ(d.GetDlgItemText(IDC_DISCDDP_DISC_LINE), kAlbumLine);
    EXPECT_EQ(status->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    EXPECT_GT(d.Combo(IDC_DISCDDP_SOURCE).GetCount(), 0);
    EXPECT_TRUE(d.IsDlgItemEnabled(ui::IDOK));

    d.Combo(IDC_DISCDDP_SOURCE).ResetContent();
    d.ShowWindow(false);
    d.ShowWindow(true);
    ui::testing::RunEventLoopOnce();
    EXPECT_EQ(d.Combo(IDC_DISCDDP_SOURCE).GetCount(), 0) << "shown again, nothing is read again";
    d.ClickDlgButton(ui::IDCANCEL);
  };
  commands_.OnDiscToDDP();
  EXPECT_FALSE(AnyRowLocked());
}

// The read speeds are the source's for its medium, the current one chosen,
// and a speed the user picks is the one kept for the conversion.
TEST_F(ConvertDiscTest, TheReadSpeedsAreTheSourcesForItsMedium) {
  WriteAlbumDisc();
  services_.modal.byTemplate[CConvertCDToTapeDlg::IDD] = [](ui::Dialog& d) {
    ui::testing::RunEventLoopOnce();
    auto& dlg = static_cast<CConvertCDToTapeDlg&>(d);
    ASSERT_NE(dlg.Source(), nullptr);
    auto info = std::make_unique<RecorderInfoEx_t>();
    ASSERT_TRUE(dlg.Source()->mf_GetInfo(info.get(), dlg.Source()->mf_GetCommandMode()));
    const uint16_t* list = info->SpeedLists[TK_SPEEDS_CD_READ];
    int count = 0;
    while (count < 64 && list[count])
      ++count;
    ASSERT_GT(count, 0);
    ui::ComboBox speeds = d.Combo(IDC_DISCTAPE_READ_SPEED);
    ASSERT_EQ(speeds.GetCount(), count);
    ASSERT_GE(speeds.GetCurSel(), 0);
    // An audio CD reads at the recorder's audio speed.
    const uint16_t audio = dlg.Source()->mf_GetReadCDSpeedAudio();
    if (speeds.FindItemData(audio) >= 0) {
      EXPECT_EQ(speeds.GetItemData(speeds.GetCurSel()), audio);
    }
    EXPECT_EQ(dlg.ReadSpeed(), speeds.GetItemData(speeds.GetCurSel()));
    speeds.SetCurSel(0);
    d.Command(IDC_DISCTAPE_READ_SPEED, ui::CBN_SELCHANGE);
    EXPECT_EQ(dlg.ReadSpeed(), list[0]);
    d.ClickDlgButton(ui::IDCANCEL);
  };
  commands_.OnDiscToTape();
  EXPECT_FALSE(AnyRowLocked());
}

// The source's settings open on the source recorder, for reading only.
TEST_F(ConvertDiscTest, SourceSettingsOpenTheSourcesReadSettings) {
  WriteAlbumDisc();
  std::string caption;
  bool readOnlyPages = false;
  services_.modal.any = [&](ui::Dialog& sheet) {
    caption = sheet.GetWindowText();
    auto& set = dynamic_cast<devicesettings::CCDRSet&>(sheet);
    readOnlyPages = set.CDPage() == nullptr && set.CommonPage() == nullptr;
    sheet.ClickDlgButton(ui::IDCANCEL);
  };
  services_.modal.byTemplate[CConvertCDToDDPDirDlg::IDD] = [](ui::Dialog& d) {
    EXPECT_FALSE(d.IsDlgItemEnabled(IDC_DISCDDP_SOURCE_SETTINGS)) << "no source before showing";
    ui::testing::RunEventLoopOnce();
    EXPECT_TRUE(d.IsDlgItemEnabled(IDC_DISCDDP_SOURCE_SETTINGS));
    d.ClickDlgButton(IDC_DISCDDP_SOURCE_SETTINGS);
    d.ClickDlgButton(ui::IDCANCEL);
  };
  commands_.OnDiscToDDP();
  EXPECT_NE(caption.find("Burner"), std::string::npos) << caption;
  EXPECT_TRUE(readOnlyPages);
  EXPECT_FALSE(AnyRowLocked());
}

// Sources beside the fixture's recorders: a reader with a DVD, and a player
// with a 74-minute audio CD.
class SourceDiscsTest : public ConvertDiscTest {
 protected:
  std::string ExtraWorld() const override {
    return "\n[disc dvd]\nmedium = dvd\ntype = r\nstate = closed\ncontent = data\n"
           "capacity = 2298496\nused = 3000\n\n"
           "[device reader]\nkind = 102\nvendor = ACME\nproduct = Reader\naddress = 0:5:0\n"
           "disc = dvd\nwritemethods = 0x7b11007f\nmediacapacity = 0x7b11007f\n"
           "readtracks = 0x17f00018f\n\n"
           "[disc long]\nmedium = cd\nstate = closed\ncontent = audio\ncapacity = 359847\n"
           "used = 333000\ntracks = 2\n\n"
           "[device player]\nkind = 102\nvendor = ACME\nproduct = Player\naddress = 0:6:0\n"
           "disc = long\nwritemethods = 0x7b11007f\nreadtracks = 0x17f00018f\n";
  }
};

// The controls of one conversion dialog that show the source's disc.
struct SourceControls {
  const char* dialog;
  int templateId;
  void (MasteringCommands::*command)();
  int source, line, sizeLabel, size, time, settings;
};
const SourceControls kDialogs[] = {
    {"to DDP", CConvertCDToDDPDirDlg::IDD, &MasteringCommands::OnDiscToDDP, IDC_DISCDDP_SOURCE,
     IDC_DISCDDP_DISC_LINE, IDC_DISCDDP_SIZE_LABEL, IDC_DISCDDP_SIZE, IDC_DISCDDP_TIME,
     IDC_DISCDDP_SETTINGS},
    {"to tape", CConvertCDToTapeDlg::IDD, &MasteringCommands::OnDiscToTape, IDC_DISCTAPE_SOURCE,
     IDC_DISCTAPE_DISC_LINE, IDC_DISCTAPE_SIZE_LABEL, IDC_DISCTAPE_SIZE, IDC_DISCTAPE_TIME,
     IDC_DISCTAPE_SETTINGS},
};

// Selects the source whose name holds `product` and reads it.
void ChooseSource(ui::Dialog& d, int source, const char* product) {
  ui::ComboBox sources = d.Combo(source);
  for (int i = 0; i < sources.GetCount(); ++i) {
    if (sources.GetLBText(i).find(product) != std::string::npos)
      sources.SetCurSel(i);
  }
  d.Command(source, ui::CBN_SELCHANGE);
}

// Both dialogs describe the source's disc as the disc copy does: the
// medium, with sessions and tracks unless it is a DVD; the size of the
// sectors as they are read (2,352 bytes an audio sector, 2,048 a DVD's),
// and a CD's playing time (a DVD has none). No disc and a blank disc are
// notes without either.
TEST_F(SourceDiscsTest, BothDialogsDescribeTheSourceDiscAsTheDiscCopyDoes) {
  struct Source {
    const char* product;
    const char* line;
    const char* size;
    const char* time;
  };
  const Source sources[] = {
      // 74 minutes, 333,000 sectors of 2,352 bytes: 783,216,000 bytes, 746 MiB
      // and a bit (read as 2,048-byte sectors it would be 651 MB).
      {"Player", "CD, Audio Disc: Sessions: 1, Tracks: 2", "747 MB", "74:00 min"},
      // 3,000 sectors of 2,048 bytes: 6,144,000 bytes.
      {"Reader", "DVD-R, single layer", "6 MB", ""},
      {"Spare", "Empty Disc", "", ""},
  };
  for (const SourceControls& c : kDialogs) {
    SCOPED_TRACE(c.dialog);
    services_.modal.byTemplate[c.templateId] = [&](ui::Dialog& d) {
      ui::testing::RunEventLoopOnce();  // the slow start after showing
      for (const Source& source : sources) {
        SCOPED_TRACE(source.product);
        ChooseSource(d, c.source, source.product);
        EXPECT_EQ(d.GetDlgItemText(c.line), source.line);
        EXPECT_EQ(d.GetDlgItemText(c.size), source.size);
        EXPECT_EQ(d.GetDlgItemText(c.time), source.time);
        EXPECT_EQ(d.IsDlgItemVisible(c.sizeLabel), *source.size != 0);
      }
      d.ClickDlgButton(ui::IDCANCEL);
    };
    (commands_.*c.command)();
  }
}

// A recorder's name in the source list shows whole (the default world's
// "E: (DVD Recorder):  KELN DVD Writer 1.00" was cut after "DVD Write"):
// here one of the longest, a model name of 16 characters on a DVD-DL
// recorder.
class LongSourceNameTest : public ConvertDiscTest {
 protected:
  std::string ExtraWorld() const override {
    return "\n[device long]\nkind = 110\nvendor = KELN\nproduct = DVD-RW DL Writer\n"
           "revision = 1.00\naddress = 0:8:0\nwritemethods = 0x7b11007f\n"
           "mediacapacity = 0x7b11007f\nreadtracks = 0x17f00018f\n";
  }
};

TEST_F(LongSourceNameTest, EverySourceShowsItsWholeName) {
  for (const SourceControls& c : kDialogs) {
    SCOPED_TRACE(c.dialog);
    services_.modal.byTemplate[c.templateId] = [&](ui::Dialog& d) {
      ui::testing::RunEventLoopOnce();  // the list is filled after showing
      auto* box = qobject_cast<QComboBox*>(d.GetDlgItem(c.source));
      ASSERT_NE(box, nullptr);
      const int room = ui::testing::ComboTextRoom(*box);
      bool longOne = false;
      for (int i = 0; i < box->count(); ++i) {
        longOne = longOne || box->itemText(i).contains("DVD-RW DL Writer 1.00");
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->itemText(i)), room)
            << box->itemText(i).toStdString();
      }
      EXPECT_TRUE(longOne) << "the long-named recorder is offered";
      d.ClickDlgButton(ui::IDCANCEL);
    };
    (commands_.*c.command)();
  }
}

// The target's mastering settings offer the pages of the source's medium:
// the CD page for a CD, the DVD page for a DVD.
TEST_F(SourceDiscsTest, TargetSettingsOfferThePagesOfTheSourcesMedium) {
  struct Source {
    const char* product;
    const char* mediumPage;
  };
  const Source sources[] = {{"Player", "CD mastering"}, {"Reader", "DVD mastering"}};
  for (const SourceControls& c : kDialogs) {
    for (const Source& source : sources) {
      SCOPED_TRACE(std::string(c.dialog) + ", " + source.product);
      std::vector<std::string> pages;
      services_.modal.any = [&](ui::Dialog& sheet) {
        auto& set = dynamic_cast<devicesettings::CTapeSet&>(sheet);
        for (int i = 0; i < set.GetPageCount(); ++i)
          pages.push_back(set.GetPage(i)->Title());
        sheet.ClickDlgButton(ui::IDCANCEL);
      };
      services_.modal.byTemplate[c.templateId] = [&](ui::Dialog& d) {
        ui::testing::RunEventLoopOnce();  // the slow start after showing
        ChooseSource(d, c.source, source.product);
        ASSERT_TRUE(d.IsDlgItemEnabled(c.settings));
        d.ClickDlgButton(c.settings);
        d.ClickDlgButton(ui::IDCANCEL);
      };
      (commands_.*c.command)();
      EXPECT_EQ(pages, (std::vector<std::string>{source.mediumPage, "General", "Customer"}));
    }
  }
}

// The dialogs keep the target's parameters as the target holds them: the
// DDP dialog reads its writer's when it is made (the writer opens with the
// tape defaults), and both read them again after the target's settings,
// where a customer name was typed, and know the settings were changed.
TEST_F(SourceDiscsTest, TheTargetsParametersAreReadAgainAfterItsSettings) {
  {
    SCSIParams_t iface{};
    TKTapeParams_t defaults{};
    defaults.Interface = &iface;
    TKError_t err{};
    ASSERT_NE(tk_gettapedefaults(1, &err, &defaults), 0) << err.ErrorText;
    std::strcpy(defaults.CustomerName, "Harbour Records");
    ASSERT_NE(tk_settapedefaults(1, &err, &defaults), 0) << err.ErrorText;
  }
  struct Case {
    const SourceControls& controls;
    const char* customerAtStart;  // before the settings were opened
  };
  const Case cases[] = {{kDialogs[0], "Harbour Records"}, {kDialogs[1], ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.controls.dialog);
    services_.modal.any = [&](ui::Dialog& sheet) {
      auto& set = dynamic_cast<devicesettings::CTapeSet&>(sheet);
      for (int i = 0; i < set.GetPageCount(); ++i) {
        if (set.GetPage(i) == &set.CustomerPage()) {
          EXPECT_TRUE(set.SetActivePage(i));
        }
      }
      set.CustomerPage().SetDlgItemText(devicesettings::IDC_TAPECUST_NAME, "Quay Side");
      sheet.ClickDlgButton(ui::IDOK);
    };
    services_.modal.byTemplate[c.controls.templateId] = [&](ui::Dialog& d) {
      auto& dlg = dynamic_cast<CConvertDiscDlg&>(d);
      ui::testing::RunEventLoopOnce();  // the slow start after showing
      ChooseSource(d, c.controls.source, "Player");
      ASSERT_NE(dlg.TargetParams(), nullptr);
      EXPECT_STREQ(dlg.TargetParams()->CustomerName, c.customerAtStart);
      EXPECT_FALSE(dlg.TargetSettingsChanged());
      ASSERT_TRUE(d.IsDlgItemEnabled(c.controls.settings));
      d.ClickDlgButton(c.controls.settings);
      EXPECT_STREQ(dlg.TargetParams()->CustomerName, "Quay Side");
      EXPECT_TRUE(dlg.TargetSettingsChanged());
      d.ClickDlgButton(ui::IDCANCEL);
    };
    (commands_.*c.controls.command)();
  }
}

TEST_F(SourceDiscsTest, ADvdSourceHidesTheCdCopyOptions) {
  WriteAlbumDisc();
  Select(RowOfProduct("Reader"));
  services_.modal.byTemplate[CConvertCDToDDPDirDlg::IDD] = [](ui::Dialog& d) {
    ui::testing::RunEventLoopOnce();
    ui::ComboBox sources = d.Combo(IDC_DISCDDP_SOURCE);
    ASSERT_NE(d.GetDlgItemText(IDC_DISCDDP_SOURCE).find("Reader"), std::string::npos);
    EXPECT_TRUE(d.IsDlgItemEnabled(ui::IDOK));
    EXPECT_FALSE(d.IsDlgItemVisible(IDC_DISCDDP_SCAN_INDEXES));
    EXPECT_FALSE(d.IsDlgItemVisible(IDC_DISCDDP_RW_SUBCODE));
    for (int i = 0; i < sources.GetCount(); ++i) {
      if (sources.GetLBText(i).find("Burner") != std::string::npos)
        sources.SetCurSel(i);
    }
    d.Command(IDC_DISCDDP_SOURCE, ui::CBN_SELCHANGE);
    EXPECT_TRUE(d.IsDlgItemVisible(IDC_DISCDDP_SCAN_INDEXES));
    EXPECT_TRUE(d.IsDlgItemVisible(IDC_DISCDDP_RW_SUBCODE));
    d.ClickDlgButton(ui::IDCANCEL);
  };
  commands_.OnDiscToDDP();
}

class TwoTapesTest : public ConvertDiscTest {
 protected:
  std::string ExtraWorld() const override {
    return ExtraTapeUnit("tape2", "Second Tape", 67108864);
  }
};

// The tape list selects the application's last-used tape unit, and the
// dialog opens that unit; without one it takes the first.
TEST_F(TwoTapesTest, TheLastUsedTapeUnitIsSelectedAndOpened) {
  WriteAlbumDisc();
  struct Case {
    const char* name;
    tagKelnDeviceInfo_t lastUsed;
    int selected;
    uint8_t target;
  };
  const Case cases[] = {{"the second unit was used last", {10, 1, 5, 0}, 1, 5},
                        {"no unit was used yet", {10, 255, 0, 0}, 0, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_.lastUsed = c.lastUsed;
    services_.modal.byTemplate[CConvertCDToTapeDlg::IDD] = [&](ui::Dialog& d) {
      ui::testing::RunEventLoopOnce();  // the slow start after showing
      ui::ComboBox tapes = d.Combo(IDC_DISCTAPE_TAPES);
      EXPECT_EQ(tapes.GetCount(), 2);
      EXPECT_EQ(tapes.GetCurSel(), c.selected);
      CTape* tape = static_cast<CConvertCDToTapeDlg&>(d).Tape();
      tagKelnDeviceInfo_t at{};
      ASSERT_NE(tape, nullptr);
      ASSERT_TRUE(tape->mf_GetCurrentDrive(&at));
      EXPECT_EQ(at.Target, c.target);
      d.ClickDlgButton(ui::IDCANCEL);
    };
    commands_.OnDiscToTape();
  }
  EXPECT_FALSE(AnyRowLocked());
}

class DeadTapeTest : public ConvertDiscTest {
 protected:
  std::string ExtraWorld() const override {
    return "\n[fault dead]\nop = open\ntarget = tape\ncode = 2100\n"
           "text = The tape unit does not answer\n";
  }
};

TEST_F(DeadTapeTest, ATapeUnitThatCannotBeOpenedIsReportedAndNothingConverted) {
  WriteAlbumDisc();
  services_.modal.byTemplate[CConvertCDToTapeDlg::IDD] = [](ui::Dialog& d) {
    ui::testing::RunEventLoopOnce();  // the slow start after showing
    d.CheckDlgButton(IDC_DISCTAPE_SCAN_INDEXES, 1);
    d.ClickDlgButton(ui::IDOK);
    EXPECT_FALSE(d.IsEnded()) << "the dialog stays for another unit or Cancel";
    d.ClickDlgButton(ui::IDCANCEL);
  };
  commands_.OnDiscToTape();
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_EQ(services_.boxes.shown[0].text,
            "The tape unit could not be opened. Nothing was converted.");
  EXPECT_FALSE(fs::exists(state_ / "tapes" / "tape" / "tape01.dat"));
  EXPECT_EQ(host_.resets, 1);
  EXPECT_FALSE(AnyRowLocked());
}

// A tape unit too small for the disc: the user is told which unit and why.
class SmallTapeTest : public ConvertDiscTest {
 protected:
  std::string ExtraWorld() const override { return ExtraTapeUnit("small", "Small Tape", 65536); }
};

TEST_F(SmallTapeTest, ADiscConversionThatFailsOnTheTapeSaysWhichUnitAndWhy) {
  WriteAlbumDisc();
  std::string unit;
  services_.modal.byTemplate[CConvertCDToTapeDlg::IDD] = [&](ui::Dialog& d) {
    ui::testing::RunEventLoopOnce();  // the slow start after showing
    ui::ComboBox tapes = d.Combo(IDC_DISCTAPE_TAPES);
    for (int i = 0; i < tapes.GetCount(); ++i)
      if (tapes.GetLBText(i).find("Small Tape") != std::string::npos)
        tapes.SetCurSel(i);
    d.Command(IDC_DISCTAPE_TAPES, ui::CBN_SELCHANGE);
    unit = d.GetDlgItemText(IDC_DISCTAPE_TAPES);
    ASSERT_NE(unit.find("Small Tape"), std::string::npos);
    d.CheckDlgButton(IDC_DISCTAPE_SCAN_INDEXES, 1);
    d.ClickDlgButton(ui::IDOK);
  };
  commands_.OnDiscToTape();
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  const std::string& text = services_.boxes.shown[0].text;
  EXPECT_EQ(text.rfind("The disc could not be converted to the tape in " + unit + ".\n\n", 0), 0u)
      << text;
  EXPECT_NE(text.find("the tape is full"), std::string::npos) << text;
  EXPECT_FALSE(AnyRowLocked());
}

}  // namespace
}  // namespace shell::test
