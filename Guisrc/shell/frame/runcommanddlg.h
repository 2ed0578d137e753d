#pragma once
// CRunCommandDlg: the one line of the engine's command language that Run
// KELN Command runs. The dialog only collects the line; the main frame
// runs it.
#include <kelnui/dialog.h>

#include <string>

namespace shell {

class CRunCommandDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_RUN_COMMAND

  explicit CRunCommandDlg(ui::Wnd* parent = nullptr);

  void DoDataExchange(ui::DataExchange& dx) override;

  // The line as typed, after the dialog ended with OK; empty otherwise.
  const std::string& GetCommand() const { return command_; }

 private:
  std::string command_;
};

}  // namespace shell
