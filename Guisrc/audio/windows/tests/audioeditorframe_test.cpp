// The audio editor's frames and view over the fake sound device: a track
// edited and saved back, commands by state, recording, markers (alignment
// and their box), Save As naming, the split's pieces, the child frame made
// by a document template, and one close notification on every way out.
#include <app/common/apptexts.h>
#include <app/common/replacequestion.h>
#include <app/testing/englishtexts.h>
#include <audio/audioeditorrules.h>
#include <audio/audioids.h>
#include <audio/windows/audioeditorframewnd.h>
#include <audio/windows/audioeditorgetvalue.h>
#include <audio/windows/audioeditortoolbarimages.h>
#include <audio/windows/tests/childframefixture.h>
#include <audio/windows/tests/heldoperation.h>
#include <audio/windows/viewaudioeditor.h>
#include <audio/windows/waveformview.h>
#include <controls/audio/testing/audiofixtures.h>
#include <controls/audio/testing/fakesoundmixer.h>
#include <controls/audio/testing/fakewavedevice.h>
#include <gtest/gtest.h>
#include <kelnui/testing/scriptedui.h>
#include <resource/commands.h>
#include <testsupport/hermetic.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

#include <fstream>

namespace audio {
namespace {

namespace fs = std::filesystem;
namespace controls = keln::controls;
using controls::testing::FakeWaveDevice;

// A left click at (x, y), press and release.
void Click(QWidget& target, int x, int y) {
  QMouseEvent down(QEvent::MouseButtonPress, QPointF(x, y), QPointF(x, y), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &down);
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(x, y), QPointF(x, y), Qt::LeftButton,
                 Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &up);
}

// What a file holds, to compare its samples with the editor's.
std::vector<int16_t> SamplesOf(const fs::path& path) {
  controls::AudioEditorEngine engine;
  if (engine.Load(path.string()) != controls::AudioStatus::Ok)
    return {};
  return {engine.Samples().begin(), engine.Samples().end()};
}

// A file that is not audio: a CD track shortcut as a CD's folder lists it
// (a RIFF "CDDA" record of the track's number and place), or text named as
// a WAV file.
void WriteNotAudio(const fs::path& path) {
  std::string bytes;
  if (path.extension() == ".cda") {
    const uint8_t shortcut[44] = {'R',  'I', 'F',  'F',  36,   0,    0, 0,    'C',  'D', 'D',
                                  'A',  'f', 'm',  't',  ' ',  24,   0, 0,    0,    1,   0,
                                  1,    0,   0x78, 0x56, 0x34, 0x12, 0, 0,    0,    0,   0x2c,
                                  0x37, 0,   0,    0,    2,    0,    0, 0x20, 0x31, 8,   0};
    bytes.assign(reinterpret_cast<const char*>(shortcut), sizeof shortcut);
  } else {
    bytes = "not a sound in here\n";
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

class AudioEditorFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = keln::test::freshFolder("editor-frame");
    track_ = dir_ / "track01.wav";
    controls::testing::WriteToneWave(track_, {44100, 2, 16, 1.0});
    owner_ = std::make_unique<QMainWindow>();
  }
  void TearDown() override { owner_.reset(); }

  // An editor window editing `path` for a caller whose value is 7.
  CAudioEditorFrameWnd* OpenTrack(const fs::path& path) {
    auto device = std::make_unique<FakeWaveDevice>();
    device_ = device.get();
    CAudioEditorFrameWnd* frame =
        CAudioEditorFrameWnd::Create(false, owner_.get(), std::move(device));
    frame->OpenFile(
        path.string(), [this](int32_t value) { closed_.push_back(value); }, 7);
    Settle(frame);
    return frame;
  }

  // A stand-alone editor window with `path` loaded.
  CAudioEditorFrameWnd* OpenStandAlone(const fs::path& path) {
    CAudioEditorFrameWnd* frame =
        CAudioEditorFrameWnd::Create(true, owner_.get(), std::make_unique<FakeWaveDevice>());
    frame->OpenFile(path.string(), nullptr, 0);
    Settle(frame);
    return frame;
  }

  // A stand-alone window on the track written afresh, its audio inverted:
  // changes that no file holds. `inverted` gets the audio as it is then.
  CAudioEditorFrameWnd* OpenChanged(std::vector<int16_t>& inverted) {
    controls::testing::WriteToneWave(track_, {44100, 2, 16, 1.0});
    CAudioEditorFrameWnd* frame = OpenStandAlone(track_);
    EXPECT_TRUE(frame->Router().Dispatch(res::ID_AE_TRANSFORM_INVERT));
    Settle(frame);
    const auto samples = frame->View().Session().Engine().Samples();
    inverted.assign(samples.begin(), samples.end());
    return frame;
  }

  // Lets the running operation end and the window show it.
  static void Settle(CAudioEditorFrameWnd* frame) {
    frame->View().Session().Wait();
    frame->View().Tick();
  }

  static bool Enabled(CAudioEditorFrameWnd* frame, int id) {
    return frame->Router().Query(id).enabled;
  }

  fs::path dir_, track_;
  std::unique_ptr<QMainWindow> owner_;
  FakeWaveDevice* device_ = nullptr;
  std::vector<int32_t> closed_;
  ui::testing::ScopedServices services_;
  apptest::EnglishTexts texts_;
};

TEST_F(AudioEditorFrameTest, ATrackIsTrimmedFadedNormalisedAndSavedBack) {
  CAudioEditorFrameWnd* frame = OpenTrack(track_);
  EXPECT_EQ(frame->Title(), "Audio Editor - " + track_.string());
  EXPECT_FALSE(Enabled(frame, res::ID_AE_FILE_OPEN));  // not while editing a track
  EXPECT_TRUE(Enabled(frame, res::ID_AE_FILE_NEW));
  EXPECT_TRUE(Enabled(frame, res::ID_AE_FILE_SAVE));
  const int64_t length = frame->View().Session().Engine().Length();

  // Trim the first quarter second.
  frame->View().Session().Engine().SetSelection(0, 22050);
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_EDIT_DELETE));
  EXPECT_EQ(frame->View().Session().Engine().Length(), length - 22050);
  EXPECT_EQ(frame->StatusText(2), "Sel. sample: 0 - 0");

  ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_TRANSFORM_FADE_IN));
  EXPECT_EQ(frame->View().Session().State(), static_cast<int32_t>(controls::EditorOperation::Fade));
  Settle(frame);
  EXPECT_EQ(frame->View().Session().State(), 0);
  EXPECT_EQ(frame->View().Session().Engine().Samples()[0], 0);

  services_.modal.byTemplate[CAudioEditorGetValue::IDD] = [](ui::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), "Normalize");
    EXPECT_EQ(d.GetDlgItemText(IDC_GET_VALUE_EDIT1), "80");
    EXPECT_FALSE(d.IsDlgItemVisible(IDC_GET_VALUE_EDIT2));
    d.SetDlgItemText(IDC_GET_VALUE_EDIT1, "100");
    d.ClickDlgButton(ui::IDOK);
  };
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_TRANSFORM_NORMALIZE));
  Settle(frame);
  int32_t peak = 0;
  for (int16_t s : frame->View().Session().Engine().Samples())
    peak = std::max(peak, std::abs(static_cast<int32_t>(s)));
  EXPECT_EQ(peak, 32767);

  // Save and Close writes the track in place and tells the track list once.
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_FILE_SAVE_AND_CLOSE));
  Settle(frame);
  ui::testing::RunEventLoopOnce();
  EXPECT_EQ(closed_, std::vector<int32_t>{7});
  controls::testing::ProbeResult probe = controls::testing::Probe(track_);
  ASSERT_TRUE(probe.ok);
  EXPECT_NEAR(probe.durationSeconds, 0.75, 0.001);
  EXPECT_TRUE(services_.boxes.shown.empty());
}

