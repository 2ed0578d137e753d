// The document's queries on the open volume and its current track.
#include <project/model/kelndoc.h>

#include <kelnapi/kelnapi.h>
#include <kelnaw32/kelnaw32.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include <project/model/commandmode.h>
#include <project/model/projectrules.h>
#include <project/model/volumenames.h>

namespace project {

// Copies the cache that RefreshProject fills. It never calls the engine, so it is only as fresh as
// the last refresh, and it always returns true.
bool CKelnDoc::GetVolumeInfo(CurVolumeInfo_t& info) const {
  info = m_VolumeInfo;
  return true;
}

// Asks the engine afresh and leaves m_VolumeInfo untouched. The result is empty when there is no
// session, when the project is not open, or when the read fails.
std::optional<CurVolumeInfo_t> CKelnDoc::ReadCurrentVolumeInfo() {
  CurVolumeInfo_t info{};
  if (!m_pSession || !IsProjectOpen() || !ReadVolumeInfo(info, kModeVolumeInfo))
    return std::nullopt;
  return info;
}

// Built from a fresh read: the sectors left between MaxSize and VolumeSize, plus a time form
// chosen from the current type and the document's own project type. The result is empty whenever
// ReadCurrentVolumeInfo is.
std::optional<FreeSpace> CKelnDoc::ReadFreeSpace() {
  const std::optional<CurVolumeInfo_t> info = ReadCurrentVolumeInfo();
  if (!info)
    return std::nullopt;
  return FreeSpace{SectorsLeft(info->MaxSize, info->VolumeSize),
                   FreeSpaceAsTime(GetProjectType(), m_nProjectType)};
}

// The flag is stored on every call, but true comes back only on a change from not overfull to
// overfull, so a warning shows once for each crossing; calls with true, true, false, true give
// true, false, false, true.
bool CKelnDoc::BecameOverfull(bool overfull) {
  const bool became = overfull && !m_bOverfull;
  m_bOverfull = overfull;
  return became;
}

// A cached session number of 0, as ClearVolumeInfo leaves it, is reported as 1.
uint16_t CKelnDoc::GetSessionNumber() const {
  return m_VolumeInfo.SessionNumber == 0 ? 1 : m_VolumeInfo.SessionNumber;
}

// Track numbers start at 1. The count is capped at the size of the cached directory, so a larger
// TrackCount cannot index past the array. A number out of range gives 0, as does every track of a
// directory that RefreshProject could not read and zeroed.
int32_t CKelnDoc::GetTrackType(int track) const {
  const int count = std::min<int>(m_VolumeInfo.TrackCount, std::size(m_TrackDir.Tracks));
  if (track < 1 || track > count)
    return 0;
  return m_TrackDir.Tracks[track - 1].TrackType;
}

// Reads the cached track directory, as the two checks after it do; no engine call is made.
bool CKelnDoc::IsVideoTrack(int track) const {
  const int32_t t = GetTrackType(track);
  return t == 25 || t == 26;
}

bool CKelnDoc::IsVCDTrack(int track) const {
  const int32_t t = GetTrackType(track);
  return t == 115 || t == 116;
}

bool CKelnDoc::IsAudioTrack(int track) const {
  return GetTrackType(track) == 200;
}

// Gives an empty string when there is no engine object or when the engine cannot report its
// folder.
std::string CKelnDoc::WorkingDirectory() const {
  char folder[KELN_PATH_SIZE];
  TKError_t err{};
  if (!m_pApi || !m_pApi->mf_GetCurrentWorkingDirectory(folder, sizeof folder, &err))
    return {};
  return folder;
}

// Joins with the folder the engine has now, not with the one in effect when the volume was opened.
std::string CKelnDoc::GetVolumePath() const {
  return JoinFolder(WorkingDirectory(), m_VolumeInfo.VolumeName);
}

// Gives 0 both without a session and when the read fails, so callers cannot tell those cases from
// a real write method of 0.
uint32_t CKelnDoc::GetVolumeWriteMethod() {
  CurVolumeParamsEx_t params{};
  TKError_t err{};
  if (!m_pSession || !m_pSession->mf_GetParams(&params, &err))
    return 0;
  return params.WriteMethod;
}

bool CKelnDoc::GetTrackInfo(CurTrackInfo_t& info) const {
  info = m_TrackInfo;
  return true;
}

bool CKelnDoc::GetTrackParams(TrackParams_t& params) const {
  params = m_TrackParams;
  return true;
}

// The cache shows what the engine kept, which may differ from what was
// asked for: the engine refuses a value it does not take.
bool CKelnDoc::SetTrackParams(const TrackParams_t& params) {
  // Without a track object nothing is written, and true is returned.
  if (!m_pTrackImage)
    return true;
  TKError_t err{};
  const bool set = m_pTrackImage->mf_SetParams(params, &err) != 0;
  // Runs even when the set failed. The result is true only if both the set and the read back
  // succeeded.
  const bool read = m_pTrackImage->mf_GetParams(&m_TrackParams, &err) != 0;
  return set && read;
}

bool CKelnDoc::SetTrackVolumeIdentifier(const std::string& text, TKError_t* error) {
  if (!m_pTrackImage)
    return false;
  TrackParams_t params{};
  TKError_t err{};
  // Read, modify and write back, so every other parameter keeps the engine's value and only the
  // identifier changes.
  bool set = m_pTrackImage->mf_GetParams(&params, &err) != 0;
  if (set) {
    st_strcpy(params.VolumeIdentifier, text.c_str(), sizeof params.VolumeIdentifier - 1);
    set = m_pTrackImage->mf_SetParams(params, &err) != 0;
  }
  // The error is handed out only on failure; on success *error keeps what it held.
  if (!set && error)
    *error = err;
  return set;
}

uint32_t CKelnDoc::GetCurrentTrackWriteKind() {
  if (!IsProjectOpen() || !m_pTrackImage)
    return 0;
  CurTrackInfo_t info{};
  TKError_t err{};
  // The bracket lives until the function returns, so it spans the info read below.
  CommandModeBracket bracket(*m_pTrackImage, kModeWriteKind);
  // Unlike m_TrackInfo, this reads the engine afresh. A result of 0 covers no open project, no
  // track object and a failed read.
  if (!m_pTrackImage->mf_GetInfo(&info, &err, KELN_MODE_OWN))
    return 0;
  return info.WriteKind;
}

bool CKelnDoc::IsPacketWrittenTrack() {
  const uint32_t kind = GetCurrentTrackWriteKind();
  // A 0 from a failed read counts as not packet written.
  return kind == 3 || kind == 4;
}

// Uses the cached current track, not the directory. After ClearTrackInfo the type is 200, which
// matches none of these values.
bool CKelnDoc::IsUDFTrack() const {
  const int32_t t = m_TrackInfo.TrackType;
  return t == 25 || t == 30 || t == 40;
}

bool CKelnDoc::IsPureUDFTrack() const {
  return m_TrackInfo.TrackType == 40;
}

// Asks the engine on each call. A missing track object or a failed read counts as no Joliet names,
// and only handling values 1 and 2 count as Joliet.
bool CKelnDoc::UsesJolietNames() {
  TrackParams_t params{};
  TKError_t err{};
  if (!m_pTrackImage || !m_pTrackImage->mf_GetParams(&params, &err))
    return false;
  return params.IsoJolietHandling == 1 || params.IsoJolietHandling == 2;
}

bool CKelnDoc::IsMixedModeProject() const {
  return IsMixedModeType(GetProjectType());
}

}  // namespace project
