/*
 * Runs the editor of one control's help entry. Before the dialog shows, FindControlSymbol scans
 * the ids headers for the control id. OnInitDialog loads the source file, finds or appends the
 * entry and lists every line. The language combo chooses which text line fills the edit, Apply
 * writes the edit into the in-memory file, and OK applies once more and saves. The HelpSourceFile
 * member holds all edits until then, and only OnOK calls Save. entry_ stays empty when no symbol
 * was found or the file failed to load, and the edit handlers then return at once.
 */
#include <app/dialogs/helptextinputdlg.h>
#include <kelnaw32/wholefile.h>

#include <kelnui/dlgtemplate.h>
#include <kelnui/services.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <vector>

#include <app/common/apptexts.h>
#include <app/dialogs/dialogids.h>

namespace app {

const int CHelpTextInputDlg::IDD = IDD_HELP_TEXT_INPUT;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CHelpTextInputDlg::IDD,
    "Change help text",
    259,
    268,
    0,
    8,
    {
        {Ctl::Static, -1, "Control:", 7, 9, 40, 10, 0},
        {Ctl::Static, IDC_HELPINPUT_ID, "", 50, 9, 40, 10, 0},
        {Ctl::Static, IDC_HELPINPUT_SYMBOL, "", 95, 9, 157, 10, 0},
        {Ctl::Edit, IDC_HELPINPUT_TEXT, "", 7, 24, 245, 60,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_MULTILINE | ui::WS_VSCROLL | ui::ES_WANTRETURN},
        {Ctl::GroupBox, -1, "Settings", 7, 90, 245, 34, 0},
        {Ctl::Edit, IDC_HELPINPUT_NAME, "", 14, 104, 150, 12, ui::WS_BORDER | ui::WS_TABSTOP},
        {Ctl::ComboBox, IDC_HELPINPUT_LANGUAGE, "", 172, 103, 72, 100, ui::WS_TABSTOP},
        {Ctl::Static, -1, "Contents of the help file", 7, 130, 150, 10, 0},
        {Ctl::ListBox, IDC_HELPINPUT_LINES, "", 7, 142, 245, 98,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::WS_VSCROLL | ui::WS_HSCROLL},
        {Ctl::Button, IDC_HELPINPUT_APPLY, "Apply string", 7, 247, 70, 14, ui::WS_TABSTOP},
        {Ctl::Button, ui::IDOK, "Save", 128, 247, 60, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON},
        {Ctl::Button, ui::IDCANCEL, "Cancel", 192, 247, 60, 14, ui::WS_TABSTOP},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

// An ids header of the tree, whole; empty when it cannot be read.
std::string readAll(const std::filesystem::path& p) {
  std::string text;
  (void)keln::readWholeFile(p, keln::kMaxTextBytes, text,
                            keln::FileLinks::Follow);  // a header not read names no symbol
  return text;
}

}  // namespace

bool HelpAuthoringEnabled() {
  const char* value = std::getenv("KELN_HELP_AUTHORING");
  // Only the exact value "1" switches it on; "true" or "01" do not.
  return value && std::string(value) == "1";
}

std::filesystem::path ProgramRelativePath(const std::string& relative) {
  std::error_code ec;
  // When the link cannot be read, the result is `relative` on its own, taken from the current
  // directory.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (ec ? std::filesystem::path() : exe.parent_path()) / relative;
}

CHelpTextInputDlg::CHelpTextInputDlg(std::filesystem::path source, std::filesystem::path headers,
                                     ui::Wnd* parent)
    : ui::Dialog(IDD, parent), sourcePath_(std::move(source)), headers_(std::move(headers)) {
  On(ui::BN_CLICKED, IDC_HELPINPUT_APPLY, [this] { OnApplyString(); });
  On(ui::CBN_SELCHANGE, IDC_HELPINPUT_LANGUAGE, [this] { OnLanguageChanged(); });
}

bool CHelpTextInputDlg::FindControlSymbol(int ctrlId) {
  ctrlId_ = ctrlId;
  symbol_.clear();
  std::error_code ec;
  std::vector<std::filesystem::path> headers;
  // A path that is not a folder, including one that does not exist, is used as a single header;
  // one that cannot be read names no symbol.
  if (std::filesystem::is_directory(headers_, ec)) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(headers_, ec)) {
      const std::string name = e.path().filename().string();
      // The name must end in "ids.h" and be longer than it: "dialogids.h" is taken, a file named
      // just "ids.h" is not.
      if (e.is_regular_file() && name.size() > 5 && name.substr(name.size() - 5) == "ids.h")
        headers.push_back(e.path());
    }
  } else {
    headers.push_back(headers_);
  }
  // Sorting fixes the order, so the first match by path wins whatever order the folder walk
  // returned.
  std::sort(headers.begin(), headers.end());
  for (const auto& h : headers) {
    if (auto symbol = app::FindControlSymbol(readAll(h), ctrlId)) {
      symbol_ = *symbol;
      return true;
    }
  }
  return false;
}