// Closing an editor whose audio has changes no file holds asks first, on
// each way out (its Close, and the main window going): Cancel keeps the
// window and the change, No lets the change go, Yes saves it and closes.
TEST_F(AudioEditorFrameTest, ClosingWithChangesNotSavedAsksFirst) {
  const std::string original = keln::test::readFile(track_);
  services_.modal.byTemplate[CAudioEditorGetValue::IDD] = [](ui::Dialog& d) {
    d.SetDlgItemText(IDC_GET_VALUE_EDIT1, "50");
    d.ClickDlgButton(ui::IDOK);
  };
  struct Case {
    const char* what;
    bool mainWindow;  // closed by the main window's Exit, else its own Close
    int answer;
    bool closes;
    bool saved;
  };
  const Case cases[] = {
      {"Cancel keeps it", false, ui::IDCANCEL, false, false},
      {"No lets the change go", false, ui::IDNO, true, false},
      {"Yes saves, then closes", false, ui::IDYES, true, true},
      {"Exit, Cancel keeps it", true, ui::IDCANCEL, false, false},
      {"Exit, No closes", true, ui::IDNO, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    controls::testing::WriteToneWave(track_, {44100, 2, 16, 1.0});
    closed_.clear();
    services_.boxes.shown.clear();
    CAudioEditorFrameWnd* frame = OpenTrack(track_);
    ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_TRANSFORM_AMPLIFY));
    Settle(frame);
    services_.boxes.answers = {c.answer};
    bool closedNow = true;
    if (c.mainWindow)
      closedNow = CloseAudioEditors(owner_.get());
    else
      frame->CloseFrame();
    ASSERT_EQ(services_.boxes.shown.size(), 1u);
    const ui::MessageBoxRequest& box = services_.boxes.shown[0];
    EXPECT_NE(box.text.find(track_.string()), std::string::npos) << box.text;
    EXPECT_EQ(box.type & ui::MB_TYPEMASK, ui::MB_YESNOCANCEL);
    if (c.saved) {
      EXPECT_TRUE(closed_.empty()) << "the window waits for its save";
      Settle(frame);
    }
    ui::testing::RunEventLoopOnce();
    EXPECT_EQ(services_.boxes.shown.size(), 1u) << "once saved, the editor closes without asking";
    EXPECT_EQ(closedNow, !c.mainWindow || c.closes);
    EXPECT_EQ(closed_, c.closes ? std::vector<int32_t>{7} : std::vector<int32_t>{});
    EXPECT_EQ(keln::test::readFile(track_) != original, c.saved);
    if (!c.closes) {
      EXPECT_TRUE(frame->View().Session().Engine().Modified()) << "the change is still there";
      services_.boxes.answers = {ui::IDNO};
      frame->CloseFrame();
      ui::testing::RunEventLoopOnce();
      EXPECT_EQ(closed_, std::vector<int32_t>{7});
    }
  }
}

// A file of another format is never written over: Yes to the question
// saves under a chosen WAV name, then closes.
TEST_F(AudioEditorFrameTest, ClosingAChangedMp3SavesItAsWave) {
  const fs::path mp3 = dir_ / "song.mp3";
  {
    controls::AudioEditorEngine engine;
    ASSERT_EQ(engine.Load(track_.string()), controls::AudioStatus::Ok);
    ASSERT_EQ(engine.Save(mp3.string(), false), controls::AudioStatus::Ok);
  }
  const std::string before = keln::test::readFile(mp3);
  CAudioEditorFrameWnd* frame = OpenTrack(mp3);
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_TRANSFORM_INVERT));
  Settle(frame);
  services_.boxes.answers = {ui::IDYES};
  services_.files.fileAnswers = {{(dir_ / "kept").string()}};
  frame->CloseFrame();
  Settle(frame);
  ui::testing::RunEventLoopOnce();
  EXPECT_EQ(closed_, std::vector<int32_t>{7});
  EXPECT_EQ(keln::test::readFile(mp3), before);
  controls::AudioEditorEngine kept;
  ASSERT_EQ(kept.Load((dir_ / "kept.wav").string()), controls::AudioStatus::Ok);
  EXPECT_EQ(kept.Length(), 88200);
}

// The editor's file choosers start where the file being edited lies, not
// in the program's folder; the first one, before any file, in the working
// folder.
TEST_F(AudioEditorFrameTest, FileChoosersStartInTheFolderOfTheFile) {
  const fs::path work = dir_ / "work";
  services_.files.fileAnswers = {{track_.string()}};
  CAudioEditorFrameWnd* frame = OpenAudioEditor("", nullptr, 0, owner_.get(), work.string());
  ASSERT_NE(frame, nullptr);
  Settle(frame);
  frame->View().Session().Engine().AddMarker(30000);
  services_.files.fileAnswers = {{}, {}, {}};  // each cancelled
  for (int id : {res::ID_AE_FILE_OPEN, res::ID_AE_FILE_SAVE_AS, res::ID_AE_FILE_SPLIT_AT_MARKERS})
    ASSERT_TRUE(frame->Router().Dispatch(id)) << id;
  const std::vector<ui::FileRequest>& asked = services_.files.fileRequests;
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(asked[0].initialDir, work.string());
  for (size_t i = 1; i < asked.size(); ++i)
    EXPECT_EQ(asked[i].initialDir, dir_.string()) << i;
}

