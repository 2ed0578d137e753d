// Sector counts as time, and the medium class and track type of engine values.
#include <kelnapi/kelnapi.h>

namespace {

constexpr uint64_t kSectorsPerSecond = 75;
constexpr uint64_t kSectorsPerMinute = 60 * kSectorsPerSecond;
constexpr uint64_t kLeadInSectors = 150;  // the two seconds before the first track

}  // namespace

// Relative counts get the 150-sector lead-in added first, so 0 gives 0:02:00 and 4500 gives 4650,
// which is 1 minute, 2 seconds, 0 frames. A minute count above 65535 returns 0 before any output
// is written, and null outputs are skipped.
int CKELNApi::mf_SectorsToATime(uint32_t sectors, int absolute, uint16_t* min, uint8_t* sec,
                                uint8_t* frame) {
  // The uint32 count is added as uint64, so the lead-in cannot overflow the sum.
  const uint64_t n = sectors + (absolute ? 0 : kLeadInSectors);
  const uint64_t minutes = n / kSectorsPerMinute;
  if (minutes > UINT16_MAX)
    return 0;
  if (min)
    *min = static_cast<uint16_t>(minutes);
  if (sec)
    *sec = static_cast<uint8_t>(n % kSectorsPerMinute / kSectorsPerSecond);
  if (frame)
    *frame = static_cast<uint8_t>(n % kSectorsPerSecond);
  return 1;
}

// Only these five modes map, both mode 1 forms to data; any other mode returns 0 and leaves *out
// untouched.
int CKELNApi::mf_TrackModeToTrackType(TKTrackType* out, TKTrackMode mode) {
  TKTrackType type;
  switch (mode) {
    case TK_MODE_DATA1:
    case TK_MODE_DATA1_20:
      type = TK_TRACK_DATA;
      break;
    case TK_MODE_AUDIO:
      type = TK_TRACK_AUDIO;
      break;
    case TK_MODE_2:
      type = TK_TRACK_CDI;
      break;
    case TK_MODE_2_XA:
      type = TK_TRACK_CDROM_XA;
      break;
    default:
      return 0;
  }
  if (out)
    *out = type;
  return 1;
}

// The checks run from the largest medium down, so a value with several bits set takes the first
// match: 0x18 gives BD.
PrjMediaType_t CKELNApi::mf_VolFlagsToPrjMediaType(uint32_t flags) {
  if (flags & 0x8)
    return PRJ_MEDIA_BD;
  if (flags & 0x4)
    return PRJ_MEDIA_HDDVD;
  if (flags & 0x10)
    return PRJ_MEDIA_DVD;
  return PRJ_MEDIA_CD;
}

PrjMediaType_t CKELNApi::mf_CDDescrFlagsToPrjMediaType(uint32_t flags) {
  if (flags & 0x100000)
    return PRJ_MEDIA_BD;
  if (flags & 0x2000)
    return PRJ_MEDIA_HDDVD;
  if (flags & 0x1000)
    return PRJ_MEDIA_DVD;
  return PRJ_MEDIA_CD;
}

// The 64-bit flags are split into halves; a high half of just 0x1 gives DVD, and an empty value
// gives CD.
PrjMediaType_t CKELNApi::mf_DiscInfoFlagsToPrjMediaType(uint64_t flags) {
  const uint32_t high = static_cast<uint32_t>(flags >> 32);
  const uint32_t low = static_cast<uint32_t>(flags);
  if (high & 0x7000)
    return PRJ_MEDIA_BD;
  if (high & 0xF0)
    return PRJ_MEDIA_HDDVD;
  if ((low & 0xF6000000u) || (high & 0x1))
    return PRJ_MEDIA_DVD;
  return PRJ_MEDIA_CD;
}
