#include <controls/audio/audioeditorengine.h>

#include <controls/audio/audiofilereader.h>
#include <controls/audio/audiofilewriter.h>
#include <fcntl.h>
#include <kelnaw32/leftovernote.h>
#include <kelnaw32/remover.h>
#include <unistd.h>

#include "pcmwavedata.h"
#include "peakcache.h"
#include "samplebuffer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace keln::controls {

namespace fs = std::filesystem;

// Samples kept for undo, redo or the clipboard: in memory, or in a file of the working
// folder when there are many of them. A range of a file-backed buffer goes
// to its file and back by the kernel's copy, never through memory. Many
// samples of a buffer that still reads the opened file are not copied at
// all: the store keeps that file open and reads them from there, as the
// buffer did, since the editor never writes into it (a save over it puts
// a new file in its place).
class AudioEditorEngine::SampleStore {
 public:
  ~SampleStore() { Forget(); }

  size_t Count() const { return count_; }

  // Keeps [start, start + count) of `from`; false when the working folder
  // cannot take it.
  bool PutRange(const SampleBuffer& from, size_t start, size_t count, const fs::path& folder,
                size_t spillBytes) {
    Forget();
    const size_t bytes = count * sizeof(int16_t);
    if (from.Borrowed() && bytes > spillBytes) {
      source_ = ::fcntl(from.Fd(), F_DUPFD_CLOEXEC, 0);
      if (source_ < 0)
        return false;
      sourceAt_ = from.FileOffset(start);
      count_ = count;
      return true;
    }
    if (folder.empty() || bytes <= spillBytes || !from.FileBacked()) {
      memory_.resize(count);
      count_ = count;
      return from.ReadInto(start, memory_);
    }
    int fd = MakeFile(folder);
    if (fd < 0)
      return false;
    bool ok = SampleBuffer::CopyFileRange(from.Fd(), from.FileOffset(start), fd, 0, bytes);
    ::close(fd);
    if (!ok) {
      Forget();
      return false;
    }
    count_ = count;
    return true;
  }

  // Writes the samples kept over [start, start + Count()) of `to`, which
  // holds that many there; false when their file cannot be read back.
  bool WriteInto(SampleBuffer& to, size_t start) {
    if (!to.Own())
      return false;
    if (file_.empty() && source_ < 0)
      return to.Write(start, memory_);
    const int fd = source_ >= 0 ? source_ : ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
      return false;
    const off_t at = source_ >= 0 ? sourceAt_ : 0;
    const size_t bytes = count_ * sizeof(int16_t);
    bool ok;
    if (to.FileBacked()) {
      ok = SampleBuffer::CopyFileRange(fd, at, to.Fd(), to.FileOffset(start), bytes);
    } else {
      std::vector<int16_t> samples(count_);
      ok = ::pread(fd, samples.data(), bytes, at) == static_cast<ssize_t>(bytes) &&
           to.Write(start, samples);
    }
    if (fd != source_)
      ::close(fd);
    return ok;
  }

 private:
  // A new file of its own under a name no file had, noted for the start-up
  // sweep, so an editor that is killed leaves nothing the next start does
  // not remove.
  int MakeFile(const fs::path& folder) {
    fs::path made;
    const int fd = keln::makeNotedFile(folder, "keln-undo-", "", note_, made);
    if (fd >= 0)
      file_ = made.string();
    return fd;
  }

  void Forget() {
    // An undo file that cannot be removed keeps its note: the next start's
    // sweep removes it.
    if (file_.empty() || keln::removeFile(file_))
      note_.drop();
    if (source_ >= 0)
      ::close(source_);
    file_.clear();
    source_ = -1;
    memory_.clear();
    count_ = 0;
  }

  std::vector<int16_t> memory_;
  std::string file_;
  keln::LeftoverNote note_;  // names file_ while it is there
  int source_ = -1;          // the opened file the samples are read from
  off_t sourceAt_ = 0;
  size_t count_ = 0;
};

