// The audio windows offscreen, driven through their control ids with the
// answers scripted: the encoding settings dialog, the conversion list with
// its drops and folder question, the conversion window's run and close,
// and the audio document's track list file.
#include <audio/audioconvquestiondlg.h>
#include <audio/audiodoc.h>
#include <audio/audioencodingsettingsdlg.h>
#include <audio/audiofileconversiondlg.h>
#include <audio/audiofileconverter.h>
#include <audio/audiofileconvlistctrl.h>
#include <audio/audioids.h>
#include <audio/conversionfiles.h>
#include <audio/progressbarwindow.h>
#include <controls/audio/testing/audiofixtures.h>
#include <gtest/gtest.h>
#include <kelnui/messages.h>
#include <kelnui/testing/combotextroom.h>
#include <kelnui/testing/scriptedui.h>
#include <resource/commands.h>
#include <testsupport/hermetic.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include <app/shellutil/testing/recordingdesktopopener.h>
#include <app/testing/englishtexts.h>
#include <audio/tests/audiotestsupport.h>

namespace audio {
namespace {

namespace fs = std::filesystem;
using keln::controls::testing::WriteToneWave;
using ui::testing::ScopedServices;

void Touch(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
}

// Selects a list item as the user does.
void Choose(ui::Dialog& d, int comboId, int value) {
  ui::ComboBox combo = d.Combo(comboId);
  combo.SetCurSel(combo.FindItemData(value));
  d.Command(comboId, ui::CBN_SELCHANGE);
}

std::vector<int> ItemValues(ui::Dialog& d, int comboId) {
  std::vector<int> values;
  ui::ComboBox combo = d.Combo(comboId);
  for (int i = 0; i < combo.GetCount(); ++i)
    values.push_back(static_cast<int>(combo.GetItemData(i)));
  return values;
}

TEST(AudioEncodingSettingsDlg, OpensOnTheDefaultWmaProfile) {
  ScopedServices services;
  app::AudioEncoderPresets_t presets = test::DefaultPresets();
  CAudioEncodingSettingsDlg dlg(presets, "/music");
  services.modal.any = [](ui::Dialog& d) {
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_AUDENC_WMA));
    EXPECT_TRUE(d.IsDlgItemVisible(IDC_AUDENC_WMA_PROFILE));
    EXPECT_FALSE(d.IsDlgItemVisible(IDC_AUDENC_CHANNELS));
    EXPECT_FALSE(d.IsDlgItemVisible(IDC_AUDENC_BITRATE));
    ui::ComboBox profiles = d.Combo(IDC_AUDENC_WMA_PROFILE);
    EXPECT_EQ(profiles.GetItemData(profiles.GetCurSel()), 22);
    EXPECT_EQ(profiles.GetLBText(0).rfind("01: ", 0), 0u);
    EXPECT_TRUE(d.IsDlgItemEnabled(ui::IDOK));
    // Every profile shows whole in the closed list ("…44.1 kHz, stere" was cut).
    auto* box = qobject_cast<QComboBox*>(d.GetDlgItem(IDC_AUDENC_WMA_PROFILE));
    ASSERT_NE(box, nullptr);
    const int room = ui::testing::ComboTextRoom(*box);
    for (int i = 0; i < profiles.GetCount(); ++i)
      EXPECT_LE(box->fontMetrics().horizontalAdvance(box->itemText(i)), room)
          << box->itemText(i).toStdString();
  };
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(dlg.GetOutputFolder(), "/music");
}

TEST(AudioEncodingSettingsDlg, CancelAfterSwitchesChangesNothing) {
  ScopedServices services;
  app::AudioEncoderPresets_t presets = test::DefaultPresets();
  const app::AudioEncoderPresets_t before = presets;
  CAudioEncodingSettingsDlg dlg(presets, "");
  services.modal.any = [](ui::Dialog& d) {
    d.ClickDlgButton(IDC_AUDENC_PCM);
    Choose(d, IDC_AUDENC_FREQUENCY, 22050);
    Choose(d, IDC_AUDENC_BITRATE, 8);
    d.ClickDlgButton(IDC_AUDENC_MP3);
    Choose(d, IDC_AUDENC_BITRATE, 320);
    d.ClickDlgButton(IDC_AUDENC_MP2);
    Choose(d, IDC_AUDENC_CHANNELS, 3);
    d.ClickDlgButton(IDC_AUDENC_OGG);
    d.ClickDlgButton(ui::IDCANCEL);
  };
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(std::memcmp(&presets, &before, sizeof presets), 0);
}

