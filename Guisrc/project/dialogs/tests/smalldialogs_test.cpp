// The append, external-image, layer-break, new-track, mount, ISRC and
// pause dialogs offscreen, through their control ids.
#include <app/testing/englishtexts.h>
#include <kelnui/testing/scriptedui.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>

#include <project/dialogs/appenddlg.h>
#include <project/dialogs/createnewtrackdlg.h>
#include <project/dialogs/extvolinfodlg.h>
#include <project/dialogs/isrceditdlg.h>
#include <project/dialogs/layerbreakdlg.h>
#include <project/dialogs/mountddpdlg.h>
#include <project/dialogs/pauseeditdlg.h>
#include <project/dialogs/projectdialogids.h>
#include <project/dialogs/projectdialogs.h>
#include <project/dialogs/smalldialogrules.h>
#include <project/dialogs/tests/wizardfixture.h>

namespace project::test {
namespace {

// Each test starts with the English texts loaded. ui_ scripts modal dialogs by template id and
// records every message box in order. Boxes lists the texts of those boxes.
class SmallDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(texts_.ok()); }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto& b : ui_.boxes.shown)
      texts.push_back(b.text);
    return texts;
  }
  apptest::EnglishTexts texts_;
  ui::testing::ScopedServices ui_;
};

// ---------------------------------------------------------------- append

std::shared_ptr<TKDiscInfoEx_t> cdWithTwoSessions() {
  // Session 1 holds tracks 1 (data) and 2 (audio), and session 2 holds track 3 (data). A
  // firstWritable of 1000 leaves the disc open for appending.
  auto info = std::make_shared<TKDiscInfoEx_t>();
  info->mediaFlags = TK_MEDIA_LO_CD;
  info->firstWritable = 1000;
  info->sessionCount = 2;
  info->sessions[1].firstTrack = 1;
  info->sessions[1].lastTrack = 2;
  info->sessions[2].firstTrack = 3;
  info->sessions[2].lastTrack = 3;
  info->tracks[1].trackMode = TK_MODE_DATA1;
  info->tracks[2].trackMode = TK_MODE_AUDIO;
  info->tracks[3].trackMode = TK_MODE_DATA1;
  return info;
}

// Each read copies the shared record into the dialog's buffer and reports ok, so one setup can
// feed several dialogs.
CAppendDlg::DiscReader readerOf(std::shared_ptr<TKDiscInfoEx_t> info, bool ok = true) {
  return [info, ok](TKDiscInfoEx_t& out) {
    out = *info;
    return ok;
  };
}

// The three tracks give three rows, and the last track is preselected. Confirming that position
// shows no message box and leaves the volume name empty.
TEST_F(SmallDialogTest, AppendAtTheSafePositionAsksNothing) {
  CAppendDlg dlg(readerOf(cdWithTwoSessions()));
  ui_.modal.byTemplate[CAppendDlg::IDD] = [](ui::Dialog& d) {
    ui::ComboBox targets = d.Combo(IDC_APPEND_TARGET);
    EXPECT_EQ(targets.GetCount(), 3);
    EXPECT_EQ(targets.GetLBText(targets.GetCurSel()), "Session   2, track   3 mode 1 (CD-ROM)");
    EXPECT_FALSE(d.IsDlgItemVisible(ui::ID_HELP));
    EXPECT_FALSE(d.IsDlgItemEnabled(IDC_APPEND_NAME));
    d.ClickDlgButton(ui::IDOK);
  };
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_TRUE(ui_.boxes.shown.empty());
  const AppendTarget t = dlg.GetAppendTarget();
  EXPECT_EQ(t.sessionValue, 2);
  EXPECT_EQ(t.trackValue, 3);
  EXPECT_EQ(t.trackType, TK_TRACK_DATA_ISO9660);
  EXPECT_EQ(t.volumeName, "");
}

