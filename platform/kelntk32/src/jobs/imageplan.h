#pragma once
// External images as the sessions they write: a CUE sheet (a track-list file
// of the engine's own, or a Bin/Cue image from elsewhere) resolved against
// its files, or a plain image file that is one track.

#include "core/errorrecord.h"
#include "devices/devicebackend.h"
#include "discs/disclayout.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace keln::tk::jobs {

// The kinds of an external image that are not a track type: a track-list
// file of the engine's and a Bin/Cue image.
inline constexpr uint16_t kKindTrackList = 12;
inline constexpr uint16_t kKindBinCue = 13;

struct ImageSession {
  std::vector<TrackSource> tracks;
  std::optional<uint32_t> start;  // where the sheet says the session starts
};

struct ImagePlan {
  std::vector<ImageSession> sessions;
  std::string catalog;
  cdtext::CdText cdText;  // tracks by their numbers in the sheet
  // The medium the image can only go to, when it says (audio and mode 2
  // tracks are on CDs only).
  std::optional<discs::Medium> medium;

  uint64_t sectors() const;
};

// A CUE sheet the user gave. Its files may lie elsewhere when they are the
// user's own (discs/cuefiles.h).
[[nodiscard]] bool planCueImage(const std::filesystem::path& sheet, ImagePlan& out, Failure& f);

// A plain image file holding one track of `trackType` (data types: 2048,
// 2336 or raw 2352-byte sectors by the file's size; 200: raw CD audio).
[[nodiscard]] bool planPlainImage(const std::filesystem::path& file, int32_t trackType,
                                  ImagePlan& out, Failure& f);

}  // namespace keln::tk::jobs
