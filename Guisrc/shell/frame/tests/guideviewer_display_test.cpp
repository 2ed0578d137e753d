// F1 on a desktop that lists no program for PDF files, on a real X display
// (where the desktop's opener is the one the user meets): the guide's path
// is named instead of the opener failing out of sight.
#include <app/dialogs/dialogids.h>
#include <gtest/gtest.h>
#include <kelnui/testing/scriptedui.h>
#include <resource/commands.h>
#include <testsupport/hermetic.h>
#include <testsupport/scopedenv.h>

#include <QString>
#include <QTest>
#include <QUrl>

#include <filesystem>
#include <fstream>

#include <shell/frame/tests/mainframe_fixture.h>

namespace shell {

namespace {

namespace fs = std::filesystem;
using test::MainFrameTest;

// The desktop's opener ran, failed and said so on standard error only, and
// F1 did nothing visible. Now the opener is not run and the guide's path is
// named; a desktop entry that declares PDF files lets the opener have it.
TEST_F(MainFrameTest, ManualSaysSoWhenTheDesktopListsNoPdfViewer) {
  std::vector<std::string> messages;
  ui.modal.byTemplate[app::IDD_GENERIC] = [&](ui::Dialog& d) {
    messages.push_back(d.GetDlgItemText(app::IDC_GENERIC_MESSAGE));
  };
  // The desktop's opener on the path: it notes the file it is given and
  // fails as the desktop's does when it finds no program.
  const fs::path bin = keln::test::freshFolder("opener-bin");
  const fs::path asked = bin / "asked";
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$1\" > '" << asked.string()
                                  << "'\necho 'xdg-open: no method available' >&2\nexit 3\n";
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  const fs::path data = keln::test::freshFolder("xdg-data");
  const fs::path config = keln::test::freshFolder("xdg-config");
  const std::string path = bin.string() + ":/usr/bin:/bin";
  const ScopedEnv env[] = {{"PATH", path.c_str()},
                           {"XDG_DATA_HOME", (data / "home").c_str()},
                           {"XDG_DATA_DIRS", (data / "system").c_str()},
                           {"XDG_CONFIG_HOME", (config / "home").c_str()},
                           {"XDG_CONFIG_DIRS", (config / "system").c_str()},
                           {"MAILCAPS", (config / "mailcap").c_str()},
                           {"BROWSER", nullptr},
                           {"XDG_CURRENT_DESKTOP", nullptr},
                           {"DESKTOP_SESSION", nullptr},
                           {"KDE_FULL_SESSION", nullptr},
                           {"GNOME_DESKTOP_SESSION_ID", nullptr}};

  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  fs::create_directories(program / "DOCS");
  fs::copy_file(test::kFrameBin / "DOCS" / "KELN Studio - User Guide.pdf", keln.UserGuidePath());
  const std::string guide = keln.UserGuidePath().string();
  EXPECT_TRUE(keln.MainFrame()->Router().Dispatch(ui::ID_HELP));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "The user guide " + guide +
                             " cannot be shown: no program to open PDF files was found.");
  EXPECT_FALSE(fs::exists(asked)) << "the opener was not run";

  fs::create_directories(data / "system" / "applications");
  std::ofstream(data / "system" / "applications" / "viewer.desktop")
      << "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %f\n"
         "MimeType=image/png;application/pdf;\n";
  EXPECT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_HELP_MANUAL));
  EXPECT_EQ(messages.size(), 1u);
  // The opener runs on its own; its note is there once it has.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !keln::test::readFile(asked).empty(); }, 20000));
  EXPECT_EQ(keln::test::readFile(asked),
            QUrl::fromLocalFile(QString::fromStdString(guide)).toEncoded().toStdString() + "\n");
  keln.ExitInstance();
}

}  // namespace
}  // namespace shell
