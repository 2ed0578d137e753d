/*
 * Reads a disc-information record through a few accessors (the 64-bit flag word split into halves,
 * the clamped counts, firstWritable, leadOut and the capacity) and turns what they give into
 * medium, size, time and file-system texts. Megabytes always count 2048-byte sectors, and a CD's
 * byte texts leave its 150 lead-in sectors out. A firstWritable of -1 is read as a closed disc;
 * DiscSizeSectors, FreeSectors and DiscContentsText branch on it. Localized words come from
 * UiText, and only the region text is patched by hand.
 */
#include <discops/discinfotexts.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/common/textformat.h>
#include <audio/riprules.h>
#include <discops/discopsids.h>

namespace discops {

namespace {

// A CD's addresses start 150 sectors, two seconds at 75 sectors a second, into the disc.
constexpr int kAddressOffset = 150;

// The format must take exactly one double and then one string.
std::string Printf(const char* format, double value, const std::string& unit) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, value, unit.c_str());
  return buf;
}

std::string MegabytesOf(const TKDiscInfoEx_t& disc, int64_t sectors) {
  // Width pads CD figures to three integer digits and others to four, e.g. 359699 CD sectors give
  // "702.54" and 5.5 MB on a CD gives "005.50".
  const double mb = static_cast<double>(sectors) * 2048.0 / 1048576.0;
  return Printf(IsCd(disc) ? "%06.2f %s" : "%07.2f %s", mb, app::UiText(app::IDS_MEGABYTES));
}

std::string SectorsText(int64_t sectors) {
  return std::to_string(sectors) + " sectors";
}

std::string CdTime(int64_t addressSectors) {
  return AddressTime(addressSectors) + " mm:ss.ff";
}

// Texts of the language modules carry "%.2x" for the region byte; it is
// filled here rather than handing a module's text to printf as a format.
std::string RegionText(uint8_t region) {
  std::string text = app::UiText(IDS_DISC_REGION);
  char hex[8];
  std::snprintf(hex, sizeof hex, "%.2x", region);
  // Only the first marker is replaced; a text without one is returned unchanged.
  const size_t at = text.find("%.2x");
  if (at != std::string::npos)
    text.replace(at, 4, hex);
  return text;
}

}  // namespace

