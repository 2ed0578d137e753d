#pragma once
// CPauseEditDlg: the pause before a track (or before every track) in
// frames, within a range, with its length in seconds beside it.
#include <kelnui/dialog.h>

#include <cstdint>
#include <string>

namespace project {

class CPauseEditDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_PAUSE_EDIT

  // Track 0 means every track.
  CPauseEditDlg(int trackNumber, uint32_t pause, uint32_t minimum, uint32_t maximum,
                ui::Wnd* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  void OnVScroll(int ctrlId, int pos) override;
  void OnOK() override;

  uint32_t GetPause() const { return pause_; }

 private:
  void UpdateSeconds();
  void OnFramesChanged();

  std::string seconds_;
  uint32_t pause_;
  uint32_t minimum_;
  uint32_t maximum_;
  int trackNumber_;
};

}  // namespace project
