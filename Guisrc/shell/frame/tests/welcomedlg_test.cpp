// The start window: each button gives the main window back (enabled, with
// the focus), hides the start window and starts exactly its own operation;
// the check box writes the setting at once.
#include <gtest/gtest.h>
#include <kelnui/doctemplate.h>
#include <kelnui/testing/scriptedui.h>

#include <QDialog>
#include <QMainWindow>

#include <map>

#include <shell/frame/frameids.h>
#include <shell/frame/kelnguiapp.h>
#include <shell/frame/mainframe.h>
#include <shell/frame/welcomedlg.h>

#include <shell/frame/tests/mainframe_fixture.h>

namespace shell {
namespace {

using test::MainFrameTest;

// One application serves every case; each pass builds a new dialog on its main frame with its own
// actions and `show` flag, so nothing recorded in one case carries into the next.
TEST_F(MainFrameTest, WelcomeButtonsGiveTheMainWindowBackAndStartTheirOwnOperation) {
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  QWidget* main = keln.MainFrame()->GetSafeHwnd();
  const struct Case {
    const char* name;
    int button;  // IDCANCEL: Esc
    const char* started;
  } cases[] = {{"new", IDC_WELCOME_NEW, "new"},         {"open", IDC_WELCOME_OPEN, "open"},
               {"copy", IDC_WELCOME_COPY_DISC, "copy"}, {"append", IDC_WELCOME_APPEND, "append"},
               {"close", IDC_WELCOME_CLOSE, nullptr},   {"Esc", ui::IDCANCEL, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> started;
    WelcomeActions actions;
    // The main window is enabled again before the operation starts.
    auto record = [&started, main](const char* what) {
      // The recorder keeps `started` by reference and `what` as the literal's pointer; it stores a
      // different string if the main window is still disabled when the action runs, so the
      // expected list also proves the order of re-enabling and starting.
      return [&started, main, what] {
        started.push_back(main->isEnabled() ? what : "started while disabled");
      };
    };
    actions.newProject = record("new");
    actions.openProject = record("open");
    actions.copyDisc = record("copy");
    actions.appendDisc = record("append");
    // The flag starts true and the box checked; no button in these cases touches the box, so
    // `show` must stay true after each click.
    bool show = true;
    CWelcomeDlg dlg(actions, &show, keln.MainFrame());
    ASSERT_TRUE(dlg.Create());
    EXPECT_TRUE(dlg.window()->isVisible());
    // Creating the dialog disables the main window; only a button click gives it back.
    EXPECT_FALSE(main->isEnabled());
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_WELCOME_SHOW_AT_START), 1);
    dlg.ClickDlgButton(c.button);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_FALSE(dlg.window()->isVisible());
    // Close and Esc map to null `started`, so they must start nothing and leave the list empty.
    EXPECT_EQ(started,
              c.started ? std::vector<std::string>{c.started} : std::vector<std::string>{});
    EXPECT_TRUE(show);
  }
  keln.ExitInstance();
}

TEST_F(MainFrameTest, WelcomeShowsAtStartWhenSetAndTheBoxTurnsItOff) {
  // The shipped settings ask for the welcome dialog, so InitInstance creates and shows it.
  shipSettings("[Generic]\nShowMaximized=FALSE\nShowWelcomeDlg=TRUE\n");
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  CWelcomeDlg* welcome = keln.WelcomeDialog();
  ASSERT_NE(welcome, nullptr);
  EXPECT_TRUE(welcome->window()->isVisible());
  EXPECT_EQ(welcome->GetWindowText(), "Welcome");
  EXPECT_EQ(welcome->GetDlgItemText(IDC_WELCOME_NEW), "&New project");
  EXPECT_FALSE(keln.MainFrame()->GetSafeHwnd()->isEnabled());
  EXPECT_TRUE(welcome->IsDlgItemEnabled(IDC_WELCOME_COPY_DISC));
  EXPECT_TRUE(welcome->IsDlgItemEnabled(IDC_WELCOME_APPEND));

  // Clicking the check box turns the setting off in the application's settings at once, before any
  // button closes the dialog.
  welcome->ClickDlgButton(IDC_WELCOME_SHOW_AT_START);
  EXPECT_FALSE(keln.Settings().ShowWelcomeDlg);
  // New project with the wizard cancelled: back to an enabled main window.
  welcome->ClickDlgButton(IDC_WELCOME_NEW);
  EXPECT_TRUE(keln.MainFrame()->GetSafeHwnd()->isEnabled());
  EXPECT_FALSE(keln.IsProjectOpen());
  // A cancelled wizard leaves no document behind, not merely a closed one.
  EXPECT_EQ(keln.DocTemplate()->DocumentCount(), 0u);
  keln.ExitInstance();

  // A second application on the same services reads the settings the first wrote, so a null dialog
  // shows the setting was stored.
  CKelnGuiApp again(services());
  ASSERT_TRUE(again.InitInstance());
  EXPECT_EQ(again.WelcomeDialog(), nullptr) << "the setting was saved off";
  again.ExitInstance();
}

}  // namespace
}  // namespace shell
