// The files and folders of the current track: one engine call each, on a
// valid track image only.
#include <project/model/kelndoc.h>

#include <kelntk32/errors.h>

#include <cstdio>
#include <cstring>

#include <project/model/commandmode.h>
#include <project/model/entrynames.h>

namespace project {

// The engine call runs only on a valid track, so the lambdas passed in use m_pTrackImage without a
// check of their own. Any failure, including having no valid track, leaves its reason in
// m_LastFileError. A success leaves that field as it was, so it describes the latest failure, not
// the latest call.
bool CKelnDoc::FileCall(const std::function<int(TKError_t*)>& call) {
  if (!m_pTrackImage || !m_pTrackImage->mf_IsValid()) {
    m_LastFileError = TKError_t{};
    std::snprintf(m_LastFileError.ErrorText, sizeof m_LastFileError.ErrorText,
                  "No track of the project is open.");
    return false;
  }
  TKError_t err{};
  if (call(&err) != 0)
    return true;
  m_LastFileError = err;
  return false;
}

// The refusal is filled in as an engine error would be, so readers of m_LastFileError see one
// form. It always returns false, so callers can return it directly.
bool CKelnDoc::RefuseName(const std::string& name) {
  m_LastFileError = TKError_t{};
  m_LastFileError.ErrorClass = TK_CLASS_ENGINE;
  m_LastFileError.ErrorCode = TK_ERR_INVALID_ARGUMENT;
  std::snprintf(m_LastFileError.ErrorText, sizeof m_LastFileError.ErrorText,
                "\"%s\" is not a name a file or folder can take.", name.c_str());
  return false;
}

// An empty current directory is written back as the root into m_TrackInfo itself. The returned
// pointer is into m_szDirBuffer, which the next call overwrites, so callers keep a std::string
// copy.
const char* CKelnDoc::GetCurrentDirectory() {
  char* folder = m_TrackInfo.CurrentDirectory;
  if (folder[0] == '\0')
    std::strcpy(folder, "\\");
  const std::size_t length = strnlen(folder, sizeof m_TrackInfo.CurrentDirectory);
  // The last character is dropped when there are two or more: "\A\DOCS\" gives "\A\DOCS", while
  // the root "\" of length 1 stays.
  const std::size_t kept = length < 2 ? length : length - 1;
  std::memcpy(m_szDirBuffer, folder, kept);
  m_szDirBuffer[kept] = '\0';
  return m_szDirBuffer;
}

bool CKelnDoc::ChangeDirectory(const std::string& path) {
  // Audio tracks have no folders to enter.
  if (m_TrackInfo.TrackType == TK_TRACK_AUDIO || !m_pTrackImage)
    return false;
  WaitCursor wait(ui_);
  bool changed = false;
  {
    CommandModeBracket bracket(*m_pTrackImage, kModeChangeDir);
    TKError_t err{};
    changed = m_pTrackImage->mf_ChangeDir(path.c_str(), &err) != 0;
  }
  // The track info is refreshed even after a failed change, so that GetCurrentDirectory reads the
  // folder the engine is in.
  RefreshTrackInfo();
  return changed;
}

// Names and sources are UTF-8 throughout, so they reach the views unchanged.
bool CKelnDoc::GetFirstFile(FileInfo_t& info) {
  // Listing errors are dropped: false ends a listing both at its end and on failure. GetFirstFile
  // and GetNextFile move the engine's single listing position.
  TKError_t err{};
  return m_pTrackImage && m_pTrackImage->mf_IsValid() &&
         m_pTrackImage->mf_GetFirstFile(&info, &err);
}

bool CKelnDoc::GetNextFile(FileInfo_t& info) {
  TKError_t err{};
  return m_pTrackImage && m_pTrackImage->mf_IsValid() && m_pTrackImage->mf_GetNextFile(&info, &err);
}

bool CKelnDoc::CopyFileToImage(const std::string& hostFile) {
  return FileCall([&](TKError_t* err) { return m_pTrackImage->mf_Copy(hostFile.c_str(), err); });
}

bool CKelnDoc::CopyTreeToImage(const std::string& hostFolder, const std::string& target) {
  return FileCall([&](TKError_t* err) {
    return m_pTrackImage->mf_CopyTree(hostFolder.c_str(), target.c_str(), err);
  });
}

bool CKelnDoc::DeleteTree(const std::string& folder) {
  return FileCall([&](TKError_t* err) { return m_pTrackImage->mf_DelTree(folder.c_str(), err); });
}

bool CKelnDoc::DeleteImageFile(const std::string& name) {
  return FileCall([&](TKError_t* err) { return m_pTrackImage->mf_DelFile(name.c_str(), err); });
}

bool CKelnDoc::RenameImageFile(const std::string& oldName, const std::string& newName) {
  // The new name is checked before the engine sees it.
  if (!IsNewEntryName(newName))
    return RefuseName(newName);
  return FileCall([&](TKError_t* err) {
    return m_pTrackImage->mf_Rename(oldName.c_str(), newName.c_str(), err);
  });
}

bool CKelnDoc::NewDirectory(const std::string& name) {
  if (!IsNewEntryName(name))
    return RefuseName(name);
  return FileCall([&](TKError_t* err) { return m_pTrackImage->mf_NewDir(name.c_str(), err); });
}

bool CKelnDoc::SetFileModeOwnerGroup(const std::string& name, uint32_t mode, int owner, int group,
                                     int flag) {
  if (!m_pTrackImage || !m_pTrackImage->mf_IsValid())
    return false;
  // The first failure's text is the one kept: the later calls may fail
  // only because of it.
  TKError_t err[3] = {};
  // All three calls run even after one fails. With mode set and owner and group failing, the index
  // is 1, so the owner's text is kept.
  const bool modeSet = m_pTrackImage->mf_ChangeFileMode(mode, name.c_str(), flag, &err[0]) != 0;
  const bool ownerSet = m_pTrackImage->mf_ChangeFileOwner(owner, name.c_str(), flag, &err[1]) != 0;
  const bool groupSet = m_pTrackImage->mf_ChangeFileGroup(group, name.c_str(), flag, &err[2]) != 0;
  if (!modeSet || !ownerSet || !groupSet)
    m_LastFileError = err[!modeSet ? 0 : !ownerSet ? 1 : 2];
  return modeSet && ownerSet && groupSet;
}

bool CKelnDoc::SetActiveFileSystems(int a, int b, int c) {
  TKError_t err{};
  // Unlike FileCall, a failure here leaves m_LastFileError untouched.
  return m_pTrackImage && m_pTrackImage->mf_IsValid() &&
         m_pTrackImage->mf_SetActiveFileSystems(a, b, c, &err);
}

bool CKelnDoc::ConvertMP3ToWav(const std::string& source, const std::string& target) {
  TKError_t err{};
  return m_pTrackImage && m_pTrackImage->mf_IsValid() &&
         m_pTrackImage->mf_ConvertMP3ToWav(source.c_str(), target.c_str(), &err);
}

bool CKelnDoc::IsImageDirectoryEmpty(const std::string& folder) {
  const std::string current = GetCurrentDirectory();
  // A folder that is not there holds nothing; listing on would list the
  // folder we are in.
  if (!ChangeDirectory(folder))
    return true;
  FileInfo_t entry{};
  const bool empty = !GetFirstFile(entry);
  // Back to the folder we came from, which is still there.
  (void)ChangeDirectory(current);
  return empty;
}

bool CKelnDoc::GetTrackFileEntry(std::string& entry) const {
  // When the track has no file entry, entry is left untouched.
  if (!m_TrackInfo.HasFileEntry)
    return false;
  entry.assign(m_TrackInfo.FileEntry, strnlen(m_TrackInfo.FileEntry, sizeof m_TrackInfo.FileEntry));
  return true;
}

}  // namespace project