TEST_F(SmallDialogTest, AppendAfterAudioNeedsANameAndAsksForThePosition) {
  CAppendDlg dlg(readerOf(cdWithTwoSessions()));
  // The answers are consumed in order by the four boxes: name required, bad name, the position
  // question answered No (the dialog stays open), then the same question answered Yes.
  ui_.boxes.answers = {ui::IDOK, ui::IDOK, ui::IDNO, ui::IDYES};
  ui_.modal.byTemplate[CAppendDlg::IDD] = [](ui::Dialog& d) {
    ChooseRow(d, IDC_APPEND_TARGET, 1);  // session 1, track 2: audio
    EXPECT_TRUE(d.IsDlgItemEnabled(IDC_APPEND_NAME));
    EXPECT_TRUE(d.IsDlgItemEnabled(IDC_APPEND_AUDIO));
    d.ClickDlgButton(ui::IDOK);  // no name
    d.SetDlgItemText(IDC_APPEND_NAME, "a-b");
    d.ClickDlgButton(ui::IDOK);  // not an ISO name
    d.SetDlgItemText(IDC_APPEND_NAME, "new disc");
    d.CheckRadioButton(IDC_APPEND_MODE1, IDC_APPEND_AUDIO, IDC_APPEND_MODE2);
    d.ClickDlgButton(ui::IDOK);  // position question: No
    EXPECT_FALSE(d.IsEnded());
    d.ClickDlgButton(ui::IDOK);  // Yes
  };
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  ASSERT_EQ(ui_.boxes.shown.size(), 4u);
  EXPECT_EQ(ui_.boxes.shown[0].text, app::UiText(IDS_APPEND_NAME_REQUIRED));
  EXPECT_EQ(ui_.boxes.shown[2].text, app::UiText(IDS_APPEND_UNSAFE));
  // The space in "new disc" comes back as "new_disc", and choosing the mode 2 radio gives a CD-ROM
  // XA track.
  const AppendTarget t = dlg.GetAppendTarget();
  EXPECT_EQ(t.sessionValue, 1);
  EXPECT_EQ(t.trackValue, 2);
  EXPECT_EQ(t.volumeName, "new_disc");
  EXPECT_EQ(t.trackType, TK_TRACK_CDROM_XA);
}

TEST_F(SmallDialogTest, AppendRefusesClosedDiscsAndReadsOddCountsSafely) {
  auto closed = cdWithTwoSessions();
  // A firstWritable of -1 marks the disc closed, so DoModal returns kCannotAppend.
  closed->firstWritable = -1;
  {
    CAppendDlg dlg(readerOf(closed));
    // The engine's message dialog is not there: the message box answers OK.
    EXPECT_EQ(dlg.DoModal(), CAppendDlg::kCannotAppend);
  }
  auto odd = std::make_shared<TKDiscInfoEx_t>();
  odd->mediaFlags = TK_MEDIA_LO_DVDPR;
  odd->firstWritable = 5;
  // A session count of 200, with track numbers up to 255 in other slots, still yields a single
  // row: session 2, track 99.
  odd->sessionCount = 200;
  odd->sessions[49].firstTrack = 255;
  odd->sessions[49].lastTrack = 255;
  odd->sessions[2].firstTrack = 99;
  odd->sessions[2].lastTrack = 200;
  CAppendDlg dlg(readerOf(odd));
  ui_.modal.byTemplate[CAppendDlg::IDD] = [](ui::Dialog& d) {
    ui::ComboBox targets = d.Combo(IDC_APPEND_TARGET);
    ASSERT_EQ(targets.GetCount(), 1);
    EXPECT_EQ(targets.GetLBText(0), "Session   2, track  99 DVD-ROM");
    EXPECT_FALSE(d.IsDlgItemVisible(IDC_APPEND_TYPE_GROUP));
  };
  // The script never clicks a button, so the dialog ends as cancelled.
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
}

TEST_F(SmallDialogTest, AppendToABlankDiscOffersNothing) {
  // A blank record with only the media flags set cannot be appended to.
  auto blank = std::make_shared<TKDiscInfoEx_t>();
  blank->mediaFlags = TK_MEDIA_LO_CD;
  ui_.boxes.answers = {ui::IDCANCEL};
  {
    CAppendDlg dlg(readerOf(blank));
    EXPECT_EQ(dlg.DoModal(), CAppendDlg::kCannotAppend);
  }
  ui_.boxes.answers = {ui::IDOK};
  // When the read fails, the dialog still opens with an empty list and OK disabled, and it shows
  // the IDS_NO_DISC_INFO box.
  CAppendDlg dlg(readerOf(blank, false));  // unreadable: the record is empty
  ui_.modal.byTemplate[CAppendDlg::IDD] = [](ui::Dialog& d) {
    EXPECT_EQ(d.Combo(IDC_APPEND_TARGET).GetCount(), 0);
    EXPECT_FALSE(d.IsDlgItemEnabled(ui::IDOK));
  };
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(ui_.boxes.shown.back().text, app::UiText(IDS_NO_DISC_INFO));
}

