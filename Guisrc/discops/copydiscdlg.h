#pragma once
// CCopyDiscDlg: copies a disc (mode Disc), a disc image opened as a
// temporary volume (mode Image) or a DDP image set (mode Ddp) to one or
// several recorders. The user picks a strategy (one copy on the fly between
// two recorders, several copies on several recorders at once, or several
// copies through one recorder), the destinations and the number of copies;
// for a disc also the source, its read speed and the copy options.
//
// While it exists the dialog holds every free recorder locked (their
// parameters saved); the copy takes the recorders it uses, and every
// recorder it did not hand to a started device job is given back on every
// way out: Cancel, a refused or failed copy, and destruction. The slow
// set-up (device lists, the source disc) runs once, after the dialog is
// first shown.
//
// A copy that fails or is cancelled ends with a message and a line in the
// log. An image is offered only to recorders that write a disc large
// enough for it. Through one recorder or several, the disc loaded in each
// is checked before any other is asked for, and the image's temporary
// volume goes once
// the copy is written (a copy that was not made leaves it for the command,
// which offers the copy again with the same choices). A disc is read into a
// folder of the copy's own in the temporary folder, which goes with all it
// holds when the copy ends (the last of several copies, when their jobs
// outlive the dialogs): a file the user has there is never written over nor
// removed. Everything runs on the GUI thread.
#include <kelntk32/records.h>
#include <kelnui/label.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <app/dialogs/kelndialog.h>
#include <discops/copydiscrules.h>

class CRecorder;

namespace devices {
class EngineRecParams;
}

namespace keln {
class TemporaryFolder;
}

namespace discops {

class CopyDiscHost;

class CCopyDiscDlg : public app::CKelnDialog {
 public:
  static const int IDD;  // IDD_COPY_DISC

  // Mode Image passes the temporary volume, the image file and the image's
  // description; the other modes pass empty texts.
  CCopyDiscDlg(CopyDiscHost& host, CopyDiscMode mode, std::string volumePath = {},
               std::string imagePath = {}, std::string imageInfo = {}, ui::Wnd* parent = nullptr);
  ~CCopyDiscDlg() override;

  // A recorder was locked: the commands run the dialog only then.
  bool CanRun() const { return run_; }

  // What the copy started from OK came to.
  enum class Outcome { None, Started, Written, Failed, Cancelled };
  Outcome LastOutcome() const { return outcome_; }
  // The choices of the last OK that passed its checks.
  const CopyChoices& Choices() const { return choices_; }
  // Choices the dialog starts with instead of its own, before DoModal:
  // those of a copy that was not made.
  void KeepChoices(const CopyChoices& choices) { kept_ = choices; }

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  void OnOK() override;
  void OnCancel() override;
  void OnShowWindow(bool show) override;

  CopyStrategy Strategy() const { return strategy_; }
  int Copies() const { return copies_; }
  CRecorder* Source() const { return source_; }
  const std::vector<CRecorder*>& LockedRecorders() const { return locked_; }

 private:
  // ---- set-up and lists (copydiscdlg.cpp)
  void Initialise();
  void LayoutStrategy();
  void FillStrategies();
  void FillSources();
  void FillDestinations();
  void RefreshSource();
  void ShowSummary(const SourceDiscSummary& summary);
  void UpdateOptions();
  void SetStatus(const std::string& text, bool red);
  void OnStrategyChanged(int item);
  void OnCopiesChanged();
  void OnSourceSettings();
  void OnDestinationSettings();
  void ChooseDdpFolder(int editId);
  std::vector<CopyDevice> Devices() const;
  std::vector<int> TickedDestinations();
  int SelectedDestination();
  CRecorder* RecorderOfItem(int item);

  // ---- an image's disc and the kept choices (copydiscdlg_image.cpp)
  // Reads the image's volume from the engine's volume list: the disc it
  // needs, for the destination list and the disc check.
  void LookUpImage();
  // Whether a recorder writes a disc that holds the image (any recorder
  // that writes, while the image's volume is not known).
  bool CanWriteImage(CRecorder* recorder) const;
  void RestoreChoices();
  void RecordChoices(const std::vector<int>& ticked);
  // The disc in `destination` takes what the copy writes (the track list
  // read from the source disc, the image, the DDP set): the loaded one when
  // it will do, else one the user loads; false when the user stopped.
  [[nodiscard]] bool CheckCopyDisc(CRecorder* destination, const TKCDDescr_t* trackList);
  // Tells the destination's drive which disc the copy needs, before its tray
  // closes on the next one.
  void TellWantedDisc(CRecorder* destination, const TKCDDescr_t* trackList);

  // ---- the copy (copydiscdlg_copy.cpp)
  [[nodiscard]] bool SpeedCheckPasses(CRecorder* destination);
  // Puts the copy's settings on a destination (write method, copies,
  // multisession). False with `why` in words, the engine's reason when it
  // gave one: a copy on the recorder's own settings is not the copy asked.
  [[nodiscard]] bool SetDestinationParams(CRecorder* recorder, std::string& why);
  void SetSourceReadSettings();
  // Reads the source disc into a track list in a folder made for it in the
  // temporary folder: `files` holds that folder (removed when the last
  // holder lets it go). False with `why` in words, and `stopped` when the
  // user stopped the read.
  [[nodiscard]] bool ReadSource(TKCDDescr_t** trackList,
                                std::shared_ptr<keln::TemporaryFolder>& files, std::string& why,
                                bool& stopped);
  void CopyOnTheFly(CRecorder* destination);
  void CopyToMultipleDevices(const std::vector<CRecorder*>& destinations);
  void CopyWithSingleDevice(CRecorder* destination);
  int WriteTo(CRecorder* destination, TKCDDescr_t* trackList, uint32_t flags, TKError_t& err);
  void Release(CRecorder* recorder);
  void ReleaseLocked();
  void DeleteTemporaryVolume();
  // The copy's end as the user sees it: a log line always, a message for a
  // failure the engine has not reported itself and for the user's stop.
  void Report(Outcome outcome, CRecorder* destination, const std::string& why,
              uint64_t engineMessagesBefore);
  std::string OperationName() const;
  std::string RecorderName(const CRecorder* recorder) const;

  CopyDiscHost& host_;
  CopyDiscMode mode_;
  CopyStrategy strategy_ = CopyStrategy::OnTheFly;
  int selectedStrategyItem_ = 0;
  int copies_ = 1;
  bool run_ = false;
  bool firstShow_ = true;
  std::vector<CRecorder*> locked_;
  CRecorder* source_ = nullptr;
  CRecorder* destination_ = nullptr;
  std::string volumePath_;
  std::string imagePath_;
  std::string imageInfo_;
  std::string ddpFolder_;
  std::string ddpSecondFolder_;
  bool discValid_ = false;
  bool usable_ = false;
  bool rawCopy_ = false;
  bool testFirst_ = false;
  uint16_t readSpeed_ = 0;
  int neededMiB_ = 0;
  int freeMiB_ = 0;
  bool multisessionKnown_ = false;
  bool multisessionCopy_ = false;
  std::unique_ptr<TKDiscInfoEx_t> disc_;
  std::unique_ptr<RecorderInfoEx_t> sourceInfo_;
  std::unique_ptr<devices::EngineRecParams> sourceParams_;
  ui::CLabel status_;
  Outcome outcome_ = Outcome::None;
  std::unique_ptr<_TKVDirVolumeInfo_t> imageVolume_;
  std::optional<ImageDisc> imageDisc_;
  std::optional<CopyChoices> kept_;
  CopyChoices choices_;
};

}  // namespace discops
