#pragma once
// The audio editor without a window: one piece of audio as interleaved
// signed 16-bit samples, its selection and markers, an internal clipboard,
// undo and redo, and the effects. Positions count samples of one channel
// (2 bytes of audio data each), so a stereo frame is 2 positions; every
// position the editor keeps lies on a frame boundary.
//
// The samples live in a file of the working folder when there is one,
// mapped into memory, so a long file costs little resident memory: a long
// operation touches its pages a block at a time and lets them go again. A
// plain 16-bit WAV file is not copied when it is loaded: the samples are
// read where they lie in it until the first edit copies them over, and no
// edit ever writes into it.
// The peaks the waveform shows are kept per block at several sizes, made
// while loading and brought up to date over what each edit changed.
//
// The engine is not thread-safe: one thread at a time calls it. A window
// runs a long call (Load, Save, an effect) on a worker and leaves the
// engine alone until it returns; the progress callback is how the worker
// reports and how the window stops it.
#include <controls/audio/audioeffects.h>
#include <controls/audio/audiostatus.h>
#include <controls/audio/editoroperation.h>
#include <kelnaw32/userfile.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace keln::controls {

class SampleBuffer;
class PeakCache;

// Why an edit did nothing. Tests compare codes; the window words them.
enum class EditStatus : int32_t {
  Ok = 0,
  NothingLoaded = 1,    // no audio is loaded
  EmptySelection = 2,   // the edit needs a selection
  ClipboardEmpty = 3,   // nothing was cut or copied
  ClipboardFormat = 4,  // the clipboard holds audio of another channel count
  NothingToUndo = 5,
  NothingToRedo = 6,
  BadValue = 7,       // a value out of its range (a speed not above 0)
  Cancelled = 8,      // the progress callback asked to stop; nothing changed
  WorkingFolder = 9,  // undo data could not be kept in the working folder
};

// The smallest and largest sample of a range, over all of its channels;
// both 0 for an empty range.
struct AudioPeak {
  int16_t low = 0;
  int16_t high = 0;
  bool operator==(const AudioPeak&) const = default;
};

// Start and end of a selection: [start, end), empty when they are equal.
struct EditorSelection {
  int64_t start = 0;
  int64_t end = 0;
  bool Empty() const { return start == end; }
  bool operator==(const EditorSelection&) const = default;
};

class AudioEditorEngine {
 public:
  AudioEditorEngine();
  ~AudioEditorEngine();  // removes the undo data it kept in the working folder
  AudioEditorEngine(const AudioEditorEngine&) = delete;
  AudioEditorEngine& operator=(const AudioEditorEngine&) = delete;

  // The folder where the samples of the next Load or New are kept, and
  // where undo data beyond `spillBytes` is kept in files instead of memory.
  // Empty (the default) keeps everything in memory; so does a folder where
  // no file can be made.
  void SetWorkingFolder(const std::filesystem::path& folder, size_t spillBytes = 16u << 20);

  // Decodes any audio file the reader knows into 16-bit samples at the
  // file's own rate; more than two channels keep the first two. Replaces
  // what was loaded, clears selection, markers, undo and redo (the
  // clipboard stays). On failure nothing changes.
  [[nodiscard]] AudioStatus Load(const std::string& path, EffectProgress* progress = nullptr);
  // Starts empty audio of this shape.
  void New(int32_t sampleRate, int32_t channels);
  // Writes a 16-bit PCM WAV file, all of the audio or only the selection,
  // under a temporary name that takes `path` only when complete; a file
  // there is replaced only with Existing::Replace (AudioFileWriter).
  [[nodiscard]] AudioStatus Save(const std::string& path, bool selectionOnly,
                                 EffectProgress* progress = nullptr,
                                 keln::Existing existing = keln::Existing::Keep) const;
  // The same for the positions [range.start, range.end), clamped to the
  // audio.
  [[nodiscard]] AudioStatus SaveRange(const std::string& path, EditorSelection range,
                                      EffectProgress* progress = nullptr,
                                      keln::Existing existing = keln::Existing::Keep) const;

  bool IsLoaded() const { return channels_ > 0; }
  int32_t SampleRate() const { return sampleRate_; }
  int32_t Channels() const { return channels_; }
  // In positions.
  int64_t Length() const;
  // Valid until the next call that changes the audio.
  std::span<const int16_t> Samples() const;
  // The peaks of the positions [start, end), widened to whole frames and
  // clamped to the audio; from the cache, reading at most two partial
  // blocks of samples.
  AudioPeak Peak(int64_t start, int64_t end) const;

  // The selection, moved down to frame boundaries and clamped to the audio;
  // start and end may come in either order. The position follows the start.
  void SetSelection(int64_t start, int64_t end);
  EditorSelection Selection() const { return selection_; }
  void SetPosition(int64_t position);
  int64_t Position() const { return position_; }

  // Markers, sorted by position. Adding gives the new marker's number (0 is
  // the first); moving keeps the order by renumbering.
  int32_t AddMarker(int64_t position);
  int32_t MarkerCount() const { return static_cast<int32_t>(markers_.size()); }
  int64_t MarkerPosition(int32_t number) const;
  int32_t MoveMarker(int32_t number, int64_t position);
  void RemoveMarker(int32_t number);
  // The pieces the markers cut the audio into: with n markers, n + 1
  // ranges from the start to the first marker, between neighbours and from
  // the last marker to the end (a piece may be empty); none without
  // markers.
  std::vector<EditorSelection> MarkerPieces() const;

