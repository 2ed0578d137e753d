// The audio editor on a real X display (a private Xvfb), as a user meets
// it: the Delete key in the waveform and the menus' access keys need an
// active window, which the offscreen platform never gives; markers are
// added and asked about with the mouse, the split warns of a short piece,
// and the child frame works inside a main window.
#include <app/testing/englishtexts.h>
#include <audio/audioeditorrules.h>
#include <audio/audioids.h>
#include <audio/windows/audioeditorframewnd.h>
#include <audio/windows/audioeditorgetvalue.h>
#include <audio/windows/tests/childframefixture.h>
#include <audio/windows/tests/heldoperation.h>
#include <audio/windows/viewaudioeditor.h>
#include <audio/windows/waveformview.h>
#include <controls/audio/testing/audiofixtures.h>
#include <controls/audio/testing/fakewavedevice.h>
#include <gtest/gtest.h>
#include <kelnui/testing/activewindow.h>
#include <kelnui/testing/scriptedui.h>
#include <resource/commands.h>
#include <testsupport/hermetic.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QToolBar>

#include <filesystem>
#include <functional>

namespace audio {
namespace {

namespace fs = std::filesystem;
namespace controls = keln::controls;

class AudioEditorKeys : public ::testing::Test {
 protected:
  // The menus' labels, with their access keys, are UI texts.
  void SetUp() override { ASSERT_TRUE(texts.ok()); }
  // A tone of that length in a fresh folder.
  fs::path Tone(const char* folder, double seconds) {
    dir = keln::test::freshFolder(folder);
    const fs::path path = dir / "take.wav";
    controls::testing::WriteToneWave(path, {44100, 2, 16, seconds});
    return path;
  }

  // A stand-alone editor window with `path` loaded, shown and active; null
  // (and no window) when this display cannot activate one.
  static CAudioEditorFrameWnd* OpenActive(const fs::path& path) {
    CAudioEditorFrameWnd* frame = CAudioEditorFrameWnd::Create(
        true, nullptr, std::make_unique<controls::testing::FakeWaveDevice>());
    frame->OpenFile(path.string(), nullptr, 0);
    frame->View().Session().Wait();
    frame->View().Tick();
    if (ui::testing::ShowActive(frame->Window()))
      return frame;
    frame->Window()->close();
    return nullptr;
  }

  ui::testing::ScopedServices services;
  apptest::EnglishTexts texts;
  fs::path dir;
};

TEST_F(AudioEditorKeys, KeysReachTheirCommandsOnTheActiveWindow) {
  const fs::path track = Tone("editor-keys", 1.0);

  // Presses keys on the window, a menu's access key opening its popup.
  auto press = [](QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(target, key, modifiers);
  };
  auto inPopup = [](Qt::Key key) {
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }))
      return false;
    QTest::keyClick(QApplication::activePopupWidget(), key);
    return true;
  };
  const struct Case {
    const char* name;
    std::function<bool(CAudioEditorFrameWnd&)> keys;
    std::function<bool(CAudioEditorFrameWnd&, int64_t length, int64_t visible)> reached;
  } cases[] = {
      {"Delete in the waveform deletes the selection",
       [&](CAudioEditorFrameWnd& f) {
         f.View().Waveform().setFocus();
         press(&f.View().Waveform(), Qt::Key_Delete);
         return true;
       },
       [](CAudioEditorFrameWnd& f, int64_t length, int64_t) {
         return f.View().Session().Engine().Length() == length - 20000;
       }},
      {"Shift+Delete in the waveform is no Delete",
       [&](CAudioEditorFrameWnd& f) {
         f.View().Waveform().setFocus();
         press(&f.View().Waveform(), Qt::Key_Delete, Qt::ShiftModifier);
         return true;
       },
       [](CAudioEditorFrameWnd& f, int64_t length, int64_t) {
         return f.View().Session().Engine().Length() == length;
       }},
      {"Alt+E, D is Edit, Delete",
       [&](CAudioEditorFrameWnd& f) {
         press(f.Window(), Qt::Key_E, Qt::AltModifier);
         return inPopup(Qt::Key_D);
       },
       [](CAudioEditorFrameWnd& f, int64_t length, int64_t) {
         return f.View().Session().Engine().Length() == length - 20000;
       }},
      {"Alt+V, I is View, Zoom In",
       [&](CAudioEditorFrameWnd& f) {
         press(f.Window(), Qt::Key_V, Qt::AltModifier);
         return inPopup(Qt::Key_I);
       },
       [](CAudioEditorFrameWnd& f, int64_t, int64_t visible) {
         return f.View().Waveform().VisibleLength() == visible / 2;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CAudioEditorFrameWnd* frame = OpenActive(track);
    if (!frame)
      GTEST_SKIP() << "no window can be activated on this display";
    frame->View().Session().Engine().SetSelection(0, 20000);
    const int64_t length = frame->View().Session().Engine().Length();
    const int64_t visible = frame->View().Waveform().VisibleLength();
    ASSERT_TRUE(c.keys(*frame));
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.reached(*frame, length, visible); }));
    frame->Window()->close();
    QApplication::processEvents();
  }
}

