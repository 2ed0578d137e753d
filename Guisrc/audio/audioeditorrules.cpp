/*
 * Holds the audio editor's per-command rules in one table, kRules, which RuleOf searches by
 * command id. Three queries read that table: whether a command is enabled, whether it changes the
 * audio, and which tool tip it has. The remaining functions need no table and hold no state. They
 * align marker positions to CD sectors, build Save As and split file names, test piece length, and
 * format the meter, status pane and warning texts. Frames is the one shared helper; it turns
 * editor positions into the sample frames those texts show.
 */
#include <audio/audioeditorrules.h>

#include <audio/audioids.h>
#include <resource/commands.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace audio {

namespace {

// The operation states a command is enabled in. Always ignores the state, Idle means any state but
// 1 and 2, IdleStandAlone also needs a stand-alone window, Playing means state 1 only, and Busy
// means state 1 or 2.
enum class When { Always, Idle, IdleStandAlone, Playing, Busy };

// One row of kRules. changesAudio is what EditorCommandChangesAudio answers for the id.
struct CommandRule {
  int id;
  When when;
  bool changesAudio;
  int tip;  // the number of its tip's text, 0 for none
};

// Each id appears once, and RuleOf returns the first row that matches, so a second row with the
// same id would never be read.
constexpr CommandRule kRules[] = {
    {res::ID_AE_FILE_NEW, When::Idle, false, IDS_TIP_AE_FILE_NEW},
    {res::ID_AE_FILE_OPEN, When::IdleStandAlone, true, IDS_TIP_AE_FILE_OPEN},
    {res::ID_AE_FILE_SAVE, When::Idle, false, IDS_TIP_AE_FILE_SAVE},
    {res::ID_AE_FILE_SAVE_AS, When::Idle, false, 0},
    {res::ID_AE_FILE_SPLIT_AT_MARKERS, When::Idle, false, 0},
    {res::ID_AE_FILE_SAVE_AND_CLOSE, When::Always, false, 0},
    {res::ID_AE_FILE_CLOSE, When::Always, false, 0},
    {res::ID_AE_EDIT_CUT, When::Idle, true, IDS_TIP_AE_EDIT_CUT},
    {res::ID_AE_EDIT_COPY, When::Idle, false, IDS_TIP_AE_EDIT_COPY},
    {res::ID_AE_EDIT_PASTE, When::Idle, true, IDS_TIP_AE_EDIT_PASTE},
    {res::ID_AE_EDIT_UNDO, When::Idle, true, IDS_TIP_AE_EDIT_UNDO},
    {res::ID_AE_EDIT_REDO, When::Idle, true, IDS_TIP_AE_EDIT_REDO},
    {res::ID_AE_EDIT_DELETE, When::Always, true, 0},
    {res::ID_AE_VIEW_ZOOM_IN, When::Idle, false, IDS_TIP_AE_VIEW_ZOOM_IN},
    {res::ID_AE_VIEW_ZOOM_OUT, When::Idle, false, IDS_TIP_AE_VIEW_ZOOM_OUT},
    {res::ID_AE_VIEW_ZOOM_FULL, When::Idle, false, IDS_TIP_AE_VIEW_ZOOM_FULL},
    {res::ID_AE_ACTION_PLAY, When::Idle, false, IDS_TIP_AE_ACTION_PLAY},
    {res::ID_AE_ACTION_PAUSE, When::Playing, false, IDS_TIP_AE_ACTION_PAUSE},
    {res::ID_AE_ACTION_STOP, When::Busy, false, IDS_TIP_AE_ACTION_STOP},
    {res::ID_AE_ACTION_RECORD, When::Idle, true, IDS_TIP_AE_ACTION_RECORD},
    {res::ID_AE_TRANSFORM_AMPLIFY, When::Always, true, 0},
    {res::ID_AE_TRANSFORM_NORMALIZE, When::Always, true, IDS_TIP_AE_TRANSFORM_NORMALIZE},
    {res::ID_AE_TRANSFORM_FADE, When::Always, true, 0},
    {res::ID_AE_TRANSFORM_FADE_IN, When::Idle, true, IDS_TIP_AE_TRANSFORM_FADE_IN},
    {res::ID_AE_TRANSFORM_FADE_OUT, When::Idle, true, IDS_TIP_AE_TRANSFORM_FADE_OUT},
    {res::ID_AE_TRANSFORM_STRETCH, When::Always, true, 0},
    {res::ID_AE_TRANSFORM_INVERT, When::Idle, true, IDS_TIP_AE_TRANSFORM_INVERT},
    {res::ID_AE_TRANSFORM_REVERSE, When::Idle, true, IDS_TIP_AE_TRANSFORM_REVERSE},
    {res::ID_AE_TRANSFORM_SILENCE, When::Idle, true, IDS_TIP_AE_TRANSFORM_SILENCE},
    {res::ID_AE_TRANSFORM_AMPLIFY_UP, When::Idle, true, IDS_TIP_AE_TRANSFORM_AMPLIFY_UP},
    {res::ID_AE_TRANSFORM_AMPLIFY_DOWN, When::Idle, true, IDS_TIP_AE_TRANSFORM_AMPLIFY_DOWN},
    {res::ID_AE_OPTIONS_SETTINGS, When::Always, false, 0},
    {res::ID_AE_SETTINGS, When::Always, false, 0},
};

// Linear search of kRules by id; nullptr when no row has that id, which every caller turns into
// false or 0.
const CommandRule* RuleOf(int id) {
  auto it = std::find_if(std::begin(kRules), std::end(kRules),
                         [id](const CommandRule& r) { return r.id == id; });
  return it == std::end(kRules) ? nullptr : it;
}

}  // namespace

