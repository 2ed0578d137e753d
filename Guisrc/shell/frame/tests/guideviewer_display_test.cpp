// F1 on a real X display (where the desktop's opener is the one the user
// meets), judged by what the opener does: an opener that ends in failure,
// or one that shows nothing, is said with the guide's path.
#include <app/dialogs/dialogids.h>
#include <gtest/gtest.h>
#include <kelnui/testing/scriptedui.h>
#include <resource/commands.h>
#include <testsupport/hermetic.h>
#include <testsupport/scopedenv.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <app/shellutil/desktopopen.h>
#include <shell/frame/tests/mainframe_fixture.h>

namespace shell {

namespace {

namespace fs = std::filesystem;
using test::MainFrameTest;

// The Help menu's entry of a command, as the menu shows it.
std::string menuText(CMainFrame& frame, int id) {
  for (QAction* popup : frame.MenuBar()->actions()) {
    if (!popup->menu())
      continue;
    for (QAction* action : popup->menu()->actions())
      if (action->data().toInt() == id)
        return action->text().toStdString();
  }
  return {};
}

// A desktop whose only program declaring PDF files lists them under the
// alias image/pdf: the program took that for a viewer and handed the guide
// to the opener, which found none, said so on standard error only, and F1
// did nothing visible. Now the opener's failure is said with the guide's
// path; an opener that runs on without bringing anything forward is said
// too, once the wait is over.
TEST_F(MainFrameTest, ManualSaysSoWhenTheDesktopsOpenerShowsNothing) {
  std::vector<std::string> messages;
  ui.modal.byTemplate[app::IDD_GENERIC] = [&](ui::Dialog& d) {
    messages.push_back(d.GetDlgItemText(app::IDC_GENERIC_MESSAGE));
  };
  const fs::path data = keln::test::freshFolder("xdg-data");
  const fs::path config = keln::test::freshFolder("xdg-config");
  fs::create_directories(data / "system" / "applications");
  std::ofstream(data / "system" / "applications" / "pictures.desktop")
      << "[Desktop Entry]\nType=Application\nName=Pictures\nExec=pictures %f\n"
         "MimeType=image/png;image/pdf;\n";
  const fs::path bin = keln::test::freshFolder("opener-bin");
  const std::string path = bin.string() + ":/usr/bin:/bin";
  const ScopedEnv env[] = {{"PATH", path.c_str()},
                           {"XDG_DATA_HOME", (data / "home").c_str()},
                           {"XDG_DATA_DIRS", (data / "system").c_str()},
                           {"XDG_CONFIG_HOME", (config / "home").c_str()},
                           {"XDG_CONFIG_DIRS", (config / "system").c_str()},
                           {"BROWSER", nullptr}};
  const std::chrono::milliseconds wait = app::DesktopOpenWait();

  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  EXPECT_EQ(menuText(*keln.MainFrame(), res::ID_HELP_MANUAL), "KELN &Manual\tF1");
  fs::create_directories(program / "DOCS");
  fs::copy_file(test::kFrameBin / "DOCS" / "KELN Studio - User Guide.pdf", keln.UserGuidePath());
  const std::string guide = keln.UserGuidePath().string();

  const struct {
    const char* name;
    int command;
    const char* opener;
    std::chrono::milliseconds wait;
    std::string message;
  } cases[] = {
      {"F1, an opener that finds no program", ui::ID_HELP,
       "echo 'No applications found for mimetype: application/pdf' >&2\nexit 3",
       std::chrono::seconds(60),
       "The user guide " + guide + " cannot be shown: the desktop found no program that shows it."},
      {"the menu, an opener that shows nothing", res::ID_HELP_MANUAL, "exec sleep 5",
       std::chrono::milliseconds(1000),
       "The user guide " + guide +
           " has not been shown within 1 s: the desktop's opener has shown nothing. Open the "
           "file with a PDF viewer."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    const fs::path asked = bin / "asked";
    fs::remove(asked);
    std::ofstream(bin / "xdg-open", std::ios::trunc)
        << "#!/bin/sh\necho \"$1\" > '" << asked.string() << "'\n"
        << c.opener << "\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    app::SetDesktopOpenWait(c.wait);
    EXPECT_TRUE(keln.MainFrame()->Router().Dispatch(c.command));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, 60000));
    EXPECT_EQ(messages, std::vector<std::string>{c.message});
    EXPECT_EQ(keln::test::readFile(asked), guide + "\n") << "the opener was given the guide";
  }
  app::SetDesktopOpenWait(wait);
  keln.ExitInstance();
}

}  // namespace
}  // namespace shell