// One step of undo or redo: the samples that [start, start + count) held
// before, with the selection, position and markers of that time. Undoing
// swaps them with what is there now, so the same record redoes.
struct AudioEditorEngine::Change {
  int64_t start = 0;
  int64_t count = 0;
  std::unique_ptr<SampleStore> stored = std::make_unique<SampleStore>();
  EditorSelection selection;
  int64_t position = 0;
  std::vector<int64_t> markers;
};

namespace {

// Samples an effect works on between two reports and two releases of
// pages: small enough for a responsive Cancel, large enough that neither
// costs anything.
constexpr size_t kBlock = size_t{1} << 18;
// An effect's runs end on multiples of kBlock, so every block of peaks lies
// inside one run, which gives its peak (the engine keeps at most two
// channels).
static_assert(kBlock % (PeakCache::kBaseFrames * 2) == 0);

// Converts one decoded block to 16-bit samples, keeping at most `keep` of
// its `channels` channels.
void ConvertTo16(std::vector<int16_t>& out, const std::vector<uint8_t>& block, SampleType type,
                 int32_t channels, int32_t keep) {
  const size_t width = static_cast<size_t>(BytesPerSample(type));
  const size_t count = block.size() / width;
  out.clear();
  if (type == SampleType::S16 && keep == channels) {
    out.resize(count);
    std::memcpy(out.data(), block.data(), count * sizeof(int16_t));
    return;
  }
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    if (static_cast<int32_t>(i % static_cast<size_t>(channels)) >= keep)
      continue;
    const uint8_t* p = block.data() + i * width;
    int16_t v = 0;
    switch (type) {
      case SampleType::U8:
        v = static_cast<int16_t>((p[0] - 128) * 256);
        break;
      case SampleType::S16:
        std::memcpy(&v, p, 2);
        break;
      case SampleType::S32: {
        int32_t s;
        std::memcpy(&s, p, 4);
        v = static_cast<int16_t>(s >> 16);
        break;
      }
      case SampleType::Float:
      case SampleType::Double: {
        double d;
        if (type == SampleType::Float) {
          float f;
          std::memcpy(&f, p, 4);
          d = f;
        } else {
          std::memcpy(&d, p, 8);
        }
        v = static_cast<int16_t>(std::clamp(std::lrint(d * 32768.0), -32768L, 32767L));
        break;
      }
    }
    out.push_back(v);
  }
}

// A buffer in the working folder, or in memory when none is set or no
// file can be made there.
std::unique_ptr<SampleBuffer> MakeBuffer(const fs::path& folder) {
  auto buffer = std::make_unique<SampleBuffer>();
  if (!buffer->Open(folder))
    (void)buffer->Open({});  // in memory: nothing to fail
  return buffer;
}

// Reports `done` of `total` as a percentage below 100; false when the
// progress asked to stop.
bool ReportLoad(EffectProgress* progress, int64_t done, int64_t total) {
  return !progress || total <= 0 ||
         progress->Report(static_cast<int32_t>(std::min<int64_t>(99, done * 100 / total)));
}

// Reads any audio file through the decoder into 16-bit samples, at most two
// channels; `format` gets the rate and the channels kept.
AudioStatus Decode(const std::string& path, SampleBuffer& samples, PeakCache& peaks,
                   PcmFormat& format, EffectProgress* progress) {
  AudioFileReader reader;
  AudioStatus status = reader.Open(path);
  if (status != AudioStatus::Ok)
    return status;
  const PcmFormat source = reader.Format();
  const int32_t keep = std::min(source.channels, 2);
  const int64_t expected = reader.LengthUnits();
  peaks.Reset(keep);
  std::vector<uint8_t> block;
  std::vector<int16_t> converted;
  // Blocks of about a megabyte: the decoder's own are small, and each
  // append to a file is a system call.
  const size_t blockBytes = std::max<size_t>(static_cast<size_t>(reader.BlockBytes()), 1u << 20);
  for (;;) {
    status = reader.Read(block, blockBytes);
    if (status != AudioStatus::Ok)
      return status;
    if (block.empty())
      break;
    ConvertTo16(converted, block, source.type, source.channels, keep);
    if (!samples.Append(converted.data(), converted.size()))
      return AudioStatus::Write;
    peaks.Feed(converted);
    if (!ReportLoad(progress, static_cast<int64_t>(samples.Size()) / keep, expected))
      return AudioStatus::Cancelled;
  }
  peaks.Finish();
  format = {SampleType::S16, source.sampleRate, keep};
  return AudioStatus::Ok;
}