bool EditorCommandEnabled(int id, int32_t state, bool standAlone) {
  const CommandRule* rule = RuleOf(id);
  if (!rule)
    return false;
  // Play and Record are states 1 and 2; every other state, including values outside the
  // enumeration, counts as idle.
  const bool idle = state != 1 && state != 2;
  switch (rule->when) {
    case When::Always:
      return true;
    case When::Idle:
      return idle;
    case When::IdleStandAlone:
      return idle && standAlone;
    case When::Playing:
      return state == 1;
    case When::Busy:
      return !idle;
  }
  // Reached only if rule->when holds a value outside When's enumerators.
  return false;
}

bool EditorCommandChangesAudio(int id) {
  const CommandRule* rule = RuleOf(id);
  return rule && rule->changesAudio;
}

int EditorToolTipText(int id) {
  const CommandRule* rule = RuleOf(id);
  return rule ? rule->tip : 0;
}

bool MarkerOffSector(int64_t position) {
  // Example: 2352 is two sectors exactly, so it gives false; 2353 gives true.
  return position % kSectorPositions != 0;
}

int64_t AlignedMarker(int64_t position) {
  // Example: 2500 % 1176 is 148, so 2500 aligns to 2352.
  return position - position % kSectorPositions;
}

std::string WaveFileName(const std::string& chosen) {
  // A name shorter than four characters cannot end in ".wav" and falls through, so "ab" becomes
  // "ab.wav".
  if (chosen.size() >= 4) {
    std::string tail = chosen.substr(chosen.size() - 4);
    // The tail is lowered byte by byte, so "Take.WAV" is kept as it is. The cast to unsigned char
    // keeps std::tolower defined for bytes above 127.
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (tail == ".wav")
      return chosen;
  }
  return chosen + ".wav";
}

std::string SplitPieceName(const std::string& base, int32_t number) {
  // For a base shorter than four characters, `at` is 0 and the number goes in front: ("ab", 3)
  // gives "3ab".
  const size_t at = base.size() >= 4 ? base.size() - 4 : 0;
  return base.substr(0, at) + std::to_string(number) + base.substr(at);
}

bool PieceTooShort(int64_t start, int64_t end) {
  // Positions are 2-byte units, so doubling gives bytes. 400 sectors of 2352 bytes is 940800
  // bytes, which is 470400 positions.
  return (end - start) * 2 < 940800;
}

std::string MeterLabel(int32_t level) {
  // Example: level 92 gives "0", and level 0 gives "-92".
  return std::to_string(level - 92);
}

namespace {

// Clamps a negative position to 0 and a channel count below 1 to 1, so there is no division by
// zero. Example: position 1001 with 2 channels is frame 500, since integer division drops the
// remainder.
unsigned long long Frames(int64_t position, int32_t channels) {
  return static_cast<unsigned long long>(std::max<int64_t>(position, 0) /
                                         std::max<int32_t>(channels, 1));
}

}  // namespace

std::string SelectionText(int64_t start, int64_t end, int32_t channels) {
  char text[96];
  std::snprintf(text, sizeof text, "Sel. sample: %llu - %llu", Frames(start, channels),
                Frames(end, channels));
  // snprintf truncates to the buffer. The std::string is built from the buffer before the buffer
  // goes out of scope.
  return text;
}

std::string PositionText(int64_t position, int32_t channels) {
  char text[64];
  std::snprintf(text, sizeof text, "Pos: %llu", Frames(position, channels));
  return text;
}

std::string MarkerInfoText(int32_t number, int32_t count, int64_t position, int32_t channels) {
  char text[128];
  // `number` counts from 0 but the user counts from 1, so marker 0 of 5 shows as "1 / 5".
  std::snprintf(text, sizeof text, "Marker number: %d / %d\nMarker position: %llu", number + 1,
                count, Frames(position, channels));
  return text;
}

std::string ShortPieceText(const std::string& file) {
  return "File: " + file +
         "\nThis file cannot be loaded as an audio track, it does not contain the minimum "
         "amount of audio data (400 frames)";
}

}  // namespace audio
