#pragma once
// CConvertCDToTapeDlg: converts the disc in a recorder to a tape, directly
// or through a temporary copy in a folder of a mounted file system. The
// dialog opens the chosen tape unit itself and closes it when it ends; a
// unit that cannot be opened is reported and nothing is converted.
#include <kelnapi/tape.h>

#include <functional>
#include <memory>
#include <vector>

#include <shell/mastering/convertdiscdlg.h>
#include <shell/mastering/ddpnames.h>

namespace shell {

class CConvertCDToTapeDlg : public CConvertDiscDlg {
 public:
  static const int IDD;  // IDD_DISC_TO_TAPE

  using MountLister = std::function<std::vector<MountedFolder>()>;
  // A null lister lists the host's mounted file systems.
  CConvertCDToTapeDlg(MasteringHost& host, ui::Wnd* parent = nullptr, MountLister mounts = {});
  ~CConvertCDToTapeDlg() override;

  bool OnInitDialog() override;
  void OnCancel() override;

  // The tape unit opened for the chosen entry; null when none could be.
  CTape* Tape() const { return tapeOpen_ ? tape_.get() : nullptr; }
  // The temporary folder chosen; empty for none.
  const std::string& TempFolder() const { return tempFolder_; }

 protected:
  void FirstShow() override;
  void SourceRead() override;
  bool ShowsRwSubcode() const override { return false; }
  int Convert(TKHandle handle, int rwSubcode, TKError_t& err) override;
  [[nodiscard]] bool TargetReady() override;
  void AfterConversion(bool converted, const TKError_t& err,
                       const MasteringReport& report) override;

 private:
  void FillTapes();
  void FillTempFolders();
  void OnTapeChange();
  void OnViaFolder();
  void OnTempFolder();
  void OnSettings();
  void CloseTape();

  MountLister mounts_;
  std::unique_ptr<CTape> tape_;
  bool tapeOpen_ = false;
  std::vector<tagKelnDeviceInfo_t> tapeAddresses_;
  TempFolderList temp_;
  std::string tempFolder_;
};

}  // namespace shell
