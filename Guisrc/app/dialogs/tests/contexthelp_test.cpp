// Context help of the dialog, page and sheet bases: F1, the help mode and
// its one click, the popup's closing.
#include <gtest/gtest.h>
#include <kelnui/mainwnd.h>
#include <kelnui/testing/scriptedui.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <app/dialogs/dialogids.h>
#include <app/dialogs/kelndialog.h>
#include <app/dialogs/kelnpropertypage.h>
#include <app/dialogs/kelnpropertysheet.h>
#include <app/testing/testtexts.h>

namespace {

using namespace app;

// Control ids: kNamed gets a help text in SetUp, and kUnnamed has none.
constexpr int kNamed = 4480, kUnnamed = 4481;

// Two edits and a button with ID_HELP, the button that starts help mode.
const ui::DialogTemplate kTemplate{9301,
                                   "Help test",
                                   150,
                                   80,
                                   0,
                                   8,
                                   {
                                       {ui::Ctl::Edit, kNamed, "", 10, 10, 60, 12, 0},
                                       {ui::Ctl::Edit, kUnnamed, "", 10, 30, 60, 12, 0},
                                       {ui::Ctl::Button, ui::ID_HELP, "Help", 90, 60, 50, 14, 0},
                                   }};
// Registers the template so that CKelnDialog can be created from its id.
const ui::TemplateRegistration kRegistration(kTemplate);

class HelpTest : public testing::Test {
 protected:
  // Help mode is global, so every test starts and ends with it off. The text for kNamed is added
  // for each test and removed afterwards.
  void SetUp() override {
    apptest::helpTable()[kNamed] = "Type the code of the track.";
    ui::SetHelpMode(false);
  }
  void TearDown() override {
    apptest::helpTable().erase(kNamed);
    ui::SetHelpMode(false);
  }
  apptest::ScopedTexts texts;
  ui::testing::ScopedServices services;
};

// The focus goes to the edit first so that the F1 key event reaches it. The popup holds the
// table's text both as ShownText and in its label.
TEST_F(HelpTest, F1OverAControlShowsItsTextAtTheMouse) {
  CKelnDialog d(kTemplate.id);
  ASSERT_TRUE(d.Create());
  d.ShowWindow(true);
  d.GotoDlgCtrl(kNamed);
  QTest::keyClick(d.GetDlgItem(kNamed), Qt::Key_F1);
  CCsHelpDlg* popup = d.Help().Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsShowing());
  EXPECT_EQ(popup->ShownText(), "Type the code of the track.");
  EXPECT_EQ(popup->GetDlgItemText(IDC_CSHELP_TEXT), "Type the code of the track.");
}

// Text 1425 is the fallback for an id without text. When 1425 is missing too, OnHelpInfo still
// returns true but shows no popup.
TEST_F(HelpTest, UnknownIdShowsTheGeneralTextAndEmptyShowsNothing) {
  CKelnDialog d(kTemplate.id);
  ASSERT_TRUE(d.Create());
  EXPECT_TRUE(d.OnHelpInfo(ui::HelpInfo{kUnnamed, QPoint(20, 20)}));
  EXPECT_EQ(d.Help().Popup()->ShownText(), apptest::helpTable()[1425]);

  std::string general = apptest::helpTable()[1425];
  apptest::helpTable().erase(1425);
  EXPECT_TRUE(d.OnHelpInfo(ui::HelpInfo{kUnnamed, QPoint(20, 20)})) << "still handled";
  EXPECT_FALSE(d.Help().Popup()->IsShowing());
  apptest::helpTable()[1425] = general;
}

TEST_F(HelpTest, SecondRequestReplacesThePopup) {
  CKelnDialog d(kTemplate.id);
  ASSERT_TRUE(d.Create());
  d.OnHelpInfo(ui::HelpInfo{kNamed, QPoint(20, 20)});
  // Guarded, so the test can see the first popup's window deleted when the second request replaces
  // it.
  QPointer<QWidget> first = d.Help().Popup()->GetSafeHwnd();
  d.OnHelpInfo(ui::HelpInfo{kUnnamed, QPoint(30, 30)});
  EXPECT_TRUE(first.isNull()) << "the first popup's window went with its object";
  EXPECT_EQ(d.Help().Popup()->ShownText(), apptest::helpTable()[1425]);
}