// ---------------------------------------------------------------- external image

TEST_F(SmallDialogTest, ExternalImageSectorSizesAndMedium) {
  // The preset sector size 2353 selects the scrambled row 5. Track type 999 matches no row, so
  // nothing is selected, yet it comes back unchanged on OK, as does the BD break, which stays
  // hidden for a CD.
  ExtVolInfo preset;
  preset.fileName = "/data/disc.bin";
  preset.medium = EXT_MEDIUM_CD;
  preset.trackType = 999;  // no row
  preset.sectorSize = 2353;
  preset.bdLayerBreak = 12345;
  CExtVolInfoDlg dlg(preset);
  ui_.modal.byTemplate[CExtVolInfoDlg::IDD] = [](ui::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(IDC_EXTVOL_FILE), "/data/disc.bin");
    EXPECT_EQ(d.Combo(IDC_EXTVOL_TRACK_TYPE).GetCurSel(), -1);
    EXPECT_EQ(d.Combo(IDC_EXTVOL_SECTOR_SIZE).GetCurSel(), 5);
    EXPECT_TRUE(d.IsDlgItemEnabled(IDC_EXTVOL_SECTOR_SIZE));
    EXPECT_FALSE(d.IsDlgItemEnabled(IDC_EXTVOL_DVD_SINGLE));
    EXPECT_FALSE(d.IsDlgItemVisible(IDC_EXTVOL_BD_BREAK));
    d.ClickDlgButton(ui::IDOK);
  };
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(dlg.Info().sectorSize, 2353);
  EXPECT_EQ(dlg.Info().scrambled, 1);
  EXPECT_EQ(dlg.Info().trackType, 999);
  EXPECT_EQ(dlg.Info().bdLayerBreak, 12345u);

  // Choosing rows 4, 3 and then 4 again ends at 2352 with ECC/EDC on and scrambled off, so each
  // row choice resets all three sector fields.
  CExtVolInfoDlg ecc(preset);
  ui_.modal.byTemplate[CExtVolInfoDlg::IDD] = [](ui::Dialog& d) {
    ChooseRow(d, IDC_EXTVOL_SECTOR_SIZE, 4);
    ChooseRow(d, IDC_EXTVOL_SECTOR_SIZE, 3);
    ChooseRow(d, IDC_EXTVOL_SECTOR_SIZE, 4);
    d.ClickDlgButton(ui::IDOK);
  };
  ASSERT_EQ(ecc.DoModal(), ui::IDOK);
  EXPECT_EQ(ecc.Info().sectorSize, 2352);
  EXPECT_EQ(ecc.Info().eccEdc, 1);
  EXPECT_EQ(ecc.Info().scrambled, 0);
}

TEST_F(SmallDialogTest, ExternalImageNeedsAMediumAndTakesTheDvdLayerBreak) {
  ExtVolInfo preset;
  preset.sectorSize = 2048;
  CExtVolInfoDlg dlg(preset);
  // The nested layer-break dialog is scripted to enter 1000000. Choosing "change" on the outer
  // dialog opens it, and the value shows in the DVD break field.
  ui_.modal.byTemplate[CLayerbreakDlg::IDD] = [](ui::Dialog& d) {
    d.SetDlgItemText(IDC_LAYERBREAK_VALUE, "1000000");
    d.ClickDlgButton(ui::IDOK);
  };
  ui_.modal.byTemplate[CExtVolInfoDlg::IDD] = [](ui::Dialog& d) {
    // With no medium chosen, OK and the track type are disabled. Choosing DVD enables OK. Choosing
    // single layer disables "change", and choosing OTP enables it again.
    EXPECT_FALSE(d.IsDlgItemEnabled(ui::IDOK));
    EXPECT_FALSE(d.IsDlgItemEnabled(IDC_EXTVOL_TRACK_TYPE));
    d.ClickDlgButton(IDC_EXTVOL_DVD);
    EXPECT_TRUE(d.IsDlgItemEnabled(ui::IDOK));
    EXPECT_TRUE(d.IsDlgItemEnabled(IDC_EXTVOL_DVD_SINGLE));
    d.ClickDlgButton(IDC_EXTVOL_DVD_SINGLE);
    EXPECT_FALSE(d.IsDlgItemEnabled(IDC_EXTVOL_DVD_CHANGE));
    d.ClickDlgButton(IDC_EXTVOL_DVD_OTP);
    EXPECT_TRUE(d.IsDlgItemEnabled(IDC_EXTVOL_DVD_CHANGE));
    d.ClickDlgButton(IDC_EXTVOL_DVD_CHANGE);
    EXPECT_EQ(d.GetDlgItemText(IDC_EXTVOL_DVD_BREAK), "1000000");
    ChooseRow(d, IDC_EXTVOL_DVD_TYPE, 1);
    d.ClickDlgButton(ui::IDOK);
  };
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(dlg.Info().medium, EXT_MEDIUM_DVD);
  EXPECT_EQ(dlg.Info().dvdLayers, 1);
  EXPECT_EQ(dlg.Info().dvdLayerBreak, 1000000u);
  EXPECT_EQ(dlg.Info().dvdVideo, 1);
}

