#pragma once
// CJukeboxRecorderSelectionDlg: picks one recorder among the devices that
// are free when it opens. It locks every free recorder or reader of the
// device table (recorders only when asked) for the time it is open; the
// one chosen with OK stays locked for the caller, and every other one is
// released without being closed on every way out: OK, Cancel, closing the
// window, or the dialog going away without having run.
#include <string>
#include <vector>

#include <app/dialogs/kelndialog.h>

class CRecorder;

namespace devices {
class CDeviceManager;
}

namespace jukebox {

class CJukeboxRecorderSelectionDlg : public app::CKelnDialog {
 public:
  static const int IDD;  // IDD_JUKEBOX_WRITER_SELECTION

  // With dvdWritersOnly and recordersOnly both set, recorders that cannot
  // write DVD are not offered (they are locked and released all the same).
  CJukeboxRecorderSelectionDlg(devices::CDeviceManager& table, std::string caption,
                               std::string prompt, bool dvdWritersOnly, bool recordersOnly,
                               ui::Wnd* parent = nullptr);
  ~CJukeboxRecorderSelectionDlg() override;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // The recorder chosen with OK, locked for the caller; null otherwise.
  CRecorder* Chosen() const { return chosen_; }

 private:
  void ReleaseLocked();

  devices::CDeviceManager& table_;
  std::string caption_;
  std::string prompt_;
  bool dvdWritersOnly_;
  bool recordersOnly_;
  std::vector<CRecorder*> locked_;
  CRecorder* chosen_ = nullptr;
};

}  // namespace jukebox
