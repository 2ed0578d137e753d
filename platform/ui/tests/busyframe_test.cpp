// The busy frame and the animation control on a real clip.
#include <gtest/gtest.h>
#include <kelnui/aviwriter.h>
#include <kelnui/busyframe.h>
#include <kelnui/dialog.h>
#include <kelnui/programfile.h>
#include <kelnui/testing/scriptedui.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <testsupport/hermetic.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

// Template 9101 holds an animation control with id 4147, which the clip test looks up, and a
// Cancel button with IDCANCEL.
const ui::DialogTemplate kOperation{9101,
                                    "Working",
                                    120,
                                    60,
                                    0,
                                    8,
                                    {{ui::Ctl::Animation, 4147, "", 5, 5, 80, 30, 0},
                                     {ui::Ctl::Button, ui::IDCANCEL, "Cancel", 60, 40, 50, 14, 0}}};

// The frame is left by an exception. Its destructor must still run the AtExit callback, enable
// main again and remove the wait cursor.
TEST(BusyFrame, RestoresMainWindowAndCursorOnEveryWayOut) {
  QWidget main;
  main.show();
  bool exitRan = false;
  try {
    ui::BusyFrame frame(&main);
    frame.AtExit([&] { exitRan = true; });
    EXPECT_FALSE(main.isEnabled());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    throw std::runtime_error("engine call failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(exitRan);
  EXPECT_TRUE(main.isEnabled());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(BusyFrame, NestedFrameLeavesTheMainWindowDisabledForTheOuterOne) {
  QWidget main;
  ui::BusyFrame outer(&main);
  { ui::BusyFrame inner(&main); }
  EXPECT_FALSE(main.isEnabled());
}

// The dialog is created as main's child, then made an operation window owned by main. Its Cancel
// button must stay usable and reach OnCancel while main is disabled.
TEST(BusyFrame, OperationWindowKeepsItsCancelWhileItsOwnerIsDisabled) {
  ui::testing::ScopedServices services;
  QWidget main;
  main.show();
  int cancels = 0;
  struct Window : ui::Dialog {
    explicit Window(int* n) : ui::Dialog(kOperation), n_(n) {}
    void OnCancel() override { ++*n_; }
    int* n_;
  } dlg(&cancels);
  ui::BusyFrame frame(&main);
  ASSERT_TRUE(dlg.Create(&main));  // a child of main at first
  ui::MakeOperationWindow(dlg.window(), &main);
  dlg.ShowWindow(true);
  auto* cancel = qobject_cast<QPushButton*>(dlg.GetDlgItem(ui::IDCANCEL));
  ASSERT_NE(cancel, nullptr);
  EXPECT_FALSE(main.isEnabled());
  EXPECT_TRUE(cancel->isEnabled());
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_EQ(cancels, 1);
}

TEST(AnimateCtrl, PlaysAClipAndShowsFrameZeroWhenSeeked) {
  ui::testing::ScopedServices services;
  ui::AviFrames c;
  c.width = c.height = 8;
  c.rle8 = true;
  c.palette[1] = 0xFF0000;
  for (int f = 0; f < 4; ++f)
    c.frames.emplace_back(64, static_cast<std::uint8_t>(f % 2));
  auto folder = keln::test::freshFolder("clips");
  auto bytes = ui::WriteAvi(c);
  // The stream is a temporary, flushed and closed at the end of the statement, so the file is
  // complete before Open reads it.
  std::ofstream(folder / "Spin.avi", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));

  ui::Dialog d(kOperation);
  ASSERT_TRUE(d.Create());
  ui::AnimateCtrl a = d.Animation(4147);
  // Found without regard to case.
  ASSERT_TRUE(a.Open(ui::FindFileNoCase(folder, "SPIN.AVI").string()));
  EXPECT_EQ(a.FrameCount(), 4);
  // Play(2, -1, -1) starts at frame 2 and keeps playing; Play(0, 0, 1), after Stop, leaves frame 0
  // shown and does not play.
  EXPECT_TRUE(a.Play(2, -1, -1));
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_EQ(a.CurrentFrame(), 2);
  EXPECT_TRUE(a.Stop());
  EXPECT_TRUE(a.Play(0, 0, 1));
  EXPECT_EQ(a.CurrentFrame(), 0);
  EXPECT_FALSE(a.IsPlaying());
  // Close empties the control: frame count 0 and no clip name.
  a.Close();
  EXPECT_EQ(a.FrameCount(), 0);
  EXPECT_EQ(a.Clip(), "");
}

// The program's files are found whatever the case of their names; a name
// with no match (or no folder) comes back as given.
TEST(ProgramFiles, FoundWithoutRegardToCase) {
  auto dir = keln::test::freshFolder("case");
  std::ofstream(dir / "keln.BMP") << "x";
  // A match in another case returns the name as it is on disk; no match, or a missing folder,
  // gives dir / name as written.
  EXPECT_EQ(ui::FindFileNoCase(dir, "KELN.bmp"), dir / "keln.BMP");
  EXPECT_EQ(ui::FindFileNoCase(dir, "Filecopy.avi"), dir / "Filecopy.avi");
  EXPECT_EQ(ui::FindFileNoCase(dir / "missing", "KELN.bmp"), dir / "missing" / "KELN.bmp");
}

}  // namespace
