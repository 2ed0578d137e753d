#pragma once
// CMountDDPDlg: which kind of image source to mount: a DDP image, a
// physical image or a tape drive.
#include <kelnui/dialog.h>

namespace project {

class CMountDDPDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_MOUNT_DDP

  explicit CMountDDPDlg(ui::Wnd* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;

  // 1 DDP image, 2 physical image, 3 tape drive; meaningful after IDOK.
  int GetImageKind() const { return kind_; }

 private:
  int kind_ = 0;
};

}  // namespace project
