/*
 * Runs the CD-Text editor over a private copy of a session's block. The nine edits show either the
 * disc's texts or one track's, chosen by the selection combo; whenever the selection changes, the
 * edits are stored into the entry they showed before the next entry is shown, and OK stores them
 * once more before handing the block to the store function. The language, character-set and genre
 * combos carry their codes as item data and are written back on every store.
 */
#include <project/dialogs/cdtextdlg.h>

#include <kelnui/dlgtemplate.h>
#include <kelnui/services.h>

#include <algorithm>

#include <app/common/apptexts.h>
#include <project/dialogs/projectdialogids.h>

namespace project {

const int CCDTextDlg::IDD = IDD_CDTEXT;

namespace {

using ui::Ctl;

constexpr ui::Style kEditStyle = ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL;
constexpr ui::Style kComboStyle = ui::WS_TABSTOP | ui::WS_VSCROLL;

// The nine edits in the order of CDTextEdit.
constexpr int kEdits[kCDTextEditCount] = {
    IDC_CDTEXT_TITLE,    IDC_CDTEXT_PERFORMER,  IDC_CDTEXT_SONGWRITER,
    IDC_CDTEXT_COMPOSER, IDC_CDTEXT_ARRANGER,   IDC_CDTEXT_MESSAGE,
    IDC_CDTEXT_PROVIDER, IDC_CDTEXT_IDENTIFIER, IDC_CDTEXT_GENRE_TEXT};

const ui::DialogTemplate kTemplate{
    CCDTextDlg::IDD,
    "CDText Editor",
    322,
    250,
    ui::DS_CENTER,
    8,
    {
        {Ctl::Static, IDC_CDTEXT_LANGUAGE_LABEL, "&Language", 7, 9, 70, 8, 0},
        {Ctl::ComboBox, IDC_CDTEXT_LANGUAGE, "", 80, 7, 235, 120, kComboStyle},
        {Ctl::Static, IDC_CDTEXT_CHARSET_LABEL, "C&haracter set", 7, 25, 70, 8, 0},
        {Ctl::ComboBox, IDC_CDTEXT_CHARSET, "", 80, 23, 235, 80, kComboStyle},
        {Ctl::Static, IDC_CDTEXT_GENRE_LABEL, "&Genre", 7, 41, 70, 8, 0},
        {Ctl::ComboBox, IDC_CDTEXT_GENRE, "", 80, 39, 235, 120, kComboStyle},
        {Ctl::Static, IDC_CDTEXT_GENRE_TEXT_LABEL, "G&enre text", 7, 57, 70, 8, 0},
        {Ctl::Edit, IDC_CDTEXT_GENRE_TEXT, "", 80, 55, 235, 12, kEditStyle},
        {Ctl::Static, IDC_CDTEXT_IDENTIFIER_LABEL, "&Identifier", 7, 73, 70, 8, 0},
        {Ctl::Edit, IDC_CDTEXT_IDENTIFIER, "", 80, 71, 235, 12, kEditStyle},
        {Ctl::Static, IDC_CDTEXT_SELECTION_LABEL, "&Selection", 7, 95, 70, 8, 0},
        {Ctl::ComboBox, IDC_CDTEXT_SELECTION, "", 80, 93, 235, 120, kComboStyle},
        {Ctl::Static, IDC_CDTEXT_TITLE_LABEL, "&Title", 7, 113, 70, 8, 0},
        {Ctl::Edit, IDC_CDTEXT_TITLE, "", 80, 111, 235, 12, kEditStyle},
        {Ctl::Static, IDC_CDTEXT_PERFORMER_LABEL, "&Performer", 7, 129, 70, 8, 0},
        {Ctl::Edit, IDC_CDTEXT_PERFORMER, "", 80, 127, 235, 12, kEditStyle},
        {Ctl::Static, IDC_CDTEXT_SONGWRITER_LABEL, "S&ongwriter", 7, 145, 70, 8, 0},
        {Ctl::Edit, IDC_CDTEXT_SONGWRITER, "", 80, 143, 235, 12, kEditStyle},
        {Ctl::Static, IDC_CDTEXT_COMPOSER_LABEL, "&Composer", 7, 161, 70, 8, 0},
        {Ctl::Edit, IDC_CDTEXT_COMPOSER, "", 80, 159, 235, 12, kEditStyle},
        {Ctl::Static, IDC_CDTEXT_ARRANGER_LABEL, "&Arranger", 7, 177, 70, 8, 0},
        {Ctl::Edit, IDC_CDTEXT_ARRANGER, "", 80, 175, 235, 12, kEditStyle},
        {Ctl::Static, IDC_CDTEXT_MESSAGE_LABEL, "&Message", 7, 193, 70, 8, 0},
        {Ctl::Edit, IDC_CDTEXT_MESSAGE, "", 80, 191, 235, 12, kEditStyle},
        {Ctl::Static, IDC_CDTEXT_PROVIDER_LABEL, "P&rovider information", 7, 209, 70, 8, 0},
        {Ctl::Edit, IDC_CDTEXT_PROVIDER, "", 80, 207, 235, 12, kEditStyle},
        {Ctl::Button, ui::IDOK, "OK", 211, 229, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON},
        {Ctl::Button, ui::IDCANCEL, "Cancel", 265, 229, 50, 14, ui::WS_TABSTOP},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CCDTextDlg::CCDTextDlg(int initialSelection, const TKCDTextDiscInfo_t& block, int trackCount,
                       StoreFunction store, ui::Wnd* parent)
    : ui::Dialog(IDD, parent),
      block_(std::make_unique<TKCDTextDiscInfo_t>(block)),
      selection_(initialSelection),
      trackCount_(std::clamp(trackCount, 0, kCDTextMaxTrack)),
      store_(std::move(store)) {
  // A selection outside the disc and the session's tracks falls back to 0, the disc; for example 5
  // in a session of 3 tracks.
  if (selection_ < 0 || selection_ > trackCount_)
    selection_ = 0;
}

CCDTextDlg::~CCDTextDlg() = default;

void CCDTextDlg::FillCombo(int id, const std::vector<CDTextChoice>& rows) {
  ui::ComboBox combo = Combo(id);
  combo.ResetContent();
  for (const CDTextChoice& row : rows) {
    // Appending at the current count keeps the table's order; each row's item data is its code.
    const int index = combo.InsertString(combo.GetCount(), row.text);
    combo.SetItemData(index, row.code);
  }
}

void CCDTextDlg::SelectByCode(int id, int code) {
  ui::ComboBox combo = Combo(id);
  // FindItemData returns the first row with the code, so a language code shared by several rows,
  // such as 4, selects the first of them; a code in no row, such as a genre of 0, leaves the combo
  // without a selection.
  if (const int row = combo.FindItemData(code); row >= 0)
    combo.SetCurSel(row);
}

int CCDTextDlg::SelectedCode(int id) {
  ui::ComboBox combo = Combo(id);
  const int row = combo.GetCurSel();
  // -1 for no selection, which StoredCDTextCode turns into 255.
  return row < 0 ? -1 : static_cast<int>(combo.GetItemData(row));
}

bool CCDTextDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  // Prepares the copy only, so the caller's block is untouched until the store function takes the
  // result.
  PrepareCDTextBlock(*block_, trackCount_);
  for (int id : kEdits)
    LimitText(id, static_cast<int>(kCDTextTextBytes));
  FillCombo(IDC_CDTEXT_LANGUAGE, CDTextLanguages());
  SelectByCode(IDC_CDTEXT_LANGUAGE, InitialCDTextLanguage(block_->LanguageCode));
  FillCombo(IDC_CDTEXT_CHARSET, CDTextCharacterSets());
  SelectByCode(IDC_CDTEXT_CHARSET, block_->CharacterSet);
  FillCombo(IDC_CDTEXT_GENRE, CDTextGenres());
  SelectByCode(IDC_CDTEXT_GENRE, block_->GenreCode);
  ui::ComboBox selection = Combo(IDC_CDTEXT_SELECTION);
  for (int i = 0; i <= trackCount_; ++i) {
    const std::string row =
        i == 0 ? app::UiText(IDS_VOLUME) : app::UiText(IDS_TRACK) + " " + std::to_string(i);
    // Row i carries i as item data, so row 0 is the disc and row n track n, matching selection_.
    selection.SetItemData(selection.InsertString(i, row), i);
  }
  // selection_ was clamped in the constructor, so it names an existing row.
  selection.SetCurSel(selection_);
  On(ui::CBN_SELCHANGE, IDC_CDTEXT_SELECTION, [this] { OnSelectionChanged(); });
  ShowFields();
  return true;
}

void CCDTextDlg::ShowFields() {
  const CDTextEdits edits = ShowCDTextEdits(*block_, selection_);
  for (int i = 0; i < kCDTextEditCount; ++i)
    SetDlgItemText(kEdits[i], edits[static_cast<size_t>(i)]);
}

void CCDTextDlg::StoreFields() {
  CDTextEdits edits;
  for (int i = 0; i < kCDTextEditCount; ++i)
    edits[static_cast<size_t>(i)] = GetDlgItemText(kEdits[i]);
  StoreCDTextEdits(*block_, selection_, edits);
  block_->CharacterSet = StoredCDTextCode(SelectedCode(IDC_CDTEXT_CHARSET));
  block_->LanguageCode = StoredCDTextCode(SelectedCode(IDC_CDTEXT_LANGUAGE));
  block_->GenreCode = StoredCDTextCode(SelectedCode(IDC_CDTEXT_GENRE));
}

void CCDTextDlg::OnSelectionChanged() {
  // Must come before selection_ changes, so the edits are saved into the entry they were showing,
  // not the newly selected one.
  StoreFields();
  ui::ComboBox selection = Combo(IDC_CDTEXT_SELECTION);
  // Without a selected row, selection_ keeps its value and the same entry is shown again.
  if (const int row = selection.GetCurSel(); row >= 0)
    selection_ = static_cast<int>(selection.GetItemData(row));
  ShowFields();
}

void CCDTextDlg::OnOK() {
  StoreFields();
  std::string why;
  // Without a store function the dialog closes with IDOK and the edited block is kept only in
  // Block().
  if (store_ && !store_(*block_, why)) {
    ui::AfxMessageBox(app::FillText(app::UiText(IDS_CDTEXT_NOT_STORED), why),
                      ui::MB_OK | ui::MB_ICONEXCLAMATION);
    // A refused block keeps the dialog open with the edits intact, the reason filled into the
    // message.
    return;
  }
  EndDialog(ui::IDOK);
}

}  // namespace project