// A double click puts a marker (No to the alignment leaves it where it
// is), a click on its handle shows the Marker Information box, and File,
// Split at Markers by its keys writes both pieces and warns of the short
// first one.
TEST_F(AudioEditorKeys, MarkersByMouseAndTheSplitsWarning) {
  const fs::path take = Tone("editor-markers", 6.5);
  CAudioEditorFrameWnd* frame = OpenActive(take);
  if (!frame)
    GTEST_SKIP() << "no window can be activated on this display";
  WaveformView& waveform = frame->View().Waveform();
  controls::AudioEditorEngine& engine = frame->View().Session().Engine();
  const int x = waveform.width() / 20;
  services.boxes.answers = {ui::IDNO};
  // A double click: the first click places the position, the second asks
  // for a marker there.
  QTest::mouseClick(&waveform, Qt::LeftButton, {}, QPoint(x, waveform.height() / 2));
  QTest::mouseDClick(&waveform, Qt::LeftButton, {}, QPoint(x, waveform.height() / 2));
  ASSERT_EQ(engine.MarkerCount(), 1);
  const int64_t marker = engine.MarkerPosition(0);
  ASSERT_EQ(services.boxes.shown.size(), 1u);
  EXPECT_EQ(services.boxes.shown[0].caption, "New Marker");

  QTest::mouseClick(&waveform, Qt::LeftButton, {}, QPoint(x, 2));
  ASSERT_EQ(services.boxes.shown.size(), 2u);
  EXPECT_EQ(services.boxes.shown[1].caption, "Marker Information");
  EXPECT_EQ(services.boxes.shown[1].text, MarkerInfoText(0, 1, marker, 2));

  services.files.fileAnswers = {{(dir / "piece").string()}};
  QTest::keyClick(frame->Window(), Qt::Key_F, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_M);
  ASSERT_TRUE(QTest::qWaitFor([&] { return services.boxes.shown.size() == 3; }));
  EXPECT_EQ(services.boxes.shown[2].caption, "File Size Warning");
  EXPECT_EQ(services.boxes.shown[2].text, ShortPieceText((dir / "piece1.wav").string()));
  EXPECT_TRUE(fs::exists(dir / "piece1.wav"));
  EXPECT_TRUE(fs::exists(dir / "piece2.wav"));
  frame->Window()->close();
  QApplication::processEvents();
}

// The File menu while another file loads: Split at Markers is greyed and
// its access key does nothing, and once the load has ended the window
// names the loaded file and Save writes there. Split once ran during a
// load, and the next Save wrote the loaded audio over the first file.
TEST_F(AudioEditorKeys, TheFileMenuWaitsForALoad) {
  const fs::path first = Tone("editor-load", 3.0);
  const fs::path big = dir / "big.wav";
  controls::testing::WriteToneWave(big, {44100, 2, 16, 5.0, 660.0});
  const std::string firstBytes = keln::test::readFile(first);
  CAudioEditorFrameWnd* frame = OpenActive(first);
  if (!frame)
    GTEST_SKIP() << "no window can be activated on this display";
  controls::AudioEditorEngine& engine = frame->View().Session().Engine();
  engine.AddMarker(44100);
  engine.AddMarker(88200);
  {
    test::HeldOperation held(frame->View().Session(), controls::EditorOperation::Load);
    services.files.fileAnswers = {{big.string()}, {(dir / "piece").string()}};
    ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_FILE_OPEN));
    QTest::keyClick(frame->Window(), Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    QAction* split = frame->Router().FindAction(res::ID_AE_FILE_SPLIT_AT_MARKERS);
    ASSERT_NE(split, nullptr);
    EXPECT_FALSE(split->isEnabled());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_M);
    QApplication::processEvents();
    if (QWidget* popup = QApplication::activePopupWidget())
      QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_EQ(services.files.fileRequests.size(), 1u) << "Split chose no file";
    EXPECT_EQ(frame->Title(), "Audio Editor - Loading: " + big.string());
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame->Title() == "Audio Editor - " + big.string(); }));
  EXPECT_EQ(frame->View().FilePath(), big.string());

  // File, Save by its keys writes the loaded file, never the first one.
  engine.SetSelection(0, 44100);
  frame->View().Tick();
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_AE_EDIT_DELETE));
  const int64_t length = engine.Length();
  QTest::keyClick(frame->Window(), Qt::Key_F, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_S);
  // The engine is the save's until the window has seen it end.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return !frame->View().Session().Busy() && !engine.Modified(); }));
  EXPECT_TRUE(keln::test::readFile(first) == firstBytes) << first << " was written over";
  controls::AudioEditorEngine saved;
  ASSERT_EQ(saved.Load(big.string()), controls::AudioStatus::Ok);
  EXPECT_EQ(saved.Length(), length);
  EXPECT_FALSE(fs::exists(dir / "piece1.wav"));
  frame->Window()->close();
  QApplication::processEvents();
}