// A plain 16-bit WAV file needs neither decoding nor copying: the buffer
// starts over its samples where they lie (its first edit copies them into
// the working folder), and only the peaks are made now, from large reads.
// False, leaving `status` alone, for any other file.
bool OpenPcmWave(const std::string& path, const fs::path& folder, SampleBuffer& samples,
                 PeakCache& peaks, PcmFormat& format, EffectProgress* progress,
                 AudioStatus& status) {
  // WAV samples are little-endian, as the samples of every target are.
  static_assert(std::endian::native == std::endian::little);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  PcmWaveData wave;
  if (!FindPcmWaveData(fd, wave) || wave.bytes == 0) {
    ::close(fd);
    return false;
  }
  ::posix_fadvise(fd, wave.offset, wave.bytes, POSIX_FADV_SEQUENTIAL);
  if (!samples.OpenOver(fd, wave.offset, static_cast<size_t>(wave.bytes / 2), folder)) {
    if (!samples.Open(folder))
      (void)samples.Open({});  // in memory: nothing to fail
    return false;
  }
  peaks.Reset(wave.channels);
  status = AudioStatus::Ok;
  std::vector<int16_t> block(size_t{1} << 21);
  for (size_t done = 0; done < samples.Size();) {
    const size_t n = std::min(block.size(), samples.Size() - done);
    if (!samples.ReadInto(done, {block.data(), n})) {
      status = AudioStatus::Decode;
      break;
    }
    peaks.Feed({block.data(), n});
    done += n;
    if (!ReportLoad(progress, static_cast<int64_t>(done), static_cast<int64_t>(samples.Size()))) {
      status = AudioStatus::Cancelled;
      break;
    }
  }
  peaks.Finish();
  format = {SampleType::S16, wave.sampleRate, wave.channels};
  return true;
}

}  // namespace

AudioEditorEngine::AudioEditorEngine()
    : samples_(std::make_unique<SampleBuffer>()), peaks_(std::make_unique<PeakCache>()) {}
AudioEditorEngine::~AudioEditorEngine() = default;

void AudioEditorEngine::SetWorkingFolder(const fs::path& folder, size_t spillBytes) {
  workingFolder_ = folder;
  spillBytes_ = spillBytes;
}

int64_t AudioEditorEngine::Length() const {
  return static_cast<int64_t>(samples_->Size());
}

std::span<const int16_t> AudioEditorEngine::Samples() const {
  return samples_->Samples();
}

AudioPeak AudioEditorEngine::Peak(int64_t start, int64_t end) const {
  if (!IsLoaded())
    return {};
  start = std::clamp<int64_t>(start, 0, Length());
  end = std::clamp<int64_t>(end, start, Length());
  // The partial blocks at the ends are read from the file rather than
  // through the mapping, whose faults would map in pages around them too.
  std::vector<int16_t> scratch;
  return peaks_->Range(
      static_cast<size_t>(start / channels_),
      static_cast<size_t>((end + channels_ - 1) / channels_),
      [&](size_t first, size_t count) { return samples_->Read(first, count, scratch); });
}

