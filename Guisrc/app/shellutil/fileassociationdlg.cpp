/*
 * Maps each of the program's three extensions to a desktop file association and lets the user tick
 * which ones the desktop opens with it. OnInitDialog fills the tick fields m_* with every box
 * ticked on a first start, or otherwise from QueryFileType. DoDataExchange moves them between the
 * check boxes and the fields. On OK, ApplyAssociations registers each ticked type and unregisters
 * each unticked one. All of these go through AssociationFor, where an unknown extension yields an
 * empty desktopId that every caller treats as failure.
 */
#include <app/shellutil/fileassociationdlg.h>
#include <kelnui/dataexchange.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/services.h>
#include <win/knownfolders.h>

#include <algorithm>

#include <app/common/commonids.h>
#include <app/shellutil/shellutilids.h>

namespace app {

const int CFileAssociationDlg::IDD = IDD_FILE_ASSOCIATION;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CFileAssociationDlg::IDD,
    "KELN File Associations",
    308,
    150,
    ui::DS_CENTER,
    8,
    {
        {Ctl::GroupBox, -1, "", 7, 1, 296, 124, 0},
        {Ctl::Icon, -1, "", 14, 13, 20, 20, 0},
        {Ctl::Static, IDC_ASSOC_TITLE, "File types to be associated with KELN.EXE", 43, 18, 174, 10,
         0, IDS_ASSOC_TITLE},
        {Ctl::CheckBox, IDC_ASSOC_VOLUME, ".&VOL  KELN project file", 43, 39, 98, 10,
         ui::WS_TABSTOP, IDS_ASSOC_VOLUME},
        {Ctl::CheckBox, IDC_ASSOC_ISO, ".&ISO Image file", 148, 39, 120, 10, ui::WS_TABSTOP},
        {Ctl::CheckBox, IDC_ASSOC_BATCH, ".&KBF  Batch file", 43, 52, 133, 10, ui::WS_TABSTOP,
         IDS_ASSOC_BATCH},
        {Ctl::Static, IDC_ASSOC_OPTIONS_TEXT,
         "Command line options for batch files (.KBF), to be used with the file association.", 44,
         68, 176, 19, ui::WS_HIDDEN, IDS_ASSOC_OPTIONS},
        {Ctl::CheckBox, IDC_ASSOC_AUTOMATIC,
         "/&A  run batch file automatically, without user intervention", 44, 93, 192, 10,
         ui::WS_TABSTOP | ui::WS_HIDDEN, IDS_ASSOC_AUTOMATIC},
        {Ctl::CheckBox, IDC_ASSOC_EXIT, "/&X  exits KELN after running the batch file", 44, 107,
         192, 10, ui::WS_TABSTOP | ui::WS_HIDDEN, IDS_ASSOC_EXIT},
        {Ctl::Button, ui::IDOK, "OK", 101, 132, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON,
         IDS_OK},
        {Ctl::Button, ui::IDCANCEL, "Cancel", 156, 132, 50, 14, ui::WS_TABSTOP, IDS_CANCEL},
    },
    IDS_ASSOC_CAPTION};
const ui::TemplateRegistration kRegistration(kTemplate);

// One row per extension: the lowercase extension without its dot, the MIME type written for it,
// and the entry's name.
struct OwnType {
  const char* extension;
  const char* mimeType;
  const char* description;
};
constexpr OwnType kTypes[] = {
    {"vol", "application/x-keln-vol", "KELN project file"},
    {"iso", "application/x-cd-image", "Disc image"},
    {"kbf", "application/x-keln-kbf", "KELN batch file"},
};

// Matching ignores case, so "KBF" finds the "kbf" row; an extension not in kTypes gives nullptr.
// The cast to unsigned char keeps std::tolower defined for bytes above 127.
const OwnType* TypeOf(const std::string& extension) {
  std::string lower = extension;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const OwnType& t : kTypes) {
    if (lower == t.extension)
      return &t;
  }
  return nullptr;
}