TEST(AudioEncodingSettingsDlg, SwitchingKeepsEachFormatsValuesAndOkWritesOneFormat) {
  ScopedServices services;
  app::AudioEncoderPresets_t presets = test::DefaultPresets();
  CAudioEncodingSettingsDlg dlg(presets, "");
  services.modal.any = [](ui::Dialog& d) {
    d.ClickDlgButton(IDC_AUDENC_PCM);
    EXPECT_EQ(ItemValues(d, IDC_AUDENC_BITRATE), (std::vector<int>{16, 8}));
    Choose(d, IDC_AUDENC_BITRATE, 8);
    Choose(d, IDC_AUDENC_FREQUENCY, 22050);
    d.ClickDlgButton(IDC_AUDENC_MP3);
    Choose(d, IDC_AUDENC_BITRATE, 192);
    d.ClickDlgButton(IDC_AUDENC_PCM);  // PCM's values come back
    ui::ComboBox bits = d.Combo(IDC_AUDENC_BITRATE);
    EXPECT_EQ(bits.GetItemData(bits.GetCurSel()), 8);
    d.ClickDlgButton(IDC_AUDENC_MP3);
    d.ClickDlgButton(ui::IDOK);
  };
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(presets.AudioEncFormatSel, AUDIO_FORMAT_MP3);
  EXPECT_EQ(presets.AudioEncMP3Bitr, 192);
  EXPECT_EQ(presets.AudioEncPCMBps, 16);  // only the chosen format is written
  EXPECT_EQ(presets.AudioEncPCMFreq, 44100);
  EXPECT_EQ(dlg.DescribeSelectedSettings(), "MP3, 192 Kbps, 44100Hz, 2 channels");
}

