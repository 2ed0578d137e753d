/*
 * Implements INITCDR, EXITCDR and SETCDRPARMS. These open and close the recorder that handle-less
 * commands use, and change one of its parameters. INITCDR picks a recorder in a fixed order,
 * stores its handle in the engine state's commandDevice, and releases any handle stored there
 * before. EXITCDR closes that handle. SETCDRPARMS looks up its key in a table of offsets into
 * RecParamsEx_t and parses the value by the key's kind before entering run. Inside run it writes
 * the value into the record kept for the recorder.
 */
#include "commands/recordercommands.h"

#include "core/enginecore.h"
#include "core/errorrecord.h"
#include "devices/recorderdevice.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>

namespace keln::tk {

namespace {

// Boolean and SessionBit accept the same text. They differ only in store, where SessionBit
// replaces bit 0 of a 32-bit field and keeps the field's other bits.
enum class ValueKind { Boolean, Number, WriteMethod, SessionBit };

// One key of SETCDRPARMS: where its value goes in RecParamsEx_t.
struct ParamKey {
  const char* key;
  std::size_t offset;
  std::size_t size;  // 2 or 4 bytes
  ValueKind kind;
};

// offsetof and sizeof of the named member fill each row, so the table follows RecParamsEx_t's
// layout without numbers written by hand.
#define KEY(name, field, kind) \
  { name, offsetof(RecParamsEx_t, field), sizeof(RecParamsEx_t::field), ValueKind::kind }

// Lookup is a linear, case-insensitive scan in this order, so a key listed twice would only ever
// match its first row. NrOfCopiesToWrite is the one key whose text differs from its field's name
// (NrOfCopies).
const ParamKey kKeys[] = {
    KEY("WriteEnable", WriteEnable, Boolean),
    KEY("WriteMethodCD", WriteMethodCD, WriteMethod),
    KEY("WriteMethodDVD", WriteMethodDVD, WriteMethod),
    KEY("WriteCDRSpeed", WriteCDRSpeed, Number),
    KEY("WriteCDRWSpeed", WriteCDRWSpeed, Number),
    KEY("WriteDVDRSpeed", WriteDVDRSpeed, Number),
    KEY("WriteDVDRWSpeed", WriteDVDRWSpeed, Number),
    KEY("ReadCDSpeedData", ReadCDSpeedData, Number),
    KEY("ReadCDRWSpeedData", ReadCDRWSpeedData, Number),
    KEY("ReadCDSpeedAudio", ReadCDSpeedAudio, Number),
    KEY("ReadCDRWSpeedAudio", ReadCDRWSpeedAudio, Number),
    KEY("ReadDVDSpeed", ReadDVDSpeed, Number),
    KEY("ReadDVDRWSpeed", ReadDVDRWSpeed, Number),
    KEY("VerifyAfterWrite", VerifyAfterWrite, Boolean),
    KEY("EjectAfterWrite", EjectAfterWrite, Boolean),
    KEY("Fixation", Fixation, Boolean),
    KEY("MultiSessionCD", MultiSessionCD, SessionBit),
    KEY("AllowDiscOverflow", AllowDiscOverflow, Boolean),
    KEY("WriteBurnProof", WriteBurnProof, Boolean),
    KEY("NrOfCopiesToWrite", NrOfCopies, Number),
    KEY("DiscInfoRetries", DiscInfoRetries, Number),
    KEY("ScanIndexes", ScanIndexes, Boolean),
    KEY("ScanIndexCheckCRC", ScanIndexCheckCRC, Boolean),
    KEY("ScanIndexCheckATime", ScanIndexCheckATime, Boolean),
    KEY("CorrectPostgap", CorrectPostgap, Boolean),
    KEY("C2ReadErrorRetries", C2ReadErrorRetries, Number),
};

#undef KEY

bool sameText(const std::string& a, const char* b) {
  // Lengths are compared first, so std::equal never reads past the end of b. Characters compare
  // after tolower, so "writeenable" matches "WriteEnable".
  return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

const ParamKey* findKey(const std::string& key) {
  for (const ParamKey& k : kKeys)
    if (sameText(key, k.key))
      return &k;
  return nullptr;
}

// A decimal number of at most `maximum`; false for anything else.
bool parseDecimal(const std::string& text, uint32_t maximum, uint32_t& out) {
  // At most ten digits and a 64-bit sum keep n from overflowing. The largest ten-digit text,
  // 9999999999, fits in uint64_t and is then refused by the maximum.
  if (text.empty() || text.size() > 10)
    return false;
  uint64_t n = 0;
  for (char c : text) {
    // Signs, spaces and hex digits are refused, so "+16", " 16" and "0x10" all fail.
    if (c < '0' || c > '9')
      return false;
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  if (n > maximum)
    return false;
  out = static_cast<uint32_t>(n);
  return true;
}

bool parseBoolean(const std::string& text, uint32_t& out) {
  // TRUE and FALSE match in any case. The digits match only as exactly "1" and "0", so "01" and
  // "2" fail.
  if (sameText(text, "TRUE") || text == "1")
    out = 1;
  else if (sameText(text, "FALSE") || text == "0")
    out = 0;
  else
    return false;
  return true;
}

// The value of `key` as its field takes it; false with a reason otherwise.
bool parseValue(const ParamKey& key, const std::string& text, uint32_t& out, std::string& why) {
  switch (key.kind) {
    case ValueKind::Boolean:
    case ValueKind::SessionBit:
      why = "TRUE or FALSE";
      return parseBoolean(text, out);
    case ValueKind::WriteMethod:
      why = "a write method from 1 to 5";
      // parseDecimal refuses values above TK_WM_RAW_DAO, and the second test refuses values below
      // TK_WM_DAO. why gives the range as 1 to 5.
      return parseDecimal(text, TK_WM_RAW_DAO, out) && out >= TK_WM_DAO;
    case ValueKind::Number:
      why = "a decimal number from 0 to 65535";
      return parseDecimal(text, 0xFFFF, out);
  }
  // Reached only when kind holds a value outside the enum's four.
  return false;
}

void store(RecParamsEx_t& rec, const ParamKey& key, uint32_t value) {
  // The field is reached by its byte offset and accessed with memcpy, so no pointer to a member of
  // the record is formed or dereferenced.
  char* at = reinterpret_cast<char*>(&rec) + key.offset;
  if (key.kind == ValueKind::SessionBit) {
    uint32_t bits = 0;
    std::memcpy(&bits, at, sizeof bits);
    // Only bit 0 changes. With stored bits 0x6, a value of 1 gives 0x7 and a value of 0 gives 0x6.
    // The field is read as four bytes.
    value = (bits & ~1u) | value;
  }
  if (key.size == sizeof(uint16_t)) {
    // A 2-byte field keeps the low 16 bits. Number values are capped at 65535 and booleans are 0
    // or 1, so nothing is cut off.
    uint16_t v = static_cast<uint16_t>(value);
    std::memcpy(at, &v, sizeof v);
  } else {
    std::memcpy(at, &value, sizeof value);
  }
}

}  // namespace

int commandInitCdr(const CommandCall& call, TKError_t* err) {
  if (call.words.size() > 2)
    return fail(err, TK_CLASS_ENGINE, TK_ERR_COMMAND_SYNTAX,
                "INITCDR: takes at most the recorder to open (bus:target or its drive text)");
  // A non-null context is taken as a RecParamsEx_t. One whose Interface pointer is null is refused
  // before run, because the branch below dereferences Interface.
  const auto* rec = static_cast<const RecParamsEx_t*>(call.context);
  if (rec && !rec->Interface)
    return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                "INITCDR: the record's interface block is missing");
  return EngineCore::instance().run("INITCDR", err, [&](EngineState& s) {
    TKHandle h = 0;
    // Order of choice: a recorder named in the command, then the context record's address, then
    // the host's choice, then the address in the recorder defaults.
    if (call.words.size() == 2) {
      h = openRecorderNamed(s, call.words[1], "INITCDR", err);
    } else if (rec) {
      h = openRecorderAt(s, rec->Interface->BusID, rec->Interface->TargetID, "INITCDR", err);
    } else if (s.commandRecorder.chosen) {
      // The host's user chose the recorder, or chose none: no other one is
      // taken in its place.
      const std::optional<Address>& at = s.commandRecorder.address;
      if (!at)
        return fail(err, TK_CLASS_ENGINE, TK_ERR_NO_RECORDER,
                    "INITCDR: no recorder is selected; select one, or name it: INITCDR "
                    "bus:target or its drive text");
      h = openRecorderAt(s, at->bus, at->target, "INITCDR", err);
    } else {
      const SCSIParams_t& named = s.recorderDefaults.interface;
      h = openRecorderAt(s, named.BusID, named.TargetID, "INITCDR", err);
    }
    if (!h)
      return 0;
    // A second INITCDR replaces the recorder the first one opened.
    // One the batch closed itself is gone already: nothing is left to close.
    if (s.commandDevice != 0)
      (void)s.handles.remove(s.commandDevice);
    s.commandDevice = h;
    return 1;
  });
}

int commandExitCdr(const CommandCall& call, TKError_t* err) {
  if (call.words.size() != 1)
    return fail(err, TK_CLASS_ENGINE, TK_ERR_COMMAND_SYNTAX, "EXITCDR: takes no arguments");
  return EngineCore::instance().run("EXITCDR", err, [&](EngineState& s) {
    if (s.commandDevice == 0)
      return fail(err, TK_CLASS_ENGINE, TK_ERR_BAD_HANDLE,
                  "EXITCDR: no recorder was opened with INITCDR");
    // Only the recorder INITCDR stored is closed; the handle that came with the call plays no part
    // here.
    return closeRecorder(s, s.commandDevice, "EXITCDR", err);
  });
}

int commandSetCdrParms(const CommandCall& call, TKError_t* err) {
  if (call.words.size() != 3)
    return fail(err, TK_CLASS_ENGINE, TK_ERR_COMMAND_SYNTAX,
                "SETCDRPARMS: needs a key and a value, as in SETCDRPARMS WriteCDRSpeed 16");
  const std::string& keyText = call.words[1];
  const std::string& valueText = call.words[2];
  const ParamKey* key = findKey(keyText);
  if (!key)
    return fail(err, TK_CLASS_ENGINE, TK_ERR_COMMAND_SYNTAX,
                format("SETCDRPARMS: unknown key \"%s\"", keyText.c_str()));
  uint32_t value = 0;
  std::string why;
  // The key and value are both checked before run, so a bad value fails without touching the
  // recorder or its record.
  if (!parseValue(*key, valueText, value, why))
    return fail(
        err, TK_CLASS_ENGINE, TK_ERR_COMMAND_SYNTAX,
        format("SETCDRPARMS: %s takes %s, not \"%s\"", key->key, why.c_str(), valueText.c_str()));
  return EngineCore::instance().run("SETCDRPARMS", err, [&](EngineState& s) {
    Device* d = openRecorder(s, call.handle, "SETCDRPARMS", err);
    if (!d)
      return 0;
    // Only the field the key names is written; every other parameter in the recorder's record
    // keeps its value.
    store(recorderParams(s, *d).rec, *key, value);
    return 1;
  });
}

}  // namespace keln::tk
