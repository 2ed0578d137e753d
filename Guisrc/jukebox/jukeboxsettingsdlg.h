#pragma once
// CJukeboxSettingsDlg: how the program drives a jukebox's medium changer:
// whether it is used and initialised, which drive of the jukebox the
// writer is, and which slots are initialised. The values are the writer's
// MediumChangerParams_t; OK sets them on the writer and stores them in the
// settings file under the writer's own name (its recorder section, and the
// medium-changer keys of section Recording).
//
// When the writer's information, its parameters or the jukebox's element
// information cannot be read, a message says so and the dialog ends at
// once with kNoInformation. A failed read or store at OK is shown and the
// dialog stays open.
#include <string>

#include <app/dialogs/kelndialog.h>

class CJukebox;
class CKELNApi;
class CRecorder;

namespace keln::win {
class ProfileFile;
}

namespace jukebox {

class CJukeboxSettingsDlg : public app::CKelnDialog {
 public:
  static const int IDD;  // IDD_JUKEBOX_SETTINGS
  static constexpr int kNoInformation = 3;

  // `writer` is the jukebox's writer and `writerName` its name in the
  // device table; the profile may be null (nothing is stored in a file).
  CJukeboxSettingsDlg(CKELNApi* api, CJukebox* jukebox, CRecorder* writer, std::string writerName,
                      keln::win::ProfileFile* profile, ui::Wnd* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  [[nodiscard]] bool Load();
  void UpdateEnabling();
  void OnFirstSlotChanged();
  // The writer's parameters with the dialog's values set and stored; the
  // text of what failed, empty on success.
  std::string Store();
  void ShowFailure(const std::string& text, const std::string& caption);

  CKELNApi* api_;
  CJukebox* jukebox_;
  CRecorder* writer_;
  std::string writerName_;
  keln::win::ProfileFile* profile_;
  int32_t position_ = 1, firstSlot_ = 1, slotCount_ = 1;
  int32_t positionMax_ = 4, firstSlotMax_ = 1000, slotCountMax_ = 1000;
  int slots_ = 1;
  bool loaded_ = false;
};

}  // namespace jukebox