TEST(AudioEncodingSettingsDlg, Mp2ListsAndAnUnsupportedCombination) {
  ScopedServices services;
  app::AudioEncoderPresets_t presets = test::DefaultPresets();
  presets.AudioEncMP2Freq = 48000;  // matches no item of MP2's list
  CAudioEncodingSettingsDlg dlg(presets, "");
  services.modal.any = [&](ui::Dialog& d) {
    d.ClickDlgButton(IDC_AUDENC_MP2);
    EXPECT_EQ(ItemValues(d, IDC_AUDENC_FREQUENCY), (std::vector<int>{44100, 32000, 24000, 22050}));
    EXPECT_EQ(ItemValues(d, IDC_AUDENC_CHANNELS), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(d.Combo(IDC_AUDENC_FREQUENCY).GetCurSel(), -1);
    EXPECT_TRUE(d.IsDlgItemEnabled(ui::IDOK));
    EXPECT_TRUE(services.boxes.shown.empty());
    Choose(d, IDC_AUDENC_FREQUENCY, 24000);
    Choose(d, IDC_AUDENC_BITRATE, 192);  // 24000 Hz takes at most 160
    EXPECT_FALSE(d.IsDlgItemEnabled(ui::IDOK));
    ASSERT_FALSE(services.boxes.shown.empty());
    EXPECT_EQ(services.boxes.shown.back().caption, "Encoding Format Check");
    Choose(d, IDC_AUDENC_BITRATE, 160);
    EXPECT_TRUE(d.IsDlgItemEnabled(ui::IDOK));
  };
  dlg.DoModal();
  EXPECT_EQ(presets.AudioEncMP2Freq, 48000);
}

// The question names the folder as it is: a folder "R&B" kept its "&".
TEST(AudioConvQuestionDlg, AnswersAndTheToAllButtons) {
  ScopedServices services;
  struct Row {
    bool offer;
    int button;  // 0: Escape
    int answer;
  } rows[] = {{true, IDC_AUDQ_NO_ALL, ANSWER_NO_TO_ALL},
              {true, IDC_AUDQ_YES_ALL, ANSWER_YES_TO_ALL},
              {false, IDC_AUDQ_NO, ANSWER_NO},
              {false, IDC_AUDQ_SKIP, ANSWER_SKIP},
              {false, 0, ANSWER_SKIP}};
  for (const Row& r : rows) {
    CAudioConvQuestionDlg dlg("Search \"/music/R&B\"?", "Add sub directory contents", r.offer);
    services.modal.any = [&](ui::Dialog& d) {
      EXPECT_EQ(d.IsDlgItemVisible(IDC_AUDQ_YES_ALL), r.offer);
      EXPECT_EQ(d.IsDlgItemEnabled(IDC_AUDQ_NO_ALL), r.offer);
      auto* question = qobject_cast<QLabel*>(d.GetDlgItem(IDC_AUDQ_TEXT));
      ASSERT_NE(question, nullptr);
      EXPECT_EQ(question->text().toStdString(), "Search \"/music/R&B\"?");
      if (r.button)
        d.ClickDlgButton(r.button);
      else
        d.ClickDlgButton(ui::IDCANCEL);
    };
    EXPECT_EQ(dlg.DoModal(), r.answer);
  }
}

// The conversion window made modeless, as a test drives it.
class ConversionWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = keln::test::freshFolder("convwin");
    std::strcpy(presets_.AudioEncOutputDir, (dir_ / "out").c_str());
    dlg_ = std::make_unique<CAudioFileConversionDlg>(presets_, dir_.string());
    ASSERT_TRUE(dlg_->Create());
    list_ = dlg_->ConversionList();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int r = 0; r < list_->GetItemCount(); ++r)
      names.push_back(fs::relative(list_->GetItemPath(r), dir_).string());
    return names;
  }
  // Fires the refresh timer until the row converts.
  void WaitUntilConverting(int row = 0) {
    while (list_->GetItemText(row, 2).rfind("Converting", 0) != 0) {
      services_.timers.Fire(*dlg_, CAudioFileConversionDlg::kRefreshTimer);
      std::this_thread::yield();
    }
  }
  // Fires the refresh timer until the run has ended and been reported.
  void RunToTheEnd() {
    while (dlg_->GetState() != CAudioFileConversionDlg::IDLE) {
      if (dlg_->RunEnded())
        services_.timers.Fire(*dlg_, CAudioFileConversionDlg::kRefreshTimer);
      else
        std::this_thread::yield();
    }
  }

  ScopedServices services_;
  fs::path dir_;
  app::AudioEncoderPresets_t presets_ = test::DefaultPresets();
  std::unique_ptr<CAudioFileConversionDlg> dlg_;
  CAudiofileConvListCtrl* list_ = nullptr;
};

// The To-All answers are offered while more than one folder with
// subfolders is left; a folder without them (a hidden one does not count)
// is asked without them, and once could not be skipped at all.
TEST_F(ConversionWindow, DropsAskPerFolderAndRefuseDuplicates) {
  for (const char* f :
       {"one/a.mp3", "one/sub/deep.mp3", "two/b.WAV", "two/sub/x.mp3", "three/c.ogg",
        "three/notes.txt", "three/.hidden/h.mp3", "loose.mp3", "LOOSE.MP3"})
    Touch(dir_ / f);
  std::vector<std::pair<std::string, bool>> asked;
  list_->SetFolderQuestion([&](const std::string& folder, bool offerToAll) {
    asked.push_back({fs::path(folder).filename().string(), offerToAll});
    return ANSWER_NO_TO_ALL;
  });
  EXPECT_FALSE(dlg_->IsDlgItemEnabled(ui::IDOK));
  list_->DropFiles({(dir_ / "loose.mp3").string(), (dir_ / "one").string(), (dir_ / "two").string(),
                    (dir_ / "three").string(), (dir_ / "loose.mp3").string(),
                    (dir_ / "LOOSE.MP3").string()});
  EXPECT_EQ(asked, (std::vector<std::pair<std::string, bool>>{{"one", true}}));
  // Sorted by path; no subfolder searched; one row per file, and two
  // spellings are two files here.
  EXPECT_EQ(Names(), (std::vector<std::string>{"loose.mp3", "LOOSE.MP3", "one/a.mp3", "three/c.ogg",
                                               "two/b.WAV"}));
  EXPECT_TRUE(dlg_->IsDlgItemEnabled(ui::IDOK));

  list_->SetFolderQuestion([](const std::string&, bool offerToAll) {
    EXPECT_FALSE(offerToAll);  // a single folder
    return ANSWER_YES;
  });
  list_->DropFiles({(dir_ / "one").string()});
  EXPECT_EQ(list_->GetItemCount(), 6);  // deep.mp3 joins; a.mp3 is there already

  // Only a hidden folder below: asked without the To-All answers, even
  // among other folders; Skip leaves it out, No takes its files.
  Touch(dir_ / "three" / "d.mp3");
  Touch(dir_ / "four" / "e.mp3");
  for (const int answer : {ANSWER_SKIP, ANSWER_NO}) {
    asked.clear();
    list_->SetFolderQuestion([&](const std::string& folder, bool offerToAll) {
      asked.push_back({fs::path(folder).filename().string(), offerToAll});
      return answer;
    });
    list_->DropFiles({(dir_ / "three").string(), (dir_ / "four").string()});
    EXPECT_EQ(asked,
              (std::vector<std::pair<std::string, bool>>{{"three", false}, {"four", false}}));
  }
  EXPECT_EQ(list_->GetItemCount(), 8);

  list_->SetLocked(true);
  Touch(dir_ / "late.mp3");
  list_->DropFiles({(dir_ / "late.mp3").string()});
  EXPECT_EQ(list_->AddFile((dir_ / "late.mp3").string(), true), 0);
  EXPECT_EQ(list_->ClearFiles(), 0);
  EXPECT_EQ(list_->GetItemCount(), 8);
}

