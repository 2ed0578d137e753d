#pragma once
// CNewPrjPrefISOPage: the wizard's ISO options: the handling of names that
// are not ISO names, the optimize option, and Rock Ridge with its owner,
// group and default modes. Enter and Esc inside the page do nothing.
#include <app/dialogs/kelndialog.h>

#include <project/dialogs/newprojectrecords.h>

namespace project {

class CNewPrjPrefISOPage : public app::CKelnDialog {
 public:
  static const int IDD;  // IDD_NEWPRJ_ISO
  static constexpr int32_t kIdLimit = 999999999;

  explicit CNewPrjPrefISOPage(const NewPrjISOSettings_t& settings, ui::Wnd* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  void OnOK() override {}
  void OnCancel() override {}

  // Two rows for the MP3/WMA CD (the second chosen), else all six.
  void SetNameHandlingChoices(bool mp3Wma);
  void ShowRockRidgeOption(bool show);
  void ShowOptimizeOption(bool show);
  // The page's values; false (with the message shown and the focus in the
  // field) when an id is not a number within its range.
  [[nodiscard]] bool GetSettings(NewPrjISOSettings_t& out);

 private:
  void ShowRockRidgeDetails(bool show);
  void LoadModes();
  int32_t ReadMode(const int (&boxes)[9]) const;
  void OnRockRidgeClicked();
  void OnNameHandlingChanged();
  void OnOptimizeClicked();

  NewPrjISOSettings_t s_;
  bool rockRidgeShown_ = true;
};

}  // namespace project
