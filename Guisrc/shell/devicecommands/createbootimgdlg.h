#pragma once
// CCreateBootImgDlg: makes a boot-image file from the disk in a removable
// drive (or from an image file named in the drive box) through the engine.
// The boot-image settings of a data volume open it and take the created
// file's path from it (RunCreateBootImage).
#include <kelnui/dialog.h>

#include <functional>
#include <string>
#include <vector>

class CKELNApi;

namespace shell {

// The drive texts of the machine's removable drives.
using RemovableDriveLister = std::function<std::vector<std::string>()>;
// Mount points of removable block devices, from the mount table and sysfs.
std::vector<std::string> MountedRemovableDrives();

class CCreateBootImgDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_CREATE_BOOTIMG

  // A null lister lists the mounted removable drives.
  CCreateBootImgDlg(CKELNApi* api, ui::Wnd* parent = nullptr, RemovableDriveLister drives = {});

  // The output file: `folder` followed by "bootimg.kbt".
  void SetBootImageFolder(const std::string& folder);
  // The created file, or the empty text when nothing was created.
  std::string GetBootImagePath() const { return created_ ? outputPath_ : std::string(); }
  const std::string& OutputPath() const { return outputPath_; }

  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnBrowse();

  CKELNApi* api_;
  RemovableDriveLister drives_;
  std::string outputPath_;
  std::string driveText_;
  bool created_ = false;
};

// Runs the dialog for a boot image in `folder`; the created file's path, or
// the empty text when the user made none.
std::string RunCreateBootImage(CKELNApi* api, const std::string& folder, ui::Wnd* parent = nullptr);

}  // namespace shell