// The stem of the executable's link target, e.g. "/opt/keln/bin/keln" gives "keln". If the link
// cannot be read, the path is empty and so is the name.
std::string RunningProgramName() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).stem().string();
}

}  // namespace

// For example, automatic with no exit gives {"/B", "/D", "/A"}.
std::vector<std::string> BatchSwitches(bool automatic, bool exitAfter) {
  // "/D": a file opened from the desktop runs only once the user confirms it.
  std::vector<std::string> switches = {"/B", "/D"};
  if (automatic)
    switches.push_back("/A");
  if (exitAfter)
    switches.push_back("/X");
  return switches;
}

// Returns a default association, with an empty desktopId, for an unknown extension. For base
// "keln" and "KBF" this gives the entry "keln-kbf.desktop" with MIME type "application/x-keln-kbf"
// and the glob "*.kbf".
keln::win::FileAssociation AssociationFor(const std::string& baseName,
                                          const std::filesystem::path& programFolder,
                                          const std::string& extension,
                                          std::vector<std::string> switches) {
  keln::win::FileAssociation a;
  const OwnType* type = TypeOf(extension);
  if (!type)
    return a;
  a.desktopId = baseName + "-" + type->extension + ".desktop";
  a.name = type->description;
  a.mimeType = type->mimeType;
  // ".iso" gets no glob or comment, so the system's own disc-image type is used rather than
  // declared again.
  if (std::string(type->extension) != "iso") {
    a.glob = std::string("*.") + type->extension;
    a.comment = type->description;
  }
  // The command is the program's full path followed by the switches in order.
  a.command = {(programFolder / baseName).string()};
  a.command.insert(a.command.end(), switches.begin(), switches.end());
  return a;
}

// When the platform reports no program folder, "/" is used instead.
CFileAssociationDlg::CFileAssociationDlg(bool firstStart, ui::Wnd* parent)
    : ui::Dialog(IDD, parent),
      firstStart_(firstStart),
      programFolder_(keln::win::programFolder().value_or(std::filesystem::path("/"))),
      baseName_(RunningProgramName()) {
  On(ui::BN_CLICKED, IDC_ASSOC_BATCH, &CFileAssociationDlg::OnBatchClicked);
}

void CFileAssociationDlg::SetProgram(std::filesystem::path folder, std::string baseName) {
  programFolder_ = std::move(folder);
  baseName_ = std::move(baseName);
}

// Only the entry's id and MIME type matter for the query, so the folder and switches are left
// empty. An unknown extension returns an empty FileType with registered false.
CFileAssociationDlg::FileType CFileAssociationDlg::QueryFileType(const std::string& baseName,
                                                                 const std::string& extension) {
  FileType result;
  const keln::win::FileAssociation a = AssociationFor(baseName, {}, extension, {});
  if (a.desktopId.empty())
    return result;
  const keln::win::AssociationState state = keln::win::queryAssociation(
      keln::win::XdgFolders::fromEnvironment(), a.desktopId, a.mimeType);
  result.typeName = state.defaultEntry;
  result.arguments = state.command;
  // Joins the stored command with single spaces, e.g. {"/opt/keln", "/B", "/D"} gives "/opt/keln
  // /B /D".
  for (const std::string& part : state.command)
    result.command += (result.command.empty() ? "" : " ") + part;
  result.registered = state.registered;
  return result;
}

bool CFileAssociationDlg::RegisterFileType(const std::string& baseName,
                                           const std::filesystem::path& programFolder,
                                           const std::string& extension,
                                           const std::vector<std::string>& switches) {
  const keln::win::FileAssociation a = AssociationFor(baseName, programFolder, extension, switches);
  // Fails without writing anything when the extension is unknown.
  return !a.desktopId.empty() &&
         keln::win::registerAssociation(keln::win::XdgFolders::fromEnvironment(), a);
}

