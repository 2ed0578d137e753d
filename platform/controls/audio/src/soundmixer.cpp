/*
 * Converts between a volume with a balance of 0 to 100 and levels for each side. The louder side
 * carries the volume, and the other falls off linearly as the balance leans away from it.
 */
#include <controls/audio/soundmixer.h>

#include <algorithm>
#include <cmath>

namespace keln::controls {

StereoLevels LevelsOf(int32_t volume, int32_t balance) {
  volume = std::clamp(volume, 0, SoundMixer::kFullVolume);
  balance = std::clamp(balance, 0, 100);
  auto side = [&](int32_t away) {
    // `away` is how far the balance leans to the other side, 0..50.
    return static_cast<int32_t>(std::lround(volume * (50.0 - away) / 50.0));
  };
  // Volume 80 at balance 75 gives left 40 and right 80; BalanceOf maps that back to 100 - 25 = 75.
  return {side(std::max(0, balance - 50)), side(std::max(0, 50 - balance))};
}

int32_t VolumeOf(StereoLevels levels) {
  return std::max(levels.left, levels.right);
}

int32_t BalanceOf(StereoLevels levels) {
  const int32_t high = VolumeOf(levels);
  if (high == 0 || levels.left == levels.right)
    return SoundMixer::kCentred;
  if (levels.left < levels.right)
    return 100 - static_cast<int32_t>(std::lround(50.0 * levels.left / high));
  return static_cast<int32_t>(std::lround(50.0 * levels.right / high));
}

}  // namespace keln::controls
