/*
 * A modal dialog that shows one file's Rock Ridge permission bits, its owner and group ids, and a
 * recursive flag. Its template is registered at static initialization under IDD. SetFileInfo fills
 * the members before the dialog runs, and DoDataExchange moves them to and from the controls.
 * GetValues returns them afterwards with the permission flags folded back into a mode. The file
 * name only goes to its control and is never read back.
 */
#include <project/dialogs/unixrrproperties.h>

#include <kelnui/dataexchange.h>
#include <kelnui/dlgtemplate.h>

#include <algorithm>

#include <app/common/apptexts.h>
#include <project/dialogs/projectdialogids.h>
#include <project/dialogs/smalldialogrules.h>

namespace project {

const int CUnixRRProperties::IDD = IDD_UNIX_RR_PROPERTIES;

namespace {

using ui::Ctl;

constexpr ui::Style kBox = ui::WS_TABSTOP;
// Digits-only edits, so no sign can be typed; the upper limit is checked in DoDataExchange.
constexpr ui::Style kIdEdit = ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_NUMBER | ui::ES_AUTOHSCROLL;

const ui::DialogTemplate kTemplate{
    CUnixRRProperties::IDD,
    "Rockridge File Properties",
    206,
    142,
    ui::DS_CENTER,
    8,
    {
        {Ctl::Static, IDC_RRPROP_NAME_LABEL, "File name", 7, 9, 50, 8, 0, IDS_RRPROP_FILE_NAME},
        {Ctl::Static, IDC_RRPROP_NAME, "", 60, 9, 139, 8, ui::SS_PATHELLIPSIS | ui::SS_NOPREFIX},
        {Ctl::GroupBox, IDC_RRPROP_MODE_LABEL, "File mode", 7, 24, 110, 62, 0,
         IDS_PRJISO_FILE_MODE},
        {Ctl::Static, IDC_RRPROP_OWNER_LABEL, "Owner", 14, 44, 40, 8, 0, IDS_PRJISO_OWNER},
        {Ctl::Static, IDC_RRPROP_GROUP_LABEL, "Group", 14, 57, 40, 8, 0, IDS_PRJISO_GROUP},
        {Ctl::Static, IDC_RRPROP_OTHER_LABEL, "Other", 14, 70, 40, 8, 0, IDS_PRJISO_OTHER},
        {Ctl::Static, 0, "r     w     x", 58, 34, 50, 8, 0},
        {Ctl::CheckBox, IDC_RRPROP_OWNER_R, "", 58, 43, 12, 10, kBox},
        {Ctl::CheckBox, IDC_RRPROP_OWNER_W, "", 74, 43, 12, 10, kBox},
        {Ctl::CheckBox, IDC_RRPROP_OWNER_X, "", 90, 43, 12, 10, kBox},
        {Ctl::CheckBox, IDC_RRPROP_GROUP_R, "", 58, 56, 12, 10, kBox},
        {Ctl::CheckBox, IDC_RRPROP_GROUP_W, "", 74, 56, 12, 10, kBox},
        {Ctl::CheckBox, IDC_RRPROP_GROUP_X, "", 90, 56, 12, 10, kBox},
        {Ctl::CheckBox, IDC_RRPROP_OTHER_R, "", 58, 69, 12, 10, kBox},
        {Ctl::CheckBox, IDC_RRPROP_OTHER_W, "", 74, 69, 12, 10, kBox},
        {Ctl::CheckBox, IDC_RRPROP_OTHER_X, "", 90, 69, 12, 10, kBox},
        {Ctl::Static, IDC_RRPROP_OWNER_ID_LABEL, "Owner ID", 126, 30, 70, 8, 0,
         IDS_PRJISO_OWNER_ID},
        {Ctl::Edit, IDC_RRPROP_OWNER_ID, "", 126, 40, 50, 12, kIdEdit},
        {Ctl::Static, IDC_RRPROP_GROUP_ID_LABEL, "Group ID", 126, 58, 70, 8, 0,
         IDS_PRJISO_GROUP_ID},
        {Ctl::Edit, IDC_RRPROP_GROUP_ID, "", 126, 68, 50, 12, kIdEdit},
        {Ctl::CheckBox, IDC_RRPROP_RECURSIVE, "Apply recursively", 7, 95, 150, 10, kBox,
         IDS_RRPROP_RECURSIVE},
        {Ctl::Button, ui::IDOK, "OK", 46, 118, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON},
        {Ctl::Button, ui::IDCANCEL, "Cancel", 110, 118, 50, 14, ui::WS_TABSTOP},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

// The check boxes of the nine permission bits, in kPermissionBits' order.
constexpr int kBoxes[9] = {IDC_RRPROP_OWNER_R, IDC_RRPROP_OWNER_W, IDC_RRPROP_OWNER_X,
                           IDC_RRPROP_GROUP_R, IDC_RRPROP_GROUP_W, IDC_RRPROP_GROUP_X,
                           IDC_RRPROP_OTHER_R, IDC_RRPROP_OTHER_W, IDC_RRPROP_OTHER_X};

}  // namespace

CUnixRRProperties::CUnixRRProperties(ui::Wnd* parent) : ui::Dialog(IDD, parent) {}

void CUnixRRProperties::SetFileInfo(const std::string& name, uint32_t mode, int32_t owner,
                                    int32_t group) {
  // At most 255 bytes, cut where a character starts.
  std::size_t length = std::min<std::size_t>(name.size(), 255);
  while (length < name.size() && length > 0 &&
         (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
    --length;
  name_ = name.substr(0, length);
  ModeToFlags(mode, permissions_);
  owner_ = owner;
  group_ = group;
}

RockRidgeValues CUnixRRProperties::GetValues() const {
  // recursive_ is an int for DDX_Check; any nonzero value means the box was checked.
  return {FlagsToMode(permissions_), owner_, group_, recursive_ != 0};
}

void CUnixRRProperties::DoDataExchange(ui::DataExchange& dx) {
  if (!dx.save)
    ui::DDX_Text(dx, IDC_RRPROP_NAME, name_);
  ui::DDX_Text(dx, IDC_RRPROP_GROUP_ID, group_);
  // Each id is checked against the range 0 to kMaxRockRidgeId right after its exchange.
  ui::DDV_MinMaxInt(dx, group_, 0, kMaxRockRidgeId);
  ui::DDX_Text(dx, IDC_RRPROP_OWNER_ID, owner_);
  ui::DDV_MinMaxInt(dx, owner_, 0, kMaxRockRidgeId);
  for (int i = 0; i < 9; ++i) {
    // DDX_Check takes an int, so each bool flag passes through a temporary both when loading and
    // when saving.
    int checked = permissions_[i] ? 1 : 0;
    ui::DDX_Check(dx, kBoxes[i], checked);
    permissions_[i] = checked != 0;
  }
  ui::DDX_Check(dx, IDC_RRPROP_RECURSIVE, recursive_);
}

}  // namespace project
