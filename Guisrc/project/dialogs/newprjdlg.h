#pragma once
// CNewPrjDlg: the new-project wizard: the medium, the project type, the
// name and size of the project and the type's options on four pages. OK
// writes the generator parameters to the settings file and the engine and
// updates the settings record; the caller reads the result and creates
// the volume. Cancel changes nothing.
#include <kelntk32/records.h>
#include <kelnui/label.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <app/dialogs/kelndialog.h>
#include <project/dialogs/newprojectresult.h>
#include <project/dialogs/newprojecttables.h>

class CKELNApi;

namespace app {
struct SGuiSettings;
}
namespace keln::win {
class ProfileFile;
}

namespace project {

class CNewPrjPrefISOPage;
class CNewPrjPrefUDFPage;
class CNewPrjPrefAudioPage;
class CNewPrjPrefBootDiscPage;

// What the wizard reads and changes outside itself.
struct NewProjectContext {
  app::SGuiSettings* settings = nullptr;
  keln::win::ProfileFile* profile = nullptr;  // the Generator section
  CKELNApi* api = nullptr;                    // the generator parameters
  // Makes a boot image and answers its path (empty: none was made); unset,
  // the boot page's button stays disabled.
  std::function<std::string()> createBootImage;
};

class CNewPrjDlg : public app::CKelnDialog {
 public:
  static const int IDD;  // IDD_NEW_PROJECT
  static constexpr int kNameLimit = 32;

  CNewPrjDlg(int32_t projectType, NewProjectContext context, ui::Wnd* parent = nullptr);
  ~CNewPrjDlg() override;

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  void OnOK() override;
  void OnDestroy() override;

  // After OK.
  const std::optional<WizardResult>& Result() const { return result_; }
  int32_t ProjectType() const { return projectType_; }
  int MediumClass() const { return mediumClass_; }

  // The option page shown under a tab (for the caller's tests and help).
  CNewPrjPrefISOPage* IsoPage() const { return iso_.get(); }
  CNewPrjPrefUDFPage* UdfPage() const { return udf_.get(); }
  CNewPrjPrefAudioPage* AudioPage() const { return audio_.get(); }
  CNewPrjPrefBootDiscPage* BootPage() const { return boot_.get(); }

 private:
  enum Page : int { kIsoPage, kUdfPage, kAudioPage, kBootPage };

  void CreatePages();
  void FillMediumLists();
  void FillTypeList();
  void FillSizeList();
  void SelectProjectType();
  void ApplyProjectType(int32_t type);
  void RebuildOptionTabs();
  void AddOptionTab(Page page);
  void RemoveOptionTab(Page page);
  void SelectOptionTab(int index);
  app::CKelnDialog* PageOf(int page) const;
  void ShowOptionPage();
  void MakeDefaultName();
  void OnNameChanged();
  void OnMediumTabChanged();
  void OnTypeItemChanged(const ui::NotifyInfo& n);
  void OnTypeInfoTip(ui::NotifyInfo& n);
  void OnMakeBootable();
  void OnOfflineFormatting();
  bool TrackMethodSelectable() const;
  int32_t& DefaultSizeOf(int mediumClass);

  NewProjectContext context_;
  int32_t projectType_;
  int mediumClass_ = MEDIUM_CD;
  std::array<int32_t, 4> defaultSizes_{};
  ProjectTypeOptions options_;
  GenParams_t genParams_{};
  std::string name_;
  std::string folder_;
  ui::CLabel typeLabel_;
  ui::CLabel statusLabel_;
  std::unique_ptr<CNewPrjPrefISOPage> iso_;
  std::unique_ptr<CNewPrjPrefUDFPage> udf_;
  std::unique_ptr<CNewPrjPrefAudioPage> audio_;
  std::unique_ptr<CNewPrjPrefBootDiscPage> boot_;
  std::optional<WizardResult> result_;
};

}  // namespace project
