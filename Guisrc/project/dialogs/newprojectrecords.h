#pragma once
// The settings records the new-project wizard hands its option pages and
// reads back from them.
#include <cstdint>
#include <string>

namespace project {

struct NewPrjISOSettings_t {
  int32_t nameHandling = 1;  // GenParams_t IsoJolietHandling code, 1-6
  int32_t rockRidge = 0;
  int32_t optimizeForAdding = 0;
  int32_t ownerId = 0;
  int32_t groupId = 0;
  int32_t fileMode = 0;  // nine Unix permission bits
  int32_t dirMode = 0;
};

struct NewPrjUDFSettings_t {
  int32_t trackMethod = 0;  // 0 at-once writing, 1 variable packets, 2 fixed packets
  int32_t dataVersion = 0x102;
  int32_t videoVersion = 0x102;
};

struct NewPrjAudioSettings_t {
  int32_t discAtOnce = 1;  // 0 track at once
  int32_t cdText = 1;
  int32_t pregap = 150;  // frames
};

struct NewPrjBootSettings_t {
  std::string path;
  int32_t mediaType = 0;  // 0 none, 1 floppy 1.2MB, 2 1.44MB, 3 2.88MB, 4 fixed disk
};

}  // namespace project
