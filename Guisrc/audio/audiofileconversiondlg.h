#pragma once
// CAudioFileConversionDlg: "Audio Encoder", the window that converts a list
// of audio files to one format. The user browses folders and files in an
// explorer pane, collects files in the conversion list, chooses where the
// results go and the encoding settings, and presses Start; a background job
// converts the whole list, one file after the other, and copies each
// source's tags into its result, while a 200 ms timer shows every file's
// status. During a run the list is locked, and Cancel (the close box and
// Escape too) asks whether to abort: the window never closes while a job
// runs, and it lets its run go (cancelled and joined) when it is destroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <app/dialogs/dialoganchors.h>
#include <app/dialogs/kelndialog.h>
#include <app/settings/guisettings.h>
#include <audio/audiorecords.h>

namespace keln::controls {
class ShellFileList;
class ShellFolderTree;
}  // namespace keln::controls

namespace audio {

class AudioConversionRun;
class CAudiofileConvListCtrl;

class CAudioFileConversionDlg : public app::CKelnDialog {
 public:
  static const int IDD;  // IDD_AUDIO_FILE_CONVERSION
  // The files the shell list shows while unsupported ones are hidden, and
  // the files the conversion list takes.
  static constexpr const char* kSupportedPatterns = "*.wav;*.pcm;*.mp3;*.wma;*.ogg;*.mp2;*.mpa";
  static constexpr int kRefreshTimer = 1;
  static constexpr int kRefreshMs = 200;

  // `presets`: the settings record's encoder presets, which Change and
  // Browse change; `startFolder`: the folder the explorer opens on.
  CAudioFileConversionDlg(app::AudioEncoderPresets_t& presets, std::string startFolder,
                          ui::Wnd* parent = nullptr);
  ~CAudioFileConversionDlg() override;

  // Job states.
  enum State : int32_t { IDLE = 0, RUNNING = 1, FINISHED = 2, CANCELLED = 3 };
  State GetState() const { return state_; }
  CAudiofileConvListCtrl* ConversionList() const { return list_.get(); }
  keln::controls::ShellFileList* ShellFiles() const { return files_.get(); }
  keln::controls::ShellFolderTree* ShellTree() const { return tree_.get(); }
  bool StatesPresent() const { return statesPresent_; }
  // Whether the run's job has returned (tests wait for it).
  bool RunEnded() const;
  // Whether the run waits at the pause the question to abort holds it in.
  bool RunHeld() const;

  // Commands of the context menus.
  void AddSelectedFiles();
  void AddAllFiles();
  void ToggleHideUnsupported();
  void PlayShellFile(int item);
  void PlayOriginal(int row);
  void PlayConverted(int row);
  // Opens the file in the desktop's player, or says that there is none.
  void Play(const std::string& path);
  void AddTreeFolder(bool recursive);
  void OnContextMenu(int ctrlId, QPoint screenPos) override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;  // Start
  void OnCancel() override;
  void OnTimer(int id) override;

 private:
  void Start();
  void SetControls();
  void RefreshRows();
  void EndRun();
  void OnChange();
  void OnBrowse();
  void LayOut();
  void ListContextMenu(QPoint screenPos);
  void FilesContextMenu(QPoint screenPos);
  void TreeContextMenu(QPoint screenPos);
  ui::LRESULT OnListChanging(ui::WPARAM code, ui::LPARAM);
  ui::LRESULT OnListChanged(ui::WPARAM, ui::LPARAM);

  app::AudioEncoderPresets_t& presets_;
  std::string startFolder_;
  AudioEncodingSettings_t settings_{};
  std::string outputFolder_;  // shown; the run takes the presets' folder
  State state_ = IDLE;
  bool statesPresent_ = false;
  bool hideUnsupported_ = true;
  int firstChanging_ = 0;
  int contextItem_ = -1;  // the row or item a context menu was opened on
  std::unique_ptr<AudioConversionRun> run_;
  std::unique_ptr<CAudiofileConvListCtrl> list_;
  std::unique_ptr<keln::controls::ShellFolderTree> tree_;
  std::unique_ptr<keln::controls::ShellFileList> files_;
  app::DialogAnchors anchors_;
};

}  // namespace audio