// The format must take exactly one long long, or snprintf reads the wrong arguments.
std::string FormatInt(const char* format, long long value) {
  char buf[48];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

std::string JoinSizes(const std::string& bytes, const std::string& time) {
  return bytes + "   " + time;
}

int SessionCount(const TKDiscInfoEx_t& disc) {
  // Clamped from above so the session table is never indexed past kMaxSession.
  return std::min<int>(disc.sessionCount, kMaxSession);
}

int TrackCount(const TKDiscInfoEx_t& disc) {
  return std::min<int>(disc.trackCount, kMaxTrack);
}

TrackRange SessionTracks(const TKDiscInfoEx_t& disc, int session) {
  TrackRange range;
  // Returns the default range {1, 0}, whose count is 0.
  if (session < 1 || session > SessionCount(disc))
    return range;
  const TKDiscSession_t& s = disc.sessions[session];
  if (s.firstTrack == 0)
    return range;
  range.first = s.firstTrack;
  range.last = std::min<int>(s.lastTrack, kMaxTrack);
  return range;
}

const TKDiscTrack_t* Track(const TKDiscInfoEx_t& disc, int t) {
  return t >= 1 && t <= kMaxTrack ? &disc.tracks[t] : nullptr;
}

uint32_t MediaLow(const TKDiscInfoEx_t& disc) {
  const uint64_t flags = disc.mediaFlags;
  // The low 32 bits hold the CD, DVD and writability flags; MediaHigh's upper 32 hold the Blu-ray
  // and HD DVD ones.
  return static_cast<uint32_t>(flags & 0xFFFFFFFFu);
}

uint32_t MediaHigh(const TKDiscInfoEx_t& disc) {
  const uint64_t flags = disc.mediaFlags;
  return static_cast<uint32_t>(flags >> 32);
}

bool IsCd(const TKDiscInfoEx_t& disc) {
  return (MediaLow(disc) & TK_MEDIA_LO_CD) != 0;
}

int64_t LeadInSectors(const TKDiscInfoEx_t& disc) {
  return IsCd(disc) ? kAddressOffset : 0;
}

bool IsDvdFamily(const TKDiscInfoEx_t& disc) {
  return (MediaLow(disc) & TK_MEDIA_LO_DVD) != 0;
}

bool IsBlank(const TKDiscInfoEx_t& disc) {
  return (MediaLow(disc) & TK_MEDIA_LO_OVERWRITABLE) == 0 && disc.discKind == 1;
}

MediaDescription GetDiscMediaDescription(const TKDiscInfoEx_t& disc, bool detailed) {
  const uint32_t lo = MediaLow(disc);
  const uint32_t hi = MediaHigh(disc);
  const bool erasable = (lo & TK_MEDIA_LO_ERASABLE) != 0;
  MediaDescription d;
  std::string& m = d.media;
  // Checked in this order, so a record with both a Blu-ray bit and the DVD bit is described as
  // Blu-ray.
  if (hi & TK_MEDIA_HI_BD_ROM) {
    m = "Blu-ray ROM";
  } else if (hi & TK_MEDIA_HI_BD_R) {
    m = "Blu-ray recordable";
  } else if (hi & TK_MEDIA_HI_BD_RE) {
    m = "Blu-ray rewritable";
  } else if (hi & TK_MEDIA_HI_HDDVD_ROM) {
    m = "HD DVD-ROM";
  } else if (hi & TK_MEDIA_HI_HDDVD_R) {
    m = "HD DVD-R";
  } else if (hi & TK_MEDIA_HI_HDDVD_RW) {
    m = "HD DVD-RW";
  } else if (lo & TK_MEDIA_LO_REMOVABLE_DISK) {
    m = "Removable hard disk";
  } else if (lo & TK_MEDIA_LO_DVD) {
    if (lo & TK_MEDIA_LO_DVDRAM)
      m = "DVD-RAM";
    else if (lo & TK_MEDIA_LO_DVDPRW)
      m = "DVD+RW";
    else if (lo & TK_MEDIA_LO_DVDPR)
      m = "DVD+R";
    else if (lo & TK_MEDIA_LO_DVDR)
      m = "DVD-R";
    else if (lo & TK_MEDIA_LO_DVDRW)
      m = "DVD-RW";
    else
      m = erasable ? "DVD-RW" : "DVD";
  } else {
    m = erasable ? "CD-RW" : "CD";
    if (disc.discKind == 0)
      m += ", " + app::UiText(IDS_DISC_AUDIO);
    else if (disc.discKind == 4)
      m += ", " + app::UiText(IDS_DISC_CDROM_XA);
    else if (disc.discKind == 2)
      m += ", " + app::UiText(IDS_DISC_CDI);
  }
  // The dual-layer suffix needs both a layer count above 1 and one of these flag bits set.
  const bool layered = (hi & 0x7000u) || (hi & 0xF0u) || (lo & 0xF6000000u) || (hi & 0x1u);
  if (disc.layerCount > 1 && layered)
    m += " (dual layer)";
  d.erasable = app::UiText(erasable ? IDS_PROP_YES : IDS_PROP_NO);
  const bool overwritable = (lo & TK_MEDIA_LO_OVERWRITABLE) != 0;
  d.overwritable = app::UiText(overwritable ? IDS_PROP_YES : IDS_PROP_NO);
  // A blank disc gets the blank text and skips the DVD layer and region texts below.
  if (IsBlank(disc)) {
    m += ", " + app::UiText(IDS_DISC_BLANK);
    d.blank = true;
  }
  if ((lo & TK_MEDIA_LO_DVD) && !d.blank) {
    // Here any dvdLayers other than 1 gives the single-layer text; at 1, track path 1 gives OTP
    // and any other path PTP.
    if (disc.dvdLayers != 1)
      m += app::UiText(IDS_DISC_SINGLE_LAYER);
    else
      m += app::UiText(disc.dvdTrackPath == 1 ? IDS_DISC_DUAL_LAYER_OTP : IDS_DISC_DUAL_LAYER_PTP);
    if (detailed)
      m += RegionText(disc.dvdRegion);
  }
  // Reads the raw trackCount, and the packet size of track 1 only; a negative packet size adds
  // nothing.
  if (detailed && disc.trackCount == 1) {
    const int32_t packets = disc.tracks[1].packetSize;
    if (packets == 0)
      m += ", " + app::UiText(app::IDS_VARIABLE_PACKETS);
    else if (packets > 0)
      m += ", " + app::UiText(app::IDS_FIXED_PACKETS);
  }
  return d;
}

std::string GetDiscMediaTypeName(const TKDiscInfoEx_t& disc) {
  return GetDiscMediaDescription(disc, false).media;
}

uint64_t GetTrackByteSize(int64_t sectors, int trackMode) {
  if (sectors <= 0)
    return 0;
  const auto n = static_cast<uint64_t>(sectors);
  switch (trackMode) {
    case 0:
      return n * 2048;
    case 1:
      return n * 2352;
    case 2:
    case 3:
      return n * 2336;
    default:
      return 0;
  }
}

int SectorSize(int trackMode) {
  return audio::TrackBlockSize(trackMode);
}

std::string LengthTime(int64_t sectors) {
  // Minutes are 4500 sectors and seconds 75, e.g. 16010 sectors give "03:33.35"; negative input
  // shows as "00:00.00".
  const int64_t n = std::max<int64_t>(sectors, 0);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d:%02d.%02d", static_cast<int>(n / 4500),
                static_cast<int>(n % 4500 / 75), static_cast<int>(n % 75));
  return buf;
}

