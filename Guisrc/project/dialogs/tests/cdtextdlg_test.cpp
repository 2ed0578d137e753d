// The CD-Text editor offscreen through its control ids: selections keep
// their edits, Cancel stores nothing, the combos open and store the codes,
// and a block the session refuses keeps the dialog open with the reason.
#include <app/testing/englishtexts.h>
#include <kelnui/testing/scriptedui.h>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <cstring>
#include <memory>

#include <project/dialogs/cdtextdlg.h>
#include <project/dialogs/projectdialogids.h>
#include <project/dialogs/projectdialogs.h>

namespace project::test {
namespace {

class CDTextDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(texts_.ok());
    std::memset(block_.get(), 0, sizeof *block_);
  }
  // Runs the editor through the document's factory; the stores it made.
  bool Run(int track, int trackCount, std::function<void(ui::Dialog&)> script,
           bool refuse = false) {
    ui_.modal.byTemplate[CCDTextDlg::IDD] = std::move(script);
    const DocumentDialogs dialogs = MakeDocumentDialogs({});
    return dialogs.cdText(track, *block_, trackCount,
                          [&](const TKCDTextDiscInfo_t& b, std::string& why) {
                            ++stores_;
                            if (refuse) {
                              why = "the session is closed";
                              return false;
                            }
                            *block_ = b;
                            return true;
                          });
  }
  static void Choose(ui::Dialog& d, int id, int row) {
    d.Combo(id).SetCurSel(row);
    d.Command(id, ui::CBN_SELCHANGE);
  }

  apptest::EnglishTexts texts_;
  ui::testing::ScopedServices ui_;
  std::unique_ptr<TKCDTextDiscInfo_t> block_ = std::make_unique<TKCDTextDiscInfo_t>();
  int stores_ = 0;
};

TEST_F(CDTextDlgTest, SelectionsKeepTheirEditsUntilOK) {
  std::strcpy(block_->Entries[3].Title, "Old three");
  const bool ok = Run(3, 12, [](ui::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), "CDText Editor");
    ui::ComboBox selection = d.Combo(IDC_CDTEXT_SELECTION);
    ASSERT_EQ(selection.GetCount(), 13);
    EXPECT_EQ(selection.GetLBText(0), "Volume");
    EXPECT_EQ(selection.GetLBText(12), "Track 12");
    EXPECT_EQ(selection.GetCurSel(), 3);
    EXPECT_EQ(d.GetDlgItemText(IDC_CDTEXT_TITLE), "Old three");
    d.SetDlgItemText(IDC_CDTEXT_TITLE, "New three");
    d.SetDlgItemText(IDC_CDTEXT_IDENTIFIER, "ID");
    Choose(d, IDC_CDTEXT_SELECTION, 0);
    EXPECT_EQ(d.GetDlgItemText(IDC_CDTEXT_TITLE), "");
    EXPECT_EQ(d.GetDlgItemText(IDC_CDTEXT_IDENTIFIER), "ID");
    d.SetDlgItemText(IDC_CDTEXT_TITLE, "Album");
    Choose(d, IDC_CDTEXT_SELECTION, 3);
    EXPECT_EQ(d.GetDlgItemText(IDC_CDTEXT_TITLE), "New three");
    d.ClickDlgButton(ui::IDOK);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(stores_, 1);
  EXPECT_STREQ(block_->Entries[3].Title, "New three");
  EXPECT_STREQ(block_->Disc.Title, "Album");
  EXPECT_STREQ(block_->Disc.Identifier, "ID");
  EXPECT_EQ(block_->LastTrack, 12);
  EXPECT_EQ(block_->Enabled, 1);
}

TEST_F(CDTextDlgTest, CancelStoresNothing) {
  std::strcpy(block_->Disc.Title, "Kept");
  const auto before = std::make_unique<TKCDTextDiscInfo_t>(*block_);
  EXPECT_FALSE(Run(0, 2, [](ui::Dialog& d) {
    d.SetDlgItemText(IDC_CDTEXT_TITLE, "Changed");
    Choose(d, IDC_CDTEXT_SELECTION, 1);
    d.ClickDlgButton(ui::IDCANCEL);
  }));
  EXPECT_EQ(stores_, 0);
  EXPECT_EQ(std::memcmp(block_.get(), before.get(), sizeof *before), 0);
}

