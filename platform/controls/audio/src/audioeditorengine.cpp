#include <controls/audio/audioeditorengine.h>
#include <controls/audio/audiofilereader.h>
#include <controls/audio/audiofilewriter.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace keln::controls {

namespace fs = std::filesystem;

// Samples kept for undo or redo: in memory, or in a file of the working
// folder when there are many of them.
class AudioEditorEngine::SampleStore {
 public:
  ~SampleStore() { Forget(); }

  void Put(std::vector<int16_t> samples, const fs::path& folder, size_t spillBytes) {
    Forget();
    const size_t bytes = samples.size() * sizeof(int16_t);
    if (!folder.empty() && bytes > spillBytes && Spill(samples, folder)) {
      count_ = samples.size();
      return;
    }
    memory_ = std::move(samples);
  }

  // The samples put in; false when their file cannot be read back, and
  // then the store keeps them for another try.
  bool Take(std::vector<int16_t>& out) {
    if (file_.empty()) {
      out = std::move(memory_);
      memory_.clear();
      return true;
    }
    std::FILE* f = std::fopen(file_.c_str(), "rb");
    if (!f)
      return false;
    out.resize(count_);
    bool ok = std::fread(out.data(), sizeof(int16_t), count_, f) == count_;
    std::fclose(f);
    if (!ok)
      return false;
    Forget();
    return true;
  }

 private:
  bool Spill(const std::vector<int16_t>& samples, const fs::path& folder) {
    std::string name = (folder / "keln-undo-XXXXXX").string();
    int fd = ::mkstemp(name.data());
    if (fd < 0)
      return false;
    const auto* p = reinterpret_cast<const char*>(samples.data());
    size_t left = samples.size() * sizeof(int16_t);
    while (left > 0) {
      ssize_t n = ::write(fd, p, left);
      if (n <= 0) {
        ::close(fd);
        ::unlink(name.c_str());
        return false;
      }
      p += n;
      left -= static_cast<size_t>(n);
    }
    ::close(fd);
    file_ = name;
    return true;
  }

  void Forget() {
    if (!file_.empty())
      ::unlink(file_.c_str());
    file_.clear();
    memory_.clear();
    count_ = 0;
  }

  std::vector<int16_t> memory_;
  std::string file_;
  size_t count_ = 0;
};

// One step of undo or redo: the samples that [start, start + count) held
// before, with the selection, position and markers of that time. Undoing
// swaps them with what is there now, so the same record redoes.
struct AudioEditorEngine::Change {
  int64_t start = 0;
  int64_t count = 0;
  SampleStore stored;
  EditorSelection selection;
  int64_t position = 0;
  std::vector<int64_t> markers;
};