std::string AddressTime(int64_t sector) {
  // E.g. sector -150 gives "00:00.00" and sector 0 "00:02.00".
  return LengthTime(sector + kAddressOffset);
}

int64_t DiscSizeSectors(const TKDiscInfoEx_t& disc) {
  const int32_t first = disc.firstWritable;
  const int32_t leadOut = disc.leadOut;
  // A closed disc's size is its lead-out; an open one's is the medium's capacity.
  return first == -1 ? int64_t{leadOut} : int64_t{disc.mediumCapacity};
}

int64_t FreeSectors(const TKDiscInfoEx_t& disc) {
  const int32_t first = disc.firstWritable;
  const int64_t capacity = disc.mediumCapacity;
  // A disc with firstWritable 0 has the whole capacity free.
  if (first == -1 || capacity < first)
    return -1;
  return capacity - first;
}

std::string FormatDiscSizeBytes(const TKDiscInfoEx_t& disc) {
  return MegabytesOf(disc, DiscSizeSectors(disc) - LeadInSectors(disc));
}

std::string FormatDiscSizeTime(const TKDiscInfoEx_t& disc) {
  const int64_t size = DiscSizeSectors(disc);
  // CdTime adds back the 150 that is taken off here, so the time counts every sector, e.g. 359849
  // sectors give "79:57.74", while the byte text leaves the lead-in out.
  return IsCd(disc) ? CdTime(size - kAddressOffset) : SectorsText(size);
}

std::string FormatUsedSpaceBytes(const TKDiscInfoEx_t& disc) {
  const int32_t first = disc.firstWritable;
  return MegabytesOf(disc, int64_t{first} - LeadInSectors(disc));
}

std::string FormatUsedSpaceTime(const TKDiscInfoEx_t& disc) {
  const int32_t first = disc.firstWritable;
  // As with the disc size, the subtraction and CdTime's addition cancel, so a CD's used time is
  // LengthTime(firstWritable).
  return IsCd(disc) ? CdTime(int64_t{first} - kAddressOffset) : SectorsText(first);
}

std::string FormatFreeSpaceBytes(const TKDiscInfoEx_t& disc) {
  const int64_t free = FreeSectors(disc);
  return free < 0 ? "- -" : MegabytesOf(disc, free);
}

