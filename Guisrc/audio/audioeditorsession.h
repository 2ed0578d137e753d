#pragma once
// One audio editor window's audio without the window: the engine, the long
// operations that run on a background job, play through the sound device,
// and the operation state the window's commands follow.
//
// The engine belongs to the job while one runs: the window touches it
// (selection, markers, clipboard) only while Busy() is false, and every
// call here that changes audio stops a running play first, because the
// device reads the samples while it plays.
#include <app/jobs/backgroundjob.h>
#include <controls/audio/audioeditorengine.h>
#include <controls/audio/wavedevice.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace audio {

class AudioEditorSession {
 public:
  using Post = std::function<void(std::function<void()>)>;
  // The work of a long operation, on the job's thread: answers whether it
  // did what it should (false also when it stopped at the progress's ask).
  using Work =
      std::function<bool(keln::controls::AudioEditorEngine&, keln::controls::EffectProgress&)>;

  // `post` hands the device's end of play to the window's thread.
  AudioEditorSession(std::unique_ptr<keln::controls::WaveDevice> device, Post post);
  ~AudioEditorSession();  // stops play and the job

  keln::controls::AudioEditorEngine& Engine() { return engine_; }
  const keln::controls::AudioEditorEngine& Engine() const { return engine_; }
  // The operation code (keln::controls::EditorOperation) of what runs now.
  int32_t State() const { return static_cast<int32_t>(engine_.Operation()); }
  bool Busy() const { return job_ != nullptr; }

  // Starts `work` as operation `op` on a job; false while another runs.
  [[nodiscard]] bool Start(keln::controls::EditorOperation op, Work work);
  // Called on the job's thread before each operation's work, with the
  // operation: a test holds an operation there to act while it runs.
  using JobGate = std::function<void(keln::controls::EditorOperation)>;
  void SetJobGate(JobGate gate) { gate_ = std::move(gate); }
  struct JobPoll {
    bool running = false;  // a job runs (or has just ended)
    int32_t percent = 0;
    bool ended = false;  // it ended now: the state is back to None
    bool ok = false;     // it ended and did what it should
  };
  // Called from the window's timer: the running job's percent, and once it
  // has ended, its outcome (the job is then joined and forgotten).
  JobPoll Poll();
  // Waits for the running job to end; the next Poll finishes it.
  void Wait();
  // Stops the running job and waits for it: the engine is as the
  // operation left it (an effect stopped part-way changes nothing).
  void CancelJob();

  // Play from the position (or the selection's start), pause, resume.
  // The device's answer, Ok when it plays.
  [[nodiscard]] keln::controls::DeviceStatus Play();
  void Pause();
  void Resume();
  // Records from the sound input in the audio's own rate and channels
  // (stereo CD audio when nothing is loaded). What was recorded goes where
  // Paste would put it (over the selection, or at the position, as they
  // were when recording began) once the recording stops. The device's
  // answer, Ok when it records.
  [[nodiscard]] keln::controls::DeviceStatus Record();
  // Ends play or a recording. The answer is the recording's insert (Ok
  // when there was none or it went in).
  [[nodiscard]] keln::controls::EditStatus Stop();
  // Told on the window's thread when play or a recording (`what`) ended by
  // itself; the state is None by then. `kept` is the recording's insert, as
  // Stop answers it (Ok for play, and when what was recorded is in).
  using DeviceEndHandler =
      std::function<void(keln::controls::EditorOperation what, keln::controls::DeviceEnd end,
                         keln::controls::EditStatus kept)>;
  void SetDeviceEndHandler(DeviceEndHandler handler) { onDeviceEnd_ = std::move(handler); }
  // Where play is, in positions.
  int64_t PlayPosition() const;
  // The meter levels (0..92): while recording of what came in last, else
  // of the audio around the play position.
  std::pair<int32_t, int32_t> Levels() const;

 private:
  keln::controls::AudioEditorEngine engine_;
  std::unique_ptr<keln::controls::WaveDevice> device_;
  Post post_;
  std::unique_ptr<keln::controls::MemorySoundSource> source_;
  std::unique_ptr<app::BackgroundJob> job_;
  DeviceEndHandler onDeviceEnd_;
  JobGate gate_;
  int64_t playStart_ = 0;  // the frame play started from
  class RecordingSink;
  std::unique_ptr<RecordingSink> recording_;
  keln::controls::EditorSelection recordAt_;  // where the recording goes
  // The end handler a play or recording gives the device.
  keln::controls::WaveDevice::EndHandler EndHandler(keln::controls::EditorOperation what);
  // Puts what was recorded into the audio and forgets the recording.
  [[nodiscard]] keln::controls::EditStatus FinishRecording();
  std::shared_ptr<int64_t> serial_ = std::make_shared<int64_t>(0);
};

}  // namespace audio
