/*
 * Runs the volume property sheet. Run reads the volume's information and parameters through the
 * session, loads them into the pages, shows the sheet modally and, on OK, writes the parameters
 * back with mf_SetParams. SetSession must be called before Run; without a session Run returns
 * false at once. OnDestroy records whether a settings page was shown, and Run uses that flag to
 * decide whether the page stores its values.
 */
#include <project/dialogs/volumepropsheet.h>

#include <kelnapi/discsession.h>
#include <kelnui/services.h>
#include <resource/strings.h>

#include <cstring>

#include <app/common/apptexts.h>
#include <app/settings/stringresources.h>
#include <project/dialogs/projectdialogids.h>

namespace project {

namespace {

// The object's own command mode of the information read.
constexpr uint16_t kOwnCommandMode = 4096;

}  // namespace

CVolumePropSheet::CVolumePropSheet(const std::string& caption, int32_t mediaClass,
                                   std::string volumeType, ui::Wnd* parent, int selectPage)
    // The settings page is page 1; a sheet without one opens on page 0.
    : app::CKelnPropertySheet(
          caption, parent,
          VolumeSettingsPageFor(mediaClass) == VolumeSettingsPage::None ? 0 : selectPage),
      settings_(VolumeSettingsPageFor(mediaClass)) {
  info_.SetVolumeType(volumeType);
  AddPage(&info_);
  if (settings_ == VolumeSettingsPage::DVD)
    AddPage(&dvd_);
  else if (settings_ == VolumeSettingsPage::CD)
    AddPage(&cd_);
}

void CVolumePropSheet::OnDestroy() {
  // The flag is taken here, while the sheet is being destroyed, so that Run can still read it
  // after DoModal returns.
  settingsShown_ = dvd_.WasShown() || cd_.WasShown();
  app::CKelnPropertySheet::OnDestroy();
}

bool CVolumePropSheet::Run() {
  if (!session_)
    return false;
  // The record is zeroed before each read, so nothing from an earlier Run stays in it.
  std::memset(&volumeInfo_, 0, sizeof volumeInfo_);
  TKError_t err{};
  // Both reads are made whatever the first answers.
  const bool infoRead = session_->mf_GetInfo(&volumeInfo_, &err, kOwnCommandMode) != 0;
  const bool paramsRead = session_->mf_GetParams(&params_, &err) != 0;
  // One message covers either failed read. The text in err is not shown here.
  if (!infoRead || !paramsRead) {
    ui::AfxMessageBox(app::UiText(IDS_PROJECT_SETTINGS_UNREADABLE),
                      ui::MB_OK | ui::MB_ICONEXCLAMATION,
                      app::LoadStringResource(res::IDS_CAPTION_ERROR).value_or(""));
    return false;
  }
  info_.SetVolumeInfo(volumeInfo_);
  if (settings_ == VolumeSettingsPage::DVD)
    dvd_.LoadParams(params_, volumeInfo_);
  else
    cd_.LoadParams(params_);

  // The flag is reset so that a value left from an earlier showing cannot make this one store the
  // page's values.
  settingsShown_ = false;
  if (DoModal() != ui::IDOK)
    return false;

  // A page never shown holds what it was loaded with: the record stays.
  if (settings_ == VolumeSettingsPage::DVD && settingsShown_)
    dvd_.StoreParams(params_);
  else if (settings_ == VolumeSettingsPage::CD && settingsShown_)
    cd_.StoreParams(params_);
  TKError_t writeErr{};
  // The write is made on every OK, even when no page stored anything. For a medium with no
  // settings page, params_ goes back as read.
  if (!session_->mf_SetParams(params_, &writeErr)) {
    // The refusal message names the volume, read within the field's bounds. The engine's error
    // text is added after a blank line, and only when it is not empty.
    const std::string name(volumeInfo_.VolumeName,
                           strnlen(volumeInfo_.VolumeName, sizeof volumeInfo_.VolumeName));
    std::string text = app::FillText(app::UiText(IDS_VOLUME_SETTINGS_NOT_SAVED), name);
    if (writeErr.ErrorText[0] != '\0')
      text += std::string("\n\n") + writeErr.ErrorText;
    ui::AfxMessageBox(text, ui::MB_OK | ui::MB_ICONEXCLAMATION,
                      app::LoadStringResource(res::IDS_CAPTION_ERROR).value_or(""));
    return false;
  }
  return true;
}

}  // namespace project