// The labels of both menus and the toolbar's tips come from the UI texts.
// A job owns the audio while it runs: the waveform keeps its last picture
// and the mouse changes nothing until the window has seen the job end.
TEST_F(AudioEditorFrameTest, TheWaveformLeavesTheAudioAloneWhileAJobRuns) {
  CAudioEditorFrameWnd* frame = OpenTrack(track_);
  WaveformView& waveform = frame->View().Waveform();
  waveform.resize(400, 100);
  auto press = [&](int x) { Click(waveform, x, 50); };
  EXPECT_FALSE(waveform.Holding());
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_TRANSFORM_FADE_IN));
  EXPECT_TRUE(waveform.Holding());
  press(200);
  waveform.ZoomIn();
  EXPECT_EQ(waveform.VisibleStart(), 0) << "no zoom while held";
  Settle(frame);
  EXPECT_FALSE(waveform.Holding());
  EXPECT_TRUE(frame->View().Session().Engine().Selection().Empty()) << "the press while held";
  EXPECT_EQ(frame->View().Session().Engine().Position(), 0);
  press(200);
  EXPECT_GT(frame->View().Session().Engine().Position(), 0) << "a press once the job has ended";
}

// After Fade Out over a long selection the waveform shows the faded audio
// in every column: drawn as the same audio loaded afresh is drawn, with no
// column left at its loudness from before the fade (a stray vertical line).
TEST_F(AudioEditorFrameTest, AFadedSelectionIsDrawnAsTheAudioItLeft) {
  const fs::path take = dir_ / "long.wav";
  controls::testing::WriteToneWave(take, {44100, 2, 16, 8.0});
  CAudioEditorFrameWnd* frame = OpenTrack(take);
  controls::AudioEditorEngine& engine = frame->View().Session().Engine();
  WaveformView& waveform = frame->View().Waveform();
  waveform.resize(730, 100);
  engine.SetSelection(7001, 600001);
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_TRANSFORM_FADE_OUT));
  Settle(frame);
  const fs::path faded = dir_ / "faded.wav";
  ASSERT_EQ(engine.Save(faded.string(), false), controls::AudioStatus::Ok);

  controls::AudioEditorEngine loaded;
  ASSERT_EQ(loaded.Load(faded.string()), controls::AudioStatus::Ok);
  loaded.SetSelection(engine.Selection().start, engine.Selection().end);
  WaveformView fresh;
  fresh.SetEngine(&loaded);
  fresh.resize(waveform.size());
  const auto picture = [](QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  EXPECT_TRUE(picture(waveform) == picture(fresh));
}

TEST_F(AudioEditorFrameTest, MenusAndTipsShowTheirTexts) {
  ASSERT_TRUE(texts_.ok());
  // Each popup's title and its items' labels, separators left out.
  auto labels = [](CAudioEditorFrameWnd* frame) {
    std::vector<std::string> out;
    for (QAction* popup : frame->Window()->menuBar()->actions()) {
      std::string line = popup->text().toStdString() + ":";
      for (QAction* item : popup->menu()->actions())
        if (!item->isSeparator())
          line += " " + item->text().toStdString();
      out.push_back(line);
    }
    return out;
  };
  CAudioEditorFrameWnd* standAlone =
      CAudioEditorFrameWnd::Create(true, owner_.get(), std::make_unique<FakeWaveDevice>());
  EXPECT_EQ(labels(standAlone),
            (std::vector<std::string>{
                "&File: &New &Open &Save Save &As... Split at &Markers... &Close",
                "&Edit: Cu&t &Copy &Paste &Undo &Redo &Delete",
                "&View: Zoom &In Zoom &Out Zoom &Full",
                "&Action: &Play P&ause &Stop",
                "&Transform: &Amplify... &Normalize... &Fade... &Stretch... &Invert &Reverse "
                "&Make Silence",
                "&Options: &Settings...",
            }));
  CAudioEditorFrameWnd* track = OpenTrack(track_);
  const std::vector<std::string> trackLabels = labels(track);
  ASSERT_EQ(trackLabels.size(), 5u);
  EXPECT_EQ(trackLabels[0], "&File: &Save and Close &Close");
  EXPECT_EQ(trackLabels[4],
            "&Transform: &Amplify... &Normalize... Fade &In... Fade &Out... &Stretch... In&vert "
            "&Reverse &Make Silence");

  EXPECT_EQ(track->GetToolTipText(res::ID_AE_TRANSFORM_FADE_IN), "Fade In (0->100%)");
  EXPECT_EQ(track->GetToolTipText(res::ID_AE_TRANSFORM_AMPLIFY_DOWN), "Amplify -20%");
  EXPECT_EQ(track->GetToolTipText(res::ID_AE_ACTION_RECORD), "Record");
  EXPECT_EQ(track->GetToolTipText(res::ID_AE_FILE_SAVE_AS), "");
  EXPECT_EQ(track->GetToolTipText(12345), "");
  standAlone->Window()->close();
  track->Window()->close();
}

