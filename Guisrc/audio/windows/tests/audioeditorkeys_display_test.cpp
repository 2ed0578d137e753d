// The audio editor on a real X display (a private Xvfb), as a user meets
// it: the Delete key in the waveform and the menus' access keys need an
// active window, which the offscreen platform never gives; markers are
// added and asked about with the mouse, the split warns of a short piece,
// and the child frame works inside a main window.
#include <app/testing/englishtexts.h>
#include <audio/audioeditorrules.h>
#include <audio/windows/audioeditorchildframe.h>
#include <audio/windows/audioeditordoc.h>
#include <audio/windows/audioeditorframewnd.h>
#include <audio/windows/viewaudioeditor.h>
#include <audio/windows/waveformview.h>
#include <controls/audio/testing/audiofixtures.h>
#include <controls/audio/testing/fakewavedevice.h>
#include <gtest/gtest.h>
#include <kelnui/doctemplate.h>
#include <kelnui/mdiframewnd.h>
#include <kelnui/messages.h>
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

TEST(AudioEditorKeys, KeysReachTheirCommandsOnTheActiveWindow) {
  ui::testing::ScopedServices services;
  // The menus' labels, with their access keys, are UI texts.
  apptest::EnglishTexts texts;
  ASSERT_TRUE(texts.ok());
  const fs::path dir = keln::test::freshFolder("editor-keys");
  const fs::path track = dir / "take.wav";
  controls::testing::WriteToneWave(track, {44100, 2, 16, 1.0});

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
    CAudioEditorFrameWnd* frame = CAudioEditorFrameWnd::Create(
        true, nullptr, std::make_unique<controls::testing::FakeWaveDevice>());
    frame->OpenFile(track.string(), nullptr, 0);
    frame->View().Session().Wait();
    frame->View().Tick();
    if (!ui::testing::ShowActive(frame->Window())) {
      frame->Window()->close();
      GTEST_SKIP() << "no window can be activated on this display";
    }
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
TEST(AudioEditorKeys, MarkersByMouseAndTheSplitsWarning) {
  ui::testing::ScopedServices services;
  apptest::EnglishTexts texts;
  ASSERT_TRUE(texts.ok());
  const fs::path dir = keln::test::freshFolder("editor-markers");
  const fs::path take = dir / "long.wav";
  controls::testing::WriteToneWave(take, {44100, 2, 16, 6.5});
  CAudioEditorFrameWnd* frame = CAudioEditorFrameWnd::Create(
      true, nullptr, std::make_unique<controls::testing::FakeWaveDevice>());
  frame->OpenFile(take.string(), nullptr, 0);
  frame->View().Session().Wait();
  frame->View().Tick();
  if (!ui::testing::ShowActive(frame->Window())) {
    frame->Window()->close();
    GTEST_SKIP() << "no window can be activated on this display";
  }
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
TEST(AudioEditorKeys, TheChildFrameWorksInsideTheMainWindow) {
  ui::testing::ScopedServices services;
  apptest::EnglishTexts texts;
  ASSERT_TRUE(texts.ok());
  const fs::path dir = keln::test::freshFolder("editor-child");
  const fs::path track = dir / "take.wav";
  controls::testing::WriteToneWave(track, {44100, 2, 16, 1.0});
  class Caller : public ui::Wnd {
   public:
    Caller() {
      AttachWidget(new QWidget);
      OnMessage(ui::WM_AUDIOEDITOR_CLOSED, [this](ui::WPARAM w, ui::LPARAM) {
        closed.push_back(static_cast<int32_t>(w));
        return ui::LRESULT{0};
      });
    }
    std::vector<int32_t> closed;
  } caller;
  ui::MDIFrameWnd main;
  ASSERT_TRUE(main.LoadFrame("Keln"));
  ui::MultiDocTemplate editors(
      0, "Audio Editor", [] { return std::make_unique<CAudioEditorDoc>(); },
      [] { return std::make_unique<CAudioEditorChildFrame>(); },
      [] {
        return std::make_unique<CViewAudioEditor>(
            std::make_unique<controls::testing::FakeWaveDevice>());
      });
  editors.SetMainFrame(&main);
  ui::Document* doc = editors.OpenDocumentFile("");
  ASSERT_NE(doc, nullptr);
  auto* frame = dynamic_cast<CAudioEditorChildFrame*>(editors.FramesOf(doc).front());
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->OpenFile(track.string(), caller.Handle(), 3), 1);
  frame->GetView()->Session().Wait();
  frame->GetView()->Tick();
  if (!ui::testing::ShowActive(main.GetSafeHwnd()))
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
  ASSERT_TRUE(QTest::qWaitFor([&] { return editors.DocumentCount() == 0; }));
  EXPECT_EQ(caller.closed, std::vector<int32_t>{3});
}

}  // namespace
}  // namespace audio
