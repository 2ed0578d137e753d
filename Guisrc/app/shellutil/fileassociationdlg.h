#pragma once
// CFileAssociationDlg: which of the program's file types the desktop opens
// with it: project volumes (".vol", "/V"), disc images (".iso", "/I") and
// batch files (".kbf", "/B" with "/A" and "/X" as chosen). Everything is
// written when the user presses OK (fileassociations.h of the platform
// layer: desktop entries, MIME types and the default-application list);
// a type that could not be written is reported.
#include <kelnui/dialog.h>
#include <win/fileassociations.h>

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// The association of one extension: "<base>-<ext>.desktop" running the
// program with the switches and the file; ".vol" and ".kbf" have MIME
// types of their own, ".iso" keeps the system's.
keln::win::FileAssociation AssociationFor(const std::string& baseName,
                                          const std::filesystem::path& programFolder,
                                          const std::string& extension,
                                          std::vector<std::string> switches);
// "/B /D" (a batch opened from the desktop asks before it runs), then "/A"
// and "/X" when chosen.
std::vector<std::string> BatchSwitches(bool automatic, bool exitAfter);

class CFileAssociationDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_FILE_ASSOCIATION

  struct FileType {
    std::string typeName;                // the type's default entry; empty: none
    std::string command;                 // the program's own entry's command; empty: none
    std::vector<std::string> arguments;  // the same, one argument each
    bool registered = false;
  };

  // In first-start mode every type starts ticked instead of as stored.
  explicit CFileAssociationDlg(bool firstStart, ui::Wnd* parent = nullptr);

  static FileType QueryFileType(const std::string& baseName, const std::string& extension);
  [[nodiscard]] static bool RegisterFileType(const std::string& baseName,
                                             const std::filesystem::path& programFolder,
                                             const std::string& extension,
                                             const std::vector<std::string>& switches);
  [[nodiscard]] static bool UnregisterFileType(const std::string& baseName,
                                               const std::string& extension);

  // The running program, as the desktop is to start it.
  void SetProgram(std::filesystem::path folder, std::string baseName);

  int m_batch = 0;
  int m_automatic = 0;
  int m_exit = 0;
  int m_volume = 0;
  int m_iso = 0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  void OnBatchClicked();
  void ShowBatchOptions(bool show);
  // The extensions that could not be written.
  std::vector<std::string> ApplyAssociations();

  bool firstStart_;
  std::filesystem::path programFolder_;
  std::string baseName_;
};

}  // namespace app
