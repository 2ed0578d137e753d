/*
 * Builds the ISO options page of the new-project wizard: how names that are not ISO names are
 * handled, the optimize option, and Rock Ridge with owner and group ids and two rows of nine
 * permission boxes. The template is generated at startup so that the eighteen mode boxes are laid
 * out in a grid. The wizard shapes the page through SetNameHandlingChoices, ShowRockRidgeOption
 * and ShowOptimizeOption. Click and selection handlers keep s_ current, while the ids pass through
 * DoDataExchange and the modes are read from the boxes only in GetSettings.
 */
#include <project/dialogs/newprjprefisopage.h>

#include <kelnui/dlgtemplate.h>

#include <QIntValidator>
#include <QLineEdit>

#include <app/common/apptexts.h>
#include <project/dialogs/projectdialogids.h>

namespace project {

const int CNewPrjPrefISOPage::IDD = IDD_NEWPRJ_ISO;

namespace {

using ui::Ctl;

// Mode bits 0x100 down to 0x1: owner r w x, group r w x, other r w x.
constexpr int kFileModeBoxes[9] = {4980, 4981, 4982, 4972, 4973, 4974, 4977, 4978, 4979};
constexpr int kDirModeBoxes[9] = {4969, 4970, 4971, 4961, 4962, 4963, 4966, 4967, 4968};
// Every control other than the mode boxes that is shown or hidden with the Rock Ridge details, the
// two id fields included.
constexpr int kDetailLabels[] = {
    IDC_PRJISO_OWNER_LABEL,     IDC_PRJISO_GROUP_LABEL,    IDC_PRJISO_OTHER_LABEL,
    IDC_PRJISO_FILE_MODE_LABEL, IDC_PRJISO_DIR_MODE_LABEL, IDC_PRJISO_OWNER_ID_LABEL,
    IDC_PRJISO_GROUP_ID_LABEL,  IDC_PRJISO_HEAD_R,         IDC_PRJISO_HEAD_W,
    IDC_PRJISO_HEAD_X,          IDC_PRJISO_OWNER_ID,       IDC_PRJISO_GROUP_ID};
// Row order of the name list: row n holds name-handling code n + 1.
constexpr int kNameHandlingTexts[6] = {IDS_NAMES_JOLIET_LONG,      IDS_NAMES_JOLIET_8_3,
                                       IDS_NAMES_ISO_UNTRANSLATED, IDS_NAMES_ISO_UPPER_CASE,
                                       IDS_NAMES_ISO_LONG,         IDS_NAMES_ISO_8_3};

ui::DialogTemplate makeTemplate() {
  ui::DialogTemplate t{CNewPrjPrefISOPage::IDD, "", 462, 76, ui::DS_CHILD, 8, {}};
  auto& c = t.controls;
  c = {
      {Ctl::Static, IDC_PRJISO_NAMES_LABEL, "Non &ISO name handling", 4, 3, 100, 10, 0,
       IDS_PRJISO_NAMES},
      {Ctl::ComboBox, IDC_PRJISO_NAMES, "", 106, 1, 300, 100, ui::WS_TABSTOP},
      {Ctl::CheckBox, IDC_PRJISO_OPTIMIZE, "Optimize for adding additional files after import", 4,
       16, 300, 10, ui::WS_TABSTOP},
      {Ctl::CheckBox, IDC_PRJISO_ROCK_RIDGE, "Add &UNIX Rock Ridge information", 4, 28, 200, 10,
       ui::WS_TABSTOP, IDS_PRJISO_ROCK_RIDGE},
      {Ctl::Static, IDC_PRJISO_OWNER_ID_LABEL, "Owner ID", 4, 44, 40, 10, 0, IDS_PRJISO_OWNER_ID},
      {Ctl::Edit, IDC_PRJISO_OWNER_ID, "", 46, 42, 54, 12, ui::WS_BORDER | ui::WS_TABSTOP},
      {Ctl::Static, IDC_PRJISO_GROUP_ID_LABEL, "Group ID", 4, 60, 40, 10, 0, IDS_PRJISO_GROUP_ID},
      {Ctl::Edit, IDC_PRJISO_GROUP_ID, "", 46, 58, 54, 12, ui::WS_BORDER | ui::WS_TABSTOP},
      {Ctl::Static, IDC_PRJISO_OWNER_LABEL, "Owner", 160, 28, 40, 8, 0, IDS_PRJISO_OWNER},
      {Ctl::Static, IDC_PRJISO_GROUP_LABEL, "Group", 210, 28, 40, 8, 0, IDS_PRJISO_GROUP},
      {Ctl::Static, IDC_PRJISO_OTHER_LABEL, "Other", 260, 28, 40, 8, 0, IDS_PRJISO_OTHER},
      {Ctl::Static, IDC_PRJISO_HEAD_R, "r    w    x", 160, 37, 44, 8, 0},
      {Ctl::Static, IDC_PRJISO_HEAD_W, "r    w    x", 210, 37, 44, 8, 0},
      {Ctl::Static, IDC_PRJISO_HEAD_X, "r    w    x", 260, 37, 44, 8, 0},
      {Ctl::Static, IDC_PRJISO_FILE_MODE_LABEL, "File mode", 112, 47, 46, 8, 0,
       IDS_PRJISO_FILE_MODE},
      {Ctl::Static, IDC_PRJISO_DIR_MODE_LABEL, "Dir. mode", 112, 59, 46, 8, 0, IDS_PRJISO_DIR_MODE},
  };
  // Each box lands under the Owner, Group and Other headings, e.g. i = 4 gives x = 160 + 50 + 14 =
  // 224; the file row sits at y 46 and the directory row at y 58, beside their labels.
  for (int row = 0; row < 2; ++row) {
    const int* boxes = row == 0 ? kFileModeBoxes : kDirModeBoxes;
    for (int i = 0; i < 9; ++i)
      c.push_back({Ctl::CheckBox, boxes[i], "", 160 + (i / 3) * 50 + (i % 3) * 14, 46 + row * 12,
                   10, 10, ui::WS_TABSTOP});
  }
  return t;
}

const ui::DialogTemplate kTemplate = makeTemplate();
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CNewPrjPrefISOPage::CNewPrjPrefISOPage(const NewPrjISOSettings_t& settings, ui::Wnd* parent)
    : CKelnDialog(IDD, parent), s_(settings) {
  On(ui::BN_CLICKED, IDC_PRJISO_ROCK_RIDGE, [this] { OnRockRidgeClicked(); });
  On(ui::CBN_SELCHANGE, IDC_PRJISO_NAMES, [this] { OnNameHandlingChanged(); });
  On(ui::BN_CLICKED, IDC_PRJISO_OPTIMIZE, [this] { OnOptimizeClicked(); });
}

bool CNewPrjPrefISOPage::OnInitDialog() {
  ui::ComboBox names = Combo(IDC_PRJISO_NAMES);
  for (int id : kNameHandlingTexts)
    names.AddString(app::UiText(id));
  names.SetCurSel(s_.nameHandling - 1);  // codes 1-6; any other selects nothing
  // The ids are typed within their range: nothing else can be entered, so
  // leaving the field never needs to be refused.
  for (int id : {IDC_PRJISO_OWNER_ID, IDC_PRJISO_GROUP_ID})
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id)))
      edit->setValidator(new QIntValidator(-kIdLimit, kIdLimit, edit));
  // The boxes are checked from s_ before the details are shown or hidden.
  LoadModes();
  ShowRockRidgeDetails(s_.rockRidge != 0);
  CheckDlgButton(IDC_PRJISO_ROCK_RIDGE, s_.rockRidge ? 1 : 0);
  return CKelnDialog::OnInitDialog();
}

