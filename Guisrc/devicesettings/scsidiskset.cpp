/*
 * Runs the disk interface sheet against the engine in a fixed order. It reads the engine's
 * defaults into block_, loads the page, shows the sheet modally and stores the page back into
 * block_. It then hands the block to the engine, shows the restart notice and writes the settings
 * file. Each early return names its outcome as a SheetResult.
 */
#include <devicesettings/scsidiskset.h>

#include <kelnapi/kelnapi.h>
#include <kelnui/services.h>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/dialogs/messagetitle.h>
#include <app/settings/devicesettings.h>
#include <devicesettings/devicesettingsids.h>

namespace devicesettings {

CSCSIDiskSet::CSCSIDiskSet(CKELNApi* api, const std::string& caption, ui::Wnd* parent,
                           keln::win::ProfileFile* profile)
    : app::CKelnPropertySheet(caption, parent, 0), api_(api), profile_(profile) {
  AddPage(&page_);
}

SheetResult CSCSIDiskSet::Run() {
  TKError_t err{};
  // A null API is treated like a failed read, so the sheet never opens.
  if (!api_ || !api_->mf_GetDiskDefaults(&block_, &err)) {
    ui::AfxMessageBox(app::UiText(IDS_DISK_PARAMS_UNREADABLE), ui::MB_OK | ui::MB_ICONERROR,
                      app::MessageTitle(app::IDS_TITLE_ERROR));
    return SheetResult::Unreadable;
  }
  page_.Load(block_);
  if (DoModal() != ui::IDOK)
    return SheetResult::Cancelled;
  // The change is judged against the block just read from the engine, before that block is
  // overwritten and handed back.
  const bool changed = page_.Store(block_);
  if (!api_->mf_SetDiskDefaults(&block_, &err)) {
    // The engine did not take them: nothing of them is kept.
    std::string text = app::UiText(IDS_DISK_PARAMS_REFUSED);
    // The engine's reason is appended only when it gave a non-empty text.
    if (err.ErrorText[0] != '\0')
      text += std::string("\n\n") + err.ErrorText;
    ui::AfxMessageBox(text, ui::MB_OK | ui::MB_ICONERROR, app::MessageTitle(app::IDS_TITLE_ERROR));
    return SheetResult::Refused;
  }
  if (changed) {
    ui::AfxMessageBox(app::UiText(IDS_DRIVER_RESTART), ui::MB_OK | ui::MB_ICONINFORMATION,
                      app::MessageTitle(app::IDS_TITLE_MESSAGE));
  }
  // Without a profile, the values the engine accepted are not written to any file and the result
  // is still Stored.
  if (profile_ && !app::SaveDiskParams(*profile_, &block_))
    return SettingsNotSaved(*profile_, app::MessageTitle(app::IDS_TITLE_ERROR));
  return SheetResult::Stored;
}

}  // namespace devicesettings
