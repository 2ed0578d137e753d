// Volumes of the working folder: list, delete, convert to physical images;
// the volumes the engine holds open.
#include <kelnapi/kelnapi.h>

#include "errorinfo.h"

#include <algorithm>

int CKELNApi::mf_VDir(_TKVDirVolumeInfo_t** out, TKError_t* err) {
  return tk_vdir(m_CommandMode, err, out);
}

int CKELNApi::mf_DeleteVolName(const char* name, TKError_t* err) {
  return tk_delvol_byname(m_CommandMode, err, name, 0);
}

int CKELNApi::mf_DeleteVolPath(const char* path, TKError_t* err) {
  char folder[KELN_PATH_SIZE];
  char file[KELN_PATH_SIZE];
  char name[KELN_PATH_SIZE];
  if (!mf_SplitPath(path, folder, sizeof folder, file, sizeof file) ||
      !mf_RemoveFileExtension(file, name, sizeof name)) {
    kelnapi::setClassLayerError(err, path && *path ? ERR_TEXT_TOO_LONG : ERR_EMPTY_FILE_NAME, 0);
    return 0;
  }
  const bool switchFolder = folder[0] != '\0';
  char saved[KELN_PATH_SIZE];
  TKError_t scratch{};
  const bool haveSaved =
      mf_GetCurrentWorkingDirectory(saved, sizeof saved, switchFolder ? err : &scratch) != nullptr;
  // Without the saved folder the session could not be put back where it was,
  // so a delete in another folder is not attempted.
  if (switchFolder && (!haveSaved || !mf_SetCurrentWorkingDirectory(folder, err)))
    return 0;

  const int deleted = tk_delvol_byname(m_CommandMode, err, name, 0);
  // The delete's result is the answer; putting the folder back reports into
  // a scratch record so that it never hides the delete's own error.
  if (switchFolder)
    (void)mf_SetCurrentWorkingDirectory(saved, &scratch);
  return deleted;
}

int CKELNApi::mf_ConvertVolumeToPhysical(const char* name, TKError_t* err, uint32_t flags) {
  const TKHandle volume = tk_openvol(m_CommandMode, err, name, 0);
  if (!volume)
    return 0;
  const int converted =
      tk_physvol(m_CommandMode, err, volume, "", static_cast<int>(flags), 0, 0, 0, 0);
  // A failed conversion keeps its own error; closing then reports into a scratch record.
  TKError_t closeErr{};
  tk_closevol(m_CommandMode, converted ? err : &closeErr, volume);
  return converted;
}

int CKELNApi::mf_ShortenedNames(const char* name, std::string* lines, uint32_t* count,
                                TKError_t* err, int track) {
  if (!lines || !count)
    return 0;
  char buffer[4096];
  if (!tk_shortenednames(m_CommandMode, err, name, track, buffer, sizeof buffer, count))
    return 0;
  *lines = buffer;
  return 1;
}

int CKELNApi::mf_GetOpenVolumes(std::vector<TKHandle>* out, TKError_t* err) {
  if (!out)
    return 0;
  out->clear();
  int count = 0;
  if (!tk_openvolumes(m_CommandMode, err, nullptr, 0, &count))
    return 0;
  // A volume opened between the two calls is listed by the next one.
  out->resize(static_cast<std::size_t>(count));
  if (!tk_openvolumes(m_CommandMode, err, out->data(), count, &count))
    return 0;
  out->resize(std::min(out->size(), static_cast<std::size_t>(count)));
  return 1;
}

int CKELNApi::mf_CloseVolume(TKHandle volume, TKError_t* err) {
  return tk_closevol(m_CommandMode, err, volume);
}
