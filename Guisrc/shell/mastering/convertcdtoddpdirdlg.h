#pragma once
// CConvertCDToDDPDirDlg: converts the disc in a recorder to a DDP image set
// in a new folder, through the command's DDP writer, and hands the set on to
// the delivery when sending was chosen. The set name is checked after every
// change of the name and of the folder, so an existing set is never
// written into or over.
#include <kelnui/label.h>

#include <shell/mastering/convertdiscdlg.h>
#include <shell/mastering/ddpsetcontrols.h>

class CTape;

namespace shell {

class CConvertCDToDDPDirDlg : public CConvertDiscDlg {
 public:
  static const int IDD;  // IDD_DISC_TO_DDP

  // `writer` belongs to the command; `writerOpen`: it could be opened.
  CConvertCDToDDPDirDlg(MasteringHost& host, CTape* writer, bool writerOpen,
                        ui::Wnd* parent = nullptr);

  bool OnInitDialog() override;

 protected:
  int Convert(TKHandle handle, int rwSubcode, TKError_t& err) override;
  bool TargetAcceptsOK() override { return problem_ == SetNameProblem::Fine; }
  [[nodiscard]] bool TargetReady() override;
  void AfterConversion(bool converted, const TKError_t& err,
                       const MasteringReport& report) override;

 private:
  void DoDataExchange(ui::DataExchange& dx) override;
  void CheckName();
  void OnBrowse();
  void OnSettings();

  CTape* writer_;
  bool writerOpen_;
  ui::CLabel note_;
  SetNameProblem problem_ = SetNameProblem::Fine;
  std::string folder_;
  std::string setName_;
  DeliveryChoice delivery_;
};

}  // namespace shell
