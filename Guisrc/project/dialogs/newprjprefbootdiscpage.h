#pragma once
// CNewPrjPrefBootDiscPage: the wizard's boot options: the boot image file
// and the media type it simulates. Making a boot image here is not offered
// yet: its button stays disabled.
#include <app/dialogs/kelndialog.h>
#include <resource/dialogs.h>

#include <project/dialogs/newprojectrecords.h>

namespace project {

class CNewPrjPrefBootDiscPage : public app::CKelnDialog {
 public:
  static constexpr int IDD = res::IDD_NEWPRJ_BOOT;

  explicit CNewPrjPrefBootDiscPage(const NewPrjBootSettings_t& settings, ui::Wnd* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

  void GetSettings(NewPrjBootSettings_t& out) const { out = s_; }

 private:
  void OnChooseFile();

  NewPrjBootSettings_t s_;
};

}  // namespace project