AudioStatus AudioEditorEngine::Load(const std::string& path, EffectProgress* progress) {
  // Asked before the plain WAV path below opens the file itself.
  if (const AudioStatus refused = AudioFileReader::CheckSource(path); refused != AudioStatus::Ok)
    return refused;
  std::unique_ptr<SampleBuffer> samples = MakeBuffer(workingFolder_);
  auto peaks = std::make_unique<PeakCache>();
  PcmFormat format;
  AudioStatus status = AudioStatus::SourceOpen;
  if (!OpenPcmWave(path, workingFolder_, *samples, *peaks, format, progress, status))
    status = Decode(path, *samples, *peaks, format, progress);
  if (status != AudioStatus::Ok)
    return status;
  samples_ = std::move(samples);
  peaks_ = std::move(peaks);
  sampleRate_ = format.sampleRate;
  channels_ = format.channels;
  selection_ = {};
  position_ = 0;
  markers_.clear();
  ClearHistory();
  return AudioStatus::Ok;
}

void AudioEditorEngine::New(int32_t sampleRate, int32_t channels) {
  samples_ = MakeBuffer(workingFolder_);
  sampleRate_ = sampleRate;
  channels_ = std::clamp(channels, 1, 2);
  peaks_->Reset(channels_);
  peaks_->Finish();
  selection_ = {};
  position_ = 0;
  markers_.clear();
  ClearHistory();
}

AudioStatus AudioEditorEngine::Save(const std::string& path, bool selectionOnly,
                                    EffectProgress* progress, keln::Existing existing) const {
  return SaveRange(path, selectionOnly ? selection_ : EditorSelection{0, Length()}, progress,
                   existing);
}

AudioStatus AudioEditorEngine::SaveRange(const std::string& path, EditorSelection range,
                                         EffectProgress* progress, keln::Existing existing) const {
  range.start = std::clamp<int64_t>(range.start, 0, Length());
  range.end = std::clamp<int64_t>(range.end, range.start, Length());
  EncoderSpec spec;
  spec.codec = OutputCodec::PcmWave;
  spec.sampleRate = sampleRate_;
  spec.channels = std::max(channels_, 1);
  spec.bitsPerSample = 16;
  PcmFormat input{SampleType::S16, sampleRate_, spec.channels};
  AudioFileWriter writer;
  AudioStatus status = writer.Create(path, spec, input, existing);
  if (status != AudioStatus::Ok)
    return status;
  constexpr auto kSaveBlock = static_cast<int64_t>(kBlock);
  const int64_t total = std::max<int64_t>(range.end - range.start, 1);
  std::vector<int16_t> scratch;
  for (int64_t at = range.start; at < range.end; at += kSaveBlock) {
    int64_t n = std::min(kSaveBlock, range.end - at);
    auto block = samples_->Read(static_cast<size_t>(at), static_cast<size_t>(n), scratch);
    status = writer.Write(reinterpret_cast<const uint8_t*>(block.data()), block.size_bytes());
    if (status != AudioStatus::Ok)
      return status;  // the writer leaves nothing behind when it goes
    if (progress && !progress->Report(static_cast<int32_t>((at + n - range.start) * 99 / total)))
      return AudioStatus::Cancelled;
  }
  return writer.Finish();
}

int64_t AudioEditorEngine::ToFrame(int64_t position) const {
  position = std::clamp<int64_t>(position, 0, Length());
  return channels_ > 1 ? position - position % channels_ : position;
}

void AudioEditorEngine::SetSelection(int64_t start, int64_t end) {
  start = ToFrame(start);
  end = ToFrame(end);
  if (end < start)
    std::swap(start, end);
  selection_ = {start, end};
  position_ = start;
}

void AudioEditorEngine::SetPosition(int64_t position) {
  position_ = ToFrame(position);
}

int32_t AudioEditorEngine::AddMarker(int64_t position) {
  position = ToFrame(position);
  auto at = std::upper_bound(markers_.begin(), markers_.end(), position);
  // The begin is taken after the insert, which may move the markers.
  auto inserted = markers_.insert(at, position);
  return static_cast<int32_t>(inserted - markers_.begin());
}

