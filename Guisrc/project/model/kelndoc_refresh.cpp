// Keeping the document's caches and the derived project values in step
// with the engine.
#include <project/model/kelndoc.h>

#include <cstring>

#include <project/model/commandmode.h>
#include <project/model/projectrules.h>

namespace project {

// m_pSession is dereferenced without a check, so callers must test it first. The bracket, given
// extraBits, lives across this one info read.
bool CKelnDoc::ReadVolumeInfo(CurVolumeInfo_t& info, uint16_t extraBits) {
  TKError_t err{};
  CommandModeBracket bracket(*m_pSession, extraBits);
  return m_pSession->mf_GetInfo(&info, &err, KELN_MODE_OWN) != 0;
}

// Reads the volume info and the track directory into the caches, then derives the media class,
// project type and minutes from them. After that it refreshes the track caches, the default track
// type and the project bar, and notifies the tree views only when tree is set. A missing session
// or a failed read leads to the no-volume state.
void CKelnDoc::RefreshProject(bool tree) {
  WaitCursor wait(ui_);
  // The no-volume state: closed, volume cache zeroed, no medium, 0 minutes. It is used both
  // without a session and after a failed read.
  auto noVolume = [this] {
    SetProjectOpen(false);
    ClearVolumeInfo();
    SetMediaClass(MEDIUM_NONE);
    SetVolumeMinutes(0);
  };
  if (!m_pSession) {
    noVolume();
    return;
  }
  // The read goes straight into the cache; on failure, noVolume zeroes whatever the read left
  // there.
  if (ReadVolumeInfo(m_VolumeInfo, kModeVolumeInfo)) {
    SetProjectOpen(true);
    {
      TKError_t err{};
      CommandModeBracket bracket(*m_pSession, kModeInfo);
      // Unread, no track has a type: nothing of another volume's stays.
      if (!m_pSession->mf_GetTDirInfo(&m_TrackDir, &err))
        m_TrackDir = TKTDirInfo_t{};
    }
    // The medium first, so that a DVD volume is never typed as a CD.
    SetMediaClass(MediumClassOfFlags(m_VolumeInfo.VolumeFlags));
    // GetTrackType(1) reads the directory just fetched, so the type comes from this volume's first
    // track.
    SetProjectType(DeriveProjectType(m_VolumeInfo.VolumeKind, m_VolumeInfo.TrackCount,
                                     GetTrackType(1), GetMediaClass()));
    SetVolumeMinutes(VolumeMinutes(m_VolumeInfo.VolumeSize));
  } else {
    noVolume();
  }
  // Runs in both branches; with the project closed it only clears the track caches and refines the
  // type.
  RefreshTrackInfo();
  // The default follows the type as finally settled, including the refinement done in
  // RefreshTrackInfo.
  SetDefaultTrackType(GetProjectType());
  RefreshProjectBar();
  if (tree)
    RefreshTreeView();
}

// Both track caches are cleared first, so a closed project or a failed read never leaves the
// values of a former track. The project type is then refined from the current facts.
void CKelnDoc::RefreshTrackInfo() {
  WaitCursor wait(ui_);
  ClearTrackInfo();
  ClearTrackParams();
  if (IsProjectOpen() && m_VolumeInfo.TrackCount > 0 && m_pTrackImage) {
    TKError_t err{};
    CommandModeBracket bracket(*m_pTrackImage, kModeInfo);
    // A track the engine cannot give leaves the caches clear: the views
    // then show no current track.
    if (!m_pTrackImage->mf_GetInfo(&m_TrackInfo, &err, KELN_MODE_OWN))
      ClearTrackInfo();
    if (!m_pTrackImage->mf_GetParams(&m_TrackParams, &err))
      ClearTrackParams();
  }
  RefineInput in;
  in.current = GetProjectType();
  in.documentType = m_nProjectType;
  in.track1Type = GetTrackType(1);
  in.trackCount = m_VolumeInfo.TrackCount;
  in.mediumClass = GetMediaClass();
  // The extra fresh volume read happens only for a first track of type 25 on a DVD medium;
  // otherwise dvdAudioFlag keeps its RefineInput default.
  if (in.track1Type == 25 && in.mediumClass == MEDIUM_DVD && m_pSession) {
    CurVolumeInfo_t fresh{};
    TKError_t err{};
    if (m_pSession->mf_GetInfo(&fresh, &err, KELN_MODE_OWN))
      in.dvdAudioFlag = (fresh.VolumeFlags & kVolumeFlagDvdAudio) != 0;
  }
  SetProjectType(RefineProjectType(in));
}

void CKelnDoc::SetDefaultTrackType(int32_t projectType) {
  m_nDefaultTrackType = project::DefaultTrackType(projectType);
}

void CKelnDoc::ClearVolumeInfo() {
  std::memset(&m_VolumeInfo, 0, sizeof m_VolumeInfo);
}

// A cleared track is not all zeros: its directory is the root "\\" and its type is 200.
void CKelnDoc::ClearTrackInfo() {
  std::memset(&m_TrackInfo, 0, sizeof m_TrackInfo);
  std::strcpy(m_TrackInfo.CurrentDirectory, "\\");
  m_TrackInfo.TrackType = 200;
}

void CKelnDoc::ClearTrackParams() {
  std::memset(&m_TrackParams, 0, sizeof m_TrackParams);
}

void CKelnDoc::RefreshProjectBar() {
  host_.RefreshProjectBar(GetProjectType());
}

// Tree views are told the whole volume changed, while list views are given the current directory
// with track 0.
void CKelnDoc::RefreshTreeView() {
  observers_.Notify({DocumentChange::Volume});
}

void CKelnDoc::RefreshListView() {
  observers_.Notify({DocumentChange::Entries, 0, GetCurrentDirectory()});
}

void CKelnDoc::ShowTrack(int track, const std::string& child) {
  observers_.Notify({DocumentChange::Show, track, child});
}

}  // namespace project
