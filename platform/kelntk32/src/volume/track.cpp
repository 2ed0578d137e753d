/*
 * Classifies track types and derives the values reported for a track. trackKindOf maps each known
 * type number to a TrackKind and underlies hasUdf and Track::kind. writtenAsXa, isMpegTrack and
 * writtenAsMode2 build on the kind and the type to decide how sectors are written. stampOf records
 * a host file's size and time, and trackFlags and reportedWriteKind translate a track's own fields
 * into the CurTrackInfo_t encodings.
 */
#include "volume/track.h"

#include <sys/stat.h>

namespace keln::tk::volume {

// lstat comes first, to record whether the name itself is a link; for a link, stat then gives the
// size and time of the file it points to. Either call failing leaves known false, and a failing
// stat after lstat keeps link true.
SourceStamp stampOf(const std::string& file) {
  SourceStamp s;
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0)
    return s;
  s.link = S_ISLNK(st.st_mode);
  if (s.link && ::stat(file.c_str(), &st) != 0)
    return s;
  s.known = true;
  s.size = static_cast<uint64_t>(st.st_size);
  // Only whole seconds are kept; the nanoseconds of st_mtim are dropped.
  s.mtime = st.st_mtim.tv_sec;
  return s;
}

bool trackKindOf(int32_t type, TrackKind& out) {
  switch (type) {
    case 1:
    case 2:
    case 5:
    case 6:
      out = TrackKind::Data;
      return true;
    case 25:
    case 26:
    case 30:
    case 40:
    case 41:
      out = TrackKind::DataUdf;
      return true;
    case 110:
    case 130:
    case 131:
      out = TrackKind::Xa;
      return true;
    case 115:
    case 116:
      out = TrackKind::VideoCd;
      return true;
    case 150:
      out = TrackKind::Cdi;
      return true;
    case 200:
      out = TrackKind::Audio;
      return true;
    default:
      return false;
  }
}

bool hasUdf(int32_t type) {
  TrackKind k;
  // A type trackKindOf does not know has no UDF.
  return trackKindOf(type, k) && k == TrackKind::DataUdf;
}

bool hasHfs(int32_t type) {
  return type == 5 || type == 6;
}

bool writtenAsXa(const Track& t) {
  // The Video CD data track is picked by its type, because its kind, VideoCd, also covers the MPEG
  // track.
  return t.kind() == TrackKind::Xa || t.kind() == TrackKind::Cdi || t.type == TK_TRACK_VCD_DATA;
}

bool isMpegTrack(const Track& t) {
  return t.type == TK_TRACK_VCD_MPEG;
}

bool writtenAsMode2(const Track& t) {
  // Every XA-written track and the MPEG track go out as raw mode 2.
  return writtenAsXa(t) || isMpegTrack(t);
}

TrackKind Track::kind() const {
  TrackKind k = TrackKind::Data;
  // A type the engine does not know was refused when the track was made;
  // read from a file, it counts as data.
  (void)trackKindOf(type, k);
  return k;
}

uint32_t trackFlags(const Track& t) {
  // Bit 0 is set for a virtual track, and the option bits are then moved to their reported
  // positions. Options 0x13 on a virtual track give 0x1 | 0x400 | 0x100 | 0x10 = 0x511.
  uint32_t flags = t.isVirtual() ? 1u : 0u;
  if (t.options & 0x10)
    flags |= 0x400;
  if (t.options & 0x1)
    flags |= 0x100;
  if (t.options & 0x2)
    flags |= 0x10;
  return flags;
}

uint32_t reportedWriteKind(const Track& t) {
  // Variable packets (1) are reported as 4 and fixed packets (2) as 3; 0 and any other value
  // report 0.
  switch (t.writeKind) {
    case 1:
      return 4;
    case 2:
      return 3;
    default:
      return 0;
  }
}

}  // namespace keln::tk::volume
