#pragma once
// The rules of the write commands that need no window: which chosen file
// names a volume, and what the disc prompt says.
#include <kelntk32/records.h>

#include <cstdint>
#include <string>

namespace shell {

// Extra bits of the writability test.
inline constexpr uint32_t kExtraDualLayer = 0x10000;
inline constexpr uint32_t kExtraPTP = 0x20000;
inline constexpr uint32_t kExtraEncrypted = 0x80000;

// The chosen file without its ".vol" (any case); false for any other name.
[[nodiscard]] bool VolumePathWithoutExtension(const std::string& chosen, std::string* path);
std::string NotAVolumeFileText(const std::string& chosen);

// Whether a writability test's code is about the loaded disc (not blank,
// not writable, of another type, too small), which another disc may mend.
bool IsDiscRefusal(uint32_t code);

// "CD", "DVD single layer", ... of the medium the project needs.
std::string MediaText(PrjMediaType_t media, uint32_t extra);

struct DiscPrompt {
  bool askOverwrite = false;  // ask to overwrite instead of asking for a disc
  std::string text;           // the request for a disc, with its reason
};
// What a project takes and what the loaded disc has free, in sectors of
// 2048 bytes.
struct DiscRoom {
  uint64_t needed = 0;
  uint64_t free = 0;
};
// What the disc prompt's OK does with the tray, and the line that says so.
// A disc that was read but will not do is swapped: OK opens the tray. With
// no disc read, OK closes the tray on the disc the user put in and reads
// again, unless the last OK closed it and still nothing was found: then it
// opens the tray for a disc.
struct TrayStep {
  bool open = false;
  std::string note;
};
TrayStep NextTrayStep(bool discRead, bool openedByPrompt, bool lastStepClosed);

// The request for another disc: `reason` (a line, or empty) before "Insert a
// blank or overwritable disc (type ...) in:" and the recorder's name.
std::string DiscRequestText(const std::string& reason, PrjMediaType_t media, uint32_t extra,
                            const std::string& recorderName);

// After a disc check that did not pass: the disc information was read or
// not, and the writability test's code. A disc too small for the project
// names both sizes when `room` is given.
DiscPrompt DiscPromptFor(bool discRead, uint32_t code, bool allowNotBlank, PrjMediaType_t media,
                         uint32_t extra, const std::string& recorderName,
                         const DiscRoom* room = nullptr);

}  // namespace shell