// ---------------------------------------------------------------- layer break

TEST_F(SmallDialogTest, LayerBreakStaysOpenUntilTheValueIsValid) {
  // The arguments are the multiple 16, the start value 200000, the limits and the message. Each
  // bad entry shows a box and keeps the dialog open: "159984" (box 2) is below the limits, and
  // "160008" (box 3) is not a multiple of 16.
  CLayerbreakDlg dlg(16, 200000, kDvd9BreakMinimum, kDvd9BreakMaximum, "message");
  ui_.modal.byTemplate[CLayerbreakDlg::IDD] = [](ui::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(IDC_LAYERBREAK_MESSAGE), "message");
    for (const char* bad : {"", "abc", "159984", "160008", "2086928"}) {
      d.SetDlgItemText(IDC_LAYERBREAK_VALUE, bad);
      d.ClickDlgButton(ui::IDOK);
      EXPECT_FALSE(d.IsEnded()) << bad;
    }
    d.SetDlgItemText(IDC_LAYERBREAK_VALUE, "2086912");
    d.ClickDlgButton(ui::IDOK);
  };
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(dlg.GetValue(), 2086912u);
  EXPECT_EQ(Boxes()[3], "The layer break value must be a multiple of 16 sectors");
  EXPECT_EQ(Boxes()[2], "The layer break value is not within the limits");

  // Cancel returns the start value 200000, ignoring the 160000 typed.
  CLayerbreakDlg cancelled(16, 200000, kDvd9BreakMinimum, kDvd9BreakMaximum, "");
  ui_.modal.byTemplate[CLayerbreakDlg::IDD] = [](ui::Dialog& d) {
    d.SetDlgItemText(IDC_LAYERBREAK_VALUE, "160000");
    d.ClickDlgButton(ui::IDCANCEL);
  };
  EXPECT_EQ(cancelled.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(cancelled.GetValue(), 200000u);
}

// The arrows wrap: a step past one limit lands on the other, which is a
// multiple of the step too; inside the range they step by the multiple.
TEST_F(SmallDialogTest, LayerBreakArrowsWrapAtTheLimits) {
  struct Case {
    const char* typed;
    int direction;
    const char* shown;
  };
  // "2086904" up is not wrapped to the maximum: 2086904 + 16 = 2086920 is past the limit, so the
  // value lands on 160000.
  const Case cases[] = {
      {"2086912", +1, "160000"}, {"160000", -1, "2086912"},  {"2086904", +1, "160000"},
      {"160000", +1, "160016"},  {"2086912", -1, "2086896"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.direction > 0 ? " up" : " down"));
    CLayerbreakDlg dlg(16, 200000, kDvd9BreakMinimum, kDvd9BreakMaximum, "");
    std::string shown;
    ui_.modal.byTemplate[CLayerbreakDlg::IDD] = [&](ui::Dialog& d) {
      d.SetDlgItemText(IDC_LAYERBREAK_VALUE, c.typed);
      d.Spin(IDC_LAYERBREAK_SPIN).Step(c.direction);
      shown = d.GetDlgItemText(IDC_LAYERBREAK_VALUE);
      d.ClickDlgButton(ui::IDCANCEL);
    };
    dlg.DoModal();
    EXPECT_EQ(shown, c.shown);
  }
}

