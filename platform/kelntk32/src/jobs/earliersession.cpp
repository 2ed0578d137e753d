#include "jobs/earliersession.h"

#include <kelntk32/errors.h>

#include <cstring>

namespace keln::tk::jobs {

image::IsoSectorReader discSectors(JobRun& run) {
  return [&run](uint32_t sector, uint8_t* into, std::string& why) {
    std::vector<uint8_t> bytes;
    Failure f;
    if (!run.device().drive->readSector(sector, bytes, f))
      return (why = f.text, false);
    if (bytes.size() != 2048)
      return (why = "sector " + std::to_string(sector) + " is not a data sector", false);
    std::memcpy(into, bytes.data(), bytes.size());
    return true;
  };
}

std::vector<image::SectorRange> dataTracks(const discs::DiscLayout& disc) {
  std::vector<image::SectorRange> areas;
  for (const discs::DiscTrack& t : disc.tracks)
    if (t.mode == discs::TrackMode::Mode1)
      areas.push_back({t.start, t.end()});
  return areas;
}

namespace {

// The label of one volume descriptor's field (32 bytes at 40): the primary
// descriptor's bytes, the Joliet one's UCS-2 big-endian characters, without
// the padding; `chars` its count of characters. Control characters go.
std::string descriptorLabel(const uint8_t* d, bool joliet, std::size_t& chars) {
  std::string label;
  chars = 0;
  if (!joliet) {
    for (int i = 40; i < 72; ++i)
      if (d[i] >= 0x20 && d[i] < 0x7f) {
        label += static_cast<char>(d[i]);
        ++chars;
      }
  } else {
    for (int i = 40; i + 1 < 72; i += 2) {
      const unsigned c = unsigned{d[i]} << 8 | d[i + 1];
      if (c < 0x20 || (c >= 0xd800 && c < 0xe000))
        continue;
      if (c < 0x80) {
        label += static_cast<char>(c);
      } else if (c < 0x800) {
        label += static_cast<char>(0xc0 | c >> 6);
        label += static_cast<char>(0x80 | (c & 0x3f));
      } else {
        label += static_cast<char>(0xe0 | c >> 12);
        label += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        label += static_cast<char>(0x80 | (c & 0x3f));
      }
      ++chars;
    }
  }
  while (!label.empty() && label.back() == ' ') {
    label.pop_back();
    --chars;
  }
  return label;
}

// The volume label of the session at `start`. The Joliet descriptor keeps
// the label's case and characters but holds 16 of them, the primary one 32
// in capitals: the Joliet one unless it is the shorter. Empty when the
// descriptors cannot be read.
std::string sessionLabel(const image::IsoSectorReader& read, uint32_t start) {
  std::string primary, joliet;
  std::size_t primaryChars = 0, jolietChars = 0;
  uint8_t d[2048];
  std::string why;
  // A session has a few descriptors; a run without a terminator ends here.
  for (uint32_t n = 0; n < 32; ++n) {
    if (!read(start + 16 + n, d, why) || std::memcmp(d + 1, "CD001", 5) != 0 || d[0] == 255)
      break;
    const bool jolietEscape =
        d[88] == '%' && d[89] == '/' && (d[90] == '@' || d[90] == 'C' || d[90] == 'E');
    if (d[0] == 1 && primary.empty())
      primary = descriptorLabel(d, false, primaryChars);
    else if (d[0] == 2 && jolietEscape && joliet.empty())
      joliet = descriptorLabel(d, true, jolietChars);
  }
  return !joliet.empty() && jolietChars >= primaryChars ? joliet : primary;
}

// Whether the session at `start` has UDF beside ISO 9660: the recognition
// sequence (BEA01, then NSR02 or NSR03) in the sectors after the ISO 9660
// descriptors' terminator.
bool sessionHasUdf(const image::IsoSectorReader& read, uint32_t start) {
  uint8_t d[2048];
  std::string why;
  uint32_t at = start + 16;
  for (uint32_t n = 0; n < 32; ++n, ++at) {
    if (!read(at, d, why) || std::memcmp(d + 1, "CD001", 5) != 0)
      return false;
    if (d[0] == 255)
      break;
  }
  bool extended = false;
  for (uint32_t n = 1; n <= 8; ++n) {
    if (!read(at + n, d, why))
      return false;
    if (std::memcmp(d + 1, "BEA01", 5) == 0)
      extended = true;
    else if (extended &&
             (std::memcmp(d + 1, "NSR02", 5) == 0 || std::memcmp(d + 1, "NSR03", 5) == 0))
      return true;
    else if (std::memcmp(d + 1, "TEA01", 5) == 0 || d[1] == 0)
      return false;
  }
  return false;
}

bool readTree(JobRun& run, uint32_t track, EarlierSession& out, Failure& f) {
  discs::DiscLayout disc;
  if (!run.device().drive->layout(disc, f))
    return false;
  const discs::DiscTrack* t = disc.track(track);
  if (!t || t->mode != discs::TrackMode::Mode1)
    return refuse(f, TK_ERR_DISC_CHANGED, "the disc has no data track " + std::to_string(track));
  EngineJobContext& ctx = run.ctx();
  image::IsoReadOptions options;
  options.sessionStart = t->start;
  options.stop = [&ctx] { return ctx.stopRequested(); };
  options.dataWithin = dataTracks(disc);
  std::string error;
  out.tree = image::readSessionFiles(discSectors(run), options,
                                     "Disc track " + std::to_string(track), out.files, error);
  if (!out.tree)
    return refuse(f, TK_ERR_CONVERSION, error);
  out.label = sessionLabel(discSectors(run), t->start);
  out.udf = sessionHasUdf(discSectors(run), t->start);
  return true;
}

}  // namespace

bool readEarlierSession(const char* function, TKHandle device, uint32_t track, EarlierSession& out,
                        Failure& why) {
  out = EarlierSession{};
  // The drive's own text, without the operation the error record puts first.
  std::string failed;
  JobSpec spec(function, {device}, kStateReading);
  spec.work = [&out, &failed, track](JobRun& run, Failure& f) {
    const bool read = readTree(run, track, out, f);
    if (!read)
      failed = f.text;
    return read;
  };
  TKError_t err{};
  if (runJob(spec, &err))
    return true;
  out = EarlierSession{};
  why = Failure{err.ErrorClass, err.ErrorCode,
                !failed.empty()
                    ? failed
                    : std::string(err.ErrorText, strnlen(err.ErrorText, sizeof err.ErrorText))};
  return false;
}

}  // namespace keln::tk::jobs