int64_t AudioEditorEngine::MarkerPosition(int32_t number) const {
  if (number < 0 || number >= MarkerCount())
    return -1;
  return markers_[static_cast<size_t>(number)];
}

int32_t AudioEditorEngine::MoveMarker(int32_t number, int64_t position) {
  if (number < 0 || number >= MarkerCount())
    return -1;
  RemoveMarker(number);
  return AddMarker(position);
}

void AudioEditorEngine::RemoveMarker(int32_t number) {
  if (number >= 0 && number < MarkerCount())
    markers_.erase(markers_.begin() + number);
}

std::vector<EditorSelection> AudioEditorEngine::MarkerPieces() const {
  std::vector<EditorSelection> pieces;
  if (markers_.empty())
    return pieces;
  int64_t from = 0;
  for (int64_t m : markers_) {
    pieces.push_back({from, m});
    from = m;
  }
  pieces.push_back({from, Length()});
  return pieces;
}

EditorSelection AudioEditorEngine::Target() const {
  return selection_.Empty() ? EditorSelection{0, Length()} : selection_;
}

EditStatus AudioEditorEngine::Copy() {
  if (!IsLoaded())
    return EditStatus::NothingLoaded;
  if (selection_.Empty())
    return EditStatus::EmptySelection;
  auto clipboard = std::make_unique<SampleStore>();
  if (!clipboard->PutRange(*samples_, static_cast<size_t>(selection_.start),
                           static_cast<size_t>(selection_.end - selection_.start), workingFolder_,
                           spillBytes_))
    return EditStatus::WorkingFolder;
  clipboard_ = std::move(clipboard);
  clipboardChannels_ = channels_;
  return EditStatus::Ok;
}

bool AudioEditorEngine::HasClipboard() const {
  return clipboard_ && clipboard_->Count() > 0;
}

EditStatus AudioEditorEngine::Cut() {
  EditStatus status = Copy();
  return status == EditStatus::Ok ? Delete() : status;
}

EditStatus AudioEditorEngine::Delete() {
  if (!IsLoaded())
    return EditStatus::NothingLoaded;
  if (selection_.Empty())
    return EditStatus::EmptySelection;
  return Replace(selection_.start, selection_.end - selection_.start, 0,
                 [](size_t) { return true; }, {selection_.start, selection_.start});
}

EditStatus AudioEditorEngine::Paste() {
  if (!IsLoaded())
    return EditStatus::NothingLoaded;
  if (!HasClipboard())
    return EditStatus::ClipboardEmpty;
  if (clipboardChannels_ != channels_)
    return EditStatus::ClipboardFormat;
  EditorSelection at = selection_.Empty() ? EditorSelection{position_, position_} : selection_;
  const auto size = static_cast<int64_t>(clipboard_->Count());
  return Replace(at.start, at.end - at.start, size,
                 [&](size_t start) { return clipboard_->WriteInto(*samples_, start); },
                 {at.start, at.start + size});
}

EditStatus AudioEditorEngine::Insert(std::span<const int16_t> samples) {
  if (!IsLoaded())
    return EditStatus::NothingLoaded;
  samples = samples.first(samples.size() - samples.size() % static_cast<size_t>(channels_));
  EditorSelection at = selection_.Empty() ? EditorSelection{position_, position_} : selection_;
  const auto size = static_cast<int64_t>(samples.size());
  return Replace(at.start, at.end - at.start, size,
                 [&](size_t start) { return samples_->Write(start, samples); },
                 {at.start, at.start + size});
}

void AudioEditorEngine::PeaksChanged(int64_t start, int64_t end) {
  std::vector<int16_t> scratch;
  peaks_->Update(samples_->Size(), static_cast<size_t>(start), static_cast<size_t>(end),
                 [&](size_t first, size_t count) { return samples_->Read(first, count, scratch); });
}

