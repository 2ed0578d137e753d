// Data exchange both ways, and the refusals that keep the user in the dialog.
#include <gtest/gtest.h>
#include <kelnui/testing/scriptedui.h>

#include <QApplication>

#include "sampledialog.h"

namespace {

using namespace sample;

// ScopedServices makes message boxes go to services.boxes, where they are recorded and answered,
// so refusals never block on a real box.
class ExchangeTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dlg.Create());  // OnInitDialog loads the members
    dlg.ShowWindow(true);
  }
  ui::testing::ScopedServices services;
  SampleDlg dlg;
};

// First the values OnInitDialog put into the controls are checked. Then UpdateData(true) takes new
// ones back: " -50 " is accepted with its spaces, kRadioC becomes index 2, "wörld" keeps its
// non-ASCII letter, and no box is shown.
TEST_F(ExchangeTest, MembersRoundTripThroughTheControls) {
  EXPECT_EQ(dlg.GetDlgItemText(kText), "hello");
  EXPECT_EQ(dlg.GetDlgItemText(kSigned), "-7");
  EXPECT_EQ(dlg.GetDlgItemText(kUnsigned), "3000000000");
  EXPECT_EQ(dlg.IsDlgButtonChecked(kCheck), ui::BST_CHECKED);
  EXPECT_EQ(dlg.GetCheckedRadioButton(kRadioA, kRadioC), kRadioB);
  EXPECT_EQ(dlg.Combo(kCombo).GetCurSel(), 2);
  EXPECT_EQ(dlg.List(kList).GetCurSel(), 0);

  dlg.SetDlgItemText(kText, "wörld");
  dlg.SetDlgItemText(kSigned, " -50 ");
  dlg.SetDlgItemText(kUnsigned, "4000000000");
  dlg.CheckDlgButton(kCheck, ui::BST_UNCHECKED);
  dlg.CheckRadioButton(kRadioA, kRadioC, kRadioC);
  dlg.Combo(kCombo).SetCurSel(0);
  dlg.List(kList).SetCurSel(1);
  ASSERT_TRUE(dlg.UpdateData(true));
  EXPECT_EQ(dlg.text, "wörld");
  EXPECT_EQ(dlg.signedValue, -50);
  EXPECT_EQ(dlg.unsignedValue, 4000000000u);
  EXPECT_EQ(dlg.check, 0);
  EXPECT_EQ(dlg.radio, 2);
  EXPECT_EQ(dlg.combo, 0);
  EXPECT_EQ(dlg.list, 1);
  EXPECT_TRUE(services.boxes.shown.empty());
}

// Each row: the control, its text, the message, the member left as it was.
TEST_F(ExchangeTest, RefusalsShowTheStandardMessageAndFocusTheControl) {
  struct Row {
    const char* name;
    int id;
    const char* text;
    std::string message;
  };
  // Out of range is judged against the dialog's limits: -50 to 50 signed, 10 to 4000000000
  // unsigned, 5 characters of text. Each message spells its limits out.
  const Row rows[] = {
      {"letters in a signed number", kSigned, "12a", ui::kMsgNotANumber},
      {"empty signed number", kSigned, "", ui::kMsgNotANumber},
      {"signed overflow", kSigned, "2147483648", ui::kMsgNotANumber},
      {"signed out of range", kSigned, "51", "Please enter a number from -50 to 50."},
      {"sign on an unsigned number", kUnsigned, "-1", ui::kMsgNotUnsigned},
      {"unsigned beyond 32 bits", kUnsigned, "4294967296", ui::kMsgNotUnsigned},
      {"unsigned below range", kUnsigned, "9", "Please enter a number from 10 to 4000000000."},
      {"text too long", kLimited, "abcdef", "Please enter no more than 5 characters."},
  };
  // Each row resets the members, pushes them into the controls with UpdateData(false) and clears
  // recorded boxes, so only that row's refusal is counted.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A refused range check has stored its value; start each row afresh.
    dlg.signedValue = -7;
    dlg.unsignedValue = 3000000000u;
    dlg.limited = "abc";
    EXPECT_TRUE(dlg.UpdateData(false));
    services.boxes.shown.clear();
    dlg.SetDlgItemText(r.id, r.text);
    // Pressing OK runs the exchange. A refusal must keep the dialog open, show exactly one box and
    // move the focus to the control at fault.
    dlg.ClickDlgButton(ui::IDOK);
    EXPECT_FALSE(dlg.IsEnded()) << "a refused value keeps the dialog open";
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    EXPECT_EQ(services.boxes.shown[0].text, r.message);
    EXPECT_EQ(dlg.window()->focusWidget(), dlg.GetDlgItem(r.id));
  }
  // Nothing after the refused control was taken.
  EXPECT_EQ(dlg.check, 1);
}

TEST_F(ExchangeTest, AcceptedValuesEndTheDialogWithOk) {
  // A leading plus is accepted for a signed number; the accepted value ends the dialog with IDOK.
  dlg.SetDlgItemText(kSigned, "+12");
  dlg.ClickDlgButton(ui::IDOK);
  EXPECT_TRUE(dlg.IsEnded());
  EXPECT_EQ(dlg.EndCode(), ui::IDOK);
  EXPECT_EQ(dlg.signedValue, 12);
}

TEST(Parsers, DecimalThirtyTwoBitForms) {
  struct Row {
    const char* text;
    bool ok;
    std::int32_t value;
  };
  // The full int32 range parses. One past INT32_MIN, hexadecimal, an inner space and a bare minus
  // are refused; v is compared only when parsing succeeds.
  const Row rows[] = {{"0", true, 0},
                      {"-2147483648", true, INT32_MIN},
                      {"2147483647", true, INT32_MAX},
                      {"-2147483649", false, 0},
                      {"0x10", false, 0},
                      {"1 2", false, 0},
                      {"-", false, 0}};
  for (const Row& r : rows) {
    std::int32_t v = 0;
    EXPECT_EQ(ui::ParseInt32(r.text, &v), r.ok) << r.text;
    if (r.ok) {
      EXPECT_EQ(v, r.value) << r.text;
    }
  }
  std::uint32_t u = 0;
  EXPECT_TRUE(ui::ParseUInt32("4294967295", &u));
  EXPECT_EQ(u, 4294967295u);
  // ParseUInt32 refuses a plus sign, unlike the signed field, and refuses a number too large for
  // 32 bits.
  EXPECT_FALSE(ui::ParseUInt32("+1", &u));
  EXPECT_FALSE(ui::ParseUInt32("99999999999999999999999", &u));
}

}  // namespace