// At the window's default width every button of the toolbar shows, none
// left to the overflow menu: each a picture of its own cut from the strip
// (the mask colour gone), with the command's tip as its tool tip and its
// fly-by text, also where a menu made the command's action first under
// its own label (the track frame's "Fade &In...").
TEST_F(AudioEditorFrameTest, EveryToolbarButtonShowsItsPictureAndTip) {
  ASSERT_TRUE(texts_.ok());
  const auto expectWhole = [](QWidget* frameWidget, ui::CommandRouter& router,
                              const std::string& frame) {
    SCOPED_TRACE(frame);
    auto* tools = frameWidget->findChild<QToolBar*>("toolbar");
    ASSERT_NE(tools, nullptr);
    QApplication::processEvents();
    tools->layout()->activate();
    EXPECT_EQ(tools->toolButtonStyle(), Qt::ToolButtonIconOnly);
    auto* overflow = tools->findChild<QToolButton*>("qt_toolbar_ext_button");
    EXPECT_TRUE(overflow == nullptr || !overflow->isVisible()) << "buttons left to the overflow";
    std::vector<QImage> pictures;
    for (QAction* action : tools->actions()) {
      if (action->isSeparator())
        continue;
      QWidget* button = tools->widgetForAction(action);
      ASSERT_NE(button, nullptr);
      const std::string name = action->toolTip().toStdString();
      EXPECT_TRUE(button->isVisible()) << name;
      EXPECT_TRUE(tools->rect().contains(button->geometry())) << name;
      const QImage picture =
          action->icon().pixmap(kEditorToolbarImageSize, kEditorToolbarImageSize).toImage();
      ASSERT_EQ(picture.size(), QSize(kEditorToolbarImageSize, kEditorToolbarImageSize)) << name;
      int opaque = 0;
      for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
          const QColor pixel = picture.pixelColor(x, y);
          opaque += pixel.alpha() == 255 ? 1 : 0;
          EXPECT_FALSE(pixel.alpha() > 0 && pixel.rgb() == qRgb(255, 0, 255))
              << name << " shows the mask colour at " << x << "," << y;
        }
      }
      EXPECT_GT(opaque, 0) << name << " is blank";
      EXPECT_LT(opaque, kEditorToolbarImageSize * kEditorToolbarImageSize) << name;
      for (const QImage& other : pictures)
        EXPECT_NE(picture, other) << name << " repeats another button's picture";
      pictures.push_back(picture);
    }
    // Each command of the toolbar (all numbered in this range), by its id,
    // with its own tip.
    int buttons = 0;
    for (int id = res::ID_AE_EDIT_COPY; id <= res::ID_AE_VIEW_ZOOM_OUT; ++id) {
      QAction* action = router.FindAction(id);
      if (!action || !tools->actions().contains(action))
        continue;
      ++buttons;
      const std::string tip = app::UiText(EditorToolTipText(id));
      EXPECT_FALSE(tip.empty()) << id;
      EXPECT_EQ(action->toolTip().toStdString(), tip) << id;
      EXPECT_EQ(action->statusTip().toStdString(), tip) << id;
      EXPECT_GE(EditorToolbarImage(id), 0) << id;
    }
    EXPECT_EQ(buttons, static_cast<int>(pictures.size()));
  };

  CAudioEditorFrameWnd* standAlone =
      CAudioEditorFrameWnd::Create(true, owner_.get(), std::make_unique<FakeWaveDevice>());
  CAudioEditorFrameWnd* track = OpenTrack(track_);
  for (CAudioEditorFrameWnd* frame : {standAlone, track})
    ASSERT_EQ(frame->Window()->width(), 800);
  expectWhole(standAlone->Window(), standAlone->Router(), "stand-alone window");
  expectWhole(track->Window(), track->Router(), "track window");

  test::ChildFrameHost host;
  CAudioEditorChildFrame* child = host.Open(track_.string(), ui::HWND(), 0);
  ASSERT_NE(child, nullptr);
  host.main.GetSafeHwnd()->resize(1024, 768);
  host.main.GetSafeHwnd()->show();
  ASSERT_EQ(child->SubWindow()->width(), 800);
  expectWhole(child->FrameWidget(), child->Router(), "child frame");

  standAlone->Window()->close();
  track->Window()->close();
  host.editors.CloseAllDocuments();
}

TEST_F(AudioEditorFrameTest, CommandsFollowPlayAndPause) {
  CAudioEditorFrameWnd* frame = OpenTrack(track_);
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_ACTION_PLAY));
  frame->View().Tick();
  EXPECT_FALSE(Enabled(frame, res::ID_AE_ACTION_PLAY));
  EXPECT_TRUE(Enabled(frame, res::ID_AE_ACTION_PAUSE));
  EXPECT_TRUE(Enabled(frame, res::ID_AE_ACTION_STOP));
  EXPECT_FALSE(Enabled(frame, res::ID_AE_EDIT_CUT));
  device_->Advance(1000);
  frame->View().Tick();
  EXPECT_EQ(frame->MeterLevel(0), 86);
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_ACTION_PAUSE));
  EXPECT_TRUE(Enabled(frame, res::ID_AE_ACTION_PLAY));
  EXPECT_FALSE(Enabled(frame, res::ID_AE_ACTION_PAUSE));
  EXPECT_FALSE(Enabled(frame, res::ID_AE_ACTION_STOP));
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_ACTION_PLAY));  // resumes
  EXPECT_EQ(device_->Calls().back(), "resume");
  device_->Advance(100000);
  ui::testing::RunEventLoopOnce();
  EXPECT_EQ(frame->View().Session().State(), 0);
  EXPECT_EQ(frame->MeterLevel(0), 0);
  EXPECT_TRUE(Enabled(frame, res::ID_AE_EDIT_CUT));

  device_->FailNextStart(controls::DeviceStatus::NoDevice);
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_ACTION_PLAY));
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_EQ(services_.boxes.shown[0].text,
            "No sound output device was found, so the audio cannot be played.");
}

TEST_F(AudioEditorFrameTest, MarkersAlignOnceTheUserAgrees) {
  CAudioEditorFrameWnd* frame = OpenTrack(track_);
  controls::AudioEditorEngine& engine = frame->View().Session().Engine();
  services_.boxes.answers = {ui::IDNO, ui::IDYES};
  frame->View().OnMarkerAdded(engine.AddMarker(1000));
  EXPECT_EQ(engine.MarkerPosition(0), 1000);  // No leaves it
  frame->View().OnMarkerAdded(engine.AddMarker(5000));
  EXPECT_EQ(engine.MarkerPosition(1), 4704);
  frame->View().OnMarkerAdded(engine.AddMarker(3000));  // no more questions
  EXPECT_EQ(engine.MarkerPosition(1), 2352);
  EXPECT_EQ(services_.boxes.shown.size(), 2u);
  EXPECT_EQ(services_.boxes.shown[0].caption, "New Marker");
}