// ---------------------------------------------------------------- new track, mount

TEST_F(SmallDialogTest, NewTrackKindsByMedium) {
  // For a DVD the XA and DA kinds are hidden and ISO starts checked. Choosing UDF gives 2.
  CCreateNewTrackDlg dvd(true, 0);
  ui_.modal.byTemplate[CCreateNewTrackDlg::IDD] = [](ui::Dialog& d) {
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_NEWTRACK_ISO));
    EXPECT_FALSE(d.IsDlgItemVisible(IDC_NEWTRACK_XA));
    EXPECT_FALSE(d.IsDlgItemVisible(IDC_NEWTRACK_DA));
    d.CheckRadioButton(IDC_NEWTRACK_ISO, IDC_NEWTRACK_DA, IDC_NEWTRACK_UDF);
    d.ClickDlgButton(ui::IDOK);
  };
  ASSERT_EQ(dvd.DoModal(), ui::IDOK);
  EXPECT_EQ(dvd.Choice(), 2);

  // Through DocumentDialogs the DA kind is shown for a CD and gives 4. With no script the dialog
  // does not end with OK, and nullopt comes back.
  const DocumentDialogs dialogs = MakeDocumentDialogs({});
  ui_.modal.byTemplate[CCreateNewTrackDlg::IDD] = [](ui::Dialog& d) {
    EXPECT_TRUE(d.IsDlgItemVisible(IDC_NEWTRACK_DA));
    d.CheckRadioButton(IDC_NEWTRACK_ISO, IDC_NEWTRACK_DA, IDC_NEWTRACK_DA);
    d.ClickDlgButton(ui::IDOK);
  };
  EXPECT_EQ(dialogs.createNewTrack(false, 0), 4);
  ui_.modal.byTemplate.erase(CCreateNewTrackDlg::IDD);
  EXPECT_EQ(dialogs.createNewTrack(false, 0), std::nullopt);
}

TEST_F(SmallDialogTest, MountKinds) {
  // Left untouched, the dialog reports kind 1; choosing the tape radio gives 3.
  CMountDDPDlg unchanged;
  ui_.modal.byTemplate[CMountDDPDlg::IDD] = [](ui::Dialog& d) { d.ClickDlgButton(ui::IDOK); };
  ASSERT_EQ(unchanged.DoModal(), ui::IDOK);
  EXPECT_EQ(unchanged.GetImageKind(), 1);
  CMountDDPDlg tape;
  ui_.modal.byTemplate[CMountDDPDlg::IDD] = [](ui::Dialog& d) {
    d.CheckRadioButton(IDC_MOUNT_DDP_IMAGE, IDC_MOUNT_TAPE, IDC_MOUNT_TAPE);
    d.ClickDlgButton(ui::IDOK);
  };
  ASSERT_EQ(tape.DoModal(), ui::IDOK);
  EXPECT_EQ(tape.GetImageKind(), 3);
}

// ---------------------------------------------------------------- ISRC, pause

TEST_F(SmallDialogTest, IsrcPromptSelectionAndLength) {
  // The code arrives fully selected. The edit refuses a 13th character and a non-ASCII one, so OK
  // returns "ab". With no script, nullopt comes back.
  const DocumentDialogs dialogs = MakeDocumentDialogs({});
  ui_.modal.byTemplate[CISRCEditDlg::IDD] = [](ui::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), "Edit ISRC");
    EXPECT_EQ(d.GetDlgItemText(IDC_ISRC_PROMPT), "&ISRC of track 3:");
    auto* edit = qobject_cast<QLineEdit*>(d.GetDlgItem(IDC_ISRC_CODE));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->selectedText(), "USRC17607839");
    edit->end(false);
    QTest::keyClicks(edit, "X");  // a 13th character
    EXPECT_EQ(edit->text(), "USRC17607839");
    edit->clear();
    edit->insert("ab");
    edit->insert(QString::fromUtf8("\xc3\xa9"));  // not ASCII: refused
    EXPECT_EQ(edit->text(), "ab");
    d.ClickDlgButton(ui::IDOK);
  };
  EXPECT_EQ(dialogs.isrc(3, "USRC17607839"), "ab");
  ui_.modal.byTemplate.erase(CISRCEditDlg::IDD);
  EXPECT_EQ(dialogs.isrc(3, "USRC17607839"), std::nullopt);
}