bool CFileAssociationDlg::UnregisterFileType(const std::string& baseName,
                                             const std::string& extension) {
  const keln::win::FileAssociation a = AssociationFor(baseName, {}, extension, {});
  return !a.desktopId.empty() &&
         keln::win::unregisterAssociation(keln::win::XdgFolders::fromEnvironment(), a);
}

bool CFileAssociationDlg::OnInitDialog() {
  m_automatic = m_exit = 0;
  if (firstStart_) {
    m_volume = m_iso = m_batch = 1;
  } else {
    // Each box reflects only whether the program's own entry is registered.
    m_volume = QueryFileType(baseName_, "vol").registered;
    m_iso = QueryFileType(baseName_, "iso").registered;
    const FileType batch = QueryFileType(baseName_, "kbf");
    m_batch = batch.registered;
    // "/A" and "/X" are read back only from a registered batch entry; otherwise both stay
    // unticked.
    if (batch.registered) {
      const auto has = [&](const char* s) {
        return std::find(batch.arguments.begin(), batch.arguments.end(), s) !=
               batch.arguments.end();
      };
      m_automatic = has("/A");
      m_exit = has("/X");
    }
  }
  // The batch options are shown or hidden to match the batch box before the window appears.
  ShowBatchOptions(m_batch != 0);
  ui::Dialog::OnInitDialog();
  return true;
}

void CFileAssociationDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Check(dx, IDC_ASSOC_BATCH, m_batch);
  ui::DDX_Check(dx, IDC_ASSOC_AUTOMATIC, m_automatic);
  ui::DDX_Check(dx, IDC_ASSOC_EXIT, m_exit);
  ui::DDX_Check(dx, IDC_ASSOC_VOLUME, m_volume);
  ui::DDX_Check(dx, IDC_ASSOC_ISO, m_iso);
}

void CFileAssociationDlg::ShowBatchOptions(bool show) {
  ShowDlgItem(IDC_ASSOC_OPTIONS_TEXT, show);
  ShowDlgItem(IDC_ASSOC_AUTOMATIC, show);
  ShowDlgItem(IDC_ASSOC_EXIT, show);
}

// Reads the control itself, because m_batch changes only when UpdateData runs.
void CFileAssociationDlg::OnBatchClicked() {
  ShowBatchOptions(IsDlgButtonChecked(IDC_ASSOC_BATCH) != 0);
}

// Every type is written either way: an unticked box removes that type's association. Each failure
// is recorded with its dot, e.g. ".iso".
std::vector<std::string> CFileAssociationDlg::ApplyAssociations() {
  std::vector<std::string> failed;
  const auto apply = [&](int ticked, const char* ext, const std::vector<std::string>& switches) {
    const bool ok = ticked ? RegisterFileType(baseName_, programFolder_, ext, switches)
                           : UnregisterFileType(baseName_, ext);
    if (!ok)
      failed.push_back(std::string(".") + ext);
  };
  apply(m_volume, "vol", {"/V"});
  apply(m_iso, "iso", {"/I"});
  apply(m_batch, "kbf", BatchSwitches(m_automatic != 0, m_exit != 0));
  return failed;
}

void CFileAssociationDlg::OnOK() {
  // If the data cannot be read back from the controls, the dialog stays open and nothing is
  // written.
  if (!UpdateData(true))
    return;
  const std::vector<std::string> failed = ApplyAssociations();
  if (!failed.empty()) {
    std::string text = "These file associations could not be changed:";
    for (const std::string& ext : failed)
      text += " " + ext;
    ui::Services().messageBoxes->Show(GetSafeHwnd(),
                                      {text, ui::AppName(), ui::MB_OK | ui::MB_ICONWARNING});
  }
  // Closes with IDOK even when some types failed, after the warning has listed them.
  EndDialog(ui::IDOK);
}

}  // namespace app
