// Any bytes as a foreign image file opened as a project, under one of the
// names that steer the guess (the first byte picks it): the class layer's
// guess of its track type, sector size and medium reads the file's sector
// 16 in every sector layout, past the file's end too. Guessed or not, never
// a crash; a guess is always one the engine takes for an external track.
#include <kelnapi/kelnapi.h>

#include "scratch.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const char* const kNames[] = {"image.iso", "image.bin", "image.wav", "image.xa",
                                       "image.img", "image.bd1", "image.rba", "image"};
  if (size == 0)
    return 0;
  const std::filesystem::path file =
      fuzz::ScratchFolder("imageguess") / kNames[data[0] % std::size(kNames)];
  fuzz::WriteInput(file, data + 1, size - 1);
  TKTrackType type = TK_TRACK_DATA;
  int32_t sectorSize = 0;
  uint32_t media = 0xFFFF;
  const int guessed =
      CKELNApi::mf_AutoDetectForeignTrackImageFile(file.c_str(), &type, &sectorSize, &media);
  const bool knownSize =
      sectorSize == 2048 || sectorSize == 2336 || sectorSize == 2340 || sectorSize == 2352;
  const bool knownType = type == TK_TRACK_DATA || type == TK_TRACK_CDROM_XA ||
                         type == TK_TRACK_CDI || type == TK_TRACK_AUDIO;
  if (guessed && (!knownSize || !knownType))
    __builtin_trap();
  if (!guessed && sectorSize != 0 && !knownSize)
    __builtin_trap();
  std::filesystem::remove(file);
  return 0;
}