TEST_F(ConversionWindow, AFolderWithALinkLoopDroppedOnTheListEnds) {
  Touch(dir_ / "tree" / "a.mp3");
  Touch(dir_ / "tree" / "x" / "b.mp3");
  fs::create_directory_symlink(dir_ / "tree", dir_ / "tree" / "x" / "back");
  list_->SetFolderQuestion([](const std::string&, bool) { return ANSWER_YES; });
  list_->DropFiles({(dir_ / "tree").string()});
  EXPECT_EQ(Names(), (std::vector<std::string>{"tree/a.mp3", "tree/x/b.mp3"}));
}

TEST_F(ConversionWindow, HeaderClicksSortByStatusBothWays) {
  for (const char* f : {"a.mp3", "b.mp3", "c.mp3"}) {
    Touch(dir_ / f);
    list_->AddFile((dir_ / f).string(), true);
  }
  list_->SetRowStatus(0, "Error", ENTRY_FAILED, false);
  list_->SetRowStatus(1, "Success", ENTRY_CONVERTED, false);
  list_->SortByColumn(2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"b.mp3", "a.mp3", "c.mp3"}));
  list_->SortByColumn(2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"c.mp3", "a.mp3", "b.mp3"}));
  EXPECT_EQ(list_->GetItemText(2, 2), "Success");
}

// The folder the files go to is the settings' audio output folder, shown
// and not typed or chosen here (the guide says where it is set); a click on
// it chooses it over the sources' folders.
TEST_F(ConversionWindow, TheOutputFolderIsTheSettingsOneAndAClickChoosesIt) {
  auto* folder = qobject_cast<QLineEdit*>(dlg_->GetDlgItem(IDC_AUDCONV_FOLDER));
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->text().toStdString(), (dir_ / "out").string());
  EXPECT_TRUE(folder->isReadOnly());
  EXPECT_FALSE(dlg_->IsDlgItemVisible(IDC_AUDCONV_BROWSE));
  dlg_->CheckRadioButton(IDC_AUDCONV_DIRECTORY, IDC_AUDCONV_SOURCE_LOCATION,
                         IDC_AUDCONV_SOURCE_LOCATION);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(folder, &press);
  EXPECT_TRUE(dlg_->IsDlgButtonChecked(IDC_AUDCONV_DIRECTORY));
  EXPECT_FALSE(dlg_->IsDlgButtonChecked(IDC_AUDCONV_SOURCE_LOCATION));
}

TEST_F(ConversionWindow, StartWithAnEmptyListWarnsAndStartsNothing) {
  EXPECT_FALSE(dlg_->IsDlgItemEnabled(ui::IDOK));
  dlg_->Command(ui::IDOK, ui::BN_CLICKED);  // as Enter would
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_EQ(services_.boxes.shown[0].text, "The output list contains no files to convert");
  EXPECT_EQ(dlg_->GetState(), CAudioFileConversionDlg::IDLE);
}