EditStatus AudioEditorEngine::Replace(int64_t start, int64_t count, int64_t newCount,
                                      const std::function<bool(size_t)>& fill,
                                      EditorSelection select,
                                      const std::function<int64_t(int64_t)>& moveInside) {
  auto change = std::make_unique<Change>();
  change->start = start;
  change->count = newCount;
  change->selection = selection_;
  change->position = position_;
  change->markers = markers_;
  if (!change->stored->PutRange(*samples_, static_cast<size_t>(start), static_cast<size_t>(count),
                                workingFolder_, spillBytes_))
    return EditStatus::WorkingFolder;
  if (!samples_->Resplice(static_cast<size_t>(start), static_cast<size_t>(count),
                          static_cast<size_t>(newCount)) ||
      !fill(static_cast<size_t>(start)))
    return EditStatus::WorkingFolder;
  // A marker inside the replaced range goes to its start unless the edit
  // says where its audio went; one behind it keeps its place in the audio.
  const int64_t delta = change->count - count;
  for (int64_t& m : markers_) {
    if (m >= start + count)
      m += delta;
    else if (m > start)
      m = start + (moveInside ? std::clamp<int64_t>(moveInside(m - start), 0, newCount) : 0);
  }
  PeaksChanged(start, start + change->count);
  PushChange(std::move(change));
  selection_ = select;
  position_ = select.start;
  return EditStatus::Ok;
}

template <typename F>
bool AudioEditorEngine::EachBlock(EditorSelection range, EffectProgress* progress, F apply) {
  const auto total = static_cast<size_t>(range.end - range.start);
  // While the samples are still the opened file's, the changed blocks go
  // straight into the buffer's own copy, which takes its place when all of
  // them are through: one pass over the range, where making the copy first
  // and changing it then would be two. A stop leaves the copy unused.
  SampleBuffer own;
  const bool first = samples_->Borrowed();
  if (first && !samples_->OwnAround(static_cast<size_t>(range.start), total, own))
    return false;
  SampleBuffer& to = first ? own : *samples_;
  std::vector<int16_t> scratch;
  for (size_t done = 0, n = 0; done < total; done += n) {
    const size_t at = static_cast<size_t>(range.start) + done;
    // A block of peaks that two runs shared would be taken by neither and
    // keep showing the audio from before the effect.
    n = std::min(kBlock - at % kBlock, total - done);
    if (samples_->FileBacked()) {
      scratch.resize(n);
      if (!samples_->ReadInto(at, scratch))
        return false;
      apply(std::span<int16_t>(scratch), done);
      if (!to.Write(at, scratch))
        return false;
      peaks_->Take(at, scratch);
    } else {
      const std::span<int16_t> block(samples_->Data() + at, n);
      apply(block, done);
      peaks_->Take(at, block);
    }
    if (progress && !progress->Report(static_cast<int32_t>((done + n) * 100 / total)))
      return false;
  }
  if (first)
    *samples_ = std::move(own);
  std::vector<int16_t> ends;
  peaks_->UpdateTaken(
      static_cast<size_t>(range.start), static_cast<size_t>(range.end),
      [&](size_t start, size_t count) { return samples_->Read(start, count, ends); });
  return true;
}

template <typename F>
EditStatus AudioEditorEngine::InPlace(F effect) {
  if (!IsLoaded())
    return EditStatus::NothingLoaded;
  EditorSelection range = Target();
  const auto start = static_cast<size_t>(range.start);
  const auto count = static_cast<size_t>(range.end - range.start);
  auto change = std::make_unique<Change>();
  if (!change->stored->PutRange(*samples_, start, count, workingFolder_, spillBytes_))
    return EditStatus::WorkingFolder;
  if (!effect(range)) {
    // A first edit that stopped has not taken the samples over yet.
    if (!samples_->Borrowed())
      change->stored->WriteInto(*samples_, start);
    PeaksChanged(range.start, range.end);
    return EditStatus::Cancelled;
  }
  change->start = range.start;
  change->count = range.end - range.start;
  change->selection = selection_;
  change->position = position_;
  change->markers = markers_;
  PushChange(std::move(change));
  return EditStatus::Ok;
}

