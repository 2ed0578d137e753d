// The new-project wizard on a real X display (a private Xvfb): the keys
// reach the focused field only on an active window.
#include <kelnui/testing/activewindow.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <project/dialogs/newprjprefaudiopage.h>
#include <project/dialogs/newprjprefisopage.h>
#include <project/dialogs/projectdialogids.h>
#include <project/dialogs/tests/wizardfixture.h>

namespace project::test {
namespace {

// Shows the wizard active and runs `keys` on it.
void onActiveWizard(CNewPrjDlg& d, const std::function<void(CNewPrjDlg&)>& keys) {
  d.window()->show();
  d.window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(d.window()));
  keys(d);
}

TEST_F(WizardTest, EnterAndEscInAPageFieldStayInThePage) {
  std::string path;
  EXPECT_FALSE(RunNewProject(
      12,
      [](CNewPrjDlg& wizard) {
        onActiveWizard(wizard, [](CNewPrjDlg& d) {
          CNewPrjPrefISOPage& iso = *d.IsoPage();
          if (!iso.IsDlgButtonChecked(IDC_PRJISO_ROCK_RIDGE))
            iso.ClickDlgButton(IDC_PRJISO_ROCK_RIDGE);
          auto* owner = qobject_cast<QLineEdit*>(iso.GetDlgItem(IDC_PRJISO_OWNER_ID));
          ASSERT_NE(owner, nullptr);
          owner->setFocus();
          ASSERT_TRUE(QTest::qWaitFor([owner] { return owner->hasFocus(); }));
          owner->selectAll();
          QTest::keyClicks(QApplication::focusWidget(), "-77");
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
          EXPECT_FALSE(d.IsEnded());
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
          EXPECT_FALSE(d.IsEnded());
          EXPECT_EQ(owner->text(), "-77");
          // Leaving the emptied field is never refused: the focus moves on.
          owner->clear();
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
          EXPECT_NE(QApplication::focusWidget(), owner);
          // Escape outside the pages is the wizard's Cancel.
          d.GotoDlgCtrl(IDC_NEWPRJ_NAME);
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
          EXPECT_TRUE(d.IsEnded());
          EXPECT_EQ(d.EndCode(), ui::IDCANCEL);
        });
      },
      path));
  EXPECT_TRUE(services_.boxes.shown.empty());
}

TEST_F(WizardTest, EnterInTheNameCreatesAndTabReachesTheVisiblePage) {
  std::string path;
  EXPECT_TRUE(RunNewProject(
      20,
      [](CNewPrjDlg& wizard) {
        onActiveWizard(wizard, [](CNewPrjDlg& d) {
          // From the option tabs, Tab goes into the audio page, the only one shown.
          QWidget* tabs = d.GetDlgItem(IDC_NEWPRJ_OPTION_TABS);
          QWidget* bar = tabs->findChild<QTabBar*>();
          bar->setFocus();
          ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->hasFocus(); }));
          QTest::keyClick(bar, Qt::Key_Tab);
          QWidget* focus = QApplication::focusWidget();
          ASSERT_NE(focus, nullptr);
          EXPECT_TRUE(d.AudioPage()->window()->isAncestorOf(focus))
              << focus->metaObject()->className() << " " << ui::ControlIdOf(focus);

          d.GotoDlgCtrl(IDC_NEWPRJ_NAME);
          d.SelectAllText(IDC_NEWPRJ_NAME);
          QTest::keyClicks(QApplication::focusWidget(), "BYKEY");
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
          EXPECT_TRUE(d.IsEnded());
          EXPECT_EQ(d.EndCode(), ui::IDOK);
        });
      },
      path));
  EXPECT_EQ(path, (work / "BYKEY.VOL").string());
}

}  // namespace
}  // namespace project::test
