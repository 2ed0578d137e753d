// The audio editor's keys on a real X display (a private Xvfb): the Delete
// key in the waveform and the menus' access keys need an active window,
// which the offscreen platform never gives.
#include <app/testing/englishtexts.h>
#include <audio/windows/audioeditorframewnd.h>
#include <audio/windows/waveformview.h>
#include <controls/audio/testing/audiofixtures.h>
#include <controls/audio/testing/fakewavedevice.h>
#include <gtest/gtest.h>
#include <kelnui/testing/activewindow.h>
#include <kelnui/testing/scriptedui.h>
#include <testsupport/hermetic.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QTest>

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

}  // namespace
}  // namespace audio