TEST_F(SmallDialogTest, PauseIsPulledIntoItsRange) {
  const DocumentDialogs dialogs = MakeDocumentDialogs({});
  // The arguments are track, pause, minimum and maximum. Typing 300 is pulled down to 225 (3.00 s)
  // and typing 2 is pulled up to 150, both without a message box. An empty entry leaves the pause
  // as it was.
  ui_.modal.byTemplate[CPauseEditDlg::IDD] = [](ui::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), "Pause before track: 1");
    EXPECT_EQ(d.GetDlgItemText(IDC_PAUSE_SECONDS), "2.00");
    d.SetDlgItemText(IDC_PAUSE_FRAMES, "300");
    EXPECT_EQ(d.GetDlgItemText(IDC_PAUSE_FRAMES), "225");
    EXPECT_EQ(d.GetDlgItemText(IDC_PAUSE_SECONDS), "3.00");
    d.SetDlgItemText(IDC_PAUSE_FRAMES, "");  // retyping: no message, the pause stays
    d.SetDlgItemText(IDC_PAUSE_FRAMES, "2");
    EXPECT_EQ(d.GetDlgItemText(IDC_PAUSE_FRAMES), "150");
    d.ClickDlgButton(ui::IDOK);
  };
  EXPECT_EQ(dialogs.pause(1, 150, 150, 225), 150);
  EXPECT_TRUE(ui_.boxes.shown.empty());

  // Track 0 gives the all-tracks caption. Unlike the layer break arrows, a step up at 4500 stays
  // at the maximum instead of wrapping.
  ui_.modal.byTemplate[CPauseEditDlg::IDD] = [](ui::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), "Pause for all tracks");
    d.Spin(IDC_PAUSE_SPIN).Step(+1);
    EXPECT_EQ(d.GetDlgItemText(IDC_PAUSE_FRAMES), "4500");
    EXPECT_EQ(d.GetDlgItemText(IDC_PAUSE_SECONDS), "60.00");
    d.ClickDlgButton(ui::IDOK);
  };
  EXPECT_EQ(dialogs.pause(0, 4500, 0, 4500), 4500);
  // Typing 1 shows 0.01 s, but no OK is clicked, so nullopt comes back.
  ui_.modal.byTemplate[CPauseEditDlg::IDD] = [](ui::Dialog& d) {
    d.SetDlgItemText(IDC_PAUSE_FRAMES, "1");
    EXPECT_EQ(d.GetDlgItemText(IDC_PAUSE_SECONDS), "0.01");
  };
  EXPECT_EQ(dialogs.pause(5, 150, 0, 4500), std::nullopt);
}

// The caption shows whole in a window manager's title bar, which draws it
// in the desktop's font in bold and holds an icon and three buttons beside
// it (each about a bar's height square): "Pause before track: 99" was cut.
TEST_F(SmallDialogTest, PauseCaptionHasRoomInATitleBar) {
  // The bar height is the bold font's height plus 8. The dialog must be at least the caption's
  // width plus four bar widths plus 16 pixels wide.
  const DocumentDialogs dialogs = MakeDocumentDialogs({});
  std::vector<std::string> captions;
  ui_.modal.byTemplate[CPauseEditDlg::IDD] = [&](ui::Dialog& d) {
    QFont title = QApplication::font();
    title.setBold(true);
    const QFontMetrics metrics(title);
    const int bar = metrics.height() + 8;
    const std::string caption = d.GetWindowText();
    captions.push_back(caption);
    EXPECT_GE(d.window()->width(),
              metrics.horizontalAdvance(QString::fromStdString(caption)) + 4 * bar + 16)
        << caption;
  };
  // Track 99 gives the longest numbered caption tried, and track 0 gives the all-tracks caption.
  dialogs.pause(99, 150, 0, 4500);
  dialogs.pause(0, 150, 0, 4500);
  EXPECT_EQ(captions, (std::vector<std::string>{"Pause before track: 99", "Pause for all tracks"}));
}

}  // namespace
}  // namespace project::test
