#pragma once
// CPreferencesSheet: the Preferences sheet over the application's settings
// and the generator parameters that new projects start from. Run loads the
// pages (the engine's generator parameters overlaid by the settings file),
// shows the sheet and, after OK, in this order: stores the pages into the
// parameters, hands them to the engine, writes them to the settings file,
// stores the General page into the settings record, sets the engine's
// working folder, stores the Audio page and the append mode. A page never
// shown gives back what it was loaded with, so an untouched OK changes
// nothing; Cancel changes nothing at all. An engine that refuses the
// parameters or the working folder is reported with its own text.
//
// The CPMI byte and the manufacturing text have no keys in the settings
// file: they last as long as the engine runs and are not kept past an exit.
#include <kelntk32/records.h>

#include <cstdint>
#include <string>

#include <app/dialogs/kelnpropertysheet.h>
#include <project/preferences/prefappendpage.h>
#include <project/preferences/prefaudiovideopage.h>
#include <project/preferences/prefdisclabelpage.h>
#include <project/preferences/prefdvdpage.h>
#include <project/preferences/preferenceshost.h>
#include <project/preferences/preffilesandfolderspage.h>
#include <project/preferences/prefgeneralpage.h>

namespace project {

class CPreferencesSheet : public app::CKelnPropertySheet {
 public:
  // Pages in tab order: General, Files and Folders, Audio, DVD, Disc Label.
  CPreferencesSheet(PreferencesHost& host, const std::string& caption, ui::Wnd* parent = nullptr,
                    int selectPage = 0);

  // The whole load, modal run and store. True when OK stored everything
  // without a refusal.
  [[nodiscard]] bool Run();

  CPrefGeneralPage& GeneralPage() { return general_; }
  CPrefFilesAndFoldersPage& FilesAndFoldersPage() { return filesAndFolders_; }
  CPrefAudioVideoPage& AudioVideoPage() { return audioVideo_; }
  CPrefDVDPage& DvdPage() { return dvd_; }
  CPrefDiscLabelPage& DiscLabelPage() { return discLabel_; }

 private:
  void ShowError(const std::string& text);

  PreferencesHost& host_;
  CPrefFilesAndFoldersPage filesAndFolders_;
  CPrefDiscLabelPage discLabel_;
  CPrefAppendPage append_;
  CPrefGeneralPage general_;
  CPrefDVDPage dvd_;
  CPrefAudioVideoPage audioVideo_;
  GenParams_t genParams_{};
  int32_t appendMode_ = 0;
};

}  // namespace project