  // Clipboard and removal, on the selection. Paste replaces the selection,
  // or inserts at the position when nothing is selected, and selects what
  // it put in. A long clipboard is kept in the working folder, as undo
  // data is.
  [[nodiscard]] EditStatus Copy();
  [[nodiscard]] EditStatus Cut();
  [[nodiscard]] EditStatus Paste();
  [[nodiscard]] EditStatus Delete();
  bool HasClipboard() const;
  // Puts `samples` (whole frames of the audio's channels, a recording) where
  // Paste would, and selects them; one step of undo. A part frame at the
  // end is left out.
  [[nodiscard]] EditStatus Insert(std::span<const int16_t> samples);

  // The effects, on the selection or, without one, on all of the audio.
  // Each is one step of undo. Stretch moves the markers inside what it
  // stretches with the audio they mark, to a frame boundary.
  [[nodiscard]] EditStatus Amplify(double percent, EffectProgress* progress = nullptr);
  [[nodiscard]] EditStatus Fade(double startPercent, double endPercent,
                                EffectProgress* progress = nullptr);
  [[nodiscard]] EditStatus Normalize(double percent, EffectProgress* progress = nullptr);
  [[nodiscard]] EditStatus Stretch(double speedPercent, EffectProgress* progress = nullptr);
  [[nodiscard]] EditStatus Invert(EffectProgress* progress = nullptr);
  [[nodiscard]] EditStatus Reverse();
  [[nodiscard]] EditStatus Silence();

  [[nodiscard]] EditStatus Undo();
  [[nodiscard]] EditStatus Redo();
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }

  // Whether the audio differs from what was last loaded, started or marked
  // saved: an edit changes it, and undoing back to that point makes it the
  // same again. Markers, the selection and the clipboard are no part of the
  // file, so they change nothing here.
  bool Modified() const { return static_cast<int64_t>(undo_.size()) != savedDepth_; }
  // The audio as it stands is what a file now holds (a whole Save to it).
  void MarkSaved() { savedDepth_ = static_cast<int64_t>(undo_.size()); }

  // What the editor is doing, for the window's commands (set by whoever
  // runs an operation; read from any thread).
  EditorOperation Operation() const { return operation_.load(std::memory_order_acquire); }
  void SetOperation(EditorOperation op) { operation_.store(op, std::memory_order_release); }

 private:
  struct Change;
  class SampleStore;
  // Calls `apply(samples)` on the target a block at a time, reporting,
  // and takes the peaks of each block as it goes; false when the progress
  // asked to stop, leaving the peaks for the caller to bring up to date.
  template <typename F>
  [[nodiscard]] bool EachBlock(EditorSelection range, EffectProgress* progress, F apply);
  // Brings the peaks up to date after [start, end) changed.
  void PeaksChanged(int64_t start, int64_t end);

  // The range an effect works on: the selection or everything.
  EditorSelection Target() const;
  int64_t ToFrame(int64_t position) const;
  // Replaces [start, start + count) with `newCount` samples that
  // `fill(start)` writes there, as one step of undo, moving markers behind
  // the range and selecting `select`. A marker inside the range goes to
  // its start, or, given `moveInside`, to the start plus what it answers
  // for the marker's offset into the range.
  [[nodiscard]] EditStatus Replace(int64_t start, int64_t count, int64_t newCount,
                                   const std::function<bool(size_t)>& fill, EditorSelection select,
                                   const std::function<int64_t(int64_t)>& moveInside = nullptr);
  // Runs `effect(range)` in place over the target as one step of undo;
  // the effect brings the peaks up to date, and answers false when it
  // stopped: nothing changes then.
  template <typename F>
  [[nodiscard]] EditStatus InPlace(F effect);
  [[nodiscard]] EditStatus Swap(std::vector<std::unique_ptr<Change>>& from,
                                std::vector<std::unique_ptr<Change>>& to);
  void ClearHistory();
  // Takes `change` as the newest step of undo; the steps that could be
  // redone are gone, and with them a saved state among them.
  void PushChange(std::unique_ptr<Change> change);

  std::unique_ptr<SampleBuffer> samples_;
  std::unique_ptr<PeakCache> peaks_;
  int32_t sampleRate_ = 44100;
  int32_t channels_ = 0;
  EditorSelection selection_;
  int64_t position_ = 0;
  std::vector<int64_t> markers_;
  std::unique_ptr<SampleStore> clipboard_;
  int32_t clipboardChannels_ = 0;
  std::vector<std::unique_ptr<Change>> undo_;
  std::vector<std::unique_ptr<Change>> redo_;
  // The number of undo steps when the audio was as saved; -1 once that
  // state can be reached no more.
  int64_t savedDepth_ = 0;
  std::filesystem::path workingFolder_;
  size_t spillBytes_ = 16u << 20;
  std::atomic<EditorOperation> operation_{EditorOperation::None};
};

}  // namespace keln::controls
