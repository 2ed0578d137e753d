#pragma once
// What a disc-information record says, as texts: the medium description,
// track byte sizes, the capacity and time texts and the file-system list.
// The loops over a record's sessions and tracks go through the clamps below,
// so a damaged record never sends a reader past its tables. No widgets.
#include <kelntk32/records.h>

#include <cstdint>
#include <string>

namespace discops {

// Highest session and track a record's tables hold (entry 0 is never used).
inline constexpr int kMaxSession = 49;
inline constexpr int kMaxTrack = 99;

// sessionCount clamped to 0..49.
int SessionCount(const TKDiscInfoEx_t& disc);
// trackCount clamped to 0..99.
int TrackCount(const TKDiscInfoEx_t& disc);

// The tracks of session n (1..SessionCount), clamped to 1..99; empty (first
// greater than last) for an unfinished session or a session out of range.
struct TrackRange {
  int first = 1;
  int last = 0;
  bool empty() const { return first > last; }
  int count() const { return empty() ? 0 : last - first + 1; }
};
TrackRange SessionTracks(const TKDiscInfoEx_t& disc, int session);
// Track t's record, or null when t lies outside 1..99.
const TKDiscTrack_t* Track(const TKDiscInfoEx_t& disc, int t);

uint32_t MediaLow(const TKDiscInfoEx_t& disc);
uint32_t MediaHigh(const TKDiscInfoEx_t& disc);
bool IsCd(const TKDiscInfoEx_t& disc);
// The sectors before a disc's address 0: a CD's 150-sector lead-in, which
// its sizes and times leave out; other media have none.
int64_t LeadInSectors(const TKDiscInfoEx_t& disc);
bool IsDvdFamily(const TKDiscInfoEx_t& disc);
// Not overwritable and discKind 1.
bool IsBlank(const TKDiscInfoEx_t& disc);

struct MediaDescription {
  std::string media;
  std::string erasable;      // "Yes" or "No"
  std::string overwritable;  // "Yes" or "No"
  bool blank = false;
};
// The medium text with its precedence (Blu-ray, HD DVD, removable disk, the
// DVD family, CD); `detailed` adds the DVD region and the packet kind of a
// one-track disc.
MediaDescription GetDiscMediaDescription(const TKDiscInfoEx_t& disc, bool detailed);
std::string GetDiscMediaTypeName(const TKDiscInfoEx_t& disc);

// sectors × 2048 (mode 0), × 2352 (mode 1), × 2336 (modes 2 and 3), else 0.
uint64_t GetTrackByteSize(int64_t sectors, int trackMode);
// Sector size a track of this mode is shown with: 2048 for unknown modes.
int SectorSize(int trackMode);

// "mm:ss.ff" of an address (150 added) and of a length; a negative result
// shows as 00:00.00.
std::string AddressTime(int64_t sector);
std::string LengthTime(int64_t sectors);

// The sectors the disc size texts count: a closed disc's lead-out (what it
// holds), else the medium's capacity. The lead-out of a written disc is where
// its data ends, so an appendable disc's size is not taken from it.
int64_t DiscSizeSectors(const TKDiscInfoEx_t& disc);
// Free sectors (the medium's capacity - firstWritable), or -1 when the disc
// is closed or the capacity lies before the first writable address.
int64_t FreeSectors(const TKDiscInfoEx_t& disc);

std::string FormatDiscSizeBytes(const TKDiscInfoEx_t& disc);
std::string FormatDiscSizeTime(const TKDiscInfoEx_t& disc);
std::string FormatUsedSpaceBytes(const TKDiscInfoEx_t& disc);
std::string FormatUsedSpaceTime(const TKDiscInfoEx_t& disc);
// "- -" when FreeSectors is -1.
std::string FormatFreeSpaceBytes(const TKDiscInfoEx_t& disc);
std::string FormatFreeSpaceTime(const TKDiscInfoEx_t& disc);
// "ISO 9660, XA, ..." in a fixed order; CDDA only with `withCdda`.
std::string FormatFileSystems(const TKDiscInfoEx_t& disc, bool withCdda);

// The disc's last data track (ISO 9660 in mode 1 or mode 2 form 1 sectors),
// whose primary volume descriptor holds the label a disc is known by; 0
// when it has none.
int LastDataTrack(const TKDiscInfoEx_t& disc);
// The volume label of an ISO 9660 primary volume descriptor (a track's
// sector 16, `bytes` of it), without its trailing blanks; empty when the
// sector is no such descriptor.
std::string IsoVolumeLabel(const uint8_t* sector, size_t bytes);
// What a disc that is not blank holds, for the questions before it is
// erased or written over: its medium, sessions and tracks, its label (the
// volume label given, else its CD-Text title) when it has one, and the
// space used.
std::string DiscContentsText(const TKDiscInfoEx_t& disc, const std::string& volumeLabel);

// One integer through a printf format of the caller's ("%02lld", "%lld").
std::string FormatInt(const char* format, long long value);
// A byte text and a time text as the property lists show them together.
std::string JoinSizes(const std::string& bytes, const std::string& time);

// A fixed-size text field of the record, up to its first zero byte.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  size_t n = 0;
  while (n < N && field[n])
    ++n;
  return std::string(field, n);
}

}  // namespace discops
