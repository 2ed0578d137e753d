/*
 * An in-memory sound mixer for tests whose devices and lines are plain public data. The current
 * device and line are indices, with -1 meaning none, and every level or selection change goes
 * straight into the current line.
 */
#include <controls/audio/testing/fakesoundmixer.h>

namespace keln::controls::testing {

FakeSoundMixer::FakeSoundMixer(std::vector<Device> list) : devices(std::move(list)) {
  if (!devices.empty())
    (void)SelectDevice(0);  // false only for a device out of range
}

std::string FakeSoundMixer::DeviceName(int32_t device) const {
  return device >= 0 && device < DeviceCount() ? devices[static_cast<size_t>(device)].name : "";
}

// Choosing a device resets the line to its first one, or to -1 when it has none.
bool FakeSoundMixer::SelectDevice(int32_t device) {
  if (device < 0 || device >= DeviceCount())
    return false;
  device_ = device;
  line_ = LineCount() > 0 ? 0 : -1;
  return true;
}

int32_t FakeSoundMixer::LineCount() const {
  return device_ >= 0 ? static_cast<int32_t>(devices[static_cast<size_t>(device_)].lines.size())
                      : 0;
}

std::string FakeSoundMixer::LineName(int32_t line) const {
  return line >= 0 && line < LineCount()
             ? devices[static_cast<size_t>(device_)].lines[static_cast<size_t>(line)].name
             : "";
}

bool FakeSoundMixer::SelectLine(int32_t line) {
  if (line < 0 || line >= LineCount())
    return false;
  line_ = line;
  return true;
}

// line_ is only set to 0 or more through SelectDevice or SelectLine, which both need a chosen
// device, so device_ is valid here.
const FakeSoundMixer::Line* FakeSoundMixer::Current() const {
  return line_ >= 0 ? &devices[static_cast<size_t>(device_)].lines[static_cast<size_t>(line_)]
                    : nullptr;
}

FakeSoundMixer::Line* FakeSoundMixer::Current() {
  // Reuses the const lookup. The cast is sound because this object is non-const.
  return const_cast<Line*>(static_cast<const FakeSoundMixer*>(this)->Current());
}

int32_t FakeSoundMixer::Volume() const {
  return Current() ? VolumeOf(Current()->levels) : 0;
}

// Recomputes the levels from the new volume while keeping the line's current balance. With no
// current line it does nothing, and so does each setter below.
void FakeSoundMixer::SetVolume(int32_t volume) {
  if (Line* l = Current())
    l->levels = LevelsOf(volume, BalanceOf(l->levels));
}

int32_t FakeSoundMixer::Balance() const {
  return Current() ? BalanceOf(Current()->levels) : kCentred;
}

void FakeSoundMixer::SetBalance(int32_t balance) {
  if (Line* l = Current())
    l->levels = LevelsOf(VolumeOf(l->levels), balance);
}

bool FakeSoundMixer::Selected() const {
  return Current() && Current()->selected;
}

void FakeSoundMixer::SetSelected(bool selected) {
  if (Line* l = Current())
    l->selected = selected;
}

int32_t FakeSoundMixer::AdvancedCount() const {
  return Current() ? Current()->advanced : 0;
}

}  // namespace keln::controls::testing
