#pragma once
// CPrefAppendPage: the append mode as a page of radio buttons with a
// description of the chosen mode. The preferences sheet builds it with its
// other pages but never shows it; nothing loads or stores it.
#include <app/dialogs/kelnpropertypage.h>

namespace project {

class CPrefAppendPage : public app::CKelnPropertyPage {
 public:
  static const int IDD;  // IDD_PREF_APPEND

  CPrefAppendPage();

  // Modes 1, 2 and 3 select their own radio button; any other mode is 0.
  void LoadSettings(int appendMode);
  int StoreSettings() const { return mode_; }

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  void SetMode(int mode);
  void ShowDescription();

  int radio_ = -1;
  int mode_ = 0;
};

}  // namespace project
