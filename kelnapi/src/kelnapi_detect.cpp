// The guess of a foreign image file's track type, sector size and medium
// flags from its extension and length.
#include <kelnapi/kelnapi.h>

#include "pathparts.h"

#include <kelnaw32/kelnaw32.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

namespace {

bool divides(int64_t length, int32_t size) {
  return length % size == 0;
}

bool extensionIs(const std::string& ext, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (st_stricmp(ext.c_str(), name) == 0)
      return true;
  }
  return false;
}

// Medium flags of a data image by its sector count: the larger the image,
// the larger the medium it needs.
uint32_t mediaFlagsBySize(int64_t sectors, uint32_t byExtension) {
  if (sectors > 11826176)
    return 8192;
  if (sectors > 7361600)
    return 4096;
  if (sectors > 4173824)
    return 16;
  if (sectors > 2298496)
    return 2;
  if (sectors > 445008)
    return 1;
  return byExtension;
}

}  // namespace

int CKELNApi::mf_AutoDetectForeignTrackImageFile(const char* path, TKTrackType* type,
                                                 int32_t* sectorSize, uint32_t* mediaFlags) {
  if (mediaFlags)
    *mediaFlags = 0;
  if (!path || strnlen(path, KELN_PATH_SIZE) == KELN_PATH_SIZE)
    return 0;
  const std::string_view text(path);
  const size_t dot = kelnapi::extensionStart(text);
  const std::string ext(dot == std::string_view::npos ? std::string_view() : text.substr(dot));

  const int64_t length = mf_GetFileLength(path);
  if (length <= 0)
    return 0;

  int32_t size = 0;
  for (int32_t candidate : {2048, 2336, 2340, 2352}) {
    if (divides(length, candidate)) {
      size = candidate;
      break;
    }
  }
  if (size == 0) {
    if (!extensionIs(ext, {".wav"}))
      return 0;
    size = 2352;  // a WAV file's header rarely leaves a whole number of sectors
  }
  if (sectorSize)
    *sectorSize = size;

  TKTrackType found;
  if (extensionIs(ext, {".bd1", ".hd1", ".dv1", ".dvd", ".img", ".md1", ".iso"})) {
    found = TK_TRACK_DATA;
    if (divides(length, 2048))
      size = 2048;
    uint32_t flags = 0;
    if (extensionIs(ext, {".bd1"})) {
      flags = 4096;
    } else if (extensionIs(ext, {".hd1"})) {
      flags = 16;
    } else if (extensionIs(ext, {".dv1", ".dvd", ".img"})) {
      flags = 1;
    }
    flags = mediaFlagsBySize(length / size, flags);
    if (mediaFlags)
      *mediaFlags = flags;
  } else if (extensionIs(ext, {".xa", ".cdi"})) {
    found = extensionIs(ext, {".xa"}) ? TK_TRACK_CDROM_XA : TK_TRACK_CDI;
    if (divides(length, 2336)) {
      size = 2336;
    } else if (divides(length, 2340)) {
      size = 2340;
    }
  } else if (extensionIs(ext, {".rdb", ".rba", ".rbm", ".rbl", ".wav"})) {
    found = TK_TRACK_AUDIO;
    if (divides(length, 2352))
      size = 2352;
  } else {
    return 0;
  }
  if (sectorSize)
    *sectorSize = size;
  if (type)
    *type = found;
  return 1;
}
