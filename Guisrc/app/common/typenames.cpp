/*
 * Turns numeric project and track type codes into display names, some fixed and some fetched by
 * text number through the caller's uiText function. Every fetch goes through text(), which copies
 * the returned characters at once and gives an empty string for a null function or a null text.
 * ProjectTypeName falls back to the unknown-type text for any code it does not list. TrackTypeName
 * reports whether the code has a name and writes it only through the optional pointer.
 */
#include <app/common/typenames.h>

#include <app/common/commonids.h>

namespace app {

namespace {

// The project code under which track type 25 is named as audio.
constexpr int32_t kDvdAudioProject = 7;

std::string text(TxtGetFn uiText, int id) {
  // The copy is made before the function can be called again, so a function that reuses one
  // buffer, as the test's does, is fine here.
  const char* s = uiText ? uiText(id) : nullptr;
  return s ? std::string(s) : std::string();
}

}  // namespace

std::string ProjectTypeName(int32_t projectType, TxtGetFn uiText) {
  switch (projectType) {
    case 0:
      return text(uiText, IDS_TYPE_EMPTY);
    case 1:
      return "Data DVD - UDF";
    case 2:
      return "Data DVD - ISO/UDF";
    case 3:
      return "Data DVD - ISO";
    case 5:
      return "DVD Video - UDF";
    case 6:
      return "DVD Video - ISO/UDF";
    case 7:
      return "DVD Audio - ISO/UDF";
    case 8:
      return "WMV-HD";
    case 9:
      return "WMV-HD / DVD-VIDEO";
    case 10:
      return "Data CD - UDF";
    case 11:
      return "Data CD - ISO/UDF";
    case 12:
      return "Data CD - ISO";
    case 15:
      return "Data CD - XA";
    case 20:
      return "Audio CD";
    case 50:
    case 51:
    case 60:
    case 76:
      // Four codes share one name: the UI text plus " CD", "<800> CD" in the test. With a null
      // uiText it is just " CD".
      return text(uiText, IDS_TYPE_MIXED_MODE) + " CD";
    case 70:
      return "Video CD";
    case 71:
      return "Super Video CD";
    case 75:
      return "CD-I";
    case 80:
      return "Data HD DVD - UDF";
    case 90:
      return "Data Blu-ray - UDF";
    default:
      // Covers the gaps (e.g. 4), negative codes and the marks 100, 200, 250 and 300.
      return text(uiText, IDS_UNKNOWN_TYPE);
  }
}

bool TrackTypeName(int32_t trackType, int32_t projectType, TxtGetFn uiText, std::string* name) {
  std::string found;
  switch (trackType) {
    case 1:
    case 5:
      found = "Data track";
      break;
    case 2:
    case 6:
      found = text(uiText, IDS_TRACK_DATA_ISO);
      break;
    case 25:
      // Only project 7 gives audio; every other project, -1 included, gives video.
      found = text(uiText, projectType == kDvdAudioProject ? IDS_TRACK_AUDIO_ISO_UDF
                                                           : IDS_TRACK_VIDEO_ISO_UDF);
      break;
    case 26:
      found = "DVD video ISO/UDF hybrid for WMV-HD";
      break;
    case 30:
      found = text(uiText, IDS_TRACK_DATA_ISO_UDF);
      break;
    case 40:
      found = text(uiText, IDS_TRACK_DATA_UDF);
      break;
    case 41:
      found = "DVD Pure UDF track for WMV-HD";
      break;
    case 110:
    case 130:
    case 131:
      found = text(uiText, IDS_TRACK_CDROM_XA);
      break;
    case 115:
      found = "VCD Data";
      break;
    case 116:
      found = "VCD MPEG";
      break;
    case 150:
      found = text(uiText, IDS_TRACK_CDI);
      break;
    case 200:
      found = text(uiText, IDS_TRACK_AUDIO);
      break;
    default:
      // The name is cleared on failure, so a caller's earlier text never survives a false return.
      if (name)
        name->clear();
      return false;
  }
  // A null name lets a caller only test whether the code has a name.
  if (name)
    *name = std::move(found);
  return true;
}

}  // namespace app
