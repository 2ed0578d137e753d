#pragma once
// CHelpTextInputDlg: the translators' editor of one control's help entry in
// the help-text source (helpsourcefile.h): the control's symbol is looked
// up in the ids headers, its entry found or added, and each of the seven
// languages edited; Save writes the file through a temporary file. Reached
// only with the developer switch (HelpAuthoringEnabled).
#include <kelnui/dialog.h>

#include <filesystem>
#include <optional>
#include <string>

#include <app/dialogs/helpsourcefile.h>

namespace app {

// The developer switch: the environment variable KELN_HELP_AUTHORING set
// to 1.
bool HelpAuthoringEnabled();
// The running program's folder followed by `relative`.
std::filesystem::path ProgramRelativePath(const std::string& relative);

class CHelpTextInputDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_HELP_TEXT_INPUT

  // `headers`: a folder searched for ids headers (*ids.h) or one header.
  CHelpTextInputDlg(std::filesystem::path source, std::filesystem::path headers,
                    ui::Wnd* parent = nullptr);

  // Before the dialog runs: the symbol of the control, and whether one was
  // found (without one the dialog shows the file but edits nothing).
  [[nodiscard]] bool FindControlSymbol(int ctrlId);
  const std::string& Symbol() const { return symbol_; }
  const HelpSourceFile& Source() const { return file_; }

  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnApplyString();
  void OnLanguageChanged();
  void ShowLines();
  void EnableEditing(bool on);

  std::filesystem::path sourcePath_;
  std::filesystem::path headers_;
  HelpSourceFile file_;
  std::string symbol_;
  int ctrlId_ = 0;
  std::optional<std::size_t> entry_;
  int language_ = 0;
};

}  // namespace app
