#pragma once
// CCreateBootImgDlg: makes a boot-image file from the disk in one of the
// engine's removable drives, listed by drive text and mount folder (or from
// an image file named in the drive box) through the engine.
// The boot-image settings of a data volume open it and take the created
// file's path from it (RunCreateBootImage).
#include <kelnui/dialog.h>

#include <functional>
#include <string>
#include <vector>

class CKELNApi;

namespace shell {

// A removable drive of the engine: its drive text ("H:") and the folder
// where its disk shows on the host (empty when it is not mounted).
struct RemovableDrive {
  std::string drive;
  std::string mountFolder;
};
using RemovableDriveLister = std::function<std::vector<RemovableDrive>()>;

// The engine's removable drives, from its disk scan, each with the mount
// folder the engine reports; none when the engine answers nothing.
std::vector<RemovableDrive> EngineRemovableDrives(CKELNApi* api);
// The text of a drive's row in the drive list: the drive text, then its
// mount folder in parentheses when it has one.
std::string RemovableDriveRow(const RemovableDrive& drive);
// What the engine is asked for from the text of the drive box: the drive
// text of the row it shows, else the text as typed (a drive text or the
// path of an image file), blanks at both ends removed.
std::string DriveTextOfChoice(const std::string& text, const std::vector<RemovableDrive>& drives);

class CCreateBootImgDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_CREATE_BOOTIMG

  // A null lister lists the engine's removable drives.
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
  RemovableDriveLister lister_;
  std::vector<RemovableDrive> drives_;
  std::string outputPath_;
  std::string driveText_;
  bool created_ = false;
};

// Runs the dialog for a boot image in `folder`; the created file's path, or
// the empty text when the user made none.
std::string RunCreateBootImage(CKELNApi* api, const std::string& folder, ui::Wnd* parent = nullptr);

}  // namespace shell