void CHelpTextInputDlg::EnableEditing(bool on) {
  for (int id : {IDC_HELPINPUT_LANGUAGE, IDC_HELPINPUT_APPLY, ui::IDOK})
    EnableDlgItem(id, on);
}

bool CHelpTextInputDlg::OnInitDialog() {
  ui::ComboBox languages = Combo(IDC_HELPINPUT_LANGUAGE);
  for (const char* code : kHelpLanguages)
    languages.AddString(code);
  // EN, the first language, is shown first.
  languages.SetCurSel(0);
  SetDlgItemText(IDC_HELPINPUT_ID, std::to_string(ctrlId_));
  SetDlgItemText(IDC_HELPINPUT_SYMBOL, symbol_.empty() ? "ID Not found." : symbol_);
  std::string error;
  if (!file_.Load(sourcePath_, &error)) {
    ui::AfxMessageBox(error, ui::MB_OK | ui::MB_ICONINFORMATION);
    EnableEditing(false);
    return false;
  }
  if (symbol_.empty()) {
    EnableEditing(false);
  } else {
    entry_ = file_.FindEntry(symbol_);
    if (!entry_)
      entry_ = file_.AppendEntry(symbol_, HelpText(ctrlId_));
  }
  ShowLines();
  // Fills the edit for the language selected above.
  OnLanguageChanged();
  return true;
}

void CHelpTextInputDlg::ShowLines() {
  ui::ListBox list = List(IDC_HELPINPUT_LINES);
  list.ResetContent();
  for (const std::string& line : file_.Lines())
    list.AddString(line);
}

void CHelpTextInputDlg::OnLanguageChanged() {
  const int row = Combo(IDC_HELPINPUT_LANGUAGE).GetCurSel();
  // With no selection (-1), language 0 is used.
  language_ = row < 0 ? 0 : row;
  if (!entry_)
    return;
  SetDlgItemText(IDC_HELPINPUT_TEXT, file_.Text(*entry_, language_).value_or(""));
  if (const auto line = file_.LanguageLine(*entry_, language_))
    List(IDC_HELPINPUT_LINES).SetCurSel(static_cast<int>(*line));
}

void CHelpTextInputDlg::OnApplyString() {
  if (!entry_)
    return;
  if (!file_.SetText(*entry_, language_, GetDlgItemText(IDC_HELPINPUT_TEXT)))
    return;
  // The whole list is refilled so that both the text line and its "_Chk" line show their new
  // values.
  ShowLines();
  if (const auto line = file_.LanguageLine(*entry_, language_))
    List(IDC_HELPINPUT_LINES).SetCurSel(static_cast<int>(*line));
}

void CHelpTextInputDlg::OnOK() {
  // Text typed without pressing Apply is taken into the file before the save.
  OnApplyString();
  std::string error;
  if (!file_.Save(&error)) {
    // The dialog stays open after a failed save, so the edits are kept.
    ui::AfxMessageBox(error, ui::MB_OK | ui::MB_ICONINFORMATION);
    return;
  }
  EndDialog(ui::IDOK);
}

}  // namespace app