std::string FormatFreeSpaceTime(const TKDiscInfoEx_t& disc) {
  const int64_t free = FreeSectors(disc);
  if (free < 0)
    return "- -";
  return IsCd(disc) ? CdTime(free - kAddressOffset) : SectorsText(free);
}

std::string FormatFileSystems(const TKDiscInfoEx_t& disc, bool withCdda) {
  static const struct {
    uint32_t bit;
    const char* name;
  } kNames[] = {{TK_FS_ISO9660, "ISO 9660"},    {TK_FS_XA, "XA"},
                {TK_FS_JOLIET, "Joliet"},       {TK_FS_ROCK_RIDGE, "Rock Ridge"},
                {TK_FS_APPLE_EXT, "Apple ext"}, {TK_FS_UDF, "UDF"},
                {TK_FS_APPLE_HFS, "Apple HFS"}};
  const uint64_t bits = disc.fileSystems;
  std::string out;
  // Names follow the table's order, not the order of the bits.
  for (const auto& n : kNames)
    if (bits & n.bit)
      out += std::string(n.name) + ", ";
  if (withCdda && (bits & TK_FS_CDDA))
    out += "CDDA, ";
  // Drops the final ", "; a disc with none of these bits gives an empty text.
  if (!out.empty())
    out.resize(out.size() - 2);
  return out;
}

int LastDataTrack(const TKDiscInfoEx_t& disc) {
  // Scans downward from the clamped track count and returns the highest-numbered track whose mode
  // is one of the three data modes.
  for (int t = TrackCount(disc); t >= 1; --t) {
    const int32_t mode = disc.tracks[t].trackMode;
    if (mode == TK_MODE_DATA1 || mode == TK_MODE_2_XA || mode == TK_MODE_DATA1_20)
      return t;
  }
  return 0;
}

std::string IsoVolumeLabel(const uint8_t* sector, size_t bytes) {
  // Type 1, "CD001", version 1; the label is the 32 characters at 40.
  constexpr size_t kLabelAt = 40;
  constexpr size_t kLabelSize = 32;
  // The length check comes first, so no byte beyond `bytes` is read.
  if (!sector || bytes < kLabelAt + kLabelSize || sector[0] != 1 ||
      std::memcmp(sector + 1, "CD001", 5) != 0 || sector[6] != 1)
    return {};
  std::string label(reinterpret_cast<const char*>(sector + kLabelAt), kLabelSize);
  // Trailing blanks and zeros go before the substitution below, so padding never turns into '?'.
  while (!label.empty() && (label.back() == ' ' || label.back() == '\0'))
    label.pop_back();
  // Only what the descriptor's characters may be: never a control character.
  for (char& c : label)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
      c = '?';
  return label;
}

std::string DiscContentsText(const TKDiscInfoEx_t& disc, const std::string& volumeLabel) {
  std::string text =
      GetDiscMediaTypeName(disc) + ": " +
      app::FormatText(app::UiText(IDS_COPY_SESSIONS_TRACKS),
                      {app::TextArg(SessionCount(disc)), app::TextArg(TrackCount(disc))});
  // A given volume label wins over CD-Text entry 0.
  const std::string label = volumeLabel.empty() ? FieldText(disc.discCdText[0]) : volumeLabel;
  if (!label.empty())
    text += "\n" + app::FillText(app::UiText(IDS_DISC_CONTENTS_LABEL), label);
  // A written disc ends where its next session would start, or at its
  // last lead-out once closed.
  const int32_t first = disc.firstWritable;
  const int32_t leadOut = disc.leadOut;
  // E.g. a CD with firstWritable 11400 uses 11250 sectors, shown as 21.97 MB; a firstWritable of 0
  // or -1 takes the lead-out, and a negative result counts as 0.
  const int64_t used = std::max<int64_t>((first > 0 ? first : leadOut) - LeadInSectors(disc), 0);
  text += "\n" + app::UiText(IDS_PROP_USED_SPACE) + ": " +
          Printf("%.2f %s", static_cast<double>(used) * 2048.0 / 1048576.0,
                 app::UiText(app::IDS_MEGABYTES));
  return text;
}

}  // namespace discops
