#pragma once
// The bracket around every information read of the document: the toolkit
// object's command mode gets extra bits for the one call and its saved mode
// back afterwards, whatever the call answered (or threw).
#include <kelnapi/toolkitobject.h>

#include <cstdint>

namespace project {

// Extra mode bits of the document's reads; what they mean is the engine's.
inline constexpr uint16_t kModeVolumeInfo = 0x14;
inline constexpr uint16_t kModeInfo = 0x10;
inline constexpr uint16_t kModeWriteKind = 0x13e;
inline constexpr uint16_t kModeChangeDir = 0x4;

class CommandModeBracket {
 public:
  CommandModeBracket(CToolkitObject& object, uint16_t extraBits)
      : object_(object), saved_(object.mf_GetCommandMode()) {
    object_.mf_SetCommandMode(static_cast<uint16_t>(saved_ | extraBits));
  }
  ~CommandModeBracket() { object_.mf_SetCommandMode(saved_); }
  CommandModeBracket(const CommandModeBracket&) = delete;
  CommandModeBracket& operator=(const CommandModeBracket&) = delete;

 private:
  CToolkitObject& object_;
  uint16_t saved_;
};

}  // namespace project
