#pragma once
// CSCSIDiskSet: the disk interface sheet. Run reads the engine's disk
// defaults (a failed read is shown and no sheet opens), shows its one page
// and on OK hands the defaults back to the engine. What the engine took is
// stored in section HardDisk of the settings file; a refusal is shown with
// the engine's reason and stores nothing.
#include <kelntk32/records.h>
#include <win/profilefile.h>

#include <string>

#include <app/dialogs/kelnpropertysheet.h>
#include <devicesettings/cdrset.h>
#include <devicesettings/scsidiskscsiset.h>

class CKELNApi;

namespace devicesettings {

class CSCSIDiskSet : public app::CKelnPropertySheet {
 public:
  CSCSIDiskSet(CKELNApi* api, const std::string& caption, ui::Wnd* parent,
               keln::win::ProfileFile* profile);

  [[nodiscard]] SheetResult Run();
  CSCSIDiskSCSISet& Page() { return page_; }

 private:
  CKELNApi* api_;
  keln::win::ProfileFile* profile_;
  CSCSIDiskSCSISet page_;
  SCSIParams_t block_{};
};

}  // namespace devicesettings
