#pragma once
// CWriteTapeDlg: asks before a project is written to a tape; its DDP
// settings button opens the mastering settings of that tape. OK ("Write")
// means write.
#include <win/profilefile.h>

#include <app/dialogs/kelndialog.h>

class CTape;

namespace shell {

class CWriteTapeDlg : public app::CKelnDialog {
 public:
  static const int IDD;  // IDD_WRITE_TAPE

  // `tape` may be null (the settings then edit the engine's tape defaults);
  // `cdMedium`: the project's medium is a CD (the sheet shows its CD page,
  // else its DVD page). The settings are stored into `profile`.
  CWriteTapeDlg(CTape* tape, bool cdMedium, keln::win::ProfileFile* profile,
                ui::Wnd* parent = nullptr);

 private:
  void OnDdpSettings();

  CTape* tape_;
  bool cdMedium_;
  keln::win::ProfileFile* profile_;
};

}  // namespace shell
