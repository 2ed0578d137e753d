// Entry points: the jukeboxes of the world, addressed through the device
// handle of an open recorder that is one of their drives (normally the
// writer). Elements: slot i is i + 1, drive i is 1001 + i, the mailbox 2001.
// A disc moved into a drive is the disc that drive's recorder then reports.

#include "core/calltrace.h"
#include "core/enginecore.h"
#include "core/errorrecord.h"
#include "core/textfield.h"
#include "devices/recorderdevice.h"

#include <kelntk32/engine.h>

#include <algorithm>

using namespace keln::tk;

namespace {

constexpr uint16_t kFirstDrive = 1001;
constexpr uint16_t kMailbox = 2001;
constexpr uint8_t kMediumPresent = 0x01;

EngineCore& core() {
  return EngineCore::instance();
}

// The jukebox that the recorder behind `handle` sits in; null with `err`
// filled when the handle is no open recorder or its device is in no jukebox.
Device* jukeboxOf(EngineState& s, TKHandle handle, const char* function, TKError_t* err) {
  const Device* recorder = openRecorder(s, handle, function, err);
  if (!recorder)
    return nullptr;
  for (Device& d : s.world.devices) {
    if (d.kind != kKindJukebox)
      continue;
    const std::vector<std::string>& drives = d.jukebox.drives;
    if (std::find(drives.begin(), drives.end(), recorder->id) != drives.end())
      return &d;
  }
  fail(err, TK_CLASS_ENGINE, TK_ERR_NOT_IN_JUKEBOX,
       format("%s: the recorder %s is not a drive of a jukebox", function,
              deviceText(*recorder).c_str()));
  return nullptr;
}

// One element of a jukebox: where its disc id is kept, and for a drive the
// drive's device.
struct Element {
  std::string* disc = nullptr;
  Device* drive = nullptr;
};

bool findElement(EngineState& s, Device& jukebox, uint16_t number, Element& out) {
  JukeboxParts& j = jukebox.jukebox;
  if (number >= 1 && number <= j.slotDiscs.size()) {
    out = {&j.slotDiscs[number - 1], nullptr};
    return true;
  }
  if (number >= kFirstDrive && number - kFirstDrive < static_cast<int>(j.drives.size())) {
    for (Device& d : s.world.devices)
      if (d.id == j.drives[number - kFirstDrive]) {
        out = {&d.disc, &d};
        return true;
      }
    return false;
  }
  if (number == kMailbox) {
    out = {&j.mailboxDisc, nullptr};
    return true;
  }
  return false;
}

// The element's name in texts: "slot 3", "drive 1", "the mailbox".
std::string elementName(uint16_t number) {
  if (number == kMailbox)
    return "the mailbox";
  if (number >= kFirstDrive)
    return format("drive %u", static_cast<unsigned>(number - kFirstDrive + 1));
  return format("slot %u", static_cast<unsigned>(number));
}

}  // namespace

extern "C" {

int tk_jukeinfo(uint16_t mode, TKError_t* err, JukeInfo_t* info, TKHandle device) {
  TK_TRACE(TA(mode), TA(info), TA(device));
  return core().run(__func__, err, [&](EngineState& s) {
    Device* jukebox = jukeboxOf(s, device, "tk_jukeinfo", err);
    if (!jukebox)
      return 0;
    if (!info)
      return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                  "tk_jukeinfo: the information record is missing");
    if (infoFault(s, *jukebox, "tk_jukeinfo", err))
      return 0;
    const JukeboxParts& j = jukebox->jukebox;
    *info = JukeInfo_t{};
    copyField(info->Vendor, jukebox->vendor);
    copyField(info->Product, jukebox->product);
    copyField(info->Revision, jukebox->revision);
    info->NrOfSlots = static_cast<uint16_t>(j.slotDiscs.size());
    for (std::size_t i = 0; i < j.slotDiscs.size() && i < sizeof info->SlotFlags; ++i)
      info->SlotFlags[i] = j.slotDiscs[i].empty() ? 0 : kMediumPresent;
    info->MailboxFlags = j.mailboxDisc.empty() ? 0 : kMediumPresent;
    info->NrOfDrives = static_cast<uint16_t>(j.drives.size());
    for (std::size_t i = 0; i < j.drives.size() && i < sizeof info->DriveFlags; ++i) {
      const Device* drive = s.world.findDevice(j.drives[i]);
      info->DriveFlags[i] = drive && !drive->disc.empty() ? kMediumPresent : 0;
    }
    return 1;
  });
}

int tk_movemedium(uint16_t mode, TKError_t* err, uint16_t from, uint16_t to, TKHandle device) {
  TK_TRACE(TA(mode), TA(from), TA(to), TA(device));
  return core().run(__func__, err, [&](EngineState& s) {
    Device* jukebox = jukeboxOf(s, device, "tk_movemedium", err);
    if (!jukebox)
      return 0;
    Element source, target;
    for (auto [number, element] : {std::pair{from, &source}, std::pair{to, &target}})
      if (!findElement(s, *jukebox, number, *element))
        return fail(err, TK_CLASS_ENGINE, TK_ERR_NO_ELEMENT,
                    format("tk_movemedium: the jukebox %s has no element %u",
                           deviceText(*jukebox).c_str(), static_cast<unsigned>(number)));
    if (source.disc->empty())
      return fail(err, TK_CLASS_ENGINE, TK_ERR_ELEMENT_EMPTY,
                  format("tk_movemedium: %s of the jukebox %s holds no medium",
                         elementName(from).c_str(), deviceText(*jukebox).c_str()));
    if (!target.disc->empty())
      return fail(err, TK_CLASS_ENGINE, TK_ERR_ELEMENT_FULL,
                  format("tk_movemedium: %s of the jukebox %s already holds a medium",
                         elementName(to).c_str(), deviceText(*jukebox).c_str()));
    for (const Element* e : {&source, &target})
      if (e->drive && core().jobs().working(e->drive->id))
        return fail(err, TK_CLASS_ENGINE, TK_ERR_DEVICE_BUSY,
                    format("tk_movemedium: %s works on its disc", deviceText(*e->drive).c_str()));
    target.disc->swap(*source.disc);
    // The changer loads the drive: its recorder sees the disc at once.
    if (target.drive)
      target.drive->trayOpen = false;
    s.lines.push_back(format("Jukebox %s: a medium moved from %s to %s",
                             deviceText(*jukebox).c_str(), elementName(from).c_str(),
                             elementName(to).c_str()));
    return 1;
  });
}

int tk_jukemediascan(uint16_t mode, TKError_t* err, TKHandle device) {
  TK_TRACE(TA(mode), TA(device));
  return core().run(__func__, err, [&](EngineState& s) {
    Device* jukebox = jukeboxOf(s, device, "tk_jukemediascan", err);
    if (!jukebox)
      return 0;
    if (infoFault(s, *jukebox, "tk_jukemediascan", err))
      return 0;
    const JukeboxParts& j = jukebox->jukebox;
    std::size_t media = j.mailboxDisc.empty() ? 0 : 1;
    for (const std::string& disc : j.slotDiscs)
      media += disc.empty() ? 0 : 1;
    for (const std::string& id : j.drives)
      if (const Device* drive = s.world.findDevice(id); drive && !drive->disc.empty())
        ++media;
    s.lines.push_back(
        format("Jukebox %s: media scan found %zu media", deviceText(*jukebox).c_str(), media));
    return 1;
  });
}

}  // extern "C"
