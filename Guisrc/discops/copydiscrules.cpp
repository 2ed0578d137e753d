/*
 * Turns engine records and dialog choices into the copy dialog's texts, speeds, recorder
 * parameters, refusals and lists, with no widgets or engine calls and no state kept between calls.
 * SummarizeSourceDisc yields the usable flag that ChooseReadSpeed takes, and ChooseReadSpeed picks
 * its speed field through SourceMediumOf. ApplyDestinationParams draws on CopyCdWriteMethod and
 * ClampCopies. SourceCount, SourceIndexes and DestinationRows all judge sources by the
 * removable-disk flag, so the strategy and device lists agree. An image is checked by ImageDiscOf,
 * then CanHoldImage against LargestDisc, and ImageDiscText names its disc in the refusal.
 */
#include <discops/copydiscrules.h>

#include <algorithm>
#include <cstdio>

#include <app/common/apptexts.h>
#include <app/progress/progressids.h>
#include <discops/discinfotexts.h>
#include <discops/discopsids.h>

namespace discops {

namespace {

constexpr uint64_t kDvd = TK_MEDIA_LO_DVD;
constexpr uint64_t kRewritable = TK_MEDIA_LO_ERASABLE;

// Write-method flags of a recorder's information.
constexpr uint64_t kOffersDao = 0x1;
constexpr uint64_t kOffersRawDao = 0x10;
constexpr uint64_t kOffersDvdDao = 0x10000;

// The progress window kinds a single-device copy runs under.
constexpr uint32_t kProgressWriteCd = 3;
constexpr uint32_t kProgressWriteDvd = 5;
constexpr uint32_t kProgressCopyCd = 14;
constexpr uint32_t kProgressCopyDvd = 15;
constexpr uint32_t kProgressDdpToDisc = 16;

// Volume flags of the volume list.
constexpr uint32_t kVolumeBd = 0x8;
constexpr uint32_t kVolumeHdDvd = 0x4;
constexpr uint32_t kVolumeDvd = 0x10;
constexpr uint32_t kVolumeDualLayer = 0x800;

// The largest disc of each medium, in sectors: a 99-minute CD, a DVD-R
// and a DVD+R of two layers, an HD DVD of one and two layers, a Blu-ray
// disc of two layers (the drive's answers do not tell its layers apart).
constexpr uint64_t kLargestCd = 445008;
constexpr uint64_t kLargestDvd = 2298496;
constexpr uint64_t kLargestDvdDualLayer = 4173824;
constexpr uint64_t kLargestHdDvd = 7361600;
constexpr uint64_t kLargestHdDvdDualLayer = 14648576;
constexpr uint64_t kLargestBd = 23652352;

}  // namespace

SourceDiscSummary SummarizeSourceDisc(bool infoValid, const TKDiscInfoEx_t& disc) {
  SourceDiscSummary s;
  if (!infoValid) {
    s.line = app::UiText(IDS_NO_DISC_LOADED);
    return s;
  }
  // A disc is empty only when neither flag of kSourceWithoutUsedSize is set and its kind is 1 or
  // it has no sessions; a flagged disc is summed even with no sessions.
  if ((disc.mediaFlags & kSourceWithoutUsedSize) == 0 &&
      (disc.discKind == 1 || disc.sessionCount == 0)) {
    s.state = SummaryState::Empty;
    s.line = app::UiText(IDS_EMPTY_DISC);
    return s;
  }
  s.state = SummaryState::Disc;
  s.line = GetDiscMediaTypeName(disc);
  // Session and track counts are added only when the DVD bit is clear.
  if ((disc.mediaFlags & kDvd) == 0)
    s.line +=
        ": " + FormatUiText(IDS_COPY_SESSIONS_TRACKS, int{disc.sessionCount}, TrackCount(disc));
  uint64_t sectors = 0;
  uint64_t bytes = 0;
  // Tracks run from 1 to TrackCount inclusive, so entry 0 is never summed; a track of zero or
  // negative length adds nothing to either total.
  for (int t = 1; t <= TrackCount(disc); ++t) {
    // Copies: the packed record's fields may be misaligned for a reference.
    const int32_t length = disc.tracks[t].length;
    const int32_t mode = disc.tracks[t].trackMode;
    if (length <= 0)
      continue;
    sectors += static_cast<uint64_t>(length);
    bytes += GetTrackByteSize(length, mode);
  }
  // A playing time is a CD's: 75 sectors a second means nothing on a DVD
  // or a Blu-ray disc.
  if (IsCd(disc)) {
    // For example, 330000 sectors give 4400 seconds, shown as 73 minutes and 20 seconds.
    const uint64_t seconds = sectors / 75;
    s.time = FormatUiText(IDS_COPY_TIME_MIN, static_cast<int>(seconds / 60),
                          static_cast<int>(seconds % 60));
  }
  // The +1 rounds up, and it also adds a whole MiB on an exact multiple: 1048576 bytes give 2, and
  // 0 bytes give 1.
  s.neededMiB = static_cast<int>(bytes / 1048576 + 1);
  s.size = FormatUiText(IDS_COPY_SIZE_MB, s.neededMiB);
  // A summary that reaches this line is usable only with a nonzero firstWritable or one of the
  // kSourceWithoutUsedSize flags.
  s.usable = disc.firstWritable != 0 || (disc.mediaFlags & kSourceWithoutUsedSize) != 0;
  return s;
}

SourceMedium SourceMediumOf(const TKDiscInfoEx_t& disc) {
  const bool rewritable = (disc.mediaFlags & kRewritable) != 0;
  // The DVD bit wins over everything else; any medium without it is treated as a CD.
  if (disc.mediaFlags & kDvd)
    return rewritable ? SourceMedium::DvdRewritable : SourceMedium::Dvd;
  return rewritable ? SourceMedium::CdRewritable : SourceMedium::Cd;
}

ReadSpeedChoice ChooseReadSpeed(bool usable, const TKDiscInfoEx_t& disc,
                                const RecParamsEx_t& params) {
  if (!usable)
    return {TK_SPEEDS_CD_READ, params.ReadCDSpeedData};
  // Kind 0 counts as audio, and it matters only on CDs: the DVD speed fields take no account of
  // it.
  const bool audio = disc.discKind == 0;
  switch (SourceMediumOf(disc)) {
    case SourceMedium::DvdRewritable:
      return {TK_SPEEDS_DVDRW_READ, params.ReadDVDRWSpeed};
    case SourceMedium::Dvd:
      return {TK_SPEEDS_DVD_READ, params.ReadDVDSpeed};
    case SourceMedium::CdRewritable:
      return {TK_SPEEDS_CDRW_READ, audio ? params.ReadCDRWSpeedAudio : params.ReadCDRWSpeedData};
    case SourceMedium::Cd:
      break;
  }
  return {TK_SPEEDS_CD_READ, audio ? params.ReadCDSpeedAudio : params.ReadCDSpeedData};
}

bool LastSessionUnfinished(bool infoValid, const TKDiscInfoEx_t& disc) {
  const int last = SessionCount(disc);
  // An unfinished last session has a zero firstTrack; the last > 0 test keeps a disc with no
  // sessions out.
  return infoValid && last > 0 && disc.sessions[last].firstTrack == 0;
}

uint32_t CopyCdWriteMethod(bool rawCopy, uint64_t flags) {
  // With flags 0x11, a raw copy gets raw disc at once and any other copy gets disc at once.
  if (rawCopy) {
    if (flags & kOffersRawDao)
      return TK_WM_RAW_DAO;
    if (flags & kOffersDao)
      return TK_WM_DAO;
    return TK_WM_TAO;
  }
  if (flags & kOffersDao)
    return TK_WM_DAO;
  if (flags & kOffersRawDao)
    return TK_WM_RAW_DAO;
  return TK_WM_TAO;
}

void ApplyDestinationParams(RecParamsEx_t& params, uint64_t writeMethodFlags,
                            const DestinationChoice& choice) {
  params.WriteEnable = 1;
  params.Reserved46 = 1;
  // Only bit 0 of each multisession field is replaced and the other bits are kept: a CD field of 6
  // becomes 7 for an open copy. When the state is unknown, both fields are left as they are.
  if (choice.multisessionKnown) {
    const uint32_t open = choice.multisessionCopy ? 1u : 0u;
    params.MultiSessionDVD = (params.MultiSessionDVD & ~1u) | open;
    params.MultiSessionCD = (params.MultiSessionCD & ~1u) | open;
  }
  params.WriteMethodCD = CopyCdWriteMethod(choice.rawCopy, writeMethodFlags);
  // Without the DVD disc-at-once flag, the DVD write method stays as it was.
  if (writeMethodFlags & kOffersDvdDao)
    params.WriteMethodDVD = TK_WM_DAO;
  // Every other strategy gets one copy per recorder; the clamp keeps the count inside uint16_t.
  params.NrOfCopies = static_cast<uint16_t>(
      choice.strategy == CopyStrategy::SingleDevice ? ClampCopies(choice.copies) : 1);
  params.DiscInfoRetries = 30;
}

// For example, 0 gives 1 and 5000 gives 1000.
int ClampCopies(long long copies) {
  if (copies < 1)
    return 1;
  return copies > kMaxCopies ? kMaxCopies : static_cast<int>(copies);
}

std::optional<CopyRefusal> ValidateCopy(const CopyRequest& request) {
  const std::string copyCaption = app::UiText(app::IDS_PROGRESS_COPY_DISC);
  // On the fly needs the one selected destination; the other strategies need at least one ticked
  // row.
  const bool none = request.strategy == CopyStrategy::OnTheFly ? !request.destinationSelected
                                                               : request.tickedDestinations == 0;
  if (none)
    return CopyRefusal{app::UiText(IDS_COPY_NO_DESTINATION), copyCaption};
  // Ticked destinations may not outnumber the copies: with 3 ticked and 2 copies, the refusal
  // names the 2 copies with the plural word.
  if (request.strategy == CopyStrategy::MultipleDevices &&
      request.tickedDestinations > request.copies) {
    const std::string word =
        app::UiText(request.copies < 2 ? IDS_COPY_ONE_COPY : IDS_COPY_MANY_COPIES);
    return CopyRefusal{FormatUiText(IDS_COPY_TOO_MANY_DESTINATIONS, request.copies, word.c_str(),
                                    request.tickedDestinations),
                       copyCaption};
  }
  // The DDP folder is checked only after the destinations, so a missing destination is reported
  // first.
  if (request.mode == CopyDiscMode::Ddp && request.ddpFolder.empty())
    return CopyRefusal{app::UiText(IDS_COPY_NO_DDP_FOLDER), app::UiText(IDS_COPY_DDP_CAPTION)};
  return std::nullopt;
}

int SourceCount(const std::vector<CopyDevice>& devices) {
  int n = 0;
  for (const CopyDevice& d : devices)
    n += d.removableDisk ? 0 : 1;
  return n;
}

CopyStrategy InitialStrategy(const std::vector<CopyDevice>& devices) {
  // On the fly is the starting strategy only when at least two devices can be a source.
  return SourceCount(devices) > 1 ? CopyStrategy::OnTheFly : CopyStrategy::MultipleDevices;
}

std::vector<CopyStrategy> StrategyItems(CopyDiscMode mode, const std::vector<CopyDevice>& devices) {
  std::vector<CopyStrategy> items;
  // On the fly is offered only for a disc copy with two or more sources; the other two strategies
  // always follow in this order.
  if (mode == CopyDiscMode::Disc && SourceCount(devices) > 1)
    items.push_back(CopyStrategy::OnTheFly);
  items.push_back(CopyStrategy::MultipleDevices);
  items.push_back(CopyStrategy::SingleDevice);
  return items;
}

std::vector<int> SourceIndexes(const std::vector<CopyDevice>& devices) {
  std::vector<int> out;
  for (size_t i = 0; i < devices.size(); ++i)
    if (!devices[i].removableDisk)
      out.push_back(static_cast<int>(i));
  return out;
}

std::vector<DestinationRow> DestinationRows(const std::vector<CopyDevice>& devices,
                                            CopyStrategy strategy, int source) {
  std::vector<DestinationRow> rows;
  for (size_t i = 0; i < devices.size(); ++i) {
    const int index = static_cast<int>(i);
    // Devices that cannot write never appear; on the fly also drops the source row, and a source
    // of -1 drops nothing.
    if (!devices[i].canWrite || (strategy == CopyStrategy::OnTheFly && index == source))
      continue;
    rows.push_back({index, devices[i].removableDisk ? kIconRemovableDisk : kIconRecorder});
  }
  return rows;
}

ImageDisc ImageDiscOf(uint32_t volumeFlags, uint32_t volumeSectors) {
  ImageDisc disc;
  // BD wins over HD DVD, which wins over DVD: flags 0x18 give BD.
  disc.medium = (volumeFlags & kVolumeBd)      ? PRJ_MEDIA_BD
                : (volumeFlags & kVolumeHdDvd) ? PRJ_MEDIA_HDDVD
                : (volumeFlags & kVolumeDvd)   ? PRJ_MEDIA_DVD
                                               : PRJ_MEDIA_CD;
  disc.dualLayer = (volumeFlags & kVolumeDualLayer) != 0;
  disc.sectors = volumeSectors;
  return disc;
}

std::string ImageDiscText(const ImageDisc& disc) {
  std::string medium;
  switch (disc.medium) {
    case PRJ_MEDIA_CD:
      medium = "CD";
      break;
    case PRJ_MEDIA_DVD:
      medium = disc.dualLayer ? "DVD dual layer" : "DVD";
      break;
    case PRJ_MEDIA_HDDVD:
      medium = disc.dualLayer ? "HD DVD dual layer" : "HD DVD";
      break;
    case PRJ_MEDIA_BD:
      medium = "Blu-ray";
      break;
    default:
      medium = "disc";
      break;
  }
  // Sizes of 1e9 bytes or more are in decimal GB, smaller ones in MiB with one decimal below 10.
  // For example, 23652352 sectors give "48.4 GB" and 1000 sectors give "2.0 MB".
  const double bytes = static_cast<double>(disc.sectors) * 2048;
  char size[32];
  const double megabytes = bytes / 1048576;
  if (bytes >= 1e9)
    std::snprintf(size, sizeof size, "%.1f GB", bytes / 1e9);
  else
    std::snprintf(size, sizeof size, megabytes < 10 ? "%.1f MB" : "%.0f MB", megabytes);
  return medium + ", " + size;
}

CopyRefusal NoRecorderForImage(const ImageDisc& disc) {
  return {FormatUiText(IDS_COPY_NO_IMAGE_WRITER, ImageDiscText(disc).c_str()),
          app::UiText(IDS_COPY_IMAGE_OPERATION)};
}

uint64_t LargestDisc(const RecorderMedia& media, PrjMediaType_t medium) {
  switch (medium) {
    case PRJ_MEDIA_CD:
      return media.cd ? kLargestCd : 0;
    case PRJ_MEDIA_DVD:
      // The dual-layer size is given when the recorder writes both layers, else the single-layer
      // size, else 0.
      return media.dvdDualLayer ? kLargestDvdDualLayer : media.dvd ? kLargestDvd : 0;
    case PRJ_MEDIA_HDDVD:
      return media.hdDvdDualLayer ? kLargestHdDvdDualLayer : media.hdDvd ? kLargestHdDvd : 0;
    case PRJ_MEDIA_BD:
      return media.bd ? kLargestBd : 0;
    default:
      break;
  }
  // With no known medium, each of the four media is asked in turn and the largest answer is kept.
  uint64_t largest = 0;
  for (PrjMediaType_t m : {PRJ_MEDIA_CD, PRJ_MEDIA_DVD, PRJ_MEDIA_HDDVD, PRJ_MEDIA_BD})
    largest = std::max(largest, LargestDisc(media, m));
  return largest;
}

bool CanHoldImage(const RecorderMedia& media, const ImageDisc& disc) {
  // A dual-layer DVD or HD DVD image needs a recorder that writes that medium's second layer,
  // whatever its size. Blu-ray's largest size already counts two layers.
  if (disc.dualLayer && ((disc.medium == PRJ_MEDIA_DVD && !media.dvdDualLayer) ||
                         (disc.medium == PRJ_MEDIA_HDDVD && !media.hdDvdDualLayer)))
    return false;
  const uint64_t largest = LargestDisc(media, disc.medium);
  return largest != 0 && disc.sectors <= largest;
}

SingleCopyProgress SingleCopyProgressOf(CopyDiscMode mode, PrjMediaType_t medium) {
  // A medium that is not set counts as a CD.
  const bool cd = medium == PRJ_MEDIA_CD || medium == PRJ_MEDIA_NOT_SET;
  switch (mode) {
    case CopyDiscMode::Disc:
      return {cd ? kProgressCopyCd : kProgressCopyDvd};
    case CopyDiscMode::Ddp:
      return {kProgressDdpToDisc};
    case CopyDiscMode::Image:
      break;
  }
  // Blu-ray has no window kind of its own: it uses the DVD write kind with a Blu-ray caption,
  // while HD DVD gets the plain DVD kind.
  if (medium == PRJ_MEDIA_BD)
    return {kProgressWriteDvd, IDS_PROGRESS_WRITE_BD};
  return {cd ? kProgressWriteCd : kProgressWriteDvd};
}

PrjMediaType_t ImageMediumOf(const std::optional<ImageDisc>& disc, const std::string& description) {
  if (disc)
    return disc->medium;
  // The order matters because "HDDVD" contains "DVD"; the search is case-sensitive.
  if (description.find("BluRay") != std::string::npos)
    return PRJ_MEDIA_BD;
  if (description.find("HDDVD") != std::string::npos)
    return PRJ_MEDIA_HDDVD;
  return description.find("DVD") != std::string::npos ? PRJ_MEDIA_DVD : PRJ_MEDIA_CD;
}

}  // namespace discops
