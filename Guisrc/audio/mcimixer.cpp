/*
 * Wraps a LineMixer for the player: Open counts the mixers and opens the first, GetLineInfo finds
 * and keeps a line, and GetLevel reads that kept line's control. GetLineInfo must therefore
 * succeed before GetLevel can.
 */
#include <audio/mcimixer.h>

namespace audio {

namespace controls = keln::controls;

CMCIMixer::CMCIMixer(std::unique_ptr<controls::LineMixer> mixers) : mixers_(std::move(mixers)) {}

CMCIMixer::~CMCIMixer() {
  (void)Close();  // the mixer goes either way; nothing is left to tell
}

bool CMCIMixer::Open() {
  deviceCount_ = mixers_ ? mixers_->MixerCount() : 0;
  if (deviceCount_ < 1)
    return true;
  if (!mixers_->Open()) {
    name_.clear();
    return false;
  }
  name_ = mixers_->Name();
  return true;
}

bool CMCIMixer::Close() {
  if (!IsOpen())
    return true;
  name_.clear();
  return mixers_->Close();
}

bool CMCIMixer::GetLineInfo(controls::MixerLineKind kind, MixerLineInfo& info) {
  // Emptying both names first makes GetLevel fail after a failed lookup, even when an earlier
  // lookup had succeeded.
  kept_.lineName.clear();
  kept_.controlName.clear();
  MixerLineInfo found;
  if (!IsOpen() || !mixers_->FindLine(kind, found))
    return false;
  kept_ = found;
  info = kept_;
  return true;
}

bool CMCIMixer::GetLevel(controls::StereoLevels& levels) const {
  if (!IsOpen() || kept_.lineName.empty() || kept_.controlName.empty())
    return false;
  return mixers_->ReadLevel(kept_.controlId, kept_.channels, levels);
}

}  // namespace audio
