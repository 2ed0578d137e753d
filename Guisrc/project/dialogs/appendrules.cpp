/*
 * Turns the loaded disc's information record into the append dialog's choices: a row per track of
 * each session with tracks, a default row, the track types a selected row allows, and the warning
 * asked before appending. Rows and the default share one item-data encoding, session in the low 16
 * bits and track above, so the dialog finds the default row by its data.
 */
#include <project/dialogs/appendrules.h>

#include <kelnapi/kelnapi.h>

#include <algorithm>
#include <cstdio>

#include <app/settings/stringresources.h>
#include <project/dialogs/projectdialogids.h>
#include <resource/strings.h>

namespace project {

namespace {

std::string stringResource(int id) {
  return app::LoadStringResource(id).value_or("");
}

// Sessions counted past the record's array are ignored, and a count of 0 or below yields no
// sessions.
int sessionLimit(const TKDiscInfoEx_t& info) {
  return std::min<int>(info.sessionCount, kMaxDiscSession);
}

}  // namespace

bool IsCDDisc(const TKDiscInfoEx_t& info) {
  return (static_cast<uint32_t>(info.mediaFlags) & TK_MEDIA_LO_CD) != 0;
}

// The medium flags are tested before the track mode, high word first; only a disc matching none of
// these groups is labelled by its track's mode.
std::string AppendKindText(const TKDiscInfoEx_t& info, int32_t trackMode) {
  const auto lo = static_cast<uint32_t>(info.mediaFlags);
  const auto hi = static_cast<uint32_t>(info.mediaFlags >> 32);
  if (hi & 0x7000)
    return stringResource(res::IDS_KIND_BLURAY_ROM);
  if (hi & 0xF0)
    return stringResource(res::IDS_KIND_HDDVD_ROM);
  if ((lo & 0xF6000000u) || (hi & 0x1))
    return stringResource(res::IDS_KIND_DVD_ROM);
  if (trackMode == TK_MODE_DATA1)
    return stringResource(res::IDS_KIND_MODE1);
  if (trackMode == TK_MODE_2 || trackMode == TK_MODE_2_XA)
    return stringResource(res::IDS_KIND_MODE2);
  return stringResource(res::IDS_KIND_AUDIO);
}

// Entry 0 of the track array is not a track, so 0 and below also give 0.
int32_t DiscTrackMode(const TKDiscInfoEx_t& info, int track) {
  if (track < 1 || track > kMaxDiscTrack)
    return 0;
  return info.tracks[track].trackMode;
}

std::vector<AppendRow> AppendTargetRows(const TKDiscInfoEx_t& info) {
  std::vector<AppendRow> rows;
  for (int i = 1; i <= sessionLimit(info); ++i) {
    const int first = info.sessions[i].firstTrack;
    // A first track of 0 marks a session without tracks, which adds no rows; track numbers past
    // the array's end are dropped.
    const int last = std::min<int>(info.sessions[i].lastTrack, kMaxDiscTrack);
    if (first == 0)
      continue;
    for (int j = first; j <= last; ++j) {
      AppendRow row;
      row.session = i;
      row.track = j;
      char text[128];
      std::snprintf(text, sizeof text, "Session %3d, track %3d %s", i, j,
                    AppendKindText(info, DiscTrackMode(info, j)).c_str());
      row.text = text;
      // Session 2, track 5 gives 2 | (5 << 16) = 327682.
      row.data = static_cast<std::intptr_t>(i) | (static_cast<std::intptr_t>(j) << 16);
      rows.push_back(row);
    }
  }
  return rows;
}

int LastSessionWithTracks(const TKDiscInfoEx_t& info) {
  for (int i = sessionLimit(info); i >= 1; --i)
    if (info.sessions[i].firstTrack != 0)
      return i;
  return 0;
}

std::optional<std::intptr_t> DefaultAppendTarget(const TKDiscInfoEx_t& info) {
  const int last = LastSessionWithTracks(info);
  if (last == 0)
    return std::nullopt;
  // Encoded like a row's data, so it names the row of the last session's first track.
  return static_cast<std::intptr_t>(last) |
         (static_cast<std::intptr_t>(info.sessions[last].firstTrack) << 16);
}

TrackTypeChoice TrackTypeChoiceFor(int32_t raw) {
  TrackTypeChoice c;
  if (raw == TK_MODE_DATA1) {
    c.mode1 = true;
    c.choice = 0;
  } else if (raw == TK_MODE_2 || raw == TK_MODE_2_XA) {
    c.mode2 = true;
    c.choice = 1;
  } else {
    // Any other mode, audio or a missing row included, enables all three buttons with mode 2
    // preselected.
    c.mode1 = c.mode2 = c.audio = true;
    c.choice = 1;
  }
  return c;
}

bool AppendNameRequired(int32_t raw) {
  return raw != TK_MODE_DATA1 && raw != TK_MODE_2 && raw != TK_MODE_2_XA;
}

int32_t SelectedTrackMode(int choice) {
  switch (choice) {
    case 1:
      return TK_MODE_2_XA;
    case 2:
      return TK_MODE_AUDIO;
    // Any other choice, -1 for none included, maps to data mode 1.
    default:
      return TK_MODE_DATA1;
  }
}

bool IsTrackTypeCompatible(int32_t m, int32_t a) {
  if (m == TK_MODE_DATA1 || m == TK_MODE_2 || m == TK_MODE_2_XA)
    return a == m;
  if (m == TK_MODE_AUDIO)
    return a == TK_MODE_2 || a == TK_MODE_2_XA;
  return false;
}

bool IsAppendPositionSafe(const TKDiscInfoEx_t& info, int session, int track) {
  const int last = LastSessionWithTracks(info);
  // Only the position DefaultAppendTarget picks counts as safe, so keeping the default row never
  // raises the position warning.
  return last != 0 && session == last && track == info.sessions[last].firstTrack;
}

int AppendWarningTextId(bool compatible, bool safe) {
  if (compatible && safe)
    return 0;
  if (compatible)
    return IDS_APPEND_UNSAFE;
  if (safe)
    return IDS_APPEND_NONSTANDARD;
  return IDS_APPEND_NONSTANDARD_UNSAFE;
}

std::optional<std::string> ValidateAppendVolumeName(const std::string& typed) {
  std::string name = typed;
  // Spaces are replaced before the check, so "My Disc" becomes "My_Disc"; any other character
  // outside letters, digits and underscores rejects the whole name.
  for (char& c : name) {
    if (c == ' ')
      c = '_';
    const bool ok =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok)
      return std::nullopt;
  }
  if (name.size() > static_cast<size_t>(kAppendNameLimit))
    return std::nullopt;
  return name;
}

TKTrackType AppendTrackType(int32_t chosenMode) {
  TKTrackType type = TK_TRACK_DATA;
  // A mode without a type of its own is appended as an ISO 9660 data track.
  if (!CKELNApi::mf_TrackModeToTrackType(&type, static_cast<TKTrackMode>(chosenMode)))
    type = TK_TRACK_DATA;
  // A plain data result, converted or the fallback, is appended as ISO 9660; other types pass
  // through unchanged.
  return type == TK_TRACK_DATA ? TK_TRACK_DATA_ISO9660 : type;
}

}  // namespace project
