// Host-path helpers of the session: splitting, extensions, file length, free
// space and full paths, over the small runtime's file helpers.
#include <kelnapi/kelnapi.h>

#include "errorinfo.h"
#include "pathparts.h"
#include "regularfile.h"

#include <kelnaw32/kelnaw32.h>

#include <cstring>
#include <string_view>

namespace {

// The input path as a view; false for null or a path too long for a path
// buffer.
bool viewOf(const char* path, std::string_view* out) {
  if (!path)
    return false;
  const size_t length = strnlen(path, KELN_PATH_SIZE);
  if (length == KELN_PATH_SIZE)
    return false;
  *out = std::string_view(path, length);
  return true;
}

}  // namespace

int CKELNApi::mf_SplitPath(const char* path, char* folder, size_t folderSize, char* name,
                           size_t nameSize) {
  std::string_view text;
  if (!viewOf(path, &text))
    return 0;
  const size_t start = kelnapi::lastComponentStart(text);
  std::string_view folderPart;
  if (start == 1) {
    folderPart = "/";  // a file in the root folder
  } else if (start > 1) {
    folderPart = text.substr(0, start - 1);
  }
  const std::string_view namePart = text.substr(start);
  // Check both sizes before writing either, so a failure touches neither buffer.
  if (!folder || !name || folderPart.size() >= folderSize || namePart.size() >= nameSize) {
    return 0;
  }
  (void)kelnapi::copyText(folderPart, folder, folderSize);  // both sizes checked just above
  (void)kelnapi::copyText(namePart, name, nameSize);
  return 1;
}

int CKELNApi::mf_GetFileExtension(const char* path, char* ext, size_t extSize) {
  std::string_view text;
  if (!viewOf(path, &text))
    return 0;
  const size_t dot = kelnapi::extensionStart(text);
  if (dot == std::string_view::npos) {
    (void)kelnapi::copyText("", ext, extSize);  // no room for it: the 0 says there is none
    return 0;
  }
  return kelnapi::copyText(text.substr(dot), ext, extSize) ? 1 : 0;
}

int CKELNApi::mf_RemoveFileExtension(const char* path, char* out, size_t outSize) {
  std::string_view text;
  if (!viewOf(path, &text))
    return 0;
  return kelnapi::copyText(text.substr(0, kelnapi::extensionStart(text)), out, outSize) ? 1 : 0;
}

int64_t CKELNApi::mf_GetFileLength(const char* path) {
  FT_FILENAME rec;
  if (!ft_make_standard_filename(&rec, path, "", 1))
    return -1;
  int64_t length = -1;
  const int fd = kelnapi::openRegularFile(rec.FullPath, &length);
  if (fd < 0)
    return -1;
  ::close(fd);
  return length;
}

int CKELNApi::mf_GetDiskFreeSpace(const char* folder, uint64_t* freeBytes, uint32_t* extra) {
  // The runtime asks about a probe file inside the folder; the probe itself
  // need not exist.
  char probe[KELN_PATH_SIZE];
  std::string_view text;
  if (!viewOf(folder, &text) || !kelnapi::copyText(text, probe, sizeof probe) ||
      !ft_make_closed_dirspec(probe, sizeof probe) ||
      !st_strcat(probe, "__KELNChk.chk", sizeof probe)) {
    return 0;
  }
  FT_FILENAME rec;
  if (!ft_make_standard_filename(&rec, probe, "", 1))
    return 0;
  uint64_t bytes = 0;
  uint32_t blockSize = 0;
  if (!ft_get_disk_free_space(&rec, &bytes, &blockSize))
    return 0;
  if (freeBytes)
    *freeBytes = bytes;
  if (extra)
    *extra = blockSize;
  return 1;
}

int CKELNApi::mf_MakeFullPath(char* out, size_t outSize, const char* in) {
  FT_FILENAME rec;
  std::string_view text;
  if (!viewOf(in, &text) || !ft_make_standard_filename(&rec, in, "", 0))
    return 0;
  return kelnapi::copyText(rec.FullPath, out, outSize) ? 1 : 0;
}