// UpdateData(true) in GetSettings runs this to copy both ids from the fields into s_ and check
// each against plus or minus kIdLimit.
void CNewPrjPrefISOPage::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, IDC_PRJISO_OWNER_ID, s_.ownerId);
  ui::DDV_MinMaxInt(dx, s_.ownerId, -kIdLimit, kIdLimit);
  ui::DDX_Text(dx, IDC_PRJISO_GROUP_ID, s_.groupId);
  ui::DDV_MinMaxInt(dx, s_.groupId, -kIdLimit, kIdLimit);
}

void CNewPrjPrefISOPage::LoadModes() {
  for (int i = 0; i < 9; ++i) {
    // Box i stands for bit 0x100 >> i, so i = 0 is 0x100 (owner r) and i = 8 is 0x1 (other x).
    const int bit = 0x100 >> i;
    CheckDlgButton(kFileModeBoxes[i], (s_.fileMode & bit) ? 1 : 0);
    CheckDlgButton(kDirModeBoxes[i], (s_.dirMode & bit) ? 1 : 0);
  }
}

// ReadMode rebuilds the same bits from the checked boxes, e.g. owner rwx plus group r gives 0x1C0
// | 0x20 = 0x1E0.
int32_t CNewPrjPrefISOPage::ReadMode(const int (&boxes)[9]) const {
  int32_t mode = 0;
  for (int i = 0; i < 9; ++i)
    if (IsDlgButtonChecked(boxes[i]))
      mode |= 0x100 >> i;
  return mode;
}

