/*
 * Turns an editor operation code into a display name, one fixed string per listed code, and
 * returns "Unknown" for any other value, including the gaps between the numbered groups.
 */
#include <controls/audio/editoroperation.h>

namespace keln::controls {

// The returned pointer is a string literal, so callers may keep it for the life of the program and
// must not free it.
const char* EditorOperationName(int32_t code) {
  switch (code) {
    case 0:
      return "No Operation";
    case 1:
      return "Play";
    case 2:
      return "Record";
    case 3:
      return "Load";
    case 4:
      return "Save";
    case 5:
      return "Pause";
    case 6:
      return "Copy";
    case 7:
      return "Reset Waveform";
    // Numbering jumps from 7 to 10 here; the codes in between have no name of their own.
    case 10:
      return "Invert";
    case 11:
      return "Reverse";
    case 12:
      return "Normalize";
    case 13:
      return "Silence";
    case 14:
      return "Stretch";
    case 15:
      return "Trim";
    case 16:
      return "Delete Silence";
    case 17:
      return "Delete Select";
    case 18:
      return "Insert Silence";
    case 19:
      return "Paste Mix";
    case 20:
      return "Paste";
    case 21:
      return "Convert Sample Type";
    case 30:
      return "Delay";
    case 31:
      return "Phaser";
    case 32:
      return "Flanger";
    case 33:
      return "Reverb";
    case 40:
      return "FFT Filter";
    case 41:
      return "Low Pass Filter";
    case 42:
      return "Band Pass Filter";
    case 43:
      return "High Pass Filter";
    case 44:
      return "Notch Filter";
    case 45:
      return "Low Shelf Filter";
    case 46:
      return "High Shelf Filter";
    case 47:
      return "Peak EQ Filter";
    case 50:
      return "Amplify";
    case 51:
      return "Fade";
    case 52:
      return "Vibrato";
    case 53:
      return "Add Noise";
    case 54:
      return "Advanced Mix";
    case 56:
      return "Mix Stereo Channels";
    case 57:
      return "Envelope";
    case 58:
      return "Expander";
    case 60:
      return "Equalizer";
    // Codes outside the list, such as 8, 9, 22, 55 or a negative value, land here rather than
    // failing.
    default:
      return "Unknown";
  }
}

}  // namespace keln::controls
