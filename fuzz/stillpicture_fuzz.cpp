// Any bytes as a BMP or a JPEG picture converted to MPEG stills through the
// engine's entry points, as a caller's picture files reach them: refused or
// encoded, never a crash nor a hang. The engine runs once for the whole
// process, over its built-in world and a state folder of the process's own.
#include "startedengine.h"

#include <kelntk32/engine.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::filesystem::path& folder = fuzz::StartedEngine("stillpicture");
  const std::filesystem::path picture = folder / "picture";
  const std::filesystem::path still = folder / "still.mpg";
  fuzz::WriteInput(picture, data, size);
  TKError_t err{};
  // One picture of each kind for each disc: a track's stream of one picture
  // and a segment still.
  tk_ConvertBmpToVCDPic(1, &err, picture.c_str(), still.c_str(), 0, 0, 0);
  tk_ConvertJpegToVCDPic(1, &err, picture.c_str(), still.c_str(), 1, 1, 1);
  tk_ConvertBmptoMpeg(1, &err, picture.c_str(), still.c_str(), 1, 0, 0, 1);
  tk_ConvertJpegtoMpeg(1, &err, picture.c_str(), still.c_str(), 0, 1, 0, 0);
  return 0;
}