// With mp3Wma only the two Joliet rows remain, and row 1 (code 2) is forced into both the list and
// s_; otherwise all six rows return and the stored code is reselected, so a code forced to 2
// earlier stays 2.
void CNewPrjPrefISOPage::SetNameHandlingChoices(bool mp3Wma) {
  ui::ComboBox names = Combo(IDC_PRJISO_NAMES);
  names.ResetContent();
  names.AddString(app::UiText(IDS_NAMES_JOLIET_LONG));
  names.AddString(app::UiText(IDS_NAMES_JOLIET_8_3));
  if (mp3Wma) {
    names.SetCurSel(1);
    s_.nameHandling = 2;
    return;
  }
  for (int i = 2; i < 6; ++i)
    names.AddString(app::UiText(kNameHandlingTexts[i]));
  names.SetCurSel(s_.nameHandling - 1);
}

void CNewPrjPrefISOPage::ShowRockRidgeOption(bool show) {
  // GetSettings checks this flag to skip id validation while the option is hidden.
  rockRidgeShown_ = show;
  EnableDlgItem(IDC_PRJISO_ROCK_RIDGE, show);
  ShowDlgItem(IDC_PRJISO_ROCK_RIDGE, show);
  if (show) {
    CheckDlgButton(IDC_PRJISO_ROCK_RIDGE, s_.rockRidge ? 1 : 0);
    // When shown, the details follow the stored Rock Ridge choice; when hidden, they go away
    // whatever that choice is.
    ShowRockRidgeDetails(s_.rockRidge != 0);
  } else {
    ShowRockRidgeDetails(false);
  }
}

void CNewPrjPrefISOPage::ShowOptimizeOption(bool show) {
  // Whether shown or hidden, the option starts unchecked and off in s_.
  s_.optimizeForAdding = 0;
  EnableDlgItem(IDC_PRJISO_OPTIMIZE, show);
  ShowDlgItem(IDC_PRJISO_OPTIMIZE, show);
  CheckDlgButton(IDC_PRJISO_OPTIMIZE, 0);
}

void CNewPrjPrefISOPage::ShowRockRidgeDetails(bool show) {
  for (int id : kDetailLabels)
    ShowDlgItem(id, show);
  for (int i = 0; i < 9; ++i) {
    ShowDlgItem(kFileModeBoxes[i], show);
    ShowDlgItem(kDirModeBoxes[i], show);
  }
}

bool CNewPrjPrefISOPage::GetSettings(NewPrjISOSettings_t& out) {
  // Only Rock Ridge uses the ids: hidden fields never hold the wizard up.
  if (rockRidgeShown_ && s_.rockRidge && !UpdateData(true))
    return false;
  // The modes are read from the boxes here rather than tracked by click handlers; a false return
  // above leaves out untouched.
  s_.fileMode = ReadMode(kFileModeBoxes);
  s_.dirMode = ReadMode(kDirModeBoxes);
  out = s_;
  return true;
}

void CNewPrjPrefISOPage::OnRockRidgeClicked() {
  s_.rockRidge = IsDlgButtonChecked(IDC_PRJISO_ROCK_RIDGE) ? 1 : 0;
  ShowRockRidgeDetails(s_.rockRidge != 0);
}

void CNewPrjPrefISOPage::OnNameHandlingChanged() {
  s_.nameHandling = Combo(IDC_PRJISO_NAMES).GetCurSel() + 1;
}

void CNewPrjPrefISOPage::OnOptimizeClicked() {
  s_.optimizeForAdding = IsDlgButtonChecked(IDC_PRJISO_OPTIMIZE) ? 1 : 0;
}

}  // namespace project