EditStatus AudioEditorEngine::Amplify(double percent, EffectProgress* progress) {
  return InPlace([&](EditorSelection range) {
    // Given no progress, the effect runs to its end; EachBlock reports it.
    return EachBlock(range, progress,
                     [&](std::span<int16_t> s, size_t) { (void)controls::Amplify(s, percent); });
  });
}

EditStatus AudioEditorEngine::Fade(double startPercent, double endPercent,
                                   EffectProgress* progress) {
  return InPlace([&](EditorSelection range) {
    // Each block gets the part of the ramp over its own frames.
    const auto ch = static_cast<size_t>(channels_);
    const double frames = static_cast<double>(range.end - range.start) / static_cast<double>(ch);
    const double per = (endPercent - startPercent) / std::max(frames, 1.0);
    // Given no progress, the effect runs to its end; EachBlock reports it.
    return EachBlock(range, progress, [&](std::span<int16_t> s, size_t done) {
      const double first = static_cast<double>(done / ch);
      const double n = static_cast<double>(s.size() / ch);
      (void)controls::Fade(s, channels_, startPercent + per * first,
                           startPercent + per * (first + n));
    });
  });
}

EditStatus AudioEditorEngine::Normalize(double percent, EffectProgress* progress) {
  return InPlace([&](EditorSelection range) {
    const AudioPeak peak = Peak(range.start, range.end);
    const int32_t largest = std::max(-static_cast<int32_t>(peak.low), int32_t{peak.high});
    if (largest == 0)
      return !progress || progress->Report(100);
    const double gain = percent * 32767.0 / largest;
    // Given no progress, the effect runs to its end; EachBlock reports it.
    return EachBlock(range, progress,
                     [&](std::span<int16_t> s, size_t) { (void)controls::Amplify(s, gain); });
  });
}

EditStatus AudioEditorEngine::Invert(EffectProgress* progress) {
  return InPlace([&](EditorSelection range) {
    // Given no progress, the effect runs to its end; EachBlock reports it.
    return EachBlock(range, progress,
                     [](std::span<int16_t> s, size_t) { (void)controls::Invert(s); });
  });
}

EditStatus AudioEditorEngine::Reverse() {
  return InPlace([&](EditorSelection range) {
    // The two ends a block at a time, each block reversed and put where
    // the other was, then the middle that is left.
    auto low = static_cast<size_t>(range.start);
    auto high = static_cast<size_t>(range.end);
    std::vector<int16_t> a(std::min(kBlock, high - low));
    std::vector<int16_t> b(a.size());
    bool ok = true;
    while (ok && high - low >= 2 * kBlock) {
      ok = samples_->ReadInto(low, a) && samples_->ReadInto(high - kBlock, b);
      controls::Reverse(a, channels_);
      controls::Reverse(b, channels_);
      ok = ok && samples_->Write(low, b) && samples_->Write(high - kBlock, a);
      low += kBlock;
      high -= kBlock;
    }
    a.resize(high - low);
    ok = ok && samples_->ReadInto(low, a);
    controls::Reverse(a, channels_);
    ok = ok && samples_->Write(low, a);
    PeaksChanged(range.start, range.end);
    return ok;
  });
}

EditStatus AudioEditorEngine::Silence() {
  return InPlace([&](EditorSelection range) {
    return EachBlock(range, nullptr, [](std::span<int16_t> s, size_t) {
      std::fill(s.begin(), s.end(), int16_t{0});
    });
  });
}

