#pragma once
// CConvertDiscDlg: what the two disc conversion dialogs share. While it
// exists it holds every free recorder locked (their parameters saved) and
// gives them back when it closes. It lists them as sources, shows what the
// chosen source holds, and runs the conversion inside OnOK under a progress
// window: an audio CD read without index scanning is asked about first.
// The dialogs add their target (a DDP set folder or a tape unit).
//
// The slow start (the source list and reading the source's disc) runs once
// after the dialog is shown, under a red "Initializing devices" status.
#include <kelntk32/records.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/label.h>

#include <memory>
#include <string>
#include <vector>

#include <app/dialogs/kelndialog.h>
#include <devices/enginetapeparams.h>

class CKELNApi;
class CRecorder;
class CTape;

namespace devices {
class CDeviceManager;
}

namespace shell {

class MasteringHost;
class MasteringReport;

// The progress window kinds of the two conversions.
inline constexpr uint32_t kProgressDiscToTape = 10;
inline constexpr uint32_t kProgressDiscToDdp = 11;

// The controls of one conversion dialog that the base drives.
struct ConvertDiscIds {
  int source;
  int discLine;
  int sizeLabel;
  int size;
  int time;
  int scanIndexes;
  int rwSubcode;
  int refresh;
  int targetSettings;
  int audioQuestion;  // UI text of the index-scan question
  uint32_t progress;  // progress window kind
  int readSpeed;
  int sourceSettings;
  int readingText;  // UI text of the status while the source is read
};

// The labels of the source part of a conversion dialog's template.
struct SourceTemplateIds {
  int sourceLabel;
  int discGroup;
  int readSpeedLabel;
};
// The source part of a template, 266 dialog units wide and 128 high from
// the top left: the source drive on a line of its own, the read speed with
// Refresh, the disc
// information (its size and time) with the source's settings, and the two
// copy options.
void AppendSourceTemplate(std::vector<ui::ControlTemplate>& controls, const ConvertDiscIds& ids,
                          const SourceTemplateIds& labels);

class CConvertDiscDlg : public app::CKelnDialog {
 public:
  ~CConvertDiscDlg() override;

  // The source the dialog converts from; null before a refresh found one.
  CRecorder* Source() const { return source_; }
  // The source's disc can be converted.
  bool SourceUsable() const { return usable_; }
  // The read speed chosen for the source (0 before a usable source).
  uint16_t ReadSpeed() const { return readSpeed_; }
  // The slow start has run (the dialog was shown).
  bool Started() const { return !firstShow_; }
  const std::vector<CRecorder*>& LockedRecorders() const { return locked_; }
  // Whether the engine converted the disc in the last OnOK.
  bool Converted() const { return converted_; }
  // The target's parameters as last read from it (null when the engine
  // gave no record), and whether its mastering settings were opened since
  // the dialog was made.
  const TKTapeParams_t* TargetParams() const { return targetParams_.get(); }
  bool TargetSettingsChanged() const { return targetSettingsChanged_; }

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnShowWindow(bool show) override;

 protected:
  CConvertDiscDlg(int templateId, MasteringHost& host, const ConvertDiscIds& ids, ui::Wnd* parent);

  // The target's own conversion, on the GUI thread inside the progress
  // window; nonzero when the engine converted the disc. `handle` is the
  // source's device handle.
  virtual int Convert(TKHandle handle, int rwSubcode, TKError_t& err) = 0;
  // Whether the target lets OK be enabled beside a usable source.
  virtual bool TargetAcceptsOK() { return true; }
  // Whether the target is ready; when not, it has told the user why.
  [[nodiscard]] virtual bool TargetReady() { return true; }
  // After the progress window has gone: the target tells what it made, or
  // why not (`err`, the engine's reason), through `report`.
  virtual void AfterConversion(bool converted, const TKError_t& err,
                               const MasteringReport& report) = 0;
  // The slow start once the dialog is shown: the source list and the
  // source's disc. A target with lists of its own fills them here too.
  virtual void FirstShow();
  // After each reading of the source.
  virtual void SourceRead() {}
  // Whether the target offers the R-W subcode option.
  virtual bool ShowsRwSubcode() const { return true; }

  void FillSources();
  void RefreshSource();
  // The target's mastering settings, with the pages of the source's medium
  // only (CD, DVD or neither); `useCurrentParams` and `tapeOptions` as the
  // sheet takes them. Afterwards the target's parameters are read again.
  void RunTargetSettings(CTape* target, bool useCurrentParams, bool tapeOptions);
  // Reads the target's current parameters into TargetParams; false when
  // the target is closed or gave none.
  [[nodiscard]] bool ReadTargetParams(CTape* target);
  MasteringHost& host_;

  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  void ReleaseRecorders();
  void OnFirstShowMessage();
  void ShowStatus(const std::string& text, bool red);
  void ShowSummary(bool discValid);
  void FillReadSpeeds();
  void ApplySourceReadSpeed();
  void OnSourceSettings();

  ConvertDiscIds ids_;
  devices::CDeviceManager* table_;
  std::vector<CRecorder*> locked_;
  CRecorder* source_ = nullptr;
  std::unique_ptr<TKDiscInfoEx_t> disc_;
  devices::EngineTapeParams targetParams_;
  ui::CLabel status_;
  uint16_t readSpeed_ = 0;
  bool firstShow_ = true;
  bool discValid_ = false;
  bool usable_ = false;
  bool converted_ = false;
  bool released_ = false;
  bool targetSettingsChanged_ = false;
};

}  // namespace shell
