/*
 * Turns the JUKEINFO and MOVEMEDIUM command words into engine calls on the command's handle.
 * JUKEINFO fetches the jukebox's element record and writes a heading, then one line per element:
 * the mailbox, then the drives, then the slots. Each list is bounded by both the count the engine
 * reports and the size of the record's flag array. MOVEMEDIUM checks both element numbers before
 * the engine is called.
 */
#include "commands/jukeboxcommands.h"

#include "core/enginecore.h"
#include "core/errorrecord.h"

#include <kelntk32/engine.h>

#include <charconv>

namespace keln::tk {

namespace {

// An element number: decimal, 1 to 65535.
bool parseElement(const std::string& text, uint16_t& out) {
  unsigned value = 0;
  // from_chars must use up the whole text. So "12x", "-1" and an empty text fail, as do 0 and
  // anything above 65535, such as 70000.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || value == 0 || value > 0xFFFF)
    return false;
  out = static_cast<uint16_t>(value);
  return true;
}

const char* holds(uint8_t flags) {
  // Only bit 0 of an element's flags is read; a value with bit 0 clear prints "empty" whatever
  // other bits it has.
  return (flags & 1) ? "medium present" : "empty";
}

}  // namespace

int commandJukeInfo(const CommandCall& call, TKError_t* err) {
  if (call.words.size() != 1)
    return fail(err, TK_CLASS_ENGINE, TK_ERR_COMMAND_SYNTAX, "JUKEINFO: takes no arguments");
  JukeInfo_t info{};
  if (!tk_jukeinfo(call.mode, err, &info, call.handle))
    return 0;
  EngineCore& core = EngineCore::instance();
  core.writeLine(format("Jukebox %s %s %s: %u slots, %u drives", info.Vendor, info.Product,
                        info.Revision, static_cast<unsigned>(info.NrOfSlots),
                        static_cast<unsigned>(info.NrOfDrives)));
  core.writeLine(format("Element 2001 (mailbox): %s", holds(info.MailboxFlags)));
  // The loop stops at the smaller of NrOfDrives and the array's byte size, so a larger reported
  // count never reads past the array. Drive i is printed as element 1001 + i, so the first drive
  // is 1001.
  for (unsigned i = 0; i < info.NrOfDrives && i < sizeof info.DriveFlags; ++i)
    core.writeLine(format("Element %u (drive %u): %s", 1001 + i, i + 1, holds(info.DriveFlags[i])));
  for (unsigned i = 0; i < info.NrOfSlots && i < sizeof info.SlotFlags; ++i)
    core.writeLine(format("Element %u (slot %u): %s", i + 1, i + 1, holds(info.SlotFlags[i])));
  return 1;
}

int commandMoveMedium(const CommandCall& call, TKError_t* err) {
  uint16_t from = 0;
  uint16_t to = 0;
  if (call.words.size() != 3 || !parseElement(call.words[1], from) ||
      !parseElement(call.words[2], to))
    return fail(err, TK_CLASS_ENGINE, TK_ERR_COMMAND_SYNTAX,
                "MOVEMEDIUM: needs two element numbers, as in MOVEMEDIUM 1 1001");
  return tk_movemedium(call.mode, err, from, to, call.handle);
}

}  // namespace keln::tk