TEST_F(AudioEditorFrameTest, SaveAsAddsTheExtensionAndAFailedSaveIsShown) {
  auto mp3 = dir_ / "song.mp3";
  {
    // An MP3 source: Save goes through Save As and never writes over it.
    controls::AudioEditorEngine engine;
    ASSERT_EQ(engine.Load(track_.string()), controls::AudioStatus::Ok);
    ASSERT_EQ(engine.Save(mp3.string(), false), controls::AudioStatus::Ok);
  }
  CAudioEditorFrameWnd* frame = OpenTrack(mp3);
  const auto mp3Size = fs::file_size(mp3);
  services_.files.fileAnswers = {{(dir_ / "copy").string()}};
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_FILE_SAVE));
  Settle(frame);
  EXPECT_EQ(fs::file_size(mp3), mp3Size);
  EXPECT_TRUE(fs::exists(dir_ / "copy.wav"));
  EXPECT_EQ(frame->Title(), "Audio Editor - " + (dir_ / "copy.wav").string());
  EXPECT_EQ(frame->View().FilePath(), (dir_ / "copy.wav").string());

  services_.files.fileAnswers = {{(dir_ / "gone" / "x.WAV").string()}};
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_FILE_SAVE_AS));
  Settle(frame);
  EXPECT_EQ(frame->Title(), "");
  EXPECT_EQ(frame->View().FilePath(), (dir_ / "copy.wav").string());  // kept
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_NE(services_.boxes.shown[0].text.find((dir_ / "gone" / "x.WAV").string()),
            std::string::npos);

  // Closed after the failure: the caller hears of it once.
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_FILE_CLOSE));
  ui::testing::RunEventLoopOnce();
  EXPECT_EQ(closed_, std::vector<int32_t>{7});
}

// The chooser is asked about the name typed ("take"), the file gets another
// ("take.wav"): the question is the program's, about the name the file
// gets, and No keeps the user's file.
TEST_F(AudioEditorFrameTest, SaveAsAsksAboutTheNameTheFileGets) {
  CAudioEditorFrameWnd* frame = OpenTrack(track_);
  const fs::path taken = dir_ / "take.wav";
  for (const int answer : {ui::IDNO, ui::IDYES}) {
    SCOPED_TRACE(answer == ui::IDYES ? "Yes" : "No");
    std::ofstream(taken, std::ios::binary) << "the user's take";
    services_.boxes.shown.clear();
    services_.boxes.answers = {answer};
    services_.files.fileAnswers = {{(dir_ / "take").string()}};
    ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_FILE_SAVE_AS));
    Settle(frame);
    ASSERT_FALSE(services_.files.fileRequests.empty());
    EXPECT_FALSE(services_.files.fileRequests.back().overwritePrompt)
        << "the chooser asks about the typed name, not the file's";
    ASSERT_EQ(services_.boxes.shown.size(), 1u);
    EXPECT_EQ(services_.boxes.shown[0].text,
              taken.string() + " exists already.\nDo you want to replace it?");
    if (answer == ui::IDNO) {
      EXPECT_EQ(keln::test::readFile(taken), "the user's take");
    } else {
      EXPECT_EQ(SamplesOf(taken).size(),
                static_cast<size_t>(frame->View().Session().Engine().Length()));
    }
  }
}

// Each piece is written under a numbered name; a piece shorter than 400 CD
// sectors (940800 bytes) is written too, and named in a warning.
TEST_F(AudioEditorFrameTest, SplitAtMarkersSavesEachPieceAndWarnsOfShortOnes) {
  // Long enough for a last piece of more than 400 sectors.
  const fs::path take = dir_ / "long.wav";
  controls::testing::WriteToneWave(take, {44100, 2, 16, 6.5});
  CAudioEditorFrameWnd* frame = OpenTrack(take);
  controls::AudioEditorEngine& engine = frame->View().Session().Engine();
  // Without markers nothing is asked and nothing written.
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_FILE_SPLIT_AT_MARKERS));
  Settle(frame);
  EXPECT_FALSE(fs::exists(dir_ / "take1.wav"));

  engine.AddMarker(60000);
  engine.AddMarker(30000);
  EXPECT_TRUE(Enabled(frame, res::ID_AE_FILE_SPLIT_AT_MARKERS));
  services_.files.fileAnswers = {{(dir_ / "take").string()}};
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_FILE_SPLIT_AT_MARKERS));
  Settle(frame);
  const std::pair<const char*, int64_t> pieces[] = {
      {"take1.wav", 30000}, {"take2.wav", 30000}, {"take3.wav", engine.Length() - 60000}};
  for (const auto& [name, length] : pieces) {
    SCOPED_TRACE(name);
    controls::AudioEditorEngine piece;
    ASSERT_EQ(piece.Load((dir_ / name).string()), controls::AudioStatus::Ok);
    EXPECT_EQ(piece.Length(), length);
  }
  EXPECT_FALSE(fs::exists(dir_ / "take4.wav"));
  ASSERT_EQ(services_.boxes.shown.size(), 2u);
  for (int n : {1, 2}) {
    const ui::MessageBoxRequest& box = services_.boxes.shown[static_cast<size_t>(n - 1)];
    EXPECT_EQ(box.caption, "File Size Warning");
    EXPECT_EQ(box.text, ShortPieceText((dir_ / ("take" + std::to_string(n) + ".wav")).string()));
    EXPECT_EQ(box.type & ui::MB_ICONMASK, ui::MB_ICONEXCLAMATION);
  }
}

