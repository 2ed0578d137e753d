#include <audio/audioeditorrules.h>

#include <resource/commands.h>

#include <algorithm>
#include <cctype>

namespace audio {

namespace {

enum class When { Always, Idle, IdleStandAlone, Playing, Busy };

struct CommandRule {
  int id;
  When when;
  bool changesAudio;
  const char* tip;
};

constexpr CommandRule kRules[] = {
    {res::ID_AE_FILE_NEW, When::Idle, false, "New"},
    {res::ID_AE_FILE_OPEN, When::IdleStandAlone, true, "Open"},
    {res::ID_AE_FILE_SAVE, When::Idle, false, "Save"},
    {res::ID_AE_FILE_SAVE_AS, When::Idle, false, ""},
    {res::ID_AE_FILE_SPLIT_AT_MARKERS, When::Idle, false, ""},
    {res::ID_AE_FILE_SAVE_AND_CLOSE, When::Always, false, ""},
    {res::ID_AE_FILE_CLOSE, When::Always, false, ""},
    {res::ID_AE_EDIT_CUT, When::Idle, true, "Cut"},
    {res::ID_AE_EDIT_COPY, When::Idle, false, "Copy"},
    {res::ID_AE_EDIT_PASTE, When::Idle, true, "Paste"},
    {res::ID_AE_EDIT_UNDO, When::Idle, true, "Undo"},
    {res::ID_AE_EDIT_REDO, When::Idle, true, "Redo"},
    {res::ID_AE_EDIT_DELETE, When::Always, true, ""},
    {res::ID_AE_VIEW_ZOOM_IN, When::Idle, false, "Zoom In"},
    {res::ID_AE_VIEW_ZOOM_OUT, When::Idle, false, "Zoom Out"},
    {res::ID_AE_VIEW_ZOOM_FULL, When::Idle, false, "Zoom Full"},
    {res::ID_AE_ACTION_PLAY, When::Idle, false, "Play"},
    {res::ID_AE_ACTION_PAUSE, When::Playing, false, "Pause"},
    {res::ID_AE_ACTION_STOP, When::Busy, false, "Stop"},
    {res::ID_AE_ACTION_RECORD, When::Idle, true, "Record"},
    {res::ID_AE_TRANSFORM_AMPLIFY, When::Always, true, ""},
    {res::ID_AE_TRANSFORM_NORMALIZE, When::Always, true, "Normalize"},
    {res::ID_AE_TRANSFORM_FADE, When::Always, true, ""},
    {res::ID_AE_TRANSFORM_FADE_IN, When::Idle, true, "Fade In (0->100%)"},
    {res::ID_AE_TRANSFORM_FADE_OUT, When::Idle, true, "Fade Out (100%->0)"},
    {res::ID_AE_TRANSFORM_STRETCH, When::Always, true, ""},
    {res::ID_AE_TRANSFORM_INVERT, When::Idle, true, "Invert"},
    {res::ID_AE_TRANSFORM_REVERSE, When::Idle, true, "Reverse"},
    {res::ID_AE_TRANSFORM_SILENCE, When::Idle, true, "Make Silence"},
    {res::ID_AE_TRANSFORM_AMPLIFY_UP, When::Idle, true, "Amplify +20%"},
    {res::ID_AE_TRANSFORM_AMPLIFY_DOWN, When::Idle, true, "Amplify -20%"},
    {res::ID_AE_OPTIONS_SETTINGS, When::Always, false, ""},
    {res::ID_AE_SETTINGS, When::Always, false, ""},
};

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
  return false;
}

bool EditorCommandChangesAudio(int id) {
  const CommandRule* rule = RuleOf(id);
  return rule && rule->changesAudio;
}

std::string EditorToolTip(int id) {
  const CommandRule* rule = RuleOf(id);
  return rule ? rule->tip : "";
}

bool MarkerOffSector(int64_t position) {
  return position % kSectorPositions != 0;
}

int64_t AlignedMarker(int64_t position) {
  return position - position % kSectorPositions;
}

std::string WaveFileName(const std::string& chosen) {
  if (chosen.size() >= 4) {
    std::string tail = chosen.substr(chosen.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (tail == ".wav")
      return chosen;
  }
  return chosen + ".wav";
}

std::string SplitPieceName(const std::string& base, int32_t number) {
  const size_t at = base.size() >= 4 ? base.size() - 4 : 0;
  return base.substr(0, at) + std::to_string(number) + base.substr(at);
}

bool PieceTooShort(int64_t start, int64_t end) {
  return (end - start) * 2 < 940800;
}

std::string MeterLabel(int32_t level) {
  return std::to_string(level - 92);
}

}  // namespace audio
