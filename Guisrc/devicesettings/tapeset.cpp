/*
 * Runs the mastering settings sheet around one working copy of the tape parameter record and its
 * interface block. The constructor adds pages in the order TapeSheetPages gives. Run reads the
 * copy through ReadParams and loads every page from it, whether shown or not. It then shows the
 * sheet modally and, on OK, stores the shown pages and passes the copy to the unit, the engine's
 * defaults and the settings file. OnDestroy records whether the SCSI page was shown, for Run to
 * check after the modal loop.
 */
#include <devicesettings/tapeset.h>

#include <kelnapi/tape.h>
#include <kelnui/services.h>

#include <cstring>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/dialogs/messagetitle.h>
#include <app/settings/devicesettings.h>
#include <app/settings/tapesettings.h>
#include <devicesettings/devicesettingsids.h>
#include <devicesettings/tapesetrules.h>

namespace devicesettings {

CTapeSet::CTapeSet(const std::string& caption, CTape* tape, ui::Wnd* parent, int selectPage,
                   const TapeSheetOptions& options, keln::win::ProfileFile* profile)
    : app::CKelnPropertySheet(caption, parent, selectPage),
      tape_(tape),
      options_(options),
      profile_(profile),
      cd_(tape),
      dvd_(tape),
      general_(options.tapeOptions) {
  for (TapeSetPage page : TapeSheetPages(options.useCurrentParams, options.showCD, options.showDVD,
                                         options.showSCSI)) {
    switch (page) {
      case TapeSetPage::CD:
        AddPage(&cd_);
        break;
      case TapeSetPage::DVD:
        AddPage(&dvd_);
        break;
      case TapeSetPage::General:
        AddPage(&general_);
        break;
      case TapeSetPage::Customer:
        AddPage(&customer_);
        break;
      case TapeSetPage::SCSI:
        AddPage(&scsi_);
        break;
    }
  }
}

void CTapeSet::OnDestroy() {
  scsiShown_ = scsi_.WasShown();
  app::CKelnPropertySheet::OnDestroy();
}

bool CTapeSet::ReadParams() {
  // Both are zeroed so a failed read leaves no stale fields; Interface then points at the member
  // block so the engine fills it along with the record.
  std::memset(&params_, 0, sizeof params_);
  std::memset(&interface_, 0, sizeof interface_);
  params_.Interface = &interface_;
  TKError_t err{};
  if (options_.useCurrentParams && tape_->mf_GetParams(&params_, &err, 0x1000))
    return true;
  // A closed or offline unit: its defaults stand in, and the user is told.
  params_.Interface = &interface_;
  if (!tape_->mf_GetDefaults(&params_, &err))
    return false;
  if (options_.useCurrentParams) {
    ui::AfxMessageBox(app::UiText(IDS_TAPE_PARAMS_DEFAULTS), ui::MB_OK | ui::MB_ICONINFORMATION,
                      app::UiText(IDS_MASTERING_SETTINGS));
  }
  return true;
}

SheetResult CTapeSet::Refused(const TKError_t& err) {
  std::string text = app::UiText(IDS_TAPE_PARAMS_REFUSED);
  if (err.ErrorText[0] != '\0')
    text += std::string("\n\n") + err.ErrorText;
  ui::AfxMessageBox(text, ui::MB_OK | ui::MB_ICONEXCLAMATION, app::UiText(IDS_MASTERING_SETTINGS));
  return SheetResult::Refused;
}

SheetResult CTapeSet::Run() {
  if (!tape_)
    return SheetResult::Unreadable;
  if (!ReadParams()) {
    ui::AfxMessageBox(app::UiText(IDS_TAPE_PARAMS_UNREADABLE), ui::MB_OK | ui::MB_ICONEXCLAMATION,
                      app::UiText(IDS_MASTERING_SETTINGS));
    return SheetResult::Unreadable;
  }
  cd_.Load(params_);
  dvd_.Load(params_);
  general_.Load(params_);
  customer_.Load(params_);
  scsi_.Load(interface_);

  // Reset before each modal run; OnDestroy sets it from the SCSI page as the sheet closes.
  scsiShown_ = false;
  if (DoModal() != ui::IDOK)
    return SheetResult::Cancelled;
  if (scsiShown_) {
    ui::AfxMessageBox(app::UiText(IDS_DRIVER_RESTART), ui::MB_OK | ui::MB_ICONINFORMATION,
                      app::MessageTitle(app::IDS_TITLE_MESSAGE));
  }

  TKError_t err{};
  // When editing the defaults alone, only the SCSI page was added, so only the interface block is
  // stored; params_ goes back to the engine as it was read.
  if (!options_.useCurrentParams) {
    scsi_.Store(interface_);
    if (!tape_->mf_SetDefaults(&params_, &err))
      return Refused(err);
    if (profile_ && !app::SaveInterfaceParams(*profile_, "Tape", &interface_, "TapeInterface"))
      return SettingsNotSaved(*profile_, app::UiText(IDS_MASTERING_SETTINGS));
    return SheetResult::Stored;
  }
  // A hidden CD or DVD page does not store, so its part of the record keeps what was read. General
  // and Customer always store, because they are always added with the current parameters.
  if (options_.showCD)
    cd_.Store(params_);
  if (options_.showDVD)
    dvd_.Store(params_);
  general_.Store(params_);
  customer_.Store(params_);
  if (options_.showSCSI)
    scsi_.Store(interface_);
  // A unit that is not open takes nothing; the defaults and the settings
  // file still keep what the user chose.
  (void)tape_->mf_SetParams(&params_, &err);
  // The defaults are set even when the unit took nothing, and a refusal here returns before the
  // settings file is written.
  if (!tape_->mf_SetDefaults(&params_, &err))
    return Refused(err);
  if (profile_ && !app::SaveTapeParams(*profile_, &params_))
    return SettingsNotSaved(*profile_, app::UiText(IDS_MASTERING_SETTINGS));
  return SheetResult::Stored;
}

}  // namespace devicesettings
