// The audio editor on a real X display (a private Xvfb), as a user meets
// it: the Delete key in the waveform and the menus' access keys need an
// active window, which the offscreen platform never gives; markers are
// added and asked about with the mouse, the split warns of a short piece,
// and the child frame works inside a main window.
#include <app/testing/englishtexts.h>
#include <audio/audioeditorrules.h>
#include <audio/windows/audioeditorframewnd.h>
#include <audio/windows/tests/childframefixture.h>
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
