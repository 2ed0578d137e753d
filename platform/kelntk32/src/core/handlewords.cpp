/*
 * Turns a handle a call refused into the words a user reads. The device table, with its remembered
 * removed handles, names a recorder, and the volume registry names a volume, live or closed. Each
 * refusal asks first for the kind it needed, then for the other kind, so a wrong kind is named as
 * such, before a generic phrase. The log line keeps the bare number instead.
 */
#include "core/handlewords.h"

#include "core/enginecore.h"
#include "core/usertext.h"

namespace keln::tk {

namespace {

// The recorder behind a live or removed device handle, in words; empty when
// the handle was never a device's.
std::string recorderWords(const EngineState& s, TKHandle handle, bool& closed) {
  uint64_t index = 0;
  closed = false;
  if (!s.handles.find(handle, HandleKind::Device, index)) {
    if (!s.handles.findRemoved(handle, HandleKind::Device, index))
      return {};
    closed = true;
  }
  // An index past the device list gives no words rather than a read out of range.
  if (index >= s.world.devices.size())
    return {};
  return "the recorder " + deviceText(s.world.devices[index]);
}

// The volume behind a live or closed volume handle, in words; empty when
// the handle was never a volume's.
std::string volumeWords(TKHandle handle, bool& closed) {
  volume::VolumeRegistry& volumes = EngineCore::instance().volumes();
  closed = false;
  if (std::shared_ptr<volume::OpenVolume> v = volumes.find(handle))
    return "the volume " + v->vol.name;
  std::string name = volumes.closedName(handle);
  if (name.empty())
    return {};
  closed = true;
  return "the volume " + name;
}

}  // namespace

std::string recorderRefusal(const EngineState& s, TKHandle handle) {
  if (handle == 0)
    return "none is open";
  bool closed = false;
  // The device table is asked first; only when it knows nothing is the handle tried as a volume's,
  // named then as the wrong kind.
  if (std::string recorder = recorderWords(s, handle, closed); !recorder.empty())
    return recorder + (closed ? " was closed" : " is not open");
  if (std::string volume = volumeWords(handle, closed); !volume.empty())
    return volume + " is not a recorder";
  return "the one given is not open";
}

std::string volumeRefusal(const EngineState* s, TKHandle handle) {
  if (handle == 0)
    return "none is open";
  bool closed = false;
  if (std::string volume = volumeWords(handle, closed); !volume.empty())
    return volume + (closed ? " was closed" : " is not open");
  // Without the engine state the device table cannot be read, so a recorder's handle falls through
  // to the generic phrase.
  if (s)
    if (std::string recorder = recorderWords(*s, handle, closed); !recorder.empty())
      return recorder + " is not a volume";
  return "the one given is not open";
}

void logRefusedHandle(const char* function, TKHandle handle) {
  EngineLog& log = EngineCore::instance().log();
  if (!log.active())
    return;
  const auto number = static_cast<unsigned long long>(handle);
  // A function name that is missing from the table of operations gives a line without the
  // operation's words.
  if (const char* words = operationWords(function ? function : ""))
    log.write(format("%s: the handle %llu given was refused", words, number));
  else
    log.write(format("The handle %llu given was refused", number));
}

}  // namespace keln::tk
