/*
 * A property page of a data track's file loading options. LoadParams copies a TrackParams_t record
 * into the page's fields and must run before the page is shown. OnInitDialog sets the nesting spin
 * range, fills the name-handling combo and its text, hides controls for a UDF track or a track
 * without Rock Ridge, and then fills the controls. DoDataExchange moves the values between fields
 * and controls, and StoreParams writes the fields back into a record, so it carries the user's
 * edits only after a saving exchange. The template is built once at static initialization, and the
 * eighteen permission boxes are appended as a grid.
 */
#include <project/dialogs/currvolset.h>

#include <kelnui/dlgtemplate.h>

#include <app/common/apptexts.h>
#include <project/dialogs/projectdialogids.h>
#include <project/dialogs/smalldialogrules.h>
#include <project/dialogs/tracksheetrules.h>

namespace project {

const int CCurrVolSet::IDD = IDD_CURR_VOL_SET;

namespace {

using ui::Ctl;

// The boxes of the permission bits 0400 down to 0001 (owner r w x, group
// r w x, other r w x), as kPermissionBits orders them.
constexpr int kFileModeBoxes[9] = {5392, 5393, 5394, 5385, 5386, 5387, 5389, 5390, 5391};
// Same bit order as kFileModeBoxes, one row lower in the grid.
constexpr int kDirModeBoxes[9] = {5382, 5383, 5384, 5375, 5376, 5377, 5379, 5380, 5381};
// The ids that ShowRockRidgeControls shows or hides together with the eighteen permission boxes;
// the owner and group id edits are among them.
constexpr int kRockRidgeLabels[] = {
    IDC_CVS_ROCK_RIDGE_LABEL, IDC_CVS_OWNER_HEAD,      IDC_CVS_GROUP_HEAD,
    IDC_CVS_OTHER_HEAD,       IDC_CVS_FILE_MODE_LABEL, IDC_CVS_DIR_MODE_LABEL,
    IDC_CVS_OWNER_ID_LABEL,   IDC_CVS_GROUP_ID_LABEL,  IDC_CVS_HEAD_OWNER,
    IDC_CVS_HEAD_GROUP,       IDC_CVS_HEAD_OTHER,      IDC_CVS_OWNER_ID,
    IDC_CVS_GROUP_ID};
// Name handling 1 to 7, the combo's rows.
constexpr int kNameHandlingTexts[7] = {IDS_NAMES_JOLIET_LONG,      IDS_NAMES_JOLIET_8_3,
                                       IDS_NAMES_ISO_UNTRANSLATED, IDS_NAMES_ISO_UPPER_CASE,
                                       IDS_NAMES_ISO_LONG,         IDS_NAMES_ISO_8_3,
                                       IDS_NAMES_ISO_PROMPT};

ui::DialogTemplate makeTemplate() {
  // Starts with an empty control list, filled below; DS_CHILD because the page sits inside the
  // property sheet.
  ui::DialogTemplate t{CCurrVolSet::IDD, "Files and Folders", 302, 186, ui::DS_CHILD, 8, {}};
  auto& c = t.controls;
  c = {
      {Ctl::GroupBox, IDC_CVS_GROUP_BOX, "Current KELN project", 4, 4, 294, 178, 0,
       IDS_CVS_GROUP_BOX},
      {Ctl::ComboBox, IDC_CVS_NAMES, "", 10, 16, 280, 80, ui::WS_HIDDEN},
      {Ctl::Static, IDC_CVS_NESTING_LABEL, "Maximum directory &nesting level", 10, 18, 140, 10, 0,
       IDS_CVS_NESTING},
      {Ctl::Edit, IDC_CVS_NESTING, "", 152, 16, 30, 12,
       ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_NUMBER},
      {Ctl::UpDown, IDC_CVS_NESTING_SPIN, "", 182, 16, 11, 12,
       ui::UDS_ALIGNRIGHT | ui::UDS_AUTOBUDDY | ui::UDS_ARROWKEYS},
      {Ctl::CheckBox, IDC_CVS_LOAD_HIDDEN, "Load &hidden files", 10, 36, 135, 10, ui::WS_TABSTOP,
       IDS_CVS_LOAD_HIDDEN},
      {Ctl::CheckBox, IDC_CVS_LOAD_SYSTEM, "Load s&ystem files", 10, 50, 135, 10, ui::WS_TABSTOP,
       IDS_CVS_LOAD_SYSTEM},
      {Ctl::CheckBox, IDC_CVS_ARCHIVE_ONLY, "&Only load files with archive-bit", 10, 64, 135, 10,
       ui::WS_TABSTOP, IDS_CVS_ARCHIVE_ONLY},
      {Ctl::CheckBox, IDC_CVS_ARCHIVE_RESET, "&Reset archive-bit after copy", 150, 36, 140, 10,
       ui::WS_TABSTOP, IDS_CVS_ARCHIVE_RESET},
      {Ctl::CheckBox, IDC_CVS_START_SECTOR, "Ask for &start sector for each file", 150, 50, 140, 10,
       ui::WS_TABSTOP, IDS_CVS_START_SECTOR},
      {Ctl::CheckBox, IDC_CVS_MAKE_HIDDEN, "&Make files hidden the disc", 150, 64, 140, 10,
       ui::WS_TABSTOP | ui::WS_HIDDEN, IDS_CVS_MAKE_HIDDEN},
      {Ctl::Static, IDC_CVS_NAMES_LABEL, "Non ISO name handling", 10, 82, 100, 10, 0,
       IDS_CVS_NAMES},
      // Two lines: the longest name handling does not fit in one.
      {Ctl::Static, IDC_CVS_NAMES_TEXT, "", 112, 80, 180, 24, ui::WS_EX_CLIENTEDGE},
      {Ctl::Static, IDC_CVS_ROCK_RIDGE_LABEL, "RockRidge", 10, 110, 60, 10, 0},
      {Ctl::Static, IDC_CVS_OWNER_HEAD, "Owner", 160, 110, 40, 8, 0, IDS_PRJISO_OWNER},
      {Ctl::Static, IDC_CVS_GROUP_HEAD, "Group", 210, 110, 40, 8, 0, IDS_PRJISO_GROUP},
      {Ctl::Static, IDC_CVS_OTHER_HEAD, "Other", 260, 110, 40, 8, 0, IDS_PRJISO_OTHER},
      {Ctl::Static, IDC_CVS_HEAD_OWNER, "r    w    x", 160, 119, 44, 8, 0},
      {Ctl::Static, IDC_CVS_HEAD_GROUP, "r    w    x", 210, 119, 44, 8, 0},
      {Ctl::Static, IDC_CVS_HEAD_OTHER, "r    w    x", 260, 119, 44, 8, 0},
      {Ctl::Static, IDC_CVS_FILE_MODE_LABEL, "File mode", 100, 130, 56, 8, 0, IDS_PRJISO_FILE_MODE},
      {Ctl::Static, IDC_CVS_DIR_MODE_LABEL, "Dir. mode", 100, 144, 56, 8, 0, IDS_PRJISO_DIR_MODE},
      {Ctl::Static, IDC_CVS_OWNER_ID_LABEL, "Owner ID", 10, 130, 40, 10, 0, IDS_PRJISO_OWNER_ID},
      {Ctl::Edit, IDC_CVS_OWNER_ID, "", 50, 128, 46, 12, ui::WS_BORDER | ui::WS_TABSTOP},
      {Ctl::Static, IDC_CVS_GROUP_ID_LABEL, "Group ID", 10, 146, 40, 10, 0, IDS_PRJISO_GROUP_ID},
      {Ctl::Edit, IDC_CVS_GROUP_ID, "", 50, 144, 46, 12, ui::WS_BORDER | ui::WS_TABSTOP},
  };
  // Row 0 is the file mode at y 129 and row 1 the directory mode at y 143. Boxes sit 14 units
  // apart within an owner, group or other block, and blocks sit 50 units apart. For example, i = 4
  // (group write) lands at x = 160 + 50 + 14 = 224.
  for (int row = 0; row < 2; ++row) {
    const int* boxes = row == 0 ? kFileModeBoxes : kDirModeBoxes;
    for (int i = 0; i < 9; ++i)
      c.push_back({Ctl::CheckBox, boxes[i], "", 160 + (i / 3) * 50 + (i % 3) * 14, 129 + row * 14,
                   10, 10, ui::WS_TABSTOP});
  }
  return t;
}

// Built and registered during static initialization, before any page is created.
const ui::DialogTemplate kTemplate = makeTemplate();
const ui::TemplateRegistration kRegistration(kTemplate);

// Splits the mode into nine flags in box order and exchanges each box. Only on a save does it
// rebuild the mode from the flags; on a load the mode is left as it was. For example, 0755 checks
// r w x, r x, r x.
void exchangeMode(ui::DataExchange& dx, const int (&boxes)[9], uint32_t& mode) {
  bool flags[9];
  ModeToFlags(mode, flags);
  for (int i = 0; i < 9; ++i) {
    // DDX_Check works on an int, so each bool flag passes through a 0 or 1 copy.
    int checked = flags[i] ? 1 : 0;
    ui::DDX_Check(dx, boxes[i], checked);
    flags[i] = checked != 0;
  }
  if (dx.save)
    mode = FlagsToMode(flags);
}

}  // namespace

CCurrVolSet::CCurrVolSet() : ui::PropertyPage(IDD) {
  SetTitle(app::UiText(IDS_FILES_AND_FOLDERS));
}

// Any nonzero engine flag becomes 1 here; StoreParams keeps the engine's value unless the user
// changes its truth.
void CCurrVolSet::LoadParams(const TrackParams_t& p, bool udf) {
  makeHidden_ = p.MakeFilesHidden != 0;
  startSector_ = p.SpecifyStartSector != 0;
  archiveOnly_ = p.ArchiveOnly != 0;
  archiveReset_ = p.ArchiveReset != 0;
  loadHidden_ = p.LoadHiddenFiles != 0;
  loadSystem_ = p.LoadSystemFiles != 0;
  nesting_ = p.MaxDirNestingLevel;
  nameHandling_ = p.IsoJolietHandling;
  rockRidge_ = p.AddRockRidgeInfo != 0;
  udf_ = udf;
  // Only the nine permission bits reach the boxes; the higher bits stay in the record and are
  // merged back in StoreParams.
  fileMode_ = p.DefaultFileMode & 0777;
  dirMode_ = p.DefaultDirMode & 0777;
  // The ids are cast from unsigned to signed, so 0xFFFFFFFF is shown as -1 and checked against the
  // symmetric range.
  owner_ = static_cast<int32_t>(p.DefaultUID);
  group_ = static_cast<int32_t>(p.DefaultGID);
}

void CCurrVolSet::StoreParams(TrackParams_t& p) const {
  // A true value the engine gave keeps its bits. The record is packed:
  // fields are read and written by value, never through a reference.
  auto flag = [](uint32_t field, int value) -> uint32_t {
    // Keeps the stored field when its truth matches the page and otherwise writes 0 or 1. For
    // example, field 2 with value 1 stays 2, field 2 with value 0 becomes 0, and field 0 with
    // value 1 becomes 1.
    return (field != 0) != (value != 0) ? (value ? 1u : 0u) : field;
  };
  p.MakeFilesHidden = flag(p.MakeFilesHidden, makeHidden_);
  p.SpecifyStartSector = flag(p.SpecifyStartSector, startSector_);
  p.ArchiveOnly = flag(p.ArchiveOnly, archiveOnly_);
  p.ArchiveReset = flag(p.ArchiveReset, archiveReset_);
  p.LoadHiddenFiles = flag(p.LoadHiddenFiles, loadHidden_);
  p.LoadSystemFiles = flag(p.LoadSystemFiles, loadSystem_);
  // Stored as 16 bits; the exchange checks it against kMinNestingLevel..kMaxNestingLevel.
  p.MaxDirNestingLevel = static_cast<uint16_t>(nesting_);
  // Without Rock Ridge the modes and ids are hidden and go back as read.
  // Only the nine permission bits are the page's: setuid, setgid and the
  // sticky bit stay as they were.
  p.DefaultFileMode = (p.DefaultFileMode & ~0777u) | fileMode_;
  // For example, a stored 04755 with a page value of 0644 goes back as 04644.
  p.DefaultDirMode = (p.DefaultDirMode & ~0777u) | dirMode_;
  // The cast back restores the unsigned value, so -1 goes out as 0xFFFFFFFF.
  p.DefaultUID = static_cast<uint32_t>(owner_);
  p.DefaultGID = static_cast<uint32_t>(group_);
}

bool CCurrVolSet::OnInitDialog() {
  Spin(IDC_CVS_NESTING_SPIN)
      .SetRange(static_cast<int>(kMinNestingLevel), static_cast<int>(kMaxNestingLevel));
  ui::ComboBox names = Combo(IDC_CVS_NAMES);
  for (int id : kNameHandlingTexts)
    names.AddString(app::UiText(id));
  // nameHandling_ 1 to 7 maps to rows 0 to 6. Any other value selects no row and leaves the text
  // empty.
  const bool known = nameHandling_ >= 1 && nameHandling_ <= 7;
  names.SetCurSel(known ? static_cast<int>(nameHandling_) - 1 : -1);
  SetDlgItemText(IDC_CVS_NAMES_TEXT,
                 known ? app::UiText(kNameHandlingTexts[nameHandling_ - 1]) : std::string());
  // The combo keeps WS_HIDDEN from the template and is never shown; the static text shows the
  // selected handling instead.
  ShowDlgItem(IDC_CVS_NAMES_TEXT, !udf_);
  ShowDlgItem(IDC_CVS_NAMES_LABEL, !udf_);
  // Visibility is set before the first exchange, which reads the same rockRidge_ flag.
  ShowRockRidgeControls(rockRidge_);
  (void)UpdateData(false);  // filling the controls refuses nothing
  return false;
}

void CCurrVolSet::ShowRockRidgeControls(bool show) {
  for (int id : kRockRidgeLabels)
    ShowDlgItem(id, show);
  for (int i = 0; i < 9; ++i) {
    ShowDlgItem(kFileModeBoxes[i], show);
    ShowDlgItem(kDirModeBoxes[i], show);
  }
}

// Each DDV check follows its DDX, so it tests the value just read from its control.
void CCurrVolSet::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Check(dx, IDC_CVS_MAKE_HIDDEN, makeHidden_);
  ui::DDX_Text(dx, IDC_CVS_NESTING, nesting_);
  ui::DDV_MinMaxUInt(dx, nesting_, kMinNestingLevel, kMaxNestingLevel);
  ui::DDX_Check(dx, IDC_CVS_LOAD_HIDDEN, loadHidden_);
  ui::DDX_Check(dx, IDC_CVS_ARCHIVE_ONLY, archiveOnly_);
  ui::DDX_Check(dx, IDC_CVS_ARCHIVE_RESET, archiveReset_);
  ui::DDX_Check(dx, IDC_CVS_LOAD_SYSTEM, loadSystem_);
  ui::DDX_Check(dx, IDC_CVS_START_SECTOR, startSector_);
  // The Rock Ridge values are read and checked only where the user sees
  // them: a stored id out of range never holds the user on the page.
  if (!rockRidge_)
    return;
  // Reached only for a Rock Ridge track, matching the controls ShowRockRidgeControls made visible.
  exchangeMode(dx, kDirModeBoxes, dirMode_);
  exchangeMode(dx, kFileModeBoxes, fileMode_);
  ui::DDX_Text(dx, IDC_CVS_GROUP_ID, group_);
  // The range is symmetric because the ids are held signed: -1 and kMaxDefaultId are both
  // accepted.
  ui::DDV_MinMaxInt(dx, group_, -kMaxDefaultId, kMaxDefaultId);
  ui::DDX_Text(dx, IDC_CVS_OWNER_ID, owner_);
  ui::DDV_MinMaxInt(dx, owner_, -kMaxDefaultId, kMaxDefaultId);
}

}  // namespace project
