// The help-text editor offscreen over a help-text source and an ids header
// of the test's own: a control's entry added, each language edited and
// saved; a missing source or symbol leaves nothing to edit.
#include <kelnui/testing/scriptedui.h>
#include <testsupport/hermetic.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <app/dialogs/dialogids.h>
#include <app/dialogs/helpsourcefile.h>
#include <app/dialogs/helptextinputdlg.h>
#include <app/dialogs/helptextmodedlg.h>

namespace app {
namespace {

namespace fs = std::filesystem;

// The fixture writes an ids header that defines IDC_SAMPLE_NAME as 4292 and a help source holding
// the first two lines of one entry, with LF ends. ScopedServices stands in for modal dialogs and
// message boxes with scripted ones.
class HelpTextInputTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = keln::test::freshFolder("helpinput");
    std::ofstream(folder_ / "sampleids.h") << "inline constexpr int IDC_SAMPLE_NAME = 4292;\n";
    std::ofstream(folder_ / "helplang.str") << "Directive:  \nLabel:  IDC_OTHER\n";
  }
  fs::path folder_;
  ui::testing::ScopedServices services_;
};

TEST_F(HelpTextInputTest, EntryIsAddedAndEveryLanguageEditedAndSaved) {
  // The script runs in place of the modal loop for this template and sees the dialog after its
  // setup.
  services_.modal.byTemplate[CHelpTextInputDlg::IDD] = [](ui::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(IDC_HELPINPUT_SYMBOL), "IDC_SAMPLE_NAME");
    ui::ComboBox languages = d.Combo(IDC_HELPINPUT_LANGUAGE);
    ASSERT_EQ(languages.GetCount(), kHelpLanguageCount);
    for (int l = 0; l < kHelpLanguageCount; ++l) {
      languages.SetCurSel(l);
      // SetCurSel alone sends no notification, so CBN_SELCHANGE is sent by hand to make the dialog
      // switch to that language.
      d.Command(IDC_HELPINPUT_LANGUAGE, ui::CBN_SELCHANGE);
      d.SetDlgItemText(IDC_HELPINPUT_TEXT,
                       std::string("Name \"") + kHelpLanguages[l] + "\"\nline two");
      // Apply stores the current language's text before the next language is selected.
      d.ClickDlgButton(IDC_HELPINPUT_APPLY);
    }
    d.ClickDlgButton(ui::IDOK);
    EXPECT_TRUE(d.IsEnded());
  };
  CHelpTextInputDlg dlg(folder_ / "helplang.str", folder_);
  // FindControlSymbol runs before DoModal, so the dialog opens showing IDC_SAMPLE_NAME. The header
  // is searched in folder_, the second constructor argument.
  ASSERT_TRUE(dlg.FindControlSymbol(4292));
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);

  HelpSourceFile saved;
  ASSERT_TRUE(saved.Load(folder_ / "helplang.str"));
  EXPECT_EQ(saved.Lines()[1], "Label:  IDC_OTHER") << "the other entry stays";
  const auto entry = saved.FindEntry("IDC_SAMPLE_NAME");
  ASSERT_TRUE(entry);
  for (int l = 0; l < kHelpLanguageCount; ++l) {
    EXPECT_EQ(saved.Text(*entry, l), std::string("Name \"") + kHelpLanguages[l] + "\"\nline two");
    EXPECT_EQ(saved.Lines()[*saved.LanguageLine(*entry, l) + 1],
              std::string(kHelpLanguages[l]) + "_Chk:  1");
  }
  // Two old lines plus one full entry. Each text's embedded newline was escaped, so no text added
  // a line.
  EXPECT_EQ(saved.Lines().size(), 2u + kHelpEntryLines) << "an entry never splits";
}

TEST_F(HelpTextInputTest, MissingSourceOrSymbolLeavesNothingToEdit) {
  bool editable = true;
  std::string symbol;
  services_.modal.byTemplate[CHelpTextInputDlg::IDD] = [&](ui::Dialog& d) {
    // editable stays true if either OK or Apply is enabled, so false means both are disabled.
    editable = d.IsDlgItemEnabled(ui::IDOK) || d.IsDlgItemEnabled(IDC_HELPINPUT_APPLY);
    symbol = d.GetDlgItemText(IDC_HELPINPUT_SYMBOL);
  };
  CHelpTextInputDlg unknown(folder_ / "helplang.str", folder_);
  // Only 4292 is defined in the header, so 42920 has no symbol.
  EXPECT_FALSE(unknown.FindControlSymbol(42920));
  unknown.DoModal();
  EXPECT_FALSE(editable);
  EXPECT_EQ(symbol, "ID Not found.");

  editable = true;
  CHelpTextInputDlg missing(folder_ / "none.str", folder_);
  ASSERT_TRUE(missing.FindControlSymbol(4292));
  missing.DoModal();
  EXPECT_FALSE(editable);
  // Only the missing source shows a message box; the unknown id is reported in the symbol field
  // alone.
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_EQ(services_.boxes.shown[0].text, "Can't read from " + (folder_ / "none.str").string());
}

TEST_F(HelpTextInputTest, ModeBoxesExcludeEachOther) {
  services_.modal.byTemplate[CHelpTextModeDlg::IDD] = [](ui::Dialog& d) {
    // The mode dialog opens with Show checked. Checking Change and sending BN_CLICKED must clear
    // Show.
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_HELPMODE_SHOW), 1);
    d.CheckDlgButton(IDC_HELPMODE_CHANGE, 1);
    d.Command(IDC_HELPMODE_CHANGE, ui::BN_CLICKED);
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_HELPMODE_SHOW), 0);
    d.ClickDlgButton(ui::IDOK);
  };
  CHelpTextModeDlg mode;
  EXPECT_EQ(mode.DoModal(), ui::IDOK);
  EXPECT_TRUE(mode.Change());
  EXPECT_FALSE(mode.Show());
}

}  // namespace
}  // namespace app