// A load holds the audio until it has ended: Split at Markers, Save, Save
// As, Open and the effects wait for it (their rules refuse them), and the
// load's end is never replaced, so the title and the file Save writes to
// become the loaded file's. Split once ran during a load, took the load's
// end for its own, and the next Save wrote the new audio over the old file.
TEST_F(AudioEditorFrameTest, ALoadHoldsTheCommandsThatTouchTheAudioUntilItEnds) {
  const fs::path first = dir_ / "A.wav", big = dir_ / "big.wav";
  controls::testing::WriteToneWave(first, {44100, 2, 16, 3.0});
  controls::testing::WriteToneWave(big, {44100, 2, 16, 5.0, 660.0});
  const std::string firstBytes = keln::test::readFile(first);
  CAudioEditorFrameWnd* frame = OpenStandAlone(first);
  controls::AudioEditorEngine& engine = frame->View().Session().Engine();
  engine.AddMarker(44100);
  engine.AddMarker(88200);

  test::HeldOperation held(frame->View().Session(), controls::EditorOperation::Load);
  services_.files.fileAnswers = {{big.string()}, {(dir_ / "piece").string()}};
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_FILE_OPEN));
  EXPECT_EQ(frame->Title(), "Audio Editor - Loading: " + big.string());
  for (int id : {res::ID_AE_FILE_SPLIT_AT_MARKERS, res::ID_AE_FILE_SAVE, res::ID_AE_FILE_SAVE_AS,
                 res::ID_AE_FILE_SAVE_AND_CLOSE, res::ID_AE_FILE_OPEN, res::ID_AE_TRANSFORM_STRETCH,
                 res::ID_AE_EDIT_DELETE}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(Enabled(frame, id));
    EXPECT_FALSE(frame->Router().Dispatch(id));
  }
  for (int id : {res::ID_AE_FILE_CLOSE, res::ID_AE_FILE_NEW, res::ID_AE_SETTINGS})
    EXPECT_TRUE(Enabled(frame, id)) << id;
  EXPECT_EQ(services_.files.fileRequests.size(), 1u) << "only Open chose a file";

  held.Release();
  Settle(frame);
  EXPECT_EQ(frame->Title(), "Audio Editor - " + big.string());
  EXPECT_EQ(frame->View().FilePath(), big.string());
  EXPECT_EQ(engine.MarkerCount(), 0) << "the new file's audio has no markers";
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_TRANSFORM_INVERT));
  Settle(frame);
  const auto samples = engine.Samples();
  const std::vector<int16_t> inverted(samples.begin(), samples.end());
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_FILE_SAVE));
  Settle(frame);
  EXPECT_TRUE(keln::test::readFile(first) == firstBytes) << first << " was written over";
  EXPECT_EQ(SamplesOf(big), inverted);
  EXPECT_FALSE(fs::exists(dir_ / "piece1.wav"));
  EXPECT_TRUE(services_.boxes.shown.empty());
}

// The markers move with the audio they mark when it is stretched, all of
// it or a selection, and stand on a CD sector's start again as setting
// them put them: the pieces a split then writes are the stretched pieces,
// counted in frames (588 a sector). A whole-file stretch once sent every
// marker to 0, and the split wrote three empty files and the whole audio.
TEST_F(AudioEditorFrameTest, StretchMovesTheMarkersWithTheirAudio) {
  const struct Case {
    const char* name;
    controls::EditorSelection selection;
    int32_t speed;
    std::vector<int64_t> pieceFrames;
  } cases[] = {
      // Frames 29400, 58800, 88200 of 132300 at 150%: 19600, 39200, 58800,
      // then down to sector starts.
      {"all of the audio", {}, 150, {19404, 19404, 19992, 29400}},
      // The two middle pieces at twice the speed, the marker between them
      // in the middle of what they became; the last piece keeps its length.
      {"a selection", {58800, 176400}, 200, {29400, 14700, 14700, 44100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = keln::test::freshFolder("editor-stretch");
    const fs::path take = folder / "take.wav";
    controls::testing::WriteToneWave(take, {44100, 2, 16, 3.0});
    CAudioEditorFrameWnd* frame = OpenStandAlone(take);
    controls::AudioEditorEngine& engine = frame->View().Session().Engine();
    // Yes to aligning: each marker goes to its sector's start.
    services_.boxes.answers = {ui::IDYES};
    for (int64_t at : {59100, 117610, 176900})
      frame->View().OnMarkerAdded(engine.AddMarker(at));
    ASSERT_EQ(engine.MarkerPosition(0), 58800);
    engine.SetSelection(c.selection.start, c.selection.end);
    services_.modal.byTemplate[CAudioEditorGetValue::IDD] = [&c](ui::Dialog& d) {
      EXPECT_EQ(d.GetWindowText(), "Time Stretch");
      d.SetDlgItemText(IDC_GET_VALUE_EDIT1, std::to_string(c.speed));
      d.ClickDlgButton(ui::IDOK);
    };
    ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_TRANSFORM_STRETCH));
    Settle(frame);
    services_.files.fileAnswers = {{(folder / "piece").string()}};
    ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_FILE_SPLIT_AT_MARKERS));
    Settle(frame);
    std::vector<int64_t> frames;
    for (int n = 1; n <= 4; ++n)
      frames.push_back(static_cast<int64_t>(
          SamplesOf(folder / ("piece" + std::to_string(n) + ".wav")).size() / 2));
    EXPECT_EQ(frames, c.pieceFrames);
    frame->Window()->close();
  }
}

// A split whose pieces would land on files that exist asks once, naming
// each of them: No writes no piece at all, Yes replaces them.
TEST_F(AudioEditorFrameTest, SplitAtMarkersAsksBeforeReplacingFiles) {
  for (const int answer : {ui::IDNO, ui::IDYES}) {
    SCOPED_TRACE(answer == ui::IDYES ? "Yes" : "No");
    const fs::path folder = keln::test::freshFolder("editor-split");
    const fs::path first = folder / "take1.wav", third = folder / "take3.wav";
    std::ofstream(first, std::ios::binary) << "the user's first take";
    std::ofstream(third, std::ios::binary) << "the user's third take";
    CAudioEditorFrameWnd* frame = OpenTrack(track_);
    controls::AudioEditorEngine& engine = frame->View().Session().Engine();
    engine.AddMarker(30000);
    engine.AddMarker(60000);
    services_.boxes.shown.clear();
    services_.boxes.answers = {answer};
    services_.files.fileAnswers = {{(folder / "take").string()}};
    ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_FILE_SPLIT_AT_MARKERS));
    Settle(frame);
    ASSERT_FALSE(services_.boxes.shown.empty());
    const ui::MessageBoxRequest& box = services_.boxes.shown[0];
    EXPECT_EQ(box.text, app::ReplaceQuestionText({first.string(), third.string()}));
    EXPECT_NE(box.text.find(first.string() + "\n" + third.string() + "\n"), std::string::npos);
    EXPECT_EQ(box.type & ui::MB_TYPEMASK, ui::MB_YESNO);
    if (answer == ui::IDNO) {
      EXPECT_EQ(keln::test::readFile(first), "the user's first take");
      EXPECT_EQ(keln::test::readFile(third), "the user's third take");
      EXPECT_FALSE(fs::exists(folder / "take2.wav"));
    } else {
      EXPECT_EQ(SamplesOf(third).size(), static_cast<size_t>(engine.Length() - 60000));
      EXPECT_EQ(SamplesOf(first).size(), 30000u);
      EXPECT_TRUE(fs::exists(folder / "take2.wav"));
    }
    frame->Window()->close();
  }
}

