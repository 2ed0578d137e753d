#pragma once
// The entry of a volume file in the engine's list of the volumes of its
// working folder.
#include <kelntk32/records.h>

#include <string>

#include <project/model/documentui.h>

class CKELNApi;

namespace project {

enum class VolumeLookup { Found, NotFound, ListUnreadable };

// Copies the first entry whose path is `volumePath` (compared without regard
// to case) into `out`, its link to the next entry cleared. When the list
// cannot be read, `err` holds the engine's error.
VolumeLookup LookUpVolume(CKELNApi& api, const std::string& volumePath, _TKVDirVolumeInfo_t& out,
                          TKError_t& err);

// As the main frame offers it: true when found; false when not (no
// message), or when the list cannot be read, after the engine's text in a
// box owned by the main window ("Volume Info", OK and Cancel). `outcome`
// (may be null) receives which it was.
[[nodiscard]] bool FindVolumeDirInfo(DocumentUI& documentUi, CKELNApi& api,
                                     _TKVDirVolumeInfo_t& out, const std::string& volumePath,
                                     VolumeLookup* outcome = nullptr);

// A volume the document locks a recorder for when it opens it: a later
// session of an incrementally written UDF track (types 40 and 30).
bool NeedsLockedRecorder(const _TKVDirVolumeInfo_t& entry);

}  // namespace project
