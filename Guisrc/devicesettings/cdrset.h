#pragma once
// CCDRSet: the recorder settings sheet of one recorder or reader. Its pages
// follow from the device (RecorderSheetPages). Run reads the recorder's
// parameters (its defaults when they cannot be read) and information, under
// the busy window unless quiet, lets the pages edit a working copy, and on
// OK hands the copy to the recorder and, once the recorder took it, stores
// it in the device's section of the settings file. Only the pages that were
// filled store: without the recorder information only the Driver page is.
// Cancel changes nothing.
#include <kelntk32/records.h>
#include <win/profilefile.h>

#include <memory>
#include <string>
#include <vector>

#include <app/dialogs/kelnpropertysheet.h>
#include <devicesettings/recsetadvanced.h>
#include <devicesettings/recsetadvread.h>
#include <devicesettings/recsetbd.h>
#include <devicesettings/recsetcd.h>
#include <devicesettings/recsetcommon.h>
#include <devicesettings/recsetdeviceinfo.h>
#include <devicesettings/recsetdriver.h>
#include <devicesettings/recsetdvd.h>
#include <devicesettings/recsethddvd.h>

class CRecorder;

namespace devicesettings {

// How Run ended. NotSaved: the device took the settings and they are in
// use, but the settings file could not be written (the user was told).
enum class SheetResult { Stored, Cancelled, Unreadable, Refused, NoPages, NotSaved };

// Tells the user that the settings file could not be written, naming it
// and why; returns NotSaved.
[[nodiscard]] SheetResult SettingsNotSaved(const keln::win::ProfileFile& profile,
                                           const std::string& caption);

// What the caller fixes for one run of the sheet.
struct RecorderSheetOptions {
  bool devicesReady = true;  // the start-up device scan has finished
  int trackWriteKind = 0;    // the open project's track (0: none)
  bool quiet = false;        // no busy window while reading
  bool readSettingsOnly = false;
};

// Where OK stores besides the recorder: the settings file under the
// device's name, and the application's ConfirmRealWrite.
struct RecorderSettingsTarget {
  keln::win::ProfileFile* profile = nullptr;
  std::string deviceName;
  bool* confirmRealWrite = nullptr;
};

class CCDRSet : public app::CKelnPropertySheet {
 public:
  CCDRSet(CRecorder* recorder, const std::string& caption, ui::Wnd* parent, int selectPage,
          const RecorderSheetOptions& options, RecorderSettingsTarget target);
  ~CCDRSet() override;

  [[nodiscard]] SheetResult Run();

  // The pages the sheet holds (null when not part of it), for tests.
  CRecSetCD* CDPage() { return cd_.get(); }
  CRecSetDVD* DVDPage() { return dvd_.get(); }
  CRecSetHDDVD* HDDVDPage() { return hddvd_.get(); }
  CRecSetBD* BDPage() { return bd_.get(); }
  CRecSetCommon* CommonPage() { return common_.get(); }
  CRecSetAdvanced* AdvancedPage() { return advanced_.get(); }
  CRecSetAdvRead* AdvReadPage() { return advRead_.get(); }
  CRecSetDriver* DriverPage() { return driver_.get(); }
  CRecSetDeviceInfo* DeviceInfoPage() { return deviceInfo_.get(); }

 protected:
  void OnDestroy() override;

 private:
  void Fill(bool withInformation);
  void StoreFilled(RecParamsEx_t& params, bool& confirmRealWrite) const;
  // The DVD, HD DVD and Blu-ray pages the sheet holds.
  std::vector<CRecSetMedia*> MediaPages() const;

  CRecorder* recorder_;
  RecorderSheetOptions options_;
  RecorderSettingsTarget target_;
  std::unique_ptr<CRecSetCD> cd_;
  std::unique_ptr<CRecSetDVD> dvd_;
  std::unique_ptr<CRecSetHDDVD> hddvd_;
  std::unique_ptr<CRecSetBD> bd_;
  std::unique_ptr<CRecSetCommon> common_;
  std::unique_ptr<CRecSetAdvanced> advanced_;
  std::unique_ptr<CRecSetAdvRead> advRead_;
  std::unique_ptr<CRecSetDriver> driver_;
  std::unique_ptr<CRecSetDeviceInfo> deviceInfo_;
  SCSIParams_t interface_{};
  MediumChangerParams_t changer_{};
  RecParamsEx_t params_{};
  std::unique_ptr<RecorderInfoEx_t> info_;
  bool filledAll_ = false;
  bool driverShown_ = false;
};

}  // namespace devicesettings