TEST_F(CDTextDlgTest, CombosOpenOnTheRecordsCodesAndStoreTheChosenOnes) {
  // Language 0 opens on Default; genre 0 opens on no row and is stored as
  // 255, the code of a combo without a selection.
  Run(0, 1, [](ui::Dialog& d) {
    ui::ComboBox language = d.Combo(IDC_CDTEXT_LANGUAGE);
    EXPECT_EQ(language.GetLBText(language.GetCurSel()), "Default");
    EXPECT_EQ(d.Combo(IDC_CDTEXT_GENRE).GetCurSel(), -1);
    EXPECT_EQ(d.Combo(IDC_CDTEXT_CHARSET).GetCurSel(), 0);
    Choose(d, IDC_CDTEXT_LANGUAGE, 19);  // Flemish
    Choose(d, IDC_CDTEXT_CHARSET, 5);    // Default
    d.ClickDlgButton(ui::IDOK);
  });
  EXPECT_EQ(static_cast<int>(block_->GenreCode), 255);
  EXPECT_EQ(block_->LanguageCode, 19);
  EXPECT_EQ(block_->CharacterSet, 0xFF);
  // Dutch and Flemish share code 19: the first row is shown.
  Run(0, 1, [](ui::Dialog& d) {
    ui::ComboBox language = d.Combo(IDC_CDTEXT_LANGUAGE);
    EXPECT_EQ(language.GetLBText(language.GetCurSel()), "Dutch");
    Choose(d, IDC_CDTEXT_GENRE, 12);  // Jazz
    d.ClickDlgButton(ui::IDOK);
  });
  EXPECT_EQ(static_cast<int>(block_->GenreCode), 14);
  // Codes of no table open on no row, and each such combo stores 255.
  block_->CharacterSet = 0x05;
  block_->LanguageCode = 3;
  block_->GenreCode = 40;
  Run(0, 1, [](ui::Dialog& d) {
    for (int id : {IDC_CDTEXT_CHARSET, IDC_CDTEXT_LANGUAGE, IDC_CDTEXT_GENRE})
      EXPECT_EQ(d.Combo(id).GetCurSel(), -1) << id;
    d.ClickDlgButton(ui::IDOK);
  });
  EXPECT_EQ(block_->CharacterSet, 255);
  EXPECT_EQ(block_->LanguageCode, 255);
  EXPECT_EQ(static_cast<int>(block_->GenreCode), 255);
}

// What a user types stops at the record's 160 bytes in every edit, on a
// character boundary; a session of more than 99 tracks offers tracks 1 to
// 99, the entries the record holds.
TEST_F(CDTextDlgTest, EditsTakeAtMost160BytesAndTheSelectionStopsAtTrack99) {
  const int edits[] = {IDC_CDTEXT_TITLE,    IDC_CDTEXT_PERFORMER,  IDC_CDTEXT_SONGWRITER,
                       IDC_CDTEXT_COMPOSER, IDC_CDTEXT_ARRANGER,   IDC_CDTEXT_MESSAGE,
                       IDC_CDTEXT_PROVIDER, IDC_CDTEXT_IDENTIFIER, IDC_CDTEXT_GENRE_TEXT};
  Run(99, 120, [&](ui::Dialog& d) {
    ui::ComboBox selection = d.Combo(IDC_CDTEXT_SELECTION);
    EXPECT_EQ(selection.GetCount(), 100);
    EXPECT_EQ(selection.GetLBText(99), "Track 99");
    EXPECT_EQ(selection.GetCurSel(), 99);
    for (int id : edits) {
      auto* edit = qobject_cast<QLineEdit*>(d.GetDlgItem(id));
      ASSERT_NE(edit, nullptr) << id;
      // An "é" (two bytes in UTF-8) typed 100 times.
      for (int i = 0; i < 100; ++i)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_Eacute, QString(QChar(0xE9)),
                            Qt::NoModifier);
      EXPECT_EQ(d.GetDlgItemText(id).size(), 160u) << id;
    }
    d.ClickDlgButton(ui::IDOK);
  });
  EXPECT_EQ(std::strlen(block_->Entries[99].Title), 160u);
  EXPECT_EQ(std::string(block_->Entries[99].Title, 2), "\xC3\xA9");
  EXPECT_EQ(std::strlen(block_->Disc.Identifier), 160u);
  EXPECT_EQ(block_->LastTrack, 99);
}

TEST_F(CDTextDlgTest, ARefusedStoreIsShownAndTheDialogStaysOpen) {
  bool stillOpen = false;
  EXPECT_FALSE(Run(
      0, 1,
      [&](ui::Dialog& d) {
        d.ClickDlgButton(ui::IDOK);
        stillOpen = !d.IsEnded();
        d.ClickDlgButton(ui::IDCANCEL);
      },
      true));
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(stores_, 1);
  ASSERT_EQ(ui_.boxes.shown.size(), 1u);
  EXPECT_NE(ui_.boxes.shown[0].text.find("the session is closed"), std::string::npos);
}

}  // namespace
}  // namespace project::test