TEST_F(ConversionWindow, ARunShowsEachFileAndClearStatesBlanksThem) {
  fs::create_directories(dir_ / "in");
  WriteToneWave(dir_ / "in" / "a.wav", {44100, 2, 16, 0.2});
  test::WriteWhole(dir_ / "in" / "bad.mp3", "not audio");
  for (const char* f : {"in/a.wav", "in/bad.mp3"})
    ASSERT_EQ(list_->AddFile((dir_ / f).string(), true), 1);
  dlg_->ClickDlgButton(ui::IDOK);
  EXPECT_EQ(dlg_->GetState(), CAudioFileConversionDlg::RUNNING);
  EXPECT_TRUE(list_->IsLocked());
  EXPECT_EQ(dlg_->GetDlgItemText(ui::IDCANCEL), "&Cancel");
  EXPECT_TRUE(services_.timers.IsRunning(*dlg_, CAudioFileConversionDlg::kRefreshTimer));
  EXPECT_EQ(services_.timers.Interval(*dlg_, CAudioFileConversionDlg::kRefreshTimer), 200);
  RunToTheEnd();
  ASSERT_FALSE(services_.boxes.shown.empty());
  EXPECT_EQ(list_->GetItemText(0, 2), "Success") << services_.boxes.shown[0].text;
  EXPECT_EQ(list_->GetItemText(1, 2), "Error");
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_EQ(services_.boxes.shown[0].caption, "Finished");
  // The failure is named with its file and reason.
  EXPECT_NE(services_.boxes.shown[0].text.find("bad.mp3: the file cannot be opened as audio"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(dir_ / "out" / "a.wma"));
  EXPECT_FALSE(list_->IsLocked());
  EXPECT_EQ(dlg_->GetDlgItemText(ui::IDCANCEL), "&Close");

  // Play converted is offered on the converted row until the states go.
  app::testing::RecordingDesktopOpener opener;
  EXPECT_TRUE(list_->SetItemState(0, ui::LVIS_SELECTED, ui::LVIS_SELECTED));
  list_->SetSelectionMark(0);
  services_.menus.choices = {res::ID_AUDCONV_PLAY_CONVERTED};
  const QPoint row0(-1, -1);  // from the keyboard: at the marked row
  dlg_->OnContextMenu(IDC_AUDCONV_LIST, row0);
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened[0], (dir_ / "out" / "a.wma").string());
  services_.menus.choices = {res::ID_AUDCONV_CLEAR_STATES};
  dlg_->OnContextMenu(IDC_AUDCONV_LIST, row0);
  EXPECT_EQ(list_->GetItemText(0, 2), "");
  EXPECT_FALSE(dlg_->StatesPresent());
  dlg_->OnContextMenu(IDC_AUDCONV_LIST, row0);
  const ui::PopupItem* play = services_.menus.shown.back().Find(res::ID_AUDCONV_PLAY_CONVERTED);
  ASSERT_NE(play, nullptr);
  EXPECT_FALSE(play->enabled);
}

TEST_F(ConversionWindow, CloseDuringARunAsksAndNeverClosesUnderTheJobs) {
  WriteToneWave(dir_ / "long.wav", {44100, 2, 16, 120.0});
  list_->AddFile((dir_ / "long.wav").string(), true);
  dlg_->ClickDlgButton(ui::IDOK);
  WaitUntilConverting();
  services_.boxes.answers = {ui::IDNO, ui::IDYES};
  dlg_->ClickDlgButton(ui::IDCANCEL);  // No: the run goes on
  EXPECT_FALSE(dlg_->IsEnded());
  EXPECT_EQ(services_.boxes.shown.back().text, "Are you sure you want to abort now?");
  dlg_->ClickDlgButton(ui::IDCANCEL);  // Yes: the run stops, the window stays
  EXPECT_FALSE(dlg_->IsEnded());
  RunToTheEnd();
  EXPECT_EQ(services_.boxes.shown.back().caption, "Canceled");
  EXPECT_EQ(list_->GetItemText(0, 2), "Canceled");
  EXPECT_FALSE(fs::exists(dir_ / "out" / "long.wma"));
  dlg_->ClickDlgButton(ui::IDCANCEL);  // idle: Close closes
  EXPECT_TRUE(dlg_->IsEnded());
}

