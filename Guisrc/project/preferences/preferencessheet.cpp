/*
 * Runs the Preferences sheet for a host that lends it the engine handle, the settings record, the
 * profile file and the append mode. Before the modal loop, Run has the pages copy their values out
 * of those sources. While the sheet is up, each page edits only its own members, and the pages
 * copy them back only after OK. The generator parameters travel as one record, genParams_: three
 * pages write into it in turn, and then the engine and the profile receive it. Every refusal goes
 * through ShowError, so each one appears as the same kind of exclamation box.
 */
#include <project/preferences/preferencessheet.h>

#include <kelnui/services.h>

#include <cstring>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/dialogs/messagetitle.h>
#include <app/settings/gensettings.h>
#include <project/preferences/preferencerules.h>
#include <project/preferences/preferencesids.h>

namespace project {

namespace {

// Puts the engine's error text after a blank line. If the call left ErrorText empty, the message
// stays as it was. FieldText stops at the array's size, so an ErrorText with no terminator still
// ends inside the field.
std::string withEngineText(std::string text, const TKError_t& err) {
  const std::string engine = FieldText(err.ErrorText, sizeof err.ErrorText);
  if (!engine.empty())
    text += "\n\n" + engine;
  return text;
}

}  // namespace

CPreferencesSheet::CPreferencesSheet(PreferencesHost& host, const std::string& caption,
                                     ui::Wnd* parent, int selectPage)
    : app::CKelnPropertySheet(caption, parent, selectPage), host_(host) {
  AddPage(&general_);
  AddPage(&filesAndFolders_);
  AddPage(&audioVideo_);
  AddPage(&dvd_);
  AddPage(&discLabel_);
}

void CPreferencesSheet::ShowError(const std::string& text) {
  ui::AfxMessageBox(text, ui::MB_OK | ui::MB_ICONEXCLAMATION,
                    app::MessageTitle(app::IDS_TITLE_ERROR));
}

bool CPreferencesSheet::Run() {
  // Zeroed so each Run starts from a blank record before the engine fills it.
  std::memset(&genParams_, 0, sizeof genParams_);
  appendMode_ = host_.AppendMode();
  CKELNApi* api = host_.Api();
  // Without an engine nothing is loaded and the sheet is never shown.
  if (!api)
    return false;
  app::SGuiSettings& settings = host_.Settings();
  general_.LoadSettings(settings);
  general_.SetProjectOpen(host_.IsProjectOpen());
  // The lambda captures this, so the General page's Create button reaches the host through the
  // sheet. The page must not call it after the sheet is gone.
  general_.SetBootImageMaker([this] { return host_.CreateBootImage(); });

  TKError_t err{};
  // If the engine cannot give its parameters, the sheet is not shown at all, so no page is ever
  // stored from the zeroed record.
  if (!api->mf_GetGenParams(&genParams_, &err)) {
    ShowError(app::UiText(IDS_PREF_CANNOT_LOAD));
    return false;
  }
  (void)app::LoadGenParams(host_.Profile(), &genParams_);  // a whole record: every key is read
  audioVideo_.LoadSettings(appendMode_, settings);
  dvd_.LoadSettings(genParams_);
  filesAndFolders_.LoadSettings(genParams_);
  discLabel_.LoadSettings(genParams_);
  append_.LoadSettings(appendMode_);

  // Cancel or any other close leaves the engine, the settings record and the profile as they were.
  if (DoModal() != ui::IDOK)
    return false;

  // stored only records that something was refused. Every later step still runs, so the General
  // and Audio pages and the append mode are kept even after a refusal.
  bool stored = true;
  filesAndFolders_.StoreSettings(genParams_);
  discLabel_.StoreSettings(genParams_);
  dvd_.StoreSettings(genParams_);
  // Settings are written only once the engine has taken them: defaults
  // or a folder it refused would come back at the next start as if taken.
  TKError_t setErr{};
  if (!api->mf_SetGenParams(&genParams_, &setErr)) {
    ShowError(withEngineText("The engine did not take the new project defaults.", setErr));
    stored = false;
  } else if (!app::SaveGenParams(host_.Profile(), &genParams_)) {
    host_.SettingsFileNotWritten();
    stored = false;
  }
  // Kept so one field can be put back. If the engine refuses the new working folder,
  // settings.WorkingDirectory returns to the folder the engine still uses, and the page's other
  // changes stay.
  const std::string previousFolder =
      FieldText(settings.WorkingDirectory, sizeof settings.WorkingDirectory);
  general_.StoreSettings(settings);
  TKError_t dirErr{};
  if (!api->mf_SetCurrentWorkingDirectory(settings.WorkingDirectory, &dirErr)) {
    ShowError(withEngineText(std::string("The engine did not take the working folder \"") +
                                 settings.WorkingDirectory + "\".",
                             dirErr));
    CopyTextField(settings.WorkingDirectory, sizeof settings.WorkingDirectory, previousFolder);
    stored = false;
  }
  audioVideo_.StoreSettings(appendMode_, settings);
  host_.SetAppendMode(appendMode_);
  return stored;
}

}  // namespace project
