#pragma once
// CCopyTracksDlg: copies the tracks of the disc in a recorder to audio
// files. Titles come from the disc's CD-Text or from a CDDB lookup, as the
// two switches say (at most one is on, and the status line says where the
// titles come from when one moves), or stay "Track N"; the user checks the
// tracks, edits titles in place (a double click on the Title column) and
// the album's texts, may choose another encoding for this copy, and starts
// the copy, which runs as a background job polled every 200 ms: each file
// made goes to the log as it is done, and the end of the copy says how
// many files it made and in which folder. The dialog closes only while no
// copy runs; destroying it cancels and joins a running copy. The CDDB lookup runs
// as a background job too, polled on its own timer: meanwhile the controls
// that take its answer are disabled and Cancel stops it; closing the dialog
// stops it without a message. Refresh Info ends the dialog with OK and
// RefreshWanted(): its caller reads the disc again and opens a new one.
#include <kelnui/dialog.h>

#include <kelntk32/records.h>

#include <kelnui/tooltipctrl.h>

#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <app/dialogs/dialoganchors.h>
#include <app/dialogs/lvedit.h>
#include <app/jobs/backgroundjob.h>
#include <app/settings/guisettings.h>
#include <audio/freedbclient.h>
#include <audio/freedblookupjob.h>
#include <audio/riprules.h>
#include <audio/ripwork.h>

namespace audio {

// What the dialog needs of the program: the settings it reads and how a
// track is read from the disc.
struct CopyTracksContext {
  AudioEncodingSettings_t settings;
  std::string outputFolder;
  // What the Encoding settings button starts from; its choice holds for
  // this dialog (settings and outputFolder), the presets are not written.
  app::AudioEncoderPresets_t presets{};
  std::string tempFolder;
  bool useFreeDB = true;
  bool cdText = false;  // titles from the disc's CD-Text
  // Generic/OverwriteWaveFiles: a copy replaces a file of its name; off, it
  // takes the next free name.
  bool overwriteFiles = false;
  std::string freeDBServer;
  std::string freeDBScript;
  FreeDBClientOptions freeDB;
  std::string recorderName;
  RipTrackReader reader;
  // A line in the program's log: each file a copy makes, or why it made
  // none. None: no lines.
  std::function<void(const std::string&)> logLine;
};

class CCopyTracksDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_COPY_TRACKS

  CCopyTracksDlg(const TKDiscInfoEx_t& disc, CopyTracksContext context, ui::Wnd* parent = nullptr);
  ~CCopyTracksDlg() override;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnTimer(int id) override;

  bool Copying() const { return job_ != nullptr; }
  // A CDDB query or read is under way.
  bool LookingUp() const { return lookup_->Running(); }
  bool CDTextChosen() const { return context_.cdText; }
  // Refresh Info ended the dialog.
  bool RefreshWanted() const { return refresh_; }
  // The encoding chosen in the dialog, for the next one after a refresh.
  const AudioEncodingSettings_t& EncodingSettings() const { return context_.settings; }
  const std::string& OutputFolder() const { return context_.outputFolder; }
  const app::AudioEncoderPresets_t& EncoderPresets() const { return context_.presets; }
  // The last copy's outcome once it ended.
  const app::JobStatus& LastStatus() const { return last_; }

  // Writes the album's fields as they stand and the title and track of list
  // row `row` as tags into `file`; false when there is no such row or the
  // tags could not be written.
  [[nodiscard]] bool TagFileFromFields(const std::string& file, int row);

 private:
  void Lookup();
  void ReadMatch(int match);
  void OnLookupEnded();
  [[nodiscard]] bool ReadStepSucceeded(const FreeDBLookupOutcome& outcome);
  void EnableForLookup(bool lookingUp);
  void StopLookup();
  void FillTrackList();
  void FillMatchCombo();
  bool MatchChoosable() const;
  // The server is asked only while the setting allows it, and only about
  // the discs CDDB lists: audio CDs and CD-ROM XA discs.
  bool LookupApplies() const;
  void ShowAlbumFields();
  void OnCDTextSwitch();
  void OnFreeDBSwitch();
  void OnMatchChanged();
  void OnListDblClk(const ui::NotifyInfo& n);
  [[nodiscard]] bool BeginTitleEdit(int row);
  ui::LRESULT OnEndTitleEdit(ui::WPARAM, ui::LPARAM);
  void OnEncodingSettings();
  void ShowEncoding();
  void SetSwitch(int id, bool on);
  void OnCopy();
  void EnableForCopy(bool copying);
  // The tracks the running copy has finished since the last look: each
  // goes to the log as it is done.
  void TakeResults();
  void ReportCopyEnd();
  void SayTitleSource();

  std::unique_ptr<TKDiscInfoEx_t> disc_;
  CopyTracksContext context_;
  std::unique_ptr<FreeDBLookupJob> lookup_;
  FreeDBQueryResult_t matches_;
  FreeDBDiscEntry_t entry_;
  bool entryRead_ = false;
  bool refresh_ = false;
  QPointer<app::CLVEdit> editor_;  // the open title editor; the list owns it
  ui::ToolTipCtrl tips_;
  app::DialogAnchors anchors_;
  bool freeDBChosen_ = false;  // the FreeDB switch: its titles are shown
  std::unique_ptr<app::BackgroundJob> job_;
  std::vector<int> copying_;  // the disc's track of each item of the running copy
  std::shared_ptr<RipResults> results_;
  int copied_ = 0;           // files the running or last copy made
  std::string albumFolder_;  // where it makes them
  app::JobStatus last_;
};

}  // namespace audio
