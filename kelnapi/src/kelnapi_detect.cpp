// The guess of a foreign image file's track type, sector size and medium
// flags: from the ISO 9660 volume descriptor it holds, else from its
// extension and length.
#include <kelnapi/kelnapi.h>

#include "pathparts.h"
#include "regularfile.h"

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

// The medium flags a data image's extension stands for.
uint32_t dataExtensionFlags(const std::string& ext) {
  if (extensionIs(ext, {".bd1"}))
    return 4096;
  if (extensionIs(ext, {".hd1"}))
    return 16;
  if (extensionIs(ext, {".dv1", ".dvd", ".img"}))
    return 1;
  return 0;
}

// The bytes of a sector that an ISO 9660 volume descriptor starts with: its
// kind (boot record, primary, supplementary, partition, or the set's end),
// "CD001" and version 1.
bool isVolumeDescriptor(const unsigned char* d) {
  const unsigned char kind = d[0];
  return (kind <= 3 || kind == 255) && std::memcmp(d + 1, "CD001", 5) == 0 && d[6] == 1;
}

// Whether the image's sector 16, where every ISO 9660 file system starts,
// holds a volume descriptor in the sector layout given: `header` bytes of
// the sector before its data (16 for a raw sector of mode 1, 24 for mode 2
// form 1, 8 for a mode 2 sector without sync and header).
bool descriptorAt(int fd, int32_t sectorSize, int header) {
  unsigned char d[7];
  const off_t at = static_cast<off_t>(16) * sectorSize + header;
  return ::pread(fd, d, sizeof d, at) == static_cast<ssize_t>(sizeof d) && isVolumeDescriptor(d);
}

// A raw sector's mode (1 or 2) when sector 16 starts with the sync
// pattern; 0 otherwise.
int rawMode(int fd) {
  static const unsigned char kSync[12] = {0,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};
  unsigned char head[16];
  if (::pread(fd, head, sizeof head, static_cast<off_t>(16) * 2352) !=
          static_cast<ssize_t>(sizeof head) ||
      std::memcmp(head, kSync, sizeof kSync) != 0)
    return 0;
  return head[15] == 1 || head[15] == 2 ? head[15] : 0;
}

// The track type and sector size of an image that holds an ISO 9660 file
// system, whatever its name and even when it was cut short: false when none
// is found. Its length says nothing then, and a guess from it would offer a
// cut data image as audio.
bool guessFromDescriptor(int fd, TKTrackType* type, int32_t* sectorSize) {
  if (descriptorAt(fd, 2048, 0)) {
    *type = TK_TRACK_DATA;
    *sectorSize = 2048;
    return true;
  }
  if (const int mode = rawMode(fd); mode && descriptorAt(fd, 2352, mode == 1 ? 16 : 24)) {
    *type = mode == 1 ? TK_TRACK_DATA : TK_TRACK_CDROM_XA;
    *sectorSize = 2352;
    return true;
  }
  if (descriptorAt(fd, 2336, 8)) {
    *type = TK_TRACK_CDROM_XA;
    *sectorSize = 2336;
    return true;
  }
  return false;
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

  int64_t length = -1;
  const int fd = kelnapi::openRegularFile(path, &length);
  if (fd < 0)
    return 0;
  TKTrackType described = TK_TRACK_DATA;
  int32_t describedSize = 0;
  const bool hasDescriptor = length > 0 && guessFromDescriptor(fd, &described, &describedSize);
  ::close(fd);
  if (length <= 0)
    return 0;
  if (hasDescriptor) {
    if (sectorSize)
      *sectorSize = describedSize;
    if (type)
      *type = described;
    if (mediaFlags && described == TK_TRACK_DATA)
      *mediaFlags = mediaFlagsBySize(length / describedSize, dataExtensionFlags(ext));
    return 1;
  }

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
    const uint32_t flags = mediaFlagsBySize(length / size, dataExtensionFlags(ext));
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
