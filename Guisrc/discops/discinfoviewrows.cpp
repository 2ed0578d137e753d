/*
 * Turns a disc-information record into the texts of the project window's disc list.
 * BuildViewPropertyRows labels its values through UiText. BuildViewTrackRows starts from
 * BuildTrackRows and rewrites each row's cells. The other functions are the window's rules for
 * lookups, edited text and dropped-track file names.
 */
#include <discops/discinfoviewrows.h>

#include <kelnaw32/utf8.h>

#include <cstdio>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <audio/riprules.h>
#include <discops/discinfotexts.h>
#include <discops/discopsids.h>

namespace discops {

using app::UiText;

std::vector<PropertyRow> BuildViewPropertyRows(const TKDiscInfoEx_t& disc) {
  std::vector<PropertyRow> rows;
  auto add = [&rows](int label, std::string value) {
    rows.push_back({UiText(label), std::move(value)});
  };
  const MediaDescription media = GetDiscMediaDescription(disc, true);
  const int32_t first = disc.firstWritable;
  const int32_t leadOut = disc.leadOut;
  add(IDS_PROP_MEDIUM_TYPE, media.media);
  add(IDS_PROP_DISC_SIZE, JoinSizes(FormatDiscSizeBytes(disc), FormatDiscSizeTime(disc)));
  AppendSpaceRows(rows, disc);
  // "%02lld" pads to two digits: 1 session shows "01", 12 shows "12".
  add(IDS_PROP_SESSIONS, FormatInt("%02lld", disc.sessionCount));
  add(IDS_PROP_TRACKS, FormatInt("%02lld", disc.trackCount));
  add(IDS_PROP_ERASABLE, media.erasable);
  add(IDS_PROP_OVERWRITABLE, media.overwritable);
  add(IDS_PROP_APPENDABLE, UiText(IsAppendable(disc) ? IDS_PROP_YES : IDS_PROP_NO));
  const std::string mcn = FieldText(disc.mediaCatalogCode);
  add(IDS_PROP_MCN, mcn.empty() ? UiText(IDS_NOT_AVAILABLE) : mcn);
  // A first writable address of -1 shows the mastered text in place of a number.
  add(IDS_PROP_FIRST_WRITABLE, first == -1 ? UiText(IDS_DISC_MASTERED) : FormatInt("%lld", first));
  add(IDS_PROP_LEAD_OUT, FormatInt("%lld", leadOut));
  // Ten rows come from add and the rest from AppendSpaceRows. resize pads with empty rows, or cuts
  // the last ones, so the list always has 13.
  rows.resize(kViewPropertyRows);
  return rows;
}

std::vector<TrackRow> BuildViewTrackRows(const TKDiscInfoEx_t& disc, int session,
                                         const DiscTitles& titles) {
  // The dialog's rows give the item data, the images and the type texts;
  // this list words its cells its own way.
  std::vector<TrackRow> rows = BuildTrackRows(disc, session, {});
  const std::string album = UiText(IDS_ALBUM_ID) + std::to_string(titles.discId);
  // Playing times are a CD's; other media count sectors.
  const bool cd = IsCd(disc);
  for (TrackRow& row : rows) {
    const TKDiscTrack_t& track = disc.tracks[row.track];
    const int32_t mode = track.trackMode;
    const int32_t start = track.startSector;
    const int32_t length = track.length;
    // Only modes 0 to 3 get a sector size; any other mode counts 0 bytes, so its size reads 0.00.
    const int sector = mode >= 0 && mode <= 3 ? SectorSize(mode) : 0;
    char size[64];
    // For example, 1000 sectors of 2048 bytes give 2,048,000 / 1,048,576, which prints as 1.95.
    std::snprintf(size, sizeof size, "%3.2f %s", static_cast<double>(length) * sector / 1048576.0,
                  UiText(app::IDS_MEGABYTES).c_str());
    const std::string type = row.cells[4];
    const auto t = static_cast<size_t>(row.track);
    std::string title = UiText(IDS_UNKNOWN_TITLE);
    if (titles.valid)
      title = t <= titles.tracks.size() ? titles.tracks[t - 1] : std::string();
    // The new list is built from the old cell 0 before the assignment replaces the cells, so the
    // first cell carries over.
    row.cells = {row.cells[0],
                 mode == 0 ? UiText(IDS_TRACK_KIND_MODE1) : type,
                 size,
                 cd ? LengthTime(length) : std::string(),
                 cd ? AddressTime(start) : FormatInt("%lld", start),
                 title,
                 titles.valid ? titles.artist : UiText(IDS_UNKNOWN_ARTIST),
                 titles.valid ? titles.album : album};
  }
  return rows;
}

bool LookupApplies(const TKDiscInfoEx_t& disc, bool useFreeDB) {
  // One session with three tracks qualifies whatever the disc kind; one session with one track
  // needs kind 0.
  return useFreeDB && (disc.discKind == 0 || disc.trackCount > disc.sessionCount);
}

std::string EditedCellText(const std::string& typed) {
  std::string text = typed;
  keln::utf8Cut(text, kMaxEditedText);
  return text;
}

std::string DroppedTrackFileName(const std::string& artist, const std::string& album, int track,
                                 const std::string& title) {
  char number[8];
  std::snprintf(number, sizeof number, "%02d", track);
  std::string name = audio::SafeNameComponent(artist) + " - " + audio::SafeNameComponent(album) +
                     " - " + number + " - " + audio::SafeNameComponent(title);
  // 255 - 4 keeps room for ".wav", so the whole name stays within 255 bytes.
  keln::utf8Cut(name, 255 - 4);
  return name + ".wav";
}

}  // namespace discops