TEST_F(HelpTest, HelpModeShowsOneClickAndEnds) {
  CKelnDialog d(kTemplate.id);
  ASSERT_TRUE(d.Create());
  d.ShowWindow(true);
  // Clicking Help turns on the global help mode, and the next button-up picks the control under
  // it.
  d.ClickDlgButton(ui::ID_HELP);
  EXPECT_TRUE(ui::GetHelpMode());
  QRect named = d.GetDlgItemRect(kNamed);
  // OnLButtonUp takes a screen point, hence the mapping of the control's centre to global
  // coordinates.
  QPoint over = d.window()->mapToGlobal(named.center());
  d.OnLButtonUp(over);
  EXPECT_FALSE(ui::GetHelpMode()) << "one click ends help mode";
  // No mouse grab may remain, so that later clicks reach their windows normally.
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  ASSERT_NE(d.Help().Popup(), nullptr);
  EXPECT_EQ(d.Help().Popup()->ShownText(), "Type the code of the track.");
  // The next click is an ordinary click.
  d.OnLButtonUp(over);
  // Help mode is already off, so this click must not bring up an empty popup.
  EXPECT_FALSE(d.Help().Popup()->IsShowing() && d.Help().Popup()->ShownText().empty());
}

TEST_F(HelpTest, ClickOnTheWindowEdgeShowsNothingAndFreesTheMouse) {
  CKelnDialog d(kTemplate.id);
  ASSERT_TRUE(d.Create());
  d.ShowWindow(true);
  d.ClickDlgButton(ui::ID_HELP);
  QRect r = d.GetWindowRect();
  // The frame's top-left corner lies over no control; help mode still ends and the mouse is freed,
  // with nothing shown.
  d.OnLButtonUp(r.topLeft());
  EXPECT_FALSE(d.Help().Popup()->IsShowing());
  EXPECT_FALSE(ui::GetHelpMode());
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(HelpTest, PopupClosesOnEscapeAndOnAClickButTheObjectStays) {
  CKelnDialog d(kTemplate.id);
  ASSERT_TRUE(d.Create());
  d.OnHelpInfo(ui::HelpInfo{kNamed, QPoint(20, 20)});
  CCsHelpDlg* popup = d.Help().Popup();
  // Escape closes the popup's window. After one turn of the event loop the window is gone, but
  // Help() still holds the same popup object.
  QTest::keyClick(popup->window(), Qt::Key_Escape);
  ui::testing::RunEventLoopOnce();
  EXPECT_EQ(popup->GetSafeHwnd(), nullptr);
  EXPECT_EQ(d.Help().Popup(), popup);

  d.OnHelpInfo(ui::HelpInfo{kNamed, QPoint(20, 20)});
  popup = d.Help().Popup();
  // A click anywhere in the popup closes it the same way.
  QTest::mouseClick(popup->window(), Qt::LeftButton);
  ui::testing::RunEventLoopOnce();
  EXPECT_EQ(popup->GetSafeHwnd(), nullptr);

  // A closed popup whose window is still to be deleted, replaced at once.
  d.OnHelpInfo(ui::HelpInfo{kNamed, QPoint(20, 20)});
  // Return closes this popup, and the new request arrives before the old window's deletion has
  // run. The new popup must still be showing once the loop turns.
  QTest::keyClick(d.Help().Popup()->window(), Qt::Key_Return);
  d.OnHelpInfo(ui::HelpInfo{kUnnamed, QPoint(20, 20)});
  ui::testing::RunEventLoopOnce();
  EXPECT_TRUE(d.Help().Popup()->IsShowing());
}

TEST_F(HelpTest, PopupIsYellowOverABlackShadow) {
  CKelnDialog d(kTemplate.id);
  ASSERT_TRUE(d.Create());
  QRect screen = QGuiApplication::primaryScreen()->geometry();
  // A request near the bottom right corner forces the popup to move back onto the screen.
  d.OnHelpInfo(ui::HelpInfo{kNamed, QPoint(screen.width() - 10, screen.height() - 10)});
  CCsHelpDlg* popup = d.Help().Popup();
  auto bg = [&](int id) { return popup->GetDlgItem(id)->palette().color(QPalette::Window); };
  EXPECT_EQ(bg(IDC_CSHELP_TEXT), QColor(255, 255, 239));
  EXPECT_EQ(bg(IDC_CSHELP_PANEL), QColor(255, 255, 239));
  EXPECT_EQ(bg(IDC_CSHELP_SHADOW), QColor(0, 0, 0));
  // Near the bottom right corner the popup moved to stay on the screen.
  QRect w = popup->window()->geometry();
  // Leaving out the 8-pixel shadow, the window's right and bottom edges fall on the last screen
  // pixel, so the panel moved by exactly its overflow.
  EXPECT_EQ(w.right() - 8, screen.width() - 1);
  EXPECT_EQ(w.bottom() - 8, screen.height() - 1);
}

// A help text of several lines shows whole: the label the popup sizes
// for the wrapped lines holds all of them, the last one included.
TEST_F(HelpTest, PopupShowsEveryLineOfALongText) {
  // The text has an explicit newline and runs past the wrap width, so it spans several wrapped
  // lines.
  const std::string longText =
      "There is no particular help for this item.\nPress F1 over another control, or click the "
      "Help button and then a control, to see what that control does. The user guide on the "
      "Help menu describes every window of KELN.";
  apptest::helpTable()[kUnnamed] = longText;
  CKelnDialog d(kTemplate.id);
  ASSERT_TRUE(d.Create());
  d.OnHelpInfo(ui::HelpInfo{kUnnamed, QPoint(20, 20)});
  // The table entry is removed right after the request; the popup keeps the text it was given.
  apptest::helpTable().erase(kUnnamed);
  CCsHelpDlg* popup = d.Help().Popup();
  ASSERT_TRUE(popup->IsShowing());
  QWidget* label = popup->GetDlgItem(IDC_CSHELP_TEXT);
  // The label must be at least as large as its own size hint, so that no line is clipped.
  const QSize needed = label->sizeHint();
  EXPECT_GE(label->height(), needed.height());
  EXPECT_GE(label->width(), needed.width());
  // The label lies inside the panel and the window.
  const QRect panel = popup->GetDlgItem(IDC_CSHELP_PANEL)->geometry();
  EXPECT_TRUE(panel.contains(label->geometry()));
  EXPECT_LE(panel.bottom(), popup->window()->height() - 1);
}

// A page holding only the kNamed edit, made with DS_CHILD so the sheet can embed it.
class HelpPage : public CKelnPropertyPage {
 public:
  HelpPage() : CKelnPropertyPage(kPage.id) {}
  static inline const ui::DialogTemplate kPage{
      9302, "Page", 120, 60, ui::DS_CHILD, 8, {{ui::Ctl::Edit, kNamed, "", 10, 10, 60, 12, 0}}};
  static inline const ui::TemplateRegistration kRegistration{kPage};
};

// The page answers F1 through its own ContextHelp. Help mode belongs to the sheet, whose button-up
// finds the page's control and shows the popup from the sheet's help.
TEST_F(HelpTest, PageAndSheetAnswerF1AndTheSheetHasHelpMode) {
  HelpPage page;
  CKelnPropertySheet sheet(std::string("Settings"));
  sheet.ShowHelpButton(true);
  sheet.AddPage(&page);
  // The script runs while the sheet is modal, so the page exists; the script ends the sheet with
  // OK.
  services.modal.any = [&](ui::Dialog& d) {
    page.GotoDlgCtrl(kNamed);
    QTest::keyClick(page.GetDlgItem(kNamed), Qt::Key_F1);
    ASSERT_NE(page.Help().Popup(), nullptr);
    EXPECT_EQ(page.Help().Popup()->ShownText(), "Type the code of the track.");

    d.ClickDlgButton(ui::ID_HELP);
    EXPECT_TRUE(ui::GetHelpMode());
    QPoint over = page.window()->mapToGlobal(page.GetDlgItemRect(kNamed).center());
    sheet.OnLButtonUp(over);
    EXPECT_FALSE(ui::GetHelpMode());
    ASSERT_NE(sheet.Help().Popup(), nullptr);
    EXPECT_EQ(sheet.Help().Popup()->ShownText(), "Type the code of the track.");
    d.ClickDlgButton(ui::IDOK);
  };
  EXPECT_EQ(sheet.DoModal(), ui::IDOK);
}

}  // namespace
