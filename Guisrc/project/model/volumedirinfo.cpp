/*
 * Finds a volume file's entry in the engine's volume directory list. LookUpVolume walks the linked
 * list and copies the match, and FindVolumeDirInfo wraps it for the UI by turning an unreadable
 * list into a message box. NeedsLockedRecorder judges an entry found this way.
 */
#include <project/model/volumedirinfo.h>

#include <kelnapi/kelnapi.h>
#include <kelnaw32/kelnaw32.h>

#include <project/model/documentmessages.h>

namespace project {

VolumeLookup LookUpVolume(CKELNApi& api, const std::string& volumePath, _TKVDirVolumeInfo_t& out,
                          TKError_t& err) {
  _TKVDirVolumeInfo_t* list = nullptr;
  // On failure err holds the engine's error, which the caller turns into text.
  if (!api.mf_VDir(&list, &err))
    return VolumeLookup::ListUnreadable;
  for (const _TKVDirVolumeInfo_t* e = list; e; e = e->Next) {
    if (st_stricmp(e->VolumePath, volumePath.c_str()) == 0) {
      out = *e;
      // The copy is detached from the engine's list, so walking from out stops at out.
      out.Next = nullptr;
      return VolumeLookup::Found;
    }
  }
  return VolumeLookup::NotFound;
}

bool FindVolumeDirInfo(DocumentUI& documentUi, CKELNApi& api, _TKVDirVolumeInfo_t& out,
                       const std::string& volumePath, VolumeLookup* outcome) {
  TKError_t err{};
  const VolumeLookup found = LookUpVolume(api, volumePath, out, err);
  if (outcome)
    *outcome = found;
  switch (found) {
    case VolumeLookup::Found:
      return true;
    case VolumeLookup::NotFound:
      return false;
    case VolumeLookup::ListUnreadable:
      documentUi.ShowMessage({EngineErrorText(err),
                              "Volume Info",
                              ui::MB_OKCANCEL | ui::MB_ICONEXCLAMATION,
                              {Owner::MainWindow}});
      return false;
  }
  // Reached only with a value outside the three enumerators.
  return false;
}

bool NeedsLockedRecorder(const _TKVDirVolumeInfo_t& entry) {
  // Both parts must hold, so a first session never needs the lock, whatever its track type.
  return entry.SessionNumber > 1 && (entry.FirstTrackType == 40 || entry.FirstTrackType == 30);
}

}  // namespace project
