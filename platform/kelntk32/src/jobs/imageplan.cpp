/*
 * Turns an external image into the sessions and tracks that a write job takes. planCueImage reads
 * a CUE sheet whole and parses it. It then resolves each track's file span and any CD-Text against
 * the sheet's folder, and groups runs of tracks that share a session number into one ImageSession.
 * planPlainImage makes one session of one track from a plain file, choosing the sector layout from
 * the track type and the file's size. Both reset `out` first and set `medium` to CD as soon as a
 * track is not Mode1.
 */
#include "jobs/imageplan.h"

#include "discs/cuefiles.h"
#include "discs/wholesectors.h"
#include "volume/track.h"

#include <kelnaw32/wholefile.h>
#include <kelntk32/errors.h>

#include <sys/stat.h>

namespace keln::tk::jobs {

namespace fs = std::filesystem;
using discs::TrackMode;

// Adds each track's sectors and the pregap of every track except a session's first: tracks of 1000
// and 500 sectors, the second with a pregap of 150, give 1000 + 150 + 500 = 1650.
uint64_t ImagePlan::sectors() const {
  uint64_t n = 0;
  for (const ImageSession& s : sessions)
    for (std::size_t i = 0; i < s.tracks.size(); ++i)
      n += (i ? s.tracks[i].pregap : 0) + s.tracks[i].sectors();
  return n;
}

bool planCueImage(const fs::path& sheetFile, ImagePlan& out, Failure& f) {
  out = ImagePlan{};
  std::string text;
  // A sheet larger than discs::kMaxCueBytes is refused as a sheet error; any other failure to read
  // it is a host path error.
  if (const keln::WholeRead read =
          keln::readWholeFile(sheetFile, discs::kMaxCueBytes, text, keln::FileLinks::Follow);
      !read)
    return refuse(
        f, read.outcome == keln::WholeRead::Outcome::TooLarge ? TK_ERR_CUE_SHEET : TK_ERR_HOST_PATH,
        sheetFile.string() + " " + read.why);
  discs::CueSheet sheet;
  std::string error;
  if (!discs::parseCueSheet(text, sheet, error))
    return refuse(f, TK_ERR_CUE_SHEET, sheetFile.string() + ": " + error);
  std::vector<discs::CueTrackData> data;
  // Relative file names in the sheet resolve against its folder, or against the current folder
  // when the sheet path has no folder part.
  if (!discs::resolveCueFiles(
          sheet, sheetFile.parent_path().empty() ? fs::path(".") : sheetFile.parent_path(),
          discs::CueFilePolicy::UserSheet, data, error))
    return refuse(f, TK_ERR_CUE_SHEET, sheetFile.string() + ": " + error);
  out.catalog = sheet.catalog;
  if (!discs::readCueCdText(
          sheet, sheetFile.parent_path().empty() ? fs::path(".") : sheetFile.parent_path(),
          discs::CueFilePolicy::UserSheet, out.cdText, error))
    return refuse(f, TK_ERR_CUE_SHEET, sheetFile.string() + ": " + error);
  for (std::size_t i = 0; i < sheet.tracks.size(); ++i) {
    const discs::CueTrack& t = sheet.tracks[i];
    // A new session opens for the first track and at each change of session number; the empty test
    // comes first, so the first track never looks at a previous one.
    if (out.sessions.empty() || sheet.tracks[i - 1].session != t.session) {
      ImageSession s;
      // The session's start stays empty when the sheet has no entry for that session number.
      if (const discs::CueSession* cs = sheet.session(t.session))
        s.start = cs->start;
      out.sessions.push_back(std::move(s));
    }
    if (t.mode != TrackMode::Mode1)
      out.medium = discs::Medium::CD;
    TrackSource src;
    // data is indexed like sheet.tracks: entry i holds the file, offset, length and pregap of
    // track i.
    src.file = data[i].file;
    src.offset = data[i].offset;
    src.bytes = data[i].bytes;
    src.fileMode = t.mode;
    src.pregap = data[i].pregap;
    src.control = t.control;
    src.isrc = t.isrc;
    out.sessions.back().tracks.push_back(std::move(src));
  }
  return true;
}

bool planPlainImage(const fs::path& file, int32_t trackType, ImagePlan& out, Failure& f) {
  out = ImagePlan{};
  volume::TrackKind kind;
  // Only the track types that volume::trackKindOf accepts pass; anything else is refused as an
  // invalid argument.
  if (!volume::trackKindOf(trackType, kind))
    return refuse(f, TK_ERR_INVALID_ARGUMENT,
                  std::to_string(trackType) + " is not an image kind (a track type, 12 or 13)");
  struct stat st {};
  // stat follows links, so a link to a regular file passes; folders, devices and missing paths are
  // refused.
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return refuse(f, TK_ERR_HOST_PATH, file.string() + " is missing or not a plain file");
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  TrackSource src;
  src.file = file;
  src.bytes = size;
  // Audio takes any size here; the whole-sector check below is what judges it.
  if (kind == volume::TrackKind::Audio) {
    src.fileMode = TrackMode::Audio;
  } else {
    const bool mode2 = kind == volume::TrackKind::Xa || kind == volume::TrackKind::VideoCd ||
                       kind == volume::TrackKind::Cdi;
    // The tests run in order, so a size that fits several sector sizes takes the first: 4816896
    // bytes (2048 × 2352) becomes Mode1, while 4704 bytes (2 × 2352) fits neither 2048 nor 2336
    // and becomes a raw mode.
    if (!mode2 && size % 2048 == 0)
      src.fileMode = TrackMode::Mode1;
    else if (mode2 && size % 2336 == 0)
      src.fileMode = TrackMode::Mode2;
    else if (size % 2352 == 0)
      src.fileMode = mode2 ? TrackMode::Mode2Raw : TrackMode::Mode1Raw;
    else
      return refuse(f, TK_ERR_CONVERSION,
                    file.string() + " holds no whole number of 2048, 2336 or 2352-byte sectors");
  }
  // Raw audio as data: a file that is no image is refused before the disc
  // is touched, not written as a track of whatever bytes it holds.
  if (std::string why;
      !discs::wholeSectors(file.string(), size, discs::fileSectorBytes(src.fileMode), why))
    return refuse(f, TK_ERR_CONVERSION, why);
  if (src.fileMode != TrackMode::Mode1)
    out.medium = discs::Medium::CD;
  // A plain image's single session carries no start position.
  out.sessions.push_back(ImageSession{{std::move(src)}, std::nullopt});
  return true;
}

}  // namespace keln::tk::jobs