// A user who reads the question to abort for as long as the run would take
// to go on: the box answers once the run waits for the answer, or has ended.
class SlowAbortAnswer : public ui::MessageBoxService {
 public:
  SlowAbortAnswer(const CAudioFileConversionDlg& dlg, int answer) : dlg_(dlg), answer_(answer) {
    ui::Services().messageBoxes = this;
  }
  ~SlowAbortAnswer() override { ui::Services().messageBoxes = saved_; }
  int Show(QWidget* owner, const ui::MessageBoxRequest& request) override {
    if (request.caption != "Abort")
      return saved_->Show(owner, request);
    while (!dlg_.RunHeld() && !dlg_.RunEnded())
      std::this_thread::yield();
    held = dlg_.RunHeld();
    return answer_;
  }
  bool held = false;  // the run waited while the question was open

 private:
  const CAudioFileConversionDlg& dlg_;
  int answer_;
  ui::MessageBoxService* saved_ = ui::Services().messageBoxes;
};

// The file in progress waits while the question to abort is open: No lets
// it go on from where it was, Yes stops it there and leaves no file of it.
// It once ran on while the question was open, and after Yes it stood
// converted, with its output kept.
TEST_F(ConversionWindow, TheQuestionToAbortHoldsTheFileInProgress) {
  WriteToneWave(dir_ / "long.wav", {44100, 2, 16, 120.0});
  list_->AddFile((dir_ / "long.wav").string(), true);
  dlg_->ClickDlgButton(ui::IDOK);
  WaitUntilConverting();
  auto shown = [this] {
    services_.timers.Fire(*dlg_, CAudioFileConversionDlg::kRefreshTimer);
    return list_->GetItemText(0, 2);
  };
  {
    SlowAbortAnswer no(*dlg_, ui::IDNO);
    dlg_->ClickDlgButton(ui::IDCANCEL);
    ASSERT_TRUE(no.held) << "the file ran on while the question was open";
  }
  const std::string heldAt = shown();
  while (shown() == heldAt && !dlg_->RunEnded())  // goes on once the answer is No
    std::this_thread::yield();
  EXPECT_EQ(dlg_->GetState(), CAudioFileConversionDlg::RUNNING);
  {
    SlowAbortAnswer yes(*dlg_, ui::IDYES);
    dlg_->ClickDlgButton(ui::IDCANCEL);
    EXPECT_TRUE(yes.held) << "the file ran on while the question was open";
  }
  RunToTheEnd();
  EXPECT_EQ(list_->GetItemText(0, 2), "Canceled");
  EXPECT_EQ(services_.boxes.shown.back().caption, "Canceled");
  EXPECT_TRUE(!fs::exists(dir_ / "out") || test::FilesIn(dir_ / "out").empty())
      << "no file, whole or partial, of the stopped conversion";
}

// One file after the other: while the third of five converts, the fourth
// and fifth wait; a cancel then stops the third alone, and its output goes.
TEST_F(ConversionWindow, ACancelDuringTheThirdOfFiveStopsOnlyIt) {
  for (int i = 0; i < 5; ++i) {
    const fs::path p = dir_ / ("in" + std::to_string(i) + ".wav");
    WriteToneWave(p, {44100, 2, 16, i == 2 ? 120.0 : 0.2});
    list_->AddFile(p.string(), true);
  }
  dlg_->ClickDlgButton(ui::IDOK);
  WaitUntilConverting(2);
  for (int row : {3, 4})
    EXPECT_EQ(list_->GetItemText(row, 2), "") << row;
  services_.boxes.answers = {ui::IDYES};
  dlg_->ClickDlgButton(ui::IDCANCEL);
  RunToTheEnd();
  const char* expected[] = {"Success", "Success", "Canceled", "", ""};
  for (int row = 0; row < 5; ++row)
    EXPECT_EQ(list_->GetItemText(row, 2), expected[row]) << row;
  EXPECT_EQ(test::FilesIn(dir_ / "out"), (std::vector<std::string>{"in0.wma", "in1.wma"}));
}

