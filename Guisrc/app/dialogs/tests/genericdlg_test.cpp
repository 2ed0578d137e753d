// The generic dialog on the window layer, one case per kind family, run
// modally through scripted services.
#include <gtest/gtest.h>
#include <kelnui/services.h>
#include <kelnui/testing/scriptedui.h>

#include <QTest>

#include <app/dialogs/dialogids.h>
#include <app/dialogs/genericdlg.h>
#include <app/testing/testtexts.h>

namespace {

using app::CGenericDlg;

// Runs each dialog modally through scripted services, which call the script in place of a user.
class GenericDlgTest : public testing::Test {
 protected:
  // Runs the dialog with a script; answers the end code.
  int run(CGenericDlg& d, std::function<void(CGenericDlg&)> script) {
    // Registered under CGenericDlg's template. The static_cast assumes the dialog being run is a
    // CGenericDlg.
    services.modal.byTemplate[CGenericDlg::IDD] = [&](ui::Dialog& dlg) {
      script(static_cast<CGenericDlg&>(dlg));
    };
    return d.DoModal();
  }
  apptest::ScopedTexts texts;
  ui::testing::ScopedServices services;
};

// The caption is the application name followed by " MESSAGE", and only the first button shows,
// reading OK. Escape ends a plain message with code 2, like its button.
TEST_F(GenericDlgTest, MessageShowsOneOkAndEscapeEndsWithTwo) {
  CGenericDlg d(app::kMsgOk, "Recording was successful");
  int code = run(d, [](CGenericDlg& g) {
    EXPECT_EQ(g.GetWindowText(), ui::AppName() + " MESSAGE");
    EXPECT_TRUE(g.IsDlgItemVisible(app::IDC_GENERIC_BUTTON1));
    EXPECT_EQ(g.GetDlgItemText(app::IDC_GENERIC_BUTTON1), "OK");
    EXPECT_FALSE(g.IsDlgItemVisible(app::IDC_GENERIC_BUTTON2));
    EXPECT_FALSE(g.IsDlgItemVisible(app::IDC_GENERIC_ENTRY));
    EXPECT_EQ(g.GetDlgItemText(app::IDC_GENERIC_MESSAGE), "Recording was successful");
    // Without the entry band the dialog is shorter than its template.
    EXPECT_EQ(g.GetClientRect().height(), g.DluY(79) - (g.DluY(55) - g.DluY(35)));
    QTest::keyClick(g.window(), Qt::Key_Escape);
  });
  EXPECT_EQ(code, 2);
}

// 600 characters wrap into several lines. The message grows taller than its 20-unit template
// height, stays within 270 units of width, and the buttons move down below it.
TEST_F(GenericDlgTest, LongMessageGrowsTheDialogAndMovesTheButtonsDown) {
  CGenericDlg d(app::kMsgError, std::string(600, 'w'));
  run(d, [](CGenericDlg& g) {
    QRect button = g.GetDlgItemRect(app::IDC_GENERIC_BUTTON1);
    QRect message = g.GetDlgItemRect(app::IDC_GENERIC_MESSAGE);
    EXPECT_GT(message.height(), g.DluY(20));
    EXPECT_LE(message.width(), g.DluX(270));
    EXPECT_GE(button.top(), message.bottom());
    EXPECT_GT(g.GetClientRect().height(), g.DluY(79) - g.DluY(20));
    EXPECT_NE(g.DisplayText().find('\n'), std::string::npos);
    g.ClickDlgButton(app::IDC_GENERIC_BUTTON1);
  });
  // The only button of an error ends it with 2.
  EXPECT_EQ(d.EndCode(), 2);
}

// A yes/no question has no Escape code; only Yes (1) or No (0) end it.
TEST_F(GenericDlgTest, QuestionIgnoresEscapeAndNoAnswersZero) {
  CGenericDlg d(app::kQuestionYesNo, "Do you want to continue?");
  int code = run(d, [](CGenericDlg& g) {
    QTest::keyClick(g.window(), Qt::Key_Escape);
    g.window()->close();
    EXPECT_FALSE(g.IsEnded()) << "Esc and the close box do nothing here";
    EXPECT_EQ(g.GetDlgItemText(app::IDC_GENERIC_BUTTON2), "&No");
    g.ClickDlgButton(app::IDC_GENERIC_BUTTON2);
  });
  EXPECT_EQ(code, 0);
}

// With the range 1 to 10, "11" is refused without a message and the dialog stays open; "0x7" is
// read as hexadecimal and accepted as 7.
TEST_F(GenericDlgTest, NumberEntryStaysOpenOnARefusedValue) {
  CGenericDlg d(app::kEntryNumber, "Number of copies:");
  d.SetNumberRange(1, 10, 3, false, true);
  int code = run(d, [&](CGenericDlg& g) {
    EXPECT_TRUE(g.IsDlgItemVisible(app::IDC_GENERIC_ENTRY));
    g.SetDlgItemText(app::IDC_GENERIC_ENTRY, "11");
    QTest::keyClick(g.GetDlgItem(app::IDC_GENERIC_ENTRY), Qt::Key_Return);
    EXPECT_FALSE(g.IsEnded());
    EXPECT_TRUE(services.boxes.shown.empty()) << "no message for a refused number";
    g.SetDlgItemText(app::IDC_GENERIC_ENTRY, "0x7");
    QTest::keyClick(g.GetDlgItem(app::IDC_GENERIC_ENTRY), Qt::Key_Return);
  });
  EXPECT_EQ(code, 2);
  EXPECT_EQ(d.GetResultValue(), 7);

  // With the fourth argument true, an entry out of range is replaced by the preset value 3 instead
  // of keeping the dialog open.
  CGenericDlg withDefault(app::kEntryNumber, "Number of copies:");
  withDefault.SetNumberRange(1, 10, 3, true, true);
  withDefault.SetEntryText("11");
  EXPECT_EQ(run(withDefault, [](CGenericDlg& g) { g.ClickDlgButton(app::IDC_GENERIC_BUTTON1); }),
            2);
  EXPECT_EQ(withDefault.GetResultValue(), 3);
}

// The entry is preset with SetEntryText. OK ends with 2 and keeps the edited text, and Escape ends
// with 3.
TEST_F(GenericDlgTest, TextEntryTakesTheTextAndEscapeAnswersThree) {
  CGenericDlg d(app::kEntryText, "Volume name:");
  d.SetEntryText("OLD");
  EXPECT_EQ(run(d,
                [](CGenericDlg& g) {
                  EXPECT_EQ(g.GetDlgItemText(app::IDC_GENERIC_ENTRY), "OLD");
                  g.SetDlgItemText(app::IDC_GENERIC_ENTRY, "NEW");
                  g.ClickDlgButton(app::IDC_GENERIC_BUTTON1);
                }),
            2);
  EXPECT_EQ(d.GetEntryText(), "NEW");
  CGenericDlg e(app::kEntryText, "Volume name:");
  EXPECT_EQ(run(e, [](CGenericDlg& g) { QTest::keyClick(g.window(), Qt::Key_Escape); }), 3);
}

// The free buttons take the given captions, and SetFocusButton(1) focuses the second. Escape is
// ignored, and Enter on the second button answers its index, 1.
TEST_F(GenericDlgTest, FreeButtonsTakeTheCaptionsAndTheFocus) {
  CGenericDlg d(app::kFreeButtons, "The disc is not blank.");
  d.SetCaptions({"Retry", "Skip"}, 2);
  d.SetFocusButton(1);
  int code = run(d, [](CGenericDlg& g) {
    EXPECT_EQ(g.GetDlgItemText(app::IDC_GENERIC_BUTTON1), "Retry");
    EXPECT_EQ(g.GetDlgItemText(app::IDC_GENERIC_BUTTON2), "Skip");
    EXPECT_FALSE(g.IsDlgItemVisible(app::IDC_GENERIC_BUTTON3));
    QTest::keyClick(g.window(), Qt::Key_Escape);
    EXPECT_FALSE(g.IsEnded());
    // Enter presses the focused button.
    QTest::keyClick(g.GetDlgItem(app::IDC_GENERIC_BUTTON2), Qt::Key_Return);
  });
  EXPECT_EQ(code, 1);
}

// Without captions the dialog would have no way out: one OK answering 0.
TEST_F(GenericDlgTest, FreeButtonsWithoutCaptionsShowOneOk) {
  // An empty caption list still shows an OK button, which answers 0 like a first free button.
  CGenericDlg d(app::kFreeButtons, "Message");
  d.SetCaptions({}, 1);
  int code = run(d, [](CGenericDlg& g) {
    EXPECT_TRUE(g.IsDlgItemVisible(app::IDC_GENERIC_BUTTON1));
    EXPECT_EQ(g.GetDlgItemText(app::IDC_GENERIC_BUTTON1), "OK");
    g.ClickDlgButton(app::IDC_GENERIC_BUTTON1);
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