// Markers put with the mouse and aligned to CD sectors, then Transform,
// Stretch by its keys at 150%: each marker is on the audio it marked, on a
// sector's start again, and Split at Markers writes the stretched pieces.
// A stretch once sent every marker to 0.
TEST_F(AudioEditorKeys, StretchByTheMenuKeepsTheMarkersOnTheirAudio) {
  const fs::path take = Tone("editor-stretch", 3.0);
  CAudioEditorFrameWnd* frame = OpenActive(take);
  if (!frame)
    GTEST_SKIP() << "no window can be activated on this display";
  WaveformView& waveform = frame->View().Waveform();
  controls::AudioEditorEngine& engine = frame->View().Session().Engine();
  services.boxes.answers = {ui::IDYES};  // align this marker and the later ones
  for (int tenth : {2, 5, 7}) {
    const QPoint at(waveform.width() * tenth / 10, waveform.height() / 2);
    QTest::mouseClick(&waveform, Qt::LeftButton, {}, at);
    QTest::mouseDClick(&waveform, Qt::LeftButton, {}, at);
  }
  ASSERT_EQ(engine.MarkerCount(), 3);
  std::vector<int64_t> before;
  for (int32_t i = 0; i < 3; ++i)
    before.push_back(engine.MarkerPosition(i));
  const int64_t lengthBefore = engine.Length();

  services.modal.byTemplate[CAudioEditorGetValue::IDD] = [](ui::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(IDC_GET_VALUE_EDIT1), "150");
    d.ClickDlgButton(ui::IDOK);
  };
  QTest::keyClick(frame->Window(), Qt::Key_T, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_S);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !frame->View().Session().Busy() && engine.Length() < lengthBefore; }));
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const int64_t at = engine.MarkerPosition(i);
    EXPECT_EQ(at % kSectorPositions, 0);
    // Two thirds of where it was, less at most the sector it moved down in.
    const int64_t stretched = before[static_cast<size_t>(i)] * 100 / 150;
    EXPECT_LE(at, stretched + 2);
    EXPECT_GT(at, stretched - kSectorPositions);
  }

  services.boxes.shown.clear();
  services.files.fileAnswers = {{(dir / "piece").string()}};
  QTest::keyClick(frame->Window(), Qt::Key_F, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_M);
  ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(dir / "piece4.wav"); }));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->View().Session().Busy(); }));
  int64_t from = 0;
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    const int64_t to = n < 4 ? engine.MarkerPosition(n - 1) : engine.Length();
    controls::AudioEditorEngine piece;
    ASSERT_EQ(piece.Load((dir / ("piece" + std::to_string(n) + ".wav")).string()),
              controls::AudioStatus::Ok);
    EXPECT_EQ(piece.Length(), to - from);
    EXPECT_GT(piece.Length(), 0);
    from = to;
  }
  frame->Window()->close();
  QApplication::processEvents();
}

// The child frame inside a main window on the display: its toolbar's
// buttons work with the mouse, and closing it tells its caller window.
TEST_F(AudioEditorKeys, TheChildFrameWorksInsideTheMainWindow) {
  const fs::path track = Tone("editor-child", 1.0);
  test::CallerWindow caller;
  test::ChildFrameHost host;
  CAudioEditorChildFrame* frame = host.Open(track.string(), caller.Handle(), 3);
  ASSERT_NE(frame, nullptr);
  if (!ui::testing::ShowActive(host.main.GetSafeHwnd()))
    GTEST_SKIP() << "no window can be activated on this display";
  frame->ActivateFrame(3);

  WaveformView& waveform = frame->GetView()->Waveform();
  const int64_t visible = waveform.VisibleLength();
  auto* tools = frame->FrameWidget()->findChild<QToolBar*>("toolbar");
  ASSERT_NE(tools, nullptr);
  QAction* zoomIn = frame->Router().FindAction(res::ID_AE_VIEW_ZOOM_IN);
  ASSERT_NE(zoomIn, nullptr);
  QWidget* button = tools->widgetForAction(zoomIn);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return button->isVisible() && button->isEnabled(); }));
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(waveform.VisibleLength(), visible / 2);

  frame->SubWindow()->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return host.editors.DocumentCount() == 0; }));
  EXPECT_EQ(caller.closed, std::vector<int32_t>{3});
}

}  // namespace
}  // namespace audio
