#pragma once
// The dialogs the document runs for its operations, as factories: the real
// ones plug in where they are built, tests script them. A factory that is
// not set answers as if its dialog was cancelled.
#include <kelntk32/records.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <project/model/externalimage.h>

class CDiscSession;
class CDiscTrackImage;
class CRecorder;

namespace project {

// The New Project wizard's results after OK.
struct NewProjectChoices {
  int32_t projectType = 0;
  int trackMethod = 0;  // 0 at once, 1 variable packets, 2 fixed packets
  bool bootable = false;
  bool offlineFormatting = false;
  bool css = false;
  bool optimizeForAdding = false;
  bool padTo1GB = true;
  bool discAtOnce = false;
  std::string folder;
  std::string name;
  uint32_t mediumCapacity = 0;  // sectors
};

// The append dialog's target after OK.
struct AppendTarget {
  int sessionValue = 0;
  int trackValue = 0;
  std::string volumeName;
  TKTrackType trackType = TK_TRACK_DATA;
};

struct DocumentDialogs {
  // Runs the wizard for a project type; nothing when it was not confirmed.
  std::function<std::optional<NewProjectChoices>(int32_t projectType)> newProject;
  // Runs the append dialog on the recorder whose disc was read.
  std::function<std::optional<AppendTarget>(CRecorder* recorder)> append;
  // Runs the external-image dialog over the preset; true for OK, with the
  // answer in `info`.
  std::function<bool(ExtVolInfo& info)> externalImage;
  // The new-track dialog: the chosen kind (0 ISO, 1 ISO/UDF, 2 UDF, 3 XA,
  // 4 DA); nothing on Cancel. XA and DA are hidden unless the medium is a CD.
  std::function<std::optional<int>(bool cdOnlyKindsHidden, int initialChoice)> createNewTrack;
  // The ISRC dialog for track n and its current ISRC; nothing on Cancel.
  std::function<std::optional<std::string>(int trackNumber, const std::string& currentIsrc)> isrc;
  // The pause dialog for track n (0: all tracks), in frames within
  // [minimum, maximum]; nothing on Cancel.
  std::function<std::optional<int>(int trackNumber, int pauseFrames, int minimum, int maximum)>
      pause;
  // The CD-Text editor on selection `track` (0 the disc) of a session of
  // `trackCount` tracks whose block is `block`; `store` writes an edited
  // block (false with the reason). True when the user confirmed.
  std::function<bool(int track, const TKCDTextDiscInfo_t& block, int trackCount,
                     std::function<bool(const TKCDTextDiscInfo_t& block, std::string& why)> store)>
      cdText;
  // The volume property sheet (first page 1 for the layer break); without
  // one the command shows nothing.
  std::function<void(CDiscSession* session, bool layerBreakFirst)> volumeProperties;
  // The track property sheet; without one the command shows nothing.
  std::function<void(CDiscTrackImage* track, CDiscSession* session, int32_t trackType,
                     bool settingsPages, bool mixedMode)>
      trackProperties;
};

}  // namespace project
