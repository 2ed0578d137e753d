/*
 * A scripted line mixer for tests: every call is recorded first, even one that then fails, and
 * lines and levels answer only while the mixer is open.
 */
#include <controls/audio/testing/fakelinemixer.h>

namespace keln::controls::testing {

int32_t FakeLineMixer::MixerCount() const {
  calls_.push_back("count");
  return mixers;
}

bool FakeLineMixer::Open() {
  calls_.push_back("open");
  open_ = !openFails;
  return open_;
}

// Closing a closed mixer succeeds. With closeFails set, the mixer still ends up closed but reports
// failure.
bool FakeLineMixer::Close() {
  calls_.push_back("close");
  if (!open_)
    return true;
  open_ = false;
  return !closeFails;
}

bool FakeLineMixer::FindLine(MixerLineKind kind, MixerLineInfo& line) {
  calls_.push_back("line " + std::to_string(static_cast<int32_t>(kind)));
  auto found = lines.find(kind);
  if (!open_ || found == lines.end())
    return false;
  line = found->second;
  return true;
}

bool FakeLineMixer::ReadLevel(int32_t controlId, int32_t channels, StereoLevels& out) const {
  calls_.push_back("level " + std::to_string(controlId) + "/" + std::to_string(channels));
  auto found = levels.find(controlId);
  if (!open_ || found == levels.end() || channels < 1)
    return false;
  // With one channel the right level is reported as 0.
  out = {found->second.left, channels >= 2 ? found->second.right : 0};
  return true;
}

}  // namespace keln::controls::testing