// Start after a run converts the whole list again, the converted files of
// the last run kept: each row's new result takes a free name, and Play
// converted plays it on every row.
TEST_F(ConversionWindow, StartAfterARunConvertsTheWholeListAgain) {
  WriteToneWave(dir_ / "a.wav", {44100, 2, 16, 0.2});
  WriteToneWave(dir_ / "b.wav", {44100, 2, 16, 30.0});
  for (const char* f : {"a.wav", "b.wav"})
    list_->AddFile((dir_ / f).string(), true);
  dlg_->ClickDlgButton(ui::IDOK);
  WaitUntilConverting(1);
  services_.boxes.answers = {ui::IDYES};
  dlg_->ClickDlgButton(ui::IDCANCEL);
  RunToTheEnd();
  EXPECT_EQ(list_->GetItemText(0, 2), "Success");
  EXPECT_EQ(list_->GetItemText(1, 2), "Canceled");
  EXPECT_EQ(test::FilesIn(dir_ / "out"), (std::vector<std::string>{"a.wma"}));

  dlg_->ClickDlgButton(ui::IDOK);
  RunToTheEnd();
  EXPECT_EQ(list_->GetItemText(0, 2), "Success");
  EXPECT_EQ(list_->GetItemText(1, 2), "Success");
  EXPECT_EQ(test::FilesIn(dir_ / "out"), (std::vector<std::string>{"a.00.wma", "a.wma", "b.wma"}));
  app::testing::RecordingDesktopOpener opener;
  for (int row : {0, 1}) {
    list_->SetSelectionMark(row);
    services_.menus.choices = {res::ID_AUDCONV_PLAY_CONVERTED};
    dlg_->OnContextMenu(IDC_AUDCONV_LIST, QPoint(-1, -1));
  }
  EXPECT_EQ(opener.opened, (std::vector<std::string>{(dir_ / "out" / "a.00.wma").string(),
                                                     (dir_ / "out" / "b.wma").string()}));
}

