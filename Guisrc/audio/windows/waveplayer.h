#pragma once
// CWavePlayer: the small modal window that plays one audio file, or records
// a new one, with transport buttons, a position slider, the length and a
// large elapsed or remaining time. Its states and buttons are
// WavePlayerModel's; the window shows them and words its failures.
#include <audio/waveplayermodel.h>
#include <kelnui/dialog.h>

#include <controls/audio/linemixer.h>
#include <controls/audio/wavedevice.h>

#include <QObject>

#include <memory>
#include <string>

namespace audio {

class CWavePlayer : public ui::Dialog {
 public:
  static const int IDD;  // IDD_WAVE_PLAYER

  // Plays or records on `device` and reads its lines from `mixers`; the
  // sound system's own device and mixers when none are given.
  CWavePlayer(const std::string& path, int timerMs, bool recordingMode, bool startAtOnce,
              ui::Wnd* parent = nullptr,
              std::unique_ptr<keln::controls::WaveDevice> device = nullptr,
              std::unique_ptr<keln::controls::LineMixer> mixers = nullptr);
  ~CWavePlayer() override;

  bool OnInitDialog() override;
  void OnTimer(int id) override;
  void OnHScroll(int ctrlId, int pos) override;
  void OnDestroy() override;

  WavePlayerModel& Model() { return *model_; }
  // What the slider's release does: plays from the thumb.
  void SliderReleased();
  // The text a failure shows; empty for None.
  static std::string FailureText(PlayerFailure failure);

 private:
  void OnPlay();
  void OnPause();
  void OnStop();
  void OnRecord();
  void OnTimeMode();
  void OnSave();
  // Shows the state, the time and the buttons as the model has them.
  void Refresh();
  // Shows the model, and a failure when there is one; a failure that leaves
  // nothing to do ends the window.
  void Report(PlayerFailure failure);

  std::string path_;
  int timerMs_;
  bool recordingMode_;
  bool startAtOnce_;
  // Where the device's end of play is queued to; it outlives the model.
  std::unique_ptr<QObject> postTarget_;
  std::unique_ptr<WavePlayerModel> model_;
  bool dragging_ = false;
};

// Plays `path` in a modal player (timer 1000 ms, playing at once), as the
// project's lists do for an audio track; the result is not needed.
void PlayWaveFile(const std::string& path, ui::Wnd* parent = nullptr);

}  // namespace audio
