#pragma once
// CProjectToDDPDlg: where the DDP set of the open project is made and under
// which name, its DDP settings, and the delivery choices the command hands
// on (send with FTP, send automatically, zip first, zip password). The set
// name is checked after every change of the name and of the destination:
// OK stays disabled while it is missing, is not one folder name or names an
// entry that exists.
#include <kelnui/label.h>
#include <win/profilefile.h>

#include <functional>
#include <string>

#include <app/dialogs/kelndialog.h>
#include <shell/mastering/ddpnames.h>
#include <shell/mastering/ddpsetcontrols.h>

class CTape;

namespace shell {

// What the dialog hands on after OK.
struct ProjectDdpChoice : DeliveryChoice {
  std::string destination;
  std::string setName;
};

class CProjectToDDPDlg : public app::CKelnDialog {
 public:
  static const int IDD;  // IDD_PROJECT_TO_DDP

  // What the settings buttons need: the DDP writer (not owned) and whether
  // it is open, the project's medium, the settings file, and the FTP
  // settings command (none: its button stays disabled).
  struct Context {
    CTape* writer = nullptr;
    bool writerOpen = false;
    bool cdMedium = true;
    keln::win::ProfileFile* profile = nullptr;
    std::function<void()> ftpSettings;
  };

  CProjectToDDPDlg(const std::string& destination, const std::string& projectName, Context context,
                   ui::Wnd* parent = nullptr);

  // Valid after OK.
  const ProjectDdpChoice& Choice() const { return choice_; }
  // The name check's state as the dialog shows it.
  SetNameProblem NameProblem() const { return problem_; }

  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void DoDataExchange(ui::DataExchange& dx) override;
  void CheckName();
  void OnBrowse();
  void OnDdpSettings();

  std::string destination_;
  std::string projectName_;
  Context context_;
  ProjectDdpChoice choice_;
  SetNameProblem problem_ = SetNameProblem::Fine;
  ui::CLabel message_;
};

}  // namespace shell
