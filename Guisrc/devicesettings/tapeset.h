#pragma once
// CTapeSet: the "Mastering Settings" sheet of DDP sets and premaster tapes.
// Its pages follow from the caller (TapeSheetPages). Run reads the tape
// unit's current parameters, or the engine's tape defaults when the caller
// has no unit; a unit whose parameters cannot be read falls back to the
// defaults with a notice, and when neither can be read the sheet does not
// open: a record that was not read is never stored. On OK the pages shown
// store into the working copy, which goes to the unit and the defaults and
// into section Tape of the settings file (only the interface keys when the
// sheet edited the defaults alone); defaults the engine refuses are shown
// with its text and not written to the file. Cancel changes nothing.
#include <kelntk32/records.h>
#include <win/profilefile.h>

#include <string>

#include <app/dialogs/kelnpropertysheet.h>
#include <devicesettings/cdrset.h>
#include <devicesettings/tapecdset.h>
#include <devicesettings/tapecustomerset.h>
#include <devicesettings/tapedvdset.h>
#include <devicesettings/tapegeneralset.h>
#include <devicesettings/tapescsiset.h>

class CTape;

namespace devicesettings {

// What a caller asks of the sheet.
struct TapeSheetOptions {
  bool useCurrentParams = true;  // false: the engine's tape defaults alone
  bool showCD = true;
  bool showDVD = true;
  bool showSCSI = true;
  bool tapeOptions = true;  // verify, unload and IDENT.TXT apply (a tape, not a folder)
};

class CTapeSet : public app::CKelnPropertySheet {
 public:
  CTapeSet(const std::string& caption, CTape* tape, ui::Wnd* parent, int selectPage,
           const TapeSheetOptions& options, keln::win::ProfileFile* profile);

  [[nodiscard]] SheetResult Run();

  CTapeCDSet& CDPage() { return cd_; }
  CTapeDVDSet& DVDPage() { return dvd_; }
  CTapeGeneralSet& GeneralPage() { return general_; }
  CTapeCustomerSet& CustomerPage() { return customer_; }
  CTapeSCSISet& SCSIPage() { return scsi_; }

 protected:
  void OnDestroy() override;

 private:
  [[nodiscard]] bool ReadParams();
  // Tells the user the engine refused the settings.
  SheetResult Refused(const TKError_t& err);

  CTape* tape_;
  TapeSheetOptions options_;
  keln::win::ProfileFile* profile_;
  CTapeCDSet cd_;
  CTapeDVDSet dvd_;
  CTapeGeneralSet general_;
  CTapeCustomerSet customer_;
  CTapeSCSISet scsi_;
  SCSIParams_t interface_{};
  TKTapeParams_t params_{};
  bool scsiShown_ = false;
};

}  // namespace devicesettings
