#pragma once
// CZIPDlg: compresses a DDP image set into "<parent>/<set>.zip" (the set's
// folder with its sub-folders, AES-256 with a password) as a background
// job, showing the file being compressed and the files processed. The
// archive is built in the temporary folder and moved into place only when
// complete. Close or Esc while it runs asks it to stop; the dialog ends when
// the job has ended. Only a completed compression counts as a success.

#include <kelnaw32/userfile.h>
#include <kelnui/dialog.h>

#include <filesystem>
#include <memory>
#include <string>

namespace app {
class BackgroundJob;
}

namespace delivery {

class CZIPDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_ZIP
  static constexpr int kPollTimer = 1;

  // `autoClose`: the dialog ends by itself after a successful compression.
  CZIPDlg(std::filesystem::path ddpFolder, std::filesystem::path parentFolder, std::string setName,
          std::string password, bool autoClose, std::filesystem::path tempFolder,
          ui::Wnd* parent = nullptr);
  ~CZIPDlg() override;

  bool IsSuccessful() const { return m_success; }
  // "<parent>/<set>.zip"
  std::filesystem::path ZipFile() const;
  // Replace once the user agreed to lose a zip file of that name; Keep (as
  // made) leaves one and the compression fails.
  void SetExisting(keln::Existing existing) { m_existing = existing; }

  bool OnInitDialog() override;
  void OnCancel() override;
  void OnTimer(int id) override;

 private:
  void Finish();

  std::filesystem::path m_ddpFolder;
  std::filesystem::path m_parentFolder;
  std::string m_setName;
  std::string m_password;
  bool m_autoClose;
  std::filesystem::path m_tempFolder;
  keln::Existing m_existing = keln::Existing::Keep;
  bool m_cancel = false;
  bool m_success = false;
  bool m_ended = false;
  std::unique_ptr<app::BackgroundJob> m_job;
};

}  // namespace delivery
