#pragma once
// CNewPrjPrefBootDiscPage: the wizard's boot options: the boot image file
// and the media type it simulates, or a boot image made on the spot.
#include <app/dialogs/kelndialog.h>

#include <project/dialogs/newprojectrecords.h>

#include <functional>
#include <string>

namespace project {

class CNewPrjPrefBootDiscPage : public app::CKelnDialog {
 public:
  static const int IDD;  // IDD_NEWPRJ_BOOT

  // `createBootImage` makes a boot image and answers its path (empty when
  // none was made); without it the create button stays disabled.
  CNewPrjPrefBootDiscPage(const NewPrjBootSettings_t& settings,
                          std::function<std::string()> createBootImage = {},
                          ui::Wnd* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

  void GetSettings(NewPrjBootSettings_t& out) const { out = s_; }

 private:
  void OnChooseFile();
  void OnCreateBootImage();

  NewPrjBootSettings_t s_;
  std::function<std::string()> createBootImage_;
};

}  // namespace project