EditStatus AudioEditorEngine::Stretch(double speedPercent, EffectProgress* progress) {
  if (!IsLoaded())
    return EditStatus::NothingLoaded;
  if (!(speedPercent > 0))
    return EditStatus::BadValue;
  const EditorSelection range = Target();
  const auto ch = static_cast<size_t>(channels_);
  const auto frames = static_cast<size_t>(range.end - range.start) / ch;
  const size_t outFrames = frames ? StretchedFrames(frames, speedPercent) : 0;
  // The result goes to a buffer of its own in the working folder a block
  // at a time, reading only the source frames each block needs; then it
  // replaces the range as any edit does.
  std::unique_ptr<SampleBuffer> out = MakeBuffer(workingFolder_);
  const size_t blockFrames = kBlock / ch;
  std::vector<int16_t> source;
  std::vector<int16_t> result;
  for (size_t first = 0; first < outFrames; first += blockFrames) {
    const size_t last = std::min(outFrames, first + blockFrames);
    const auto [from, to] = StretchSourceFrames(frames, speedPercent, first, last);
    source.resize((to - from) * ch);
    result.resize((last - first) * ch);
    if (!samples_->ReadInto(static_cast<size_t>(range.start) + from * ch, source))
      return EditStatus::WorkingFolder;
    StretchFrames(source, channels_, frames, speedPercent, first, result);
    if (!out->Append(result.data(), result.size()))
      return EditStatus::WorkingFolder;
    if (progress && !progress->Report(static_cast<int32_t>(last * 100 / outFrames)))
      return EditStatus::Cancelled;
  }
  const auto size = static_cast<int64_t>(out->Size());
  EditorSelection select =
      selection_.Empty() ? EditorSelection{} : EditorSelection{range.start, range.start + size};
  // The frames before a marker take as long after the stretch as any
  // stretched frames do, so the marker stays on the audio it marked.
  const auto stretchedOffset = [&](int64_t offset) {
    const auto before = static_cast<size_t>(offset) / ch;
    return static_cast<int64_t>(std::min(StretchedFrames(before, speedPercent), outFrames) * ch);
  };
  return Replace(
      range.start, range.end - range.start, size,
      [&](size_t at) { return samples_->CopyFrom(at, *out, 0, out->Size()); }, select,
      stretchedOffset);
}

EditStatus AudioEditorEngine::Swap(std::vector<std::unique_ptr<Change>>& from,
                                   std::vector<std::unique_ptr<Change>>& to) {
  Change& c = *from.back();
  const auto start = static_cast<size_t>(c.start);
  const auto count = static_cast<size_t>(c.count);
  auto current = std::make_unique<SampleStore>();
  if (!current->PutRange(*samples_, start, count, workingFolder_, spillBytes_))
    return EditStatus::WorkingFolder;
  const size_t restoredCount = c.stored->Count();
  if (restoredCount == count) {
    if (!c.stored->WriteInto(*samples_, start))
      return EditStatus::WorkingFolder;
  } else if (!samples_->Resplice(start, count, restoredCount) ||
             !c.stored->WriteInto(*samples_, start)) {
    return EditStatus::WorkingFolder;
  }
  PeaksChanged(c.start, c.start + static_cast<int64_t>(restoredCount));
  c.count = static_cast<int64_t>(restoredCount);
  c.stored = std::move(current);
  std::swap(c.selection, selection_);
  std::swap(c.position, position_);
  std::swap(c.markers, markers_);
  to.push_back(std::move(from.back()));
  from.pop_back();
  return EditStatus::Ok;
}

EditStatus AudioEditorEngine::Undo() {
  return undo_.empty() ? EditStatus::NothingToUndo : Swap(undo_, redo_);
}

EditStatus AudioEditorEngine::Redo() {
  return redo_.empty() ? EditStatus::NothingToRedo : Swap(redo_, undo_);
}

void AudioEditorEngine::PushChange(std::unique_ptr<Change> change) {
  if (savedDepth_ > static_cast<int64_t>(undo_.size()))
    savedDepth_ = -1;
  undo_.push_back(std::move(change));
  redo_.clear();
}

void AudioEditorEngine::ClearHistory() {
  undo_.clear();
  redo_.clear();
  savedDepth_ = 0;
}

}  // namespace keln::controls