// A desktop without a player for the file: each play command says so,
// naming the file, instead of leaving the choice without an answer.
TEST_F(ConversionWindow, PlayWithoutADesktopPlayerSaysSo) {
  apptest::EnglishTexts texts;
  WriteToneWave(dir_ / "a.wav", {44100, 2, 16, 0.2});
  list_->AddFile((dir_ / "a.wav").string(), true);
  dlg_->ClickDlgButton(ui::IDOK);
  RunToTheEnd();
  ASSERT_EQ(list_->GetItemText(0, 2), "Success");
  app::testing::RecordingDesktopOpener opener;
  opener.answer = false;
  list_->SetSelectionMark(0);
  const struct {
    int command;
    fs::path file;
  } cases[] = {{res::ID_AUDCONV_PLAY_ORIGINAL, dir_ / "a.wav"},
               {res::ID_AUDCONV_PLAY_CONVERTED, dir_ / "out" / "a.wma"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    services_.boxes.shown.clear();
    services_.menus.choices = {c.command};
    dlg_->OnContextMenu(IDC_AUDCONV_LIST, QPoint(-1, -1));
    ASSERT_EQ(opener.opened.back(), c.file.string());
    ASSERT_EQ(services_.boxes.shown.size(), 1u);
    EXPECT_EQ(services_.boxes.shown[0].text,
              c.file.string() +
                  " cannot be played: no program to play this kind of file was found on the "
                  "desktop.");
    EXPECT_EQ(services_.boxes.shown[0].caption.find('%'), std::string::npos);
  }
}

TEST_F(ConversionWindow, ADestroyedWindowLetsItsRunGo) {
  WriteToneWave(dir_ / "long.wav", {44100, 2, 16, 60.0});
  list_->AddFile((dir_ / "long.wav").string(), true);
  dlg_->ClickDlgButton(ui::IDOK);
  dlg_.reset();  // cancels and joins; nothing is left half-written
  EXPECT_TRUE(!fs::exists(dir_ / "out") || test::FilesIn(dir_ / "out").empty());
}

// The converter's window variants run on the GUI thread under a window
// whose bar follows them block by block, and the thread's waiting messages
// go through meanwhile: a message posted before the conversion has been
// delivered when it ends. The results are read back by ffprobe.
TEST(ConverterWindowVariants, MoveTheBarAndLetMessagesThrough) {
  ScopedServices services;
  const fs::path dir = keln::test::freshFolder("window-variants");
  const fs::path source = dir / "tone.wav";
  WriteToneWave(source, {44100, 2, 16, 3.0});
  constexpr int kBar = 100;
  const ui::DialogTemplate busy{
      0, "Converting", 120, 30, 0, 8, {{ui::Ctl::Progress, kBar, "", 5, 10, 110, 8, 0}}};
  ui::Dialog window(busy);
  ASSERT_TRUE(window.Create());
  ui::ProgressCtrl bar(window, kBar);
  bar.SetRange(0, 100);
  struct Row {
    const char* name;
    std::function<int(CAudioFileConverter&, ConversionProgressWindow&, const std::string&)> run;
    const char* codec;
  } rows[] = {
      {"EncodeFileWithProgress",
       [&](CAudioFileConverter& c, ConversionProgressWindow& w, const std::string& out) {
         return c.EncodeFileWithProgress(w, source.string(), out,
                                         {AUDIO_FORMAT_MP3, 0, 44100, 128, 0, 2});
       },
       "mp3"},
      {"ConvertToWMAWithProgress",
       [&](CAudioFileConverter& c, ConversionProgressWindow& w, const std::string& out) {
         return c.ConvertToWMAWithProgress(w, source.string(), out, 22);
       },
       "wmav2"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    bar.SetPos(0);
    bool delivered = false;
    QObject receiver;
    QMetaObject::invokeMethod(
        &receiver, [&] { delivered = true; }, Qt::QueuedConnection);
    ProgressBarWindow progress(bar);
    CAudioFileConverter converter;
    const fs::path out = dir / (std::string(r.name) + ".out");
    ASSERT_EQ(r.run(converter, progress, out.string()), 1);
    EXPECT_EQ(bar.GetPos(), 100);
    EXPECT_TRUE(delivered);
    EXPECT_EQ(keln::controls::testing::Probe(out).codecName, r.codec);
  }
}

// The list whose fifth column the audio document writes.
struct Host : AudioDocHost {
  void SetProjectOpen(bool o) override { open = o; }
  void SetProjectType(int32_t t) override { type = t; }
  bool GetWorkingDirectory(std::string& f) const override {
    f = folder;
    return !folder.empty();
  }
  bool open = false;
  int32_t type = 0;
  std::string folder;
};

TEST(AudioDoc, TrackListFileAndProjectFlags) {
  ScopedServices services;
  QWidget parent;
  ui::Dialog owner(ui::DialogTemplate{0, "", 10, 10, 0, 8, {}});
  ui::ListCtrl list = ui::ListCtrl::Create(&parent, owner, 1);
  for (int c = 0; c < 5; ++c)
    list.InsertColumn(c, "c");
  list.InsertItem(0, "one");
  EXPECT_TRUE(list.SetItemText(0, 4, "/music/one.wav"));
  list.InsertItem(1, "two");  // an empty fifth column

  Host host;
  host.folder = keln::test::freshFolder("audiodoc").string();
  {
    CAudioDoc doc(host);
    EXPECT_TRUE(host.open);
    EXPECT_EQ(host.type, 250);
    EXPECT_FALSE(doc.WriteTrackList(keln::Existing::Keep));  // no list yet
    doc.SetListCtrl(&list);
    const fs::path file = fs::path(host.folder) / "tracklist.tlf";
    const std::string rows = "/music/one.wav DA -P:150 OB:44\n DA -P:150 OB:44\n";
    ASSERT_TRUE(doc.WriteTrackList(keln::Existing::Keep));
    EXPECT_EQ(test::ReadWhole(file), rows);
    // A file of that name is the user's: kept without the caller's word,
    // replaced with it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "the user's own list\n";
    EXPECT_FALSE(doc.WriteTrackList(keln::Existing::Keep));
    EXPECT_EQ(test::ReadWhole(file), "the user's own list\n");
    ASSERT_TRUE(doc.WriteTrackList(keln::Existing::Replace));
    EXPECT_EQ(test::ReadWhole(file), rows);
    host.folder = (fs::path(host.folder) / "missing").string();
    EXPECT_FALSE(doc.WriteTrackList(keln::Existing::Keep));  // a folder that is not there
    doc.OnCloseDocument();
  }
  EXPECT_FALSE(host.open);
  EXPECT_EQ(host.type, -1);
}

}  // namespace
}  // namespace audio