TEST_F(AudioEditorFrameTest, SettingsShowTheMixersInTheirSheet) {
  CAudioEditorFrameWnd* frame = OpenTrack(track_);
  std::vector<controls::MixerDirection> made;
  frame->View().SetMixerFactory([&](controls::MixerDirection d) {
    made.push_back(d);
    return std::make_unique<controls::testing::FakeSoundMixer>(
        std::vector<controls::testing::FakeSoundMixer::Device>{{"Card", {{"Master"}}}});
  });
  std::string caption;
  services_.modal.any = [&](ui::Dialog& d) {
    caption = d.GetWindowText();
    d.ClickDlgButton(ui::IDOK);
  };
  EXPECT_TRUE(Enabled(frame, res::ID_AE_SETTINGS));
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_SETTINGS));
  EXPECT_EQ(caption, "Audio Editor Settings");
  EXPECT_EQ(made, (std::vector<controls::MixerDirection>{controls::MixerDirection::Playback,
                                                         controls::MixerDirection::Recording}));
}

// Record is in no menu and on no toolbar, but the view handles it: the
// capture device records in the audio's format, Stop puts the take in at
// the position, selected, and the panes count sample frames.
TEST_F(AudioEditorFrameTest, RecordPutsTheTakeInAtThePosition) {
  CAudioEditorFrameWnd* frame = OpenTrack(track_);
  controls::AudioEditorEngine& engine = frame->View().Session().Engine();
  const int64_t length = engine.Length();
  engine.SetPosition(44100);
  EXPECT_TRUE(Enabled(frame, res::ID_AE_ACTION_RECORD));
  device_->recordValue = 16384;
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_ACTION_RECORD));
  EXPECT_EQ(device_->Calls().back(), "record 44100/2");
  for (int id : {res::ID_AE_ACTION_RECORD, res::ID_AE_ACTION_PLAY, res::ID_AE_ACTION_PAUSE,
                 res::ID_AE_EDIT_CUT, res::ID_AE_FILE_SAVE})
    EXPECT_FALSE(Enabled(frame, id)) << id;
  EXPECT_TRUE(Enabled(frame, res::ID_AE_ACTION_STOP));
  device_->Advance(4410);
  frame->View().Tick();
  EXPECT_EQ(frame->MeterLevel(0), 86);
  // Delete while recording would act on audio not yet in: it waits.
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_EDIT_DELETE));
  EXPECT_EQ(engine.Length(), length);

  ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_ACTION_STOP));
  EXPECT_EQ(frame->View().Session().State(), 0);
  EXPECT_EQ(engine.Length(), length + 8820);
  EXPECT_EQ(engine.Samples()[44100], 16384);
  EXPECT_EQ(frame->StatusText(2), "Sel. sample: 22050 - 26460");
  EXPECT_EQ(frame->StatusText(1), "Pos: 22050");
  EXPECT_EQ(frame->MeterLevel(0), 0);
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_EDIT_UNDO));
  EXPECT_EQ(engine.Length(), length);

  // Without an input device the user is told so in words.
  device_->FailNextStart(controls::DeviceStatus::NoDevice);
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_ACTION_RECORD));
  EXPECT_EQ(frame->View().Session().State(), 0);
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_EQ(services_.boxes.shown[0].text,
            "No sound input device was found, so nothing can be recorded.");
}

// A click on a marker's handle shows its number, the count and its place
// in sample frames, and moves neither the position nor the selection.
TEST_F(AudioEditorFrameTest, AClickOnAMarkerShowsItsInformation) {
  CAudioEditorFrameWnd* frame = OpenTrack(track_);
  controls::AudioEditorEngine& engine = frame->View().Session().Engine();
  WaveformView& waveform = frame->View().Waveform();
  waveform.resize(400, 100);
  engine.AddMarker(engine.Length() / 4);
  engine.AddMarker(engine.Length() / 2);
  engine.SetSelection(100, 200);
  Click(waveform, 202, 3);  // beside the second marker's line, on its handle
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_EQ(services_.boxes.shown[0].caption, "Marker Information");
  EXPECT_EQ(services_.boxes.shown[0].text, "Marker number: 2 / 2\nMarker position: 22050");
  EXPECT_EQ(services_.boxes.shown[0].type & ui::MB_ICONMASK, ui::MB_ICONINFORMATION);
  EXPECT_EQ(engine.Selection(), (controls::EditorSelection{100, 200}));

  Click(waveform, 200, 60);  // below the handles: the position, as anywhere else
  EXPECT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_TRUE(engine.Selection().Empty());
}

// The child frame, made as a document template makes it inside a main
// window: it opens a file in its view, carries the same toolbar, panes and
// meters, follows its caller (Open only without one), and sends its caller
// window one WM_AUDIOEDITOR_CLOSED with the caller value when it goes.
TEST_F(AudioEditorFrameTest, TheChildFrameOpensAFileAndTellsItsCallerWindow) {
  test::CallerWindow caller;
  test::ChildFrameHost host;
  CAudioEditorChildFrame* frame = host.Open(track_.string(), caller.Handle(), 7);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Title(), "Audio Editor - " + track_.string());
  EXPECT_EQ(frame->GetView()->Session().Engine().Length(), 88200);
  auto* tools = frame->FrameWidget()->findChild<QToolBar*>("toolbar");
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(tools->window(), host.main.GetSafeHwnd()) << "the bars sit inside the main window";
  EXPECT_FALSE(frame->Router().Query(res::ID_AE_FILE_OPEN).enabled) << "editing for a caller";
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_ACTION_PLAY));
  host.devices.back()->Advance(1000);
  frame->GetView()->Tick();
  EXPECT_EQ(frame->StatusText(1), "Pos: 1000");
  EXPECT_EQ(frame->MeterLevel(0), 86);

  // Closed by the user: nothing is shown from then on; the caller hears
  // once the frame has gone with its document.
  frame->CloseFrame();
  EXPECT_TRUE(frame->IsClosing());
  frame->SetStatusText(1, "late");
  frame->SetLevels(0, 0);
  EXPECT_EQ(frame->StatusText(1), "Pos: 1000");
  EXPECT_EQ(frame->MeterLevel(0), 86);
  EXPECT_TRUE(caller.closed.empty());
  ui::testing::RunEventLoopOnce();
  EXPECT_EQ(host.editors.DocumentCount(), 0u);
  EXPECT_EQ(caller.closed, std::vector<int32_t>{7});

  // Without a caller the frame may open another file, and tells nobody.
  CAudioEditorChildFrame* free = host.Open(track_.string(), ui::HWND(), 0);
  ASSERT_NE(free, nullptr);
  EXPECT_TRUE(free->Router().Query(res::ID_AE_FILE_OPEN).enabled);
  host.editors.CloseAllDocuments();
  EXPECT_EQ(caller.closed, std::vector<int32_t>{7});
}

