// Files dragged from another program onto the conversion list, on a real X
// display (a private Xvfb): the test is that other program, an X client of
// its own speaking the desktop's drag-and-drop protocol (XDND) to the
// conversion window, and answering for the dragged files' list (text/uri-list)
// when the window asks.
#include <audio/audiofileconversiondlg.h>
#include <audio/audiofileconvlistctrl.h>
#include <gtest/gtest.h>
#include <kelnui/testing/activewindow.h>
#include <kelnui/testing/scriptedui.h>
#include <testsupport/hermetic.h>

#include <audio/tests/xdndsource.h>

#include <QCoreApplication>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace audio {
namespace {

namespace fs = std::filesystem;

TEST(ConversionListDisplay, FilesDraggedFromAnotherProgramAreListed) {
  ui::testing::ScopedServices services;
  const fs::path dir = keln::test::freshFolder("xdnd");
  for (const char* name : {"one.mp3", "two.wav", "notes.txt"})
    std::ofstream(dir / name) << "x";
  app::AudioEncoderPresets_t presets{};
  presets.AudioEncFormatSel = AUDIO_FORMAT_MP3;
  CAudioFileConversionDlg dlg(presets, dir.string());
  ASSERT_TRUE(dlg.Create());
  if (!ui::testing::ShowActive(dlg.window()))
    GTEST_SKIP() << "no window can be activated on this display";

  CAudiofileConvListCtrl* list = dlg.ConversionList();
  QWidget* viewport = list->Viewport();
  const QPoint at = viewport->mapToGlobal(viewport->rect().center());
  std::string uris;
  for (const char* name : {"one.mp3", "two.wav", "notes.txt"})
    uris += QUrl::fromLocalFile(QString::fromStdString((dir / name).string()))
                .toEncoded()
                .toStdString() +
            "\r\n";
  ASSERT_TRUE(test::DropFilesFromOutside(dlg.window()->winId(), at.x(), at.y(), uris,
                                         [] { QCoreApplication::processEvents(); }));
  ASSERT_EQ(list->GetItemCount(), 2);
  EXPECT_EQ(list->GetItemPath(0), (dir / "one.mp3").string());
  EXPECT_EQ(list->GetItemPath(1), (dir / "two.wav").string());
  EXPECT_TRUE(dlg.IsDlgItemEnabled(ui::IDOK));
}

}  // namespace
}  // namespace audio