namespace {

// Converts one decoded block to 16-bit samples, keeping at most `keep` of
// its `channels` channels.
void AppendAs16(std::vector<int16_t>& out, const std::vector<uint8_t>& block, SampleType type,
                int32_t channels, int32_t keep) {
  const size_t width = static_cast<size_t>(BytesPerSample(type));
  const size_t count = block.size() / width;
  out.reserve(out.size() + count);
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

}  // namespace

AudioEditorEngine::AudioEditorEngine() = default;
AudioEditorEngine::~AudioEditorEngine() = default;

void AudioEditorEngine::SetWorkingFolder(const fs::path& folder, size_t spillBytes) {
  workingFolder_ = folder;
  spillBytes_ = spillBytes;
}

AudioStatus AudioEditorEngine::Load(const std::string& path, EffectProgress* progress) {
  AudioFileReader reader;
  AudioStatus status = reader.Open(path);
  if (status != AudioStatus::Ok)
    return status;
  const PcmFormat format = reader.Format();
  const int32_t keep = std::min(format.channels, 2);
  const int64_t expected = reader.LengthUnits();
  std::vector<int16_t> samples;
  if (expected > 0)
    samples.reserve(static_cast<size_t>(expected * keep));
  std::vector<uint8_t> block;
  for (;;) {
    status = reader.Read(block, static_cast<size_t>(reader.BlockBytes()));
    if (status != AudioStatus::Ok)
      return status;
    if (block.empty())
      break;
    AppendAs16(samples, block, format.type, format.channels, keep);
    if (progress && expected > 0) {
      auto done = static_cast<int64_t>(samples.size()) / keep;
      if (!progress->Report(static_cast<int32_t>(std::min<int64_t>(99, done * 100 / expected))))
        return AudioStatus::Cancelled;
    }
  }
  samples_ = std::move(samples);
  sampleRate_ = format.sampleRate;
  channels_ = keep;
  selection_ = {};
  position_ = 0;
  markers_.clear();
  ClearHistory();
  return AudioStatus::Ok;
}

void AudioEditorEngine::New(int32_t sampleRate, int32_t channels) {
  samples_.clear();
  sampleRate_ = sampleRate;
  channels_ = std::clamp(channels, 1, 2);
  selection_ = {};
  position_ = 0;
  markers_.clear();
  ClearHistory();
}

AudioStatus AudioEditorEngine::Save(const std::string& path, bool selectionOnly,
                                    EffectProgress* progress) const {
  EncoderSpec spec;
  spec.codec = OutputCodec::PcmWave;
  spec.sampleRate = sampleRate_;
  spec.channels = std::max(channels_, 1);
  spec.bitsPerSample = 16;
  PcmFormat input{SampleType::S16, sampleRate_, spec.channels};
  EditorSelection range = selectionOnly ? selection_ : EditorSelection{0, Length()};
  AudioFileWriter writer;
  AudioStatus status = writer.Create(path, spec, input);
  if (status != AudioStatus::Ok)
    return status;
  constexpr int64_t kBlock = 1 << 16;
  const int64_t total = std::max<int64_t>(range.end - range.start, 1);
  for (int64_t at = range.start; at < range.end; at += kBlock) {
    int64_t n = std::min(kBlock, range.end - at);
    status = writer.Write(reinterpret_cast<const uint8_t*>(samples_.data() + at),
                          static_cast<size_t>(n) * sizeof(int16_t));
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

EditorSelection AudioEditorEngine::Target() const {
  return selection_.Empty() ? EditorSelection{0, Length()} : selection_;
}

EditStatus AudioEditorEngine::Copy() {
  if (!IsLoaded())
    return EditStatus::NothingLoaded;
  if (selection_.Empty())
    return EditStatus::EmptySelection;
  clipboard_.assign(samples_.begin() + selection_.start, samples_.begin() + selection_.end);
  clipboardChannels_ = channels_;
  return EditStatus::Ok;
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
  return Replace(selection_.start, selection_.end - selection_.start, {},
                 {selection_.start, selection_.start});
}

EditStatus AudioEditorEngine::Paste() {
  if (!IsLoaded())
    return EditStatus::NothingLoaded;
  if (clipboard_.empty())
    return EditStatus::ClipboardEmpty;
  if (clipboardChannels_ != channels_)
    return EditStatus::ClipboardFormat;
  EditorSelection at = selection_.Empty() ? EditorSelection{position_, position_} : selection_;
  const auto size = static_cast<int64_t>(clipboard_.size());
  return Replace(at.start, at.end - at.start, clipboard_, {at.start, at.start + size});
}

EditStatus AudioEditorEngine::Replace(int64_t start, int64_t count, std::vector<int16_t> with,
                                      EditorSelection select) {
  auto change = std::make_unique<Change>();
  change->start = start;
  change->count = static_cast<int64_t>(with.size());
  change->selection = selection_;
  change->position = position_;
  change->markers = markers_;
  std::vector<int16_t> removed(samples_.begin() + start, samples_.begin() + start + count);
  samples_.erase(samples_.begin() + start, samples_.begin() + start + count);
  samples_.insert(samples_.begin() + start, with.begin(), with.end());
  // A marker inside the replaced range goes to its start; one behind it
  // keeps its place in the audio.
  const int64_t delta = change->count - count;
  for (int64_t& m : markers_) {
    if (m >= start + count)
      m += delta;
    else if (m > start)
      m = start;
  }
  change->stored.Put(std::move(removed), workingFolder_, spillBytes_);
  undo_.push_back(std::move(change));
  redo_.clear();
  selection_ = select;
  position_ = select.start;
  return EditStatus::Ok;
}

template <typename F>
EditStatus AudioEditorEngine::InPlace(F effect) {
  if (!IsLoaded())
    return EditStatus::NothingLoaded;
  EditorSelection range = Target();
  std::vector<int16_t> before(samples_.begin() + range.start, samples_.begin() + range.end);
  std::span<int16_t> target(samples_.data() + range.start,
                            static_cast<size_t>(range.end - range.start));
  if (!effect(target)) {
    std::copy(before.begin(), before.end(), target.begin());
    return EditStatus::Cancelled;
  }
  auto change = std::make_unique<Change>();
  change->start = range.start;
  change->count = range.end - range.start;
  change->selection = selection_;
  change->position = position_;
  change->markers = markers_;
  change->stored.Put(std::move(before), workingFolder_, spillBytes_);
  undo_.push_back(std::move(change));
  redo_.clear();
  return EditStatus::Ok;
}

EditStatus AudioEditorEngine::Amplify(double percent, EffectProgress* progress) {
  return InPlace([&](std::span<int16_t> s) { return controls::Amplify(s, percent, progress); });
}

EditStatus AudioEditorEngine::Fade(double startPercent, double endPercent,
                                   EffectProgress* progress) {
  return InPlace([&](std::span<int16_t> s) {
    return controls::Fade(s, channels_, startPercent, endPercent, progress);
  });
}

EditStatus AudioEditorEngine::Normalize(double percent, EffectProgress* progress) {
  return InPlace([&](std::span<int16_t> s) { return controls::Normalize(s, percent, progress); });
}

EditStatus AudioEditorEngine::Invert(EffectProgress* progress) {
  return InPlace([&](std::span<int16_t> s) { return controls::Invert(s, progress); });
}

EditStatus AudioEditorEngine::Reverse() {
  return InPlace([&](std::span<int16_t> s) {
    controls::Reverse(s, channels_);
    return true;
  });
}

EditStatus AudioEditorEngine::Silence() {
  return InPlace([](std::span<int16_t> s) {
    std::fill(s.begin(), s.end(), int16_t{0});
    return true;
  });
}

EditStatus AudioEditorEngine::Stretch(double speedPercent, EffectProgress* progress) {
  if (!IsLoaded())
    return EditStatus::NothingLoaded;
  if (!(speedPercent > 0))
    return EditStatus::BadValue;
  EditorSelection range = Target();
  std::span<const int16_t> source(samples_.data() + range.start,
                                  static_cast<size_t>(range.end - range.start));
  std::vector<int16_t> out = controls::Stretch(source, channels_, speedPercent, progress);
  if (out.empty() && !source.empty())
    return EditStatus::Cancelled;
  const auto size = static_cast<int64_t>(out.size());
  EditorSelection select =
      selection_.Empty() ? EditorSelection{} : EditorSelection{range.start, range.start + size};
  return Replace(range.start, range.end - range.start, std::move(out), select);
}

EditStatus AudioEditorEngine::Swap(std::vector<std::unique_ptr<Change>>& from,
                                   std::vector<std::unique_ptr<Change>>& to) {
  Change& c = *from.back();
  std::vector<int16_t> restored;
  if (!c.stored.Take(restored))
    return EditStatus::WorkingFolder;
  const auto begin = samples_.begin() + c.start;
  std::vector<int16_t> current(begin, begin + c.count);
  if (static_cast<int64_t>(restored.size()) == c.count) {
    std::copy(restored.begin(), restored.end(), begin);
  } else {
    samples_.erase(begin, begin + c.count);
    samples_.insert(samples_.begin() + c.start, restored.begin(), restored.end());
  }
  c.count = static_cast<int64_t>(restored.size());
  c.stored.Put(std::move(current), workingFolder_, spillBytes_);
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

void AudioEditorEngine::ClearHistory() {
  undo_.clear();
  redo_.clear();
}

}  // namespace keln::controls
