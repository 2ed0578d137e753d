/*
 * Runs the recorder settings sheet: the constructor creates only the pages that RecorderSheetPages
 * lists for the device's features, and every later step checks each page pointer for null. Run
 * reads params_ and info_ from the recorder, calls Fill to load the pages, and shows the sheet
 * modally. On OK, StoreFilled gathers the pages back into params_, which then goes to mf_SetParams
 * and, if taken, to the settings file. filledAll_ links Fill and StoreFilled, so a page that was
 * never loaded never writes. driverShown_ links OnDestroy and Run.
 */
#include <devicesettings/cdrset.h>

#include <kelnapi/recorder.h>
#include <kelnui/services.h>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/dialogs/messagetitle.h>
#include <app/progress/operationscope.h>
#include <app/progress/waitcursor.h>
#include <app/settings/devicesettings.h>
#include <devicesettings/devicesettingsids.h>
#include <devicesettings/recsetrules.h>

namespace devicesettings {

// The message is IDS_DEVICE_SETTINGS_NOT_SAVED filled with the profile's own error text.
SheetResult SettingsNotSaved(const keln::win::ProfileFile& profile, const std::string& caption) {
  ui::AfxMessageBox(app::FillText(app::UiText(IDS_DEVICE_SETTINGS_NOT_SAVED), profile.errorText()),
                    ui::MB_OK | ui::MB_ICONEXCLAMATION, caption);
  return SheetResult::NotSaved;
}

namespace {

// The recorder's own command mode.
constexpr uint16_t kOwnMode = 0x1000;

// A null recorder gives a default-constructed RecorderFeatures. `writes` counts CD or DVD writing
// only.
RecorderFeatures FeaturesOf(const CRecorder* r) {
  RecorderFeatures f;
  if (!r)
    return f;
  f.cd = r->mf_HasCDFeatures();
  f.dvd = r->mf_HasDVDFeatures();
  f.hddvd = r->mf_HasHDDVDFeatures();
  f.bd = r->mf_HasBDFeatures();
  f.writes = r->mf_CanWriteCD() || r->mf_CanWriteDVD();
  return f;
}

}  // namespace

CCDRSet::CCDRSet(CRecorder* recorder, const std::string& caption, ui::Wnd* parent, int selectPage,
                 const RecorderSheetOptions& options, RecorderSettingsTarget target)
    : app::CKelnPropertySheet(caption, parent, selectPage),
      recorder_(recorder),
      options_(options),
      target_(std::move(target)),
      info_(std::make_unique<RecorderInfoEx_t>()) {
  // The same pointer wiring as the read settings dialog; params_ must not be copied away from
  // interface_ and changer_.
  params_.Interface = &interface_;
  params_.MediumChanger = &changer_;
  // Each page kind listed builds its page once. A kind left out keeps its pointer null.
  for (RecSetPage page :
       RecorderSheetPages(options.devicesReady, options.readSettingsOnly, FeaturesOf(recorder))) {
    switch (page) {
      case RecSetPage::CD:
        cd_ = std::make_unique<CRecSetCD>(recorder, options.trackWriteKind);
        AddPage(cd_.get());
        break;
      case RecSetPage::AdvRead:
        advRead_ = std::make_unique<CRecSetAdvRead>();
        AddPage(advRead_.get());
        break;
      case RecSetPage::DVD:
        dvd_ = std::make_unique<CRecSetDVD>(recorder);
        AddPage(dvd_.get());
        break;
      case RecSetPage::HDDVD:
        hddvd_ = std::make_unique<CRecSetHDDVD>(recorder);
        AddPage(hddvd_.get());
        break;
      case RecSetPage::BD:
        bd_ = std::make_unique<CRecSetBD>(recorder);
        AddPage(bd_.get());
        break;
      case RecSetPage::Common:
        common_ = std::make_unique<CRecSetCommon>(true);
        AddPage(common_.get());
        break;
      case RecSetPage::Advanced:
        advanced_ = std::make_unique<CRecSetAdvanced>(recorder, options.trackWriteKind);
        AddPage(advanced_.get());
        break;
      case RecSetPage::Driver:
        driver_ = std::make_unique<CRecSetDriver>();
        AddPage(driver_.get());
        break;
      case RecSetPage::DeviceInfo:
        deviceInfo_ = std::make_unique<CRecSetDeviceInfo>("Capabilities");
        AddPage(deviceInfo_.get());
        break;
    }
  }
}

CCDRSet::~CCDRSet() = default;

void CCDRSet::OnDestroy() {
  // Recorded before the base class tears the pages down, because Run reads it only after DoModal
  // has returned.
  driverShown_ = driver_ && driver_->WasShown();
  app::CKelnPropertySheet::OnDestroy();
}

void CCDRSet::Fill(bool withInformation) {
  // The Driver page needs only interface_, so it loads even without the recorder information.
  // Every other page needs info_ and waits for it.
  filledAll_ = withInformation;
  if (driver_)
    driver_->Load(interface_);
  if (!withInformation)
    return;
  if (deviceInfo_)
    deviceInfo_->Load(recorder_, info_.get());
  if (cd_)
    cd_->Load(params_, *info_);
  for (CRecSetMedia* m : MediaPages())
    m->Load(params_, *info_);
  if (common_)
    common_->Load(params_);
  // A null confirmRealWrite target loads as false.
  if (advanced_)
    advanced_->Load(params_, target_.confirmRealWrite && *target_.confirmRealWrite, *info_);
  if (advRead_)
    advRead_->Load(params_);
}

// The order is DVD, HD DVD, Blu-ray, with absent pages skipped. A device with only DVD pages gives
// one element.
std::vector<CRecSetMedia*> CCDRSet::MediaPages() const {
  std::vector<CRecSetMedia*> pages;
  for (CRecSetMedia* m :
       {static_cast<CRecSetMedia*>(dvd_.get()), static_cast<CRecSetMedia*>(hddvd_.get()),
        static_cast<CRecSetMedia*>(bd_.get())})
    if (m)
      pages.push_back(m);
  return pages;
}

// Example: after Fill(false), filledAll_ is false, so only the Driver page writes. With params_
// passed in, it writes into interface_ through params.Interface.
void CCDRSet::StoreFilled(RecParamsEx_t& params, bool& confirmRealWrite) const {
  if (filledAll_) {
    if (cd_)
      cd_->Store(params);
    for (const CRecSetMedia* m : MediaPages())
      m->Store(params);
    if (common_)
      common_->Store(params);
    if (advanced_)
      advanced_->Store(params, confirmRealWrite);
  }
  if (driver_)
    driver_->Store(*params.Interface);
  if (filledAll_ && advRead_)
    advRead_->Store(params);
}

SheetResult CCDRSet::Run() {
  if (!recorder_)
    return SheetResult::Unreadable;
  if (GetPageCount() == 0)
    return SheetResult::NoPages;
  app::WaitCursor wait;
  bool paramsRead = false, infoRead = false;
  {
    // The busy window lives only in this block, so it is gone before any message box or the sheet
    // appears.
    std::unique_ptr<app::BusyWindowScope> busy;
    if (!options_.quiet) {
      busy = std::make_unique<app::BusyWindowScope>(
          "scancdr.avi", app::UiText(IDS_RECORDER_SETTINGS),
          app::UiText(IDS_GETTING_RECORDER_PROPERTIES), false, false);
    }
    TKError_t err{};
    // The defaults are asked for only when the current parameters cannot be read. Both calls share
    // err.
    paramsRead = recorder_->mf_GetParams(&params_, &err, kOwnMode) ||
                 recorder_->mf_GetDefaults(&params_, &err, kOwnMode);
    // Missing information does not stop the run. It only limits Fill to the Driver page.
    infoRead = recorder_->mf_GetInfo(info_.get(), kOwnMode) != 0;
  }
  if (!paramsRead) {
    ui::AfxMessageBox(app::UiText(IDS_RECORDER_PARAMS_UNREADABLE),
                      ui::MB_OK | ui::MB_ICONEXCLAMATION, app::MessageTitle(app::IDS_TITLE_ERROR));
    return SheetResult::Unreadable;
  }
  Fill(infoRead);

  // Cleared before each modal run, so a value left over from an earlier run cannot ask for a
  // restart.
  driverShown_ = false;
  if (DoModal() != ui::IDOK)
    return SheetResult::Cancelled;
  if (driverShown_) {
    ui::AfxMessageBox(app::UiText(IDS_DRIVER_RESTART), ui::MB_OK | ui::MB_ICONINFORMATION,
                      app::MessageTitle(app::IDS_TITLE_MESSAGE));
  }

  // Starts from the application's setting. The Advanced page may change the copy, which goes back
  // only after the recorder takes params_.
  bool confirm = target_.confirmRealWrite && *target_.confirmRealWrite;
  StoreFilled(params_, confirm);
  TKError_t err{};
  // On refusal, neither the settings file nor confirmRealWrite changes. Only params_ keeps the
  // edits.
  if (!recorder_->mf_SetParams(&params_, &err, kOwnMode)) {
    // The recorder did not take them: nothing of them is kept.
    std::string text = app::UiText(IDS_RECORDER_PARAMS_REFUSED);
    if (err.ErrorText[0] != '\0')
      text += std::string("\n\n") + err.ErrorText;
    ui::AfxMessageBox(text, ui::MB_OK | ui::MB_ICONEXCLAMATION, app::UiText(IDS_RECORDER_SETTINGS));
    return SheetResult::Refused;
  }
  if (target_.confirmRealWrite)
    *target_.confirmRealWrite = confirm;
  // With no profile the settings go only to the recorder, and the result is still Stored.
  if (target_.profile &&
      !app::SaveRecorderParams(*target_.profile, target_.deviceName.c_str(), &params_))
    return SettingsNotSaved(*target_.profile, app::UiText(IDS_RECORDER_SETTINGS));
  return SheetResult::Stored;
}

}  // namespace devicesettings
