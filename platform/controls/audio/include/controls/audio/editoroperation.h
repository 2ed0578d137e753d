#pragma once
// What the audio editor is doing, by the codes its window enables commands
// and names the status pane by.
#include <cstdint>

namespace keln::controls {

enum class EditorOperation : int16_t {
  None = 0,
  Play = 1,
  Record = 2,
  Load = 3,
  Save = 4,
  Pause = 5,
  Copy = 6,
  Invert = 10,
  Reverse = 11,
  Normalize = 12,
  Silence = 13,
  Stretch = 14,
  DeleteSelection = 17,
  Paste = 20,
  Amplify = 50,
  Fade = 51,
};

// The name the status pane shows for an operation code: "No Operation",
// "Play", ..., and "Unknown" for a code that names no operation.
const char* EditorOperationName(int32_t code);

}  // namespace keln::controls
