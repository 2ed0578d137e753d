#pragma once
// CCopyMultiDiscDlg: makes a number of copies of one source on several
// recorders at once. The source is prepared by the caller: a track-list
// description read from a disc, a disc image volume, or a DDP image set.
// The recorders come locked (their parameters set for the copy); a second
// after the window shows, each recorder's loaded disc is checked (the disc
// check the caller gives: a disc that will not do is swapped only on the
// user's word) and the recorder starts a write job in its device row. The
// dialog is the rows' end-of-job listener: each end counts a copy (or
// reports the failure and makes it again, once), opens the tray on the
// copy, asks for another disc and checks it, and starts the next job on
// that recorder until the copies are made. Cancel at a recorder's disc
// prompt ends that recorder's part.
//
// Cancel (after a question) ends the dialog; jobs already running go on in
// their rows. When no job runs and none can start while copies remain, the
// dialog says so and ends. Every recorder it holds without a job goes back
// to the device table when it closes; a disc image volume is deleted once
// every copy is made.
#include <kelntk32/records.h>
#include <kelnui/dialog.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <devices/devicejoblistener.h>
#include <devices/savedrecorderparams.h>
#include <discops/multicopydriver.h>
#include <discops/multicopymodel.h>

class CKELNApi;
class CRecorder;

namespace devices {
class CDeviceManager;
}

namespace discops {

// What is copied.
enum MultiCopyKind : int {
  MULTICOPY_DISC = 0,   // a track-list description read from the source disc
  MULTICOPY_IMAGE = 1,  // a disc image volume
  MULTICOPY_DDP = 2,    // a DDP image set (one or two folders)
};

class CCopyMultiDiscDlg : public ui::Dialog,
                          public devices::DeviceJobListener,
                          private MultiCopyDriver {
 public:
  static const int IDD;  // IDD_COPY_MULTI_DISC

  // A disc copy: `trackList` belongs to the engine and outlives the dialog;
  // `trackListFiles` holds the files it names, and each copy's job holds it
  // too, so the files go when the last copy that reads them has ended.
  CCopyMultiDiscDlg(devices::CDeviceManager& table, CKELNApi& api, TKCDDescr_t* trackList,
                    const std::vector<CRecorder*>& recorders, int copies, ui::Wnd* parent = nullptr,
                    std::shared_ptr<const void> trackListFiles = nullptr);
  // A disc image volume (its path, or its name in the engine's working
  // folder), deleted when every copy is made.
  CCopyMultiDiscDlg(devices::CDeviceManager& table, CKELNApi& api, const std::string& volumePath,
                    const std::vector<CRecorder*>& recorders, int copies,
                    ui::Wnd* parent = nullptr);
  // A DDP image set; `secondFolder` names the second layer's set (or is empty).
  CCopyMultiDiscDlg(devices::CDeviceManager& table, CKELNApi& api, const std::string& ddpFolder,
                    const std::string& secondFolder, const std::vector<CRecorder*>& recorders,
                    int copies, ui::Wnd* parent = nullptr);
  ~CCopyMultiDiscDlg() override;

  // Checks the disc loaded in a recorder before its copy (true: a disc
  // that takes it is loaded, false: the user stopped). Without one each
  // write meets the disc that is there.
  using DiscCheck = std::function<bool(CRecorder*)>;
  void SetDiscCheck(DiscCheck check) { discCheck_ = std::move(check); }

  bool OnInitDialog() override;
  void OnCancel() override;
  void OnTimer(int id) override;

  // The device table tells the dialog a job of its recorders has ended; the
  // dialog posts itself WM_DEVICE_JOB_DONE and goes on from there.
  void OnDeviceJobDone(CRecorder* recorder) override;

  MultiCopyKind Kind() const { return kind_; }
  const MultiCopyModel& Model() const { return model_; }
  // The operation's name: the caption of its questions and messages.
  const std::string& OperationName() const { return operation_; }

 private:
  CCopyMultiDiscDlg(devices::CDeviceManager& table, CKELNApi& api, MultiCopyKind kind,
                    const std::vector<CRecorder*>& recorders, int copies, ui::Wnd* parent);

  // MultiCopyDriver
  DiscLoad LoadDisc(int recorder, bool first) override;
  [[nodiscard]] bool StartCopy(int recorder, bool first) override;
  void Release(int recorder) override;
  void ShowProgress(int done, int total) override;
  void ReportFailure(int recorder, bool again) override;
  void ReportFinished(int total) override;
  void ReportStalled(int remaining, int total, bool stopped) override;

  void OnJobDone(CRecorder* recorder);
  int IndexOf(const CRecorder* recorder) const;
  std::string NameOf(int recorder) const;
  int Ask(QWidget* owner, const std::string& text, unsigned type);
  void ReleaseHeld();
  // The engine reads a volume of its working folder by name: the image
  // volume's folder becomes the working folder; false when it cannot.
  [[nodiscard]] bool UseVolumeFolder(TKError_t& err);
  void HoldVolumeOpen();
  void LetVolumeGo();
  void CloseVolume();
  // The image's temporary volume deleted, unless a copy still writes it.
  void DeleteVolumeWhenIdle();

  devices::CDeviceManager& table_;
  CKELNApi& api_;
  MultiCopyKind kind_;
  std::vector<CRecorder*> recorders_;
  // Per recorder: the parameters set for the copy, put back before each
  // later copy (a job's end restores the recorder's own).
  std::vector<std::unique_ptr<devices::SavedRecorderParams>> copyParams_;
  // Per recorder: its row is locked by this dialog and has no job.
  std::vector<bool> held_;
  // Per recorder: how its last job ended, read when the table told of it.
  std::map<int, bool> succeeded_;
  std::map<int, std::string> errorText_;
  MultiCopyModel model_;
  std::string operation_;
  std::string volumePath_;
  std::string volumeFolder_;  // empty: the engine's working folder
  std::string volumeName_;
  std::string ddpFolder_;
  std::string secondFolder_;
  TKCDDescr_t* trackList_ = nullptr;
  std::shared_ptr<const void> trackListFiles_;
  // The medium of what is copied, asked of each recorder with its tray.
  PrjMediaType_t medium_ = PRJ_MEDIA_NOT_SET;
  DiscCheck discCheck_;
  // The disc image volume as this dialog opened it in the engine for the
  // run; 0 when it did not (the volume was open already, or could not be).
  TKHandle openedVolume_ = 0;
};

}  // namespace discops
