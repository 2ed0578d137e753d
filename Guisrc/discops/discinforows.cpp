/*
 * Turns a disc-information record into the column sets and cell strings of the disc information
 * list. ListColumns picks the headers for a mode, and BuildPropertyRows, BuildSessionRows and
 * BuildTrackRows fill rows whose cell order must match those headers. The ISRC and CD-Text
 * switches add columns in ListColumns and cells in BuildTrackRows only for CDs, so both need the
 * same options and medium. Clamping and formatting come from the discinfotexts helpers.
 */
#include <discops/discinforows.h>

#include <cstdio>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <discops/discinfotexts.h>
#include <discops/discopsids.h>

namespace discops {

namespace {

using app::UiText;

std::string SectorValue(uint32_t sector) {
  char buf[48];
  // Prints the sector in decimal and hex, e.g. 196608 gives "196608 (30000h)".
  std::snprintf(buf, sizeof buf, "%u (%xh)", sector, sector);
  return buf;
}

std::string YesNo(bool yes) {
  return UiText(yes ? IDS_PROP_YES : IDS_PROP_NO);
}

// This order is used as the order of discCdText entries 0 to 4 in the property rows and of the
// five CD-Text cells pushed in BuildTrackRows.
const int kCdTextLabels[5] = {IDS_CDTEXT_TITLE, IDS_CDTEXT_PERFORMER, IDS_CDTEXT_SONGWRITER,
                              IDS_CDTEXT_COMPOSER, IDS_CDTEXT_ARRANGER};

}  // namespace

std::vector<ListColumn> ListColumns(ListMode mode, bool isCd, const ListOptions& options) {
  switch (mode) {
    case ListMode::Properties:
      // A zero-width first column, then label and value columns.
      return {{"", 0}, {UiText(IDS_DISC_INFO), 180}, {UiText(IDS_COL_VALUE), 200}};
    case ListMode::Sessions:
      return {{UiText(app::IDS_TREE_SESSION), 120},
              {UiText(IDS_COL_TRACK_COUNT), 120},
              {UiText(IDS_COL_START), 120}};
    case ListMode::Tracks: {
      std::vector<ListColumn> cols = {{UiText(app::IDS_TRACK), 60},
                                      {UiText(IDS_COL_START), 70},
                                      {UiText(isCd ? IDS_COL_TIME : app::IDS_COL_SIZE), 70},
                                      {UiText(app::IDS_COL_SIZE) + " " + UiText(app::IDS_MB), 70},
                                      {UiText(app::IDS_COL_TRACK_KIND), 90}};
      // The ISRC column comes before the five CD-Text columns, the same order in which
      // BuildTrackRows pushes their cells.
      if (isCd && options.isrcOn)
        cols.push_back({UiText(app::IDS_COL_ISRC), 100});
      if (isCd && options.cdTextOn)
        for (int label : kCdTextLabels)
          cols.push_back({UiText(label), 150});
      return cols;
    }
    case ListMode::Message:
      return {{UiText(IDS_DISC_INFO), 200}};
    case ListMode::None:
      break;
  }
  return {};
}

std::vector<PropertyRow> BuildPropertyRows(const TKDiscInfoEx_t& disc, const ListOptions& options) {
  std::vector<PropertyRow> rows;
  rows.reserve(kPropertyRows);
  auto add = [&rows](std::string label, std::string value) {
    rows.push_back({std::move(label), std::move(value)});
  };
  const bool cd = IsCd(disc);
  const uint32_t lo = MediaLow(disc);
  const int32_t first = disc.firstWritable;
  const int32_t leadOut = disc.leadOut;
  // Detailed, so the medium text also carries the DVD region and a one-track disc's packet kind.
  const MediaDescription media = GetDiscMediaDescription(disc, true);

  add(UiText(IDS_PROP_MEDIUM_TYPE), media.media);
  add(UiText(IDS_PROP_DISC_SIZE), JoinSizes(FormatDiscSizeBytes(disc), FormatDiscSizeTime(disc)));
  // Adds its three rows only when the medium is not overwritable, so every row after it moves down
  // three places on such media.
  AppendSpaceRows(rows, disc);
  add(UiText(IDS_PROP_SESSIONS), FormatInt("%02lld", disc.sessionCount));
  add(UiText(IDS_PROP_TRACKS), FormatInt("%02lld", disc.trackCount));
  add(UiText(IDS_PROP_ERASABLE), media.erasable);
  add(UiText(IDS_PROP_OVERWRITABLE), media.overwritable);
  add(UiText(IDS_PROP_APPENDABLE), YesNo(lo & TK_MEDIA_LO_APPENDABLE));
  if (cd) {
    const std::string mcn = FieldText(disc.mediaCatalogCode);
    add(UiText(IDS_PROP_MCN), mcn.empty() ? UiText(IDS_NOT_AVAILABLE) : mcn);
  }
  // A firstWritable of -1 is shown as not available.
  add(UiText(IDS_PROP_FIRST_WRITABLE),
      first == -1 ? UiText(IDS_NOT_AVAILABLE) : FormatInt("%lld", first));
  add(UiText(IDS_PROP_LEAD_OUT), FormatInt("%lld", leadOut));
  add(UiText(IDS_PROP_FILE_SYSTEMS), FormatFileSystems(disc, false));
  if (lo & TK_MEDIA_LO_WRITE_PROTECTED)
    add(UiText(IDS_PROP_WRITE_PROTECTION), UiText(IDS_PROP_ACTIVATED));
  if (lo & TK_MEDIA_LO_DVD) {
    // A dvdLayers of 0 means one layer; a dual layer disc with track path 1 is OTP, 0 PTP, and any
    // other path gets the plain dual-layer text.
    const bool single = disc.dvdLayers == 0;
    const bool otp = !single && disc.dvdTrackPath == 1;
    const bool ptp = !single && disc.dvdTrackPath == 0;
    // Unsigned arithmetic, e.g. a layer-0 end of 0x230000 gives 0x200001; it is computed for every
    // DVD but shown only for OTP and PTP discs.
    const uint32_t layerBreak = disc.dvdLayer0End - 0x2FFFFu;
    // An empty row separates the DVD block from the rows above.
    add("", "");
    // A part version of 0 shows as "0.9" and any other value as "1.0"; a disc size of 0 shows as
    // 12 cm, any other as 8 cm.
    add(UiText(IDS_PROP_PART_VERSION), disc.dvdPartVersion == 0 ? "0.9" : "1.0");
    add(UiText(IDS_PROP_DISC_SIZE), disc.dvdDiscSize == 0 ? "12 cm" : "8 cm");
    add(UiText(IDS_PROP_LAYERS), UiText(single ? IDS_PROP_SINGLE_LAYER
                                        : otp  ? IDS_PROP_DUAL_LAYER_OTP
                                        : ptp  ? IDS_PROP_DUAL_LAYER_PTP
                                               : IDS_PROP_DUAL_LAYER));
    // Single-layer and OTP discs show the physical start and end; PTP discs show each layer's
    // start instead.
    if (single || otp) {
      add(UiText(IDS_PROP_PHYS_START), SectorValue(disc.dvdStartSector));
      add(UiText(IDS_PROP_PHYS_END), SectorValue(disc.dvdEndSector));
    }
    if (otp) {
      add(UiText(IDS_PROP_LAYER0_END), SectorValue(disc.dvdLayer0End));
      add(UiText(IDS_PROP_LAYER_BREAK), SectorValue(layerBreak));
    }
    if (ptp) {
      add(UiText(IDS_PROP_LAYER0_START), SectorValue(disc.dvdLayer0Start));
      add(UiText(IDS_PROP_LAYER1_START), SectorValue(disc.dvdLayer1Start));
      add(UiText(IDS_PROP_LAYER_BREAK_PHYS), SectorValue(layerBreak));
    }
  }
  // Added whenever the CD-Text switch is on, whatever the medium.
  if (options.cdTextOn) {
    add("", "");
    add(UiText(IDS_PROP_CDTEXT_INFO), "");
    for (int i = 0; i < 5; ++i)
      add(UiText(kCdTextLabels[i]), FieldText(disc.discCdText[i]));
  }
  // Pads with empty rows up to kPropertyRows, or drops the rows beyond it, so the list always gets
  // exactly 30 rows.
  rows.resize(kPropertyRows);
  return rows;
}

void AppendSpaceRows(std::vector<PropertyRow>& rows, const TKDiscInfoEx_t& disc) {
  const MediaDescription media = GetDiscMediaDescription(disc, false);
  // Compares the localized text rather than the flag, so it relies on GetDiscMediaDescription
  // filling overwritable with exactly UiText(IDS_PROP_NO).
  if (media.overwritable != UiText(IDS_PROP_NO))
    return;
  const int32_t first = disc.firstWritable;
  const std::string discSize = JoinSizes(FormatDiscSizeBytes(disc), FormatDiscSizeTime(disc));
  const std::string none = "- -";
  // With firstWritable -1 the whole disc size counts as used, with 0 nothing is used, otherwise
  // the used area is everything before firstWritable.
  rows.push_back({UiText(IDS_PROP_USED_SPACE),
                  first == -1  ? discSize
                  : first == 0 ? none
                               : JoinSizes(FormatUsedSpaceBytes(disc), FormatUsedSpaceTime(disc))});
  // With firstWritable 0 the whole disc is free; the free-space texts show "- -" themselves when
  // FreeSectors is -1.
  rows.push_back(
      {UiText(IDS_PROP_FREE_SPACE),
       first == 0 ? discSize : JoinSizes(FormatFreeSpaceBytes(disc), FormatFreeSpaceTime(disc))});
  const int64_t free = FreeSectors(disc);
  // E.g. a CD with capacity 359849 and firstWritable 11400 has 348449 free sectors, shown as
  // 348299 once its 150 lead-in sectors are taken off.
  rows.push_back({UiText(IDS_PROP_FREE_SECTORS),
                  free < 0 ? none : FormatInt("%lld", free - LeadInSectors(disc))});
}

std::vector<std::vector<std::string>> BuildSessionRows(const TKDiscInfoEx_t& disc) {
  std::vector<std::vector<std::string>> rows;
  // SessionCount clamps to 49, so sessions[n] stays inside the table; entry 0 is skipped.
  for (int n = 1; n <= SessionCount(disc); ++n) {
    const TKDiscSession_t& s = disc.sessions[n];
    const TrackRange tracks = SessionTracks(disc, n);
    std::string number = FormatInt("%02lld", n);
    // A firstTrack of 0 marks an unfinished session, which SessionTracks gives no tracks, so its
    // count shows as 0.
    if (s.firstTrack == 0)
      number += " [" + UiText(IDS_SESSION_UNFINISHED) + "]";
    const uint32_t start = s.startSector;
    // A CD's start gets 150 added as an address time, so sector 0 shows as "00:02.00".
    rows.push_back({number, FormatInt("%2lld", tracks.count()),
                    IsCd(disc) ? AddressTime(start) : FormatInt("%lld", start)});
  }
  return rows;
}

std::vector<TrackRow> BuildTrackRows(const TKDiscInfoEx_t& disc, int session,
                                     const ListOptions& options) {
  std::vector<TrackRow> rows;
  // The last track is clamped to 99, so a session whose first track lies above it yields no rows.
  const TrackRange range = SessionTracks(disc, session);
  const bool cd = IsCd(disc);
  for (int t = range.first; t <= range.last; ++t) {
    const TKDiscTrack_t& track = disc.tracks[t];
    const int32_t mode = track.trackMode;
    const int32_t start = track.startSector;
    const int32_t length = track.length;
    const int32_t packets = track.packetSize;
    TrackRow row;
    row.track = t;
    std::string type;
    if (mode == 0) {
      type = UiText(IDS_TRACK_KIND_MODE1);
      // A packet size of 0 marks variable packets and a positive one fixed packets; a negative
      // size adds neither.
      if (packets == 0)
        type += " - VPW";
      else if (packets > 0)
        type += " - FPW";
      // The hundreds encode the track's kind and the rest its number, e.g. audio track 7 gets 207;
      // TrackOfItemData's % 100 recovers 7 because track numbers stay at or below 99.
      row.itemData = t + 100;
      row.image = kImageDataTrack;
    } else if (mode == 1) {
      type = UiText(IDS_TRACK_KIND_AUDIO);
      row.itemData = t + 200;
      row.image = kImageAudioTrack;
    } else {
      // Modes above 3 or below 0 get an empty type text but still the 300 item data and the data
      // image.
      if (mode == 2 || mode == 3)
        type = UiText(IDS_TRACK_KIND_MODE2);
      row.itemData = t + 300;
      row.image = kImageDataTrack;
    }
    char size[64];
    // Length times the mode's sector size in MB with two decimals, e.g. 1000 sectors of 2048 bytes
    // give "1.95".
    std::snprintf(size, sizeof size, "%3.2f %s",
                  static_cast<double>(length) * SectorSize(mode) / 1048576.0,
                  UiText(app::IDS_MEGABYTES).c_str());
    // Cell order matches the Tracks columns of ListColumns.
    row.cells = {FormatInt("%02lld", t), cd ? AddressTime(start) : FormatInt("%lld", start),
                 cd ? LengthTime(length) : FormatInt("%5lld", length), size, type};
    if (cd && options.isrcOn)
      row.cells.push_back(FieldText(track.isrc));
    if (cd && options.cdTextOn) {
      row.cells.push_back(FieldText(track.title));
      row.cells.push_back(FieldText(track.performer));
      row.cells.push_back(FieldText(track.songwriter));
      row.cells.push_back(FieldText(track.composer));
      row.cells.push_back(FieldText(track.arranger));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string CopyTrackFileName(const std::string& chosenPath, int track, int trackMode) {
  // Mode 1 and any unknown mode fall through to "rba".
  const char* ext = trackMode == 0 || trackMode == 3 ? "iso" : trackMode == 2 ? "cdi" : "rba";
  char number[8];
  // The track number is padded to two digits and appended to the chosen path as given, e.g. track
  // 5 in mode 0 adds "05.iso".
  std::snprintf(number, sizeof number, "%02d", track);
  return chosenPath + number + "." + ext;
}

bool CanErase(const TKDiscInfoEx_t& disc) {
  const int32_t first = disc.firstWritable;
  // Only a firstWritable of 0 blocks an erasable medium, so a closed disc (-1) can still be
  // erased.
  return (MediaLow(disc) & TK_MEDIA_LO_ERASABLE) && first != 0;
}

bool IsAppendable(const TKDiscInfoEx_t& disc) {
  return (MediaLow(disc) & TK_MEDIA_LO_APPENDABLE) != 0;
}

}  // namespace discops