// Open with changes not saved asks as closing does: Cancel keeps them and
// opens nothing, No lets them go, Yes saves them first; the file chosen
// then is loaded in every case but Cancel.
TEST_F(AudioEditorFrameTest, OpenAsksAboutChangesNotSaved) {
  const fs::path other = dir_ / "other.wav";
  controls::testing::WriteToneWave(other, {44100, 1, 16, 0.5});
  struct Case {
    const char* what;
    int answer;
    bool opens;
    bool saved;
  };
  const Case cases[] = {
      {"Cancel keeps the changes", ui::IDCANCEL, false, false},
      {"No lets them go", ui::IDNO, true, false},
      {"Yes saves them first", ui::IDYES, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    services_.boxes.shown.clear();
    services_.files.fileRequests.clear();
    std::vector<int16_t> inverted;
    CAudioEditorFrameWnd* frame = OpenChanged(inverted);
    controls::AudioEditorEngine& engine = frame->View().Session().Engine();
    const std::vector<int16_t> original = SamplesOf(track_);

    services_.boxes.answers = {c.answer};
    services_.files.fileAnswers = {{other.string()}};
    ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_FILE_OPEN));
    Settle(frame);  // the save, when there is one
    Settle(frame);  // the load
    ASSERT_EQ(services_.boxes.shown.size(), 1u);
    const ui::MessageBoxRequest& box = services_.boxes.shown[0];
    EXPECT_EQ(box.text, app::FillText(app::UiText(IDS_AE_SAVE_BEFORE_OPEN), track_.string()));
    EXPECT_EQ(box.type & ui::MB_TYPEMASK, ui::MB_YESNOCANCEL);
    EXPECT_EQ(services_.files.fileRequests.size(), c.opens ? 1u : 0u);
    EXPECT_EQ(SamplesOf(track_), c.saved ? inverted : original);
    if (c.opens) {
      EXPECT_EQ(frame->View().FilePath(), other.string());
      EXPECT_EQ(engine.Channels(), 1);
      EXPECT_FALSE(engine.Modified());
    } else {
      EXPECT_EQ(frame->View().FilePath(), track_.string());
      EXPECT_TRUE(engine.Modified());
      EXPECT_EQ(frame->Title(), "Audio Editor - " + track_.string());
    }
    services_.boxes.answers = {ui::IDNO};
    frame->Window()->close();
  }
}

// A file that cannot be loaded changes neither the audio nor the file that
// Save writes: the changes of the file being edited still go to that file,
// and the unreadable file is never written over, also in a window that had
// no file before. A CD track shortcut is named as one.
TEST_F(AudioEditorFrameTest, AFileThatDoesNotLoadIsNeverSavedOver) {
  const struct Case {
    const char* name;
    bool shortcut;
  } cases[] = {{"noise.wav", false}, {"Track01.CDA", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path bad = dir_ / c.name;
    WriteNotAudio(bad);
    const std::string badBytes = keln::test::readFile(bad);
    const std::string message =
        c.shortcut ? app::FillText(app::UiText(IDS_AE_CD_TRACK_SHORTCUT), bad.string())
                   : "The file " + bad.string() + " could not be read as audio.";

    // Edited, then another file chosen that does not load.
    services_.boxes.shown.clear();
    std::vector<int16_t> inverted;
    CAudioEditorFrameWnd* frame = OpenChanged(inverted);
    services_.boxes.answers = {ui::IDNO};
    services_.files.fileAnswers = {{bad.string()}};
    ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_FILE_OPEN));
    Settle(frame);
    ASSERT_EQ(services_.boxes.shown.size(), 2u);
    EXPECT_EQ(services_.boxes.shown[1].text, message);
    EXPECT_EQ(frame->View().FilePath(), track_.string());
    EXPECT_EQ(frame->Title(), "");
    ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_FILE_SAVE));
    Settle(frame);
    EXPECT_EQ(keln::test::readFile(bad), badBytes);
    EXPECT_EQ(SamplesOf(track_), inverted);
    frame->Window()->close();

    // A window whose first file does not load has no file to save to: Save
    // asks for a name, and a cancel writes nothing.
    services_.boxes.shown.clear();
    services_.files.fileRequests.clear();
    services_.files.fileAnswers = {{bad.string()}, {}};
    CAudioEditorFrameWnd* fresh = OpenAudioEditor("", nullptr, 0, owner_.get());
    ASSERT_NE(fresh, nullptr);
    Settle(fresh);
    ASSERT_EQ(services_.boxes.shown.size(), 1u);
    EXPECT_EQ(services_.boxes.shown[0].text, message);
    EXPECT_EQ(fresh->View().FilePath(), "");
    ASSERT_TRUE(fresh->Router().Dispatch(res::ID_AE_FILE_SAVE));
    Settle(fresh);
    ASSERT_EQ(services_.files.fileRequests.size(), 2u);
    EXPECT_FALSE(services_.files.fileRequests[1].open);
    EXPECT_EQ(keln::test::readFile(bad), badBytes);
    fresh->Window()->close();
  }
  // The first chooser offers CD track shortcuts among the audio files.
  ASSERT_FALSE(services_.files.fileRequests.empty());
  EXPECT_NE(services_.files.fileRequests[0].filter.find("*.cda"), std::string::npos);
}

TEST_F(AudioEditorFrameTest, TheCallerHearsOnceWhenTheMainWindowGoes) {
  OpenTrack(track_);
  owner_.reset();
  EXPECT_EQ(closed_, std::vector<int32_t>{7});

  // Without a file chosen no window opens.
  services_.files.fileAnswers = {{}};
  EXPECT_EQ(OpenAudioEditor("", nullptr, 0, nullptr), nullptr);
}

}  // namespace
}  // namespace audio
