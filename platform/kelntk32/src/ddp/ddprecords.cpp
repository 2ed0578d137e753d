/*
 * Builds and checks the fixed-width ASCII records of a DDP set: the 128-byte DDPID, 128-byte map
 * packets and 64-byte PQ descriptors. Each Field gives a byte offset, a width and the mnemonic
 * used in error texts. Encoders start from an all-blank record and write fields with put and
 * putNumber. Decoders check the size, then that every byte is printable, then read fields with
 * get, text, number or optionalNumber and stop at the first bad one. They set `why` and leave
 * `out` untouched; `out` is assigned only once every check has passed.
 */
#include "ddp/ddprecords.h"

#include <cctype>
#include <cstdio>

namespace keln::tk::ddp {

namespace {

// One field of a record: where it lies, its mnemonic and what it means.
struct Field {
  std::size_t at;
  std::size_t width;
  const char* name;
};

// DDPID.
constexpr Field kLevel{0, 8, "DDPID (level)"};
constexpr Field kUpc{8, 13, "UPC (UPC/EAN code)"};
constexpr Field kMss{21, 8, "MSS (map stream start)"};
constexpr Field kMsl{29, 8, "MSL (map stream length)"};
constexpr Field kMed{37, 1, "MED (media number)"};
constexpr Field kMid{38, 48, "MID (master ID)"};
constexpr Field kType{87, 2, "TYPE (disc type)"};
constexpr Field kNside{89, 1, "NSIDE (number of sides)"};
constexpr Field kSide{90, 1, "SIDE (side)"};
constexpr Field kNlayer{91, 1, "NLAYER (number of layers)"};
constexpr Field kLayer{92, 1, "LAYER (layer)"};
constexpr Field kDir{93, 1, "DIR (direction of translation)"};
constexpr Field kDsize{94, 1, "DSIZE (disc size)"};
constexpr Field kSscrst{95, 1, "SSCRST (security scrambling status)"};
constexpr Field kSscrmd{96, 1, "SSCRMD (security scrambling mode)"};
constexpr Field kCpsraval{97, 1, "CPSRAVAL (copy protection valid)"};
constexpr Field kCpsty{98, 2, "CPSTY (copy protection system type)"};
constexpr Field kRma{100, 2, "RMA (regional coding)"};

// Map packets.
constexpr Field kMpv{0, 4, "MPV (map packet valid)"};
constexpr Field kDst{4, 2, "DST (data stream type)"};
constexpr Field kDsp{6, 8, "DSP (data stream pointer)"};
constexpr Field kDsl{14, 8, "DSL (data stream length)"};
constexpr Field kDss{22, 8, "DSS (data stream start)"};
constexpr Field kSub{30, 8, "SUB (subcode descriptor)"};
constexpr Field kCdm{38, 2, "CDM (CD mode)"};
constexpr Field kSsm{40, 1, "SSM (source storage mode)"};
constexpr Field kScr{41, 1, "SCR (source materials scrambled)"};
constexpr Field kPre1{42, 4, "PRE1 (pregap 1)"};
constexpr Field kPre2{46, 4, "PRE2 (pregap 2)"};
constexpr Field kPst{50, 4, "PST (postgap)"};
constexpr Field kMapMed{54, 1, "MED (media number)"};
constexpr Field kTrk{55, 2, "TRK (track number)"};
constexpr Field kIdx{57, 2, "IDX (index number)"};
constexpr Field kMapIsrc{59, 12, "ISRC (recording code)"};
constexpr Field kSiz{71, 3, "SIZ (size of the data stream identifier)"};
constexpr Field kDsi{74, 17, "DSI (data stream identifier)"};
constexpr Field kOfs{104, 9, "OFS (offset in the file)"};

// PQ descriptors.
constexpr Field kSpv{0, 4, "SPV (subcode packet valid)"};
constexpr Field kPqTrk{4, 2, "TRK (track number)"};
constexpr Field kPqIdx{6, 2, "IDX (index number)"};
constexpr Field kHrs{8, 2, "HRS (hours)"};
constexpr Field kMin{10, 2, "MIN (minutes)"};
constexpr Field kSec{12, 2, "SEC (seconds)"};
constexpr Field kFrm{14, 2, "FRM (frames)"};
constexpr Field kCb1{16, 2, "CB1 (control byte 1)"};
constexpr Field kCb2{18, 2, "CB2 (control byte 2)"};
constexpr Field kPqIsrc{20, 12, "ISRC (recording code)"};
constexpr Field kPqUpc{32, 13, "UPC (UPC/EAN code)"};

// The count replaced equals the count inserted, so the record keeps its length. A shorter text
// leaves the rest of the field as it was, which is blank in a fresh record, and a longer one is
// cut to the width.
void put(std::string& rec, const Field& f, std::string_view text) {
  rec.replace(f.at, std::min(text.size(), f.width), text.substr(0, f.width));
}

// Zero-padded to the field's width: 1234 in an 8-wide field becomes "00001234".
void putNumber(std::string& rec, const Field& f, uint64_t value) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%0*llu", static_cast<int>(f.width),
                static_cast<unsigned long long>(value));
  put(rec, f, buf);
}

// Callers check the record's size first, so every field lies inside it.
std::string_view get(std::string_view rec, const Field& f) {
  return rec.substr(f.at, f.width);
}

// The field without its trailing blanks.
std::string text(std::string_view rec, const Field& f) {
  std::string_view v = get(rec, f);
  // Only trailing blanks go, so leading spaces stay and an all-blank field yields an empty string.
  while (!v.empty() && v.back() == ' ')
    v.remove_suffix(1);
  return std::string(v);
}

bool blank(std::string_view rec, const Field& f) {
  return get(rec, f).find_first_not_of(' ') == std::string_view::npos;
}

// An empty view is not a number, so number and validUpc refuse it.
bool allDigits(std::string_view v) {
  if (v.empty())
    return false;
  for (char c : v)
    if (c < '0' || c > '9')
      return false;
  return true;
}

// Returns false so callers can write `return bad(...)`; the text reads, for example, "SEC
// (seconds) is 61, more than 59".
bool bad(std::string& why, const Field& f, const std::string& what) {
  why = std::string(f.name) + " " + what;
  return false;
}

// Every byte must be a digit, so a field padded with blanks is refused. No numeric field is wider
// than 9 bytes, so the sum cannot overflow uint64_t.
bool number(std::string_view rec, const Field& f, uint64_t& out, std::string& why) {
  const std::string_view v = get(rec, f);
  if (!allDigits(v))
    return bad(why, f, "is not a number (\"" + std::string(v) + "\")");
  out = 0;
  for (char c : v)
    out = out * 10 + static_cast<uint64_t>(c - '0');
  return true;
}

// A field that is blank or a number.
bool optionalNumber(std::string_view rec, const Field& f, std::optional<uint64_t>& out,
                    std::string& why) {
  // Only a fully blank field counts as absent; a part-blank one such as " 12" is refused by
  // number.
  if (blank(rec, f)) {
    out.reset();
    return true;
  }
  uint64_t v = 0;
  if (!number(rec, f, v, why))
    return false;
  out = v;
  return true;
}

// Runs before any field is read, so the character tests below only ever see bytes from 0x20 to
// 0x7E. The byte index in the text counts from 0.
bool printable(std::string_view rec, const char* record, std::string& why) {
  for (std::size_t i = 0; i < rec.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(rec[i]);
    if (c < 0x20 || c > 0x7E) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "%s byte %zu holds 0x%02X, which is not printable ASCII",
                    record, i, c);
      why = buf;
      return false;
    }
  }
  return true;
}

// Reads only the field's first byte; it is used for the one-byte fields.
bool digit(std::string_view rec, const Field& f, uint8_t& out, std::string& why) {
  const char c = rec[f.at];
  if (c < '0' || c > '9')
    return bad(why, f, "is not a digit (\"" + std::string(1, c) + "\")");
  out = static_cast<uint8_t>(c - '0');
  return true;
}

bool oneOf(char c, std::string_view allowed) {
  return allowed.find(c) != std::string_view::npos;
}

}  // namespace

// Callers treat an empty UPC as absent and apply this check only to a given one.
bool validUpc(std::string_view s) {
  return s.size() == 13 && allDigits(s);
}

// Two uppercase letters, three uppercase letters or digits, then seven digits: "AB1CD2345678"
// passes and "ab1CD2345678" does not.
bool validIsrc(std::string_view s) {
  if (s.size() != 12)
    return false;
  for (std::size_t i = 0; i < 12; ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const bool ok = i < 2   ? std::isupper(c)
                    : i < 5 ? (std::isupper(c) || std::isdigit(c))
                            : std::isdigit(c);
    if (!ok)
      return false;
  }
  return true;
}

// The DSI field's 17 bytes bound the length. Spaces, control bytes and both slashes are refused,
// and so are "." and "..", so the name holds no path part.
bool validStreamName(std::string_view s) {
  if (s.empty() || s.size() > 17 || s == "." || s == "..")
    return false;
  for (char c : s)
    if (c <= ' ' || c > '~' || c == '/' || c == '\\')
      return false;
  return true;
}

// MSS, MSL and MED stay blank, which decodeId accepts. The DVD fields are written only for a DVD,
// and a CD record keeps them blank.
std::string encodeId(const DdpId& id) {
  std::string r(kIdBytes, ' ');
  put(r, kLevel, id.level);
  put(r, kUpc, id.upc);
  put(r, kMid, id.masterId);
  put(r, kType, id.type);
  putNumber(r, kNside, id.sides);
  putNumber(r, kSide, id.side);
  putNumber(r, kNlayer, id.layers);
  putNumber(r, kLayer, id.layer);
  if (id.dvd()) {
    put(r, kDir, std::string(1, id.direction));
    put(r, kDsize, std::string(1, id.discSize));
    put(r, kSscrst, std::string(1, id.scrambling));
    put(r, kSscrmd, std::string(1, id.scramblingMode));
    put(r, kCpsraval, id.copyProtectionValid ? "V" : " ");
    put(r, kCpsty, id.copyProtection);
    put(r, kRma, id.regions);
  }
  return r;
}

// The fields are checked in record order. The level is checked before anything depends on it,
// because DDP 1.01 stops before the disc type.
bool decodeId(std::string_view r, DdpId& out, std::string& why) {
  if (r.size() != kIdBytes) {
    why = "DDPID holds " + std::to_string(r.size()) + " bytes, not 128";
    return false;
  }
  if (!printable(r, "DDPID", why))
    return false;
  DdpId id;
  id.level = text(r, kLevel);
  if (id.level != "DDP 2.00" && id.level != "DDP 2.10" && id.level != "DDP 1.01")
    return bad(why, kLevel, "is \"" + id.level + "\", not a DDP level the engine reads");
  id.upc = text(r, kUpc);
  if (!id.upc.empty() && !validUpc(id.upc))
    return bad(why, kUpc, "is \"" + id.upc + "\", not 13 digits");
  // One optional holds all three results in turn, so after these calls it holds MED. MED must
  // therefore be blank or 1, while MSS and MSL only have to be blank or numbers.
  std::optional<uint64_t> unused;
  if (!optionalNumber(r, kMss, unused, why) || !optionalNumber(r, kMsl, unused, why) ||
      !optionalNumber(r, kMed, unused, why))
    return false;
  if (unused && unused != 1)
    return bad(why, kMed, "names medium " + std::to_string(*unused) + "; a set is one medium");
  id.masterId = text(r, kMid);
  if (id.level == "DDP 1.01") {
    // The first level has no disc type: it describes CDs.
    out = id;
    return true;
  }
  id.type = text(r, kType);
  if (id.type != "CD" && id.type != "DV")
    return bad(why, kType, "is \"" + id.type + "\", neither CD nor DV");
  if (!digit(r, kNside, id.sides, why) || !digit(r, kSide, id.side, why) ||
      !digit(r, kNlayer, id.layers, why) || !digit(r, kLayer, id.layer, why))
    return false;
  // A CD has one side and one layer; a DVD may have two of either. SIDE and LAYER count from 0, so
  // two sides allow side 0 or 1.
  if (id.sides != 1 && !(id.dvd() && id.sides == 2))
    return bad(why, kNside, "is " + std::to_string(id.sides));
  if (id.side >= id.sides)
    return bad(why, kSide, "is " + std::to_string(id.side) + " of " + std::to_string(id.sides));
  if (id.layers != 1 && !(id.dvd() && id.layers == 2))
    return bad(why, kNlayer, "is " + std::to_string(id.layers));
  if (id.layer >= id.layers)
    return bad(why, kLayer,
               "is " + std::to_string(id.layer) + " of " + std::to_string(id.layers) + " layers");
  // A CD record ends here, so its DVD fields are never read.
  if (!id.dvd()) {
    out = id;
    return true;
  }
  id.direction = r[kDir.at];
  id.discSize = r[kDsize.at];
  id.scrambling = r[kSscrst.at];
  id.scramblingMode = r[kSscrmd.at];
  if (!oneOf(id.direction, "IO"))
    return bad(why, kDir, "is \"" + std::string(1, id.direction) + "\", neither I nor O");
  if (!oneOf(id.discSize, "AB"))
    return bad(why, kDsize, "is \"" + std::string(1, id.discSize) + "\", neither A nor B");
  if (!oneOf(id.scrambling, "034"))
    return bad(why, kSscrst, "is \"" + std::string(1, id.scrambling) + "\", not 0, 3 or 4");
  if (!oneOf(id.scramblingMode, "0123456789"))
    return bad(why, kSscrmd, "is not a digit");
  const char valid = r[kCpsraval.at];
  if (!oneOf(valid, "V "))
    return bad(why, kCpsraval, "is \"" + std::string(1, valid) + "\", neither V nor blank");
  id.copyProtectionValid = valid == 'V';
  id.copyProtection = std::string(get(r, kCpsty));
  id.regions = std::string(get(r, kRma));
  // CPSTY and RMA must be digits only when CPSRAVAL is V; otherwise they are kept as they stand,
  // blanks included.
  if (id.copyProtectionValid && !allDigits(id.copyProtection))
    return bad(why, kCpsty, "is not a number");
  if (id.copyProtectionValid && !allDigits(id.regions))
    return bad(why, kRma, "is not a number");
  out = id;
  return true;
}

// DSP, the gaps, MED, TRK, IDX, ISRC and OFS stay blank, which decodeMapPacket accepts. DSS is
// written only when a start is known, and SIZ is the name's length in three digits.
std::string encodeMapPacket(const MapPacket& p) {
  std::string r(kMapBytes, ' ');
  put(r, kMpv, "VVVM");
  put(r, kDst, p.stream);
  putNumber(r, kDsl, p.length);
  if (p.start)
    putNumber(r, kDss, *p.start);
  put(r, kSub, p.subcode);
  put(r, kCdm, p.cdMode);
  put(r, kSsm, std::string(1, p.storage));
  put(r, kScr, std::string(1, p.scrambled));
  putNumber(r, kSiz, p.name.size());
  put(r, kDsi, p.name);
  return r;
}

bool decodeMapPacket(std::string_view r, MapPacket& out, std::string& why) {
  if (r.size() != kMapBytes) {
    why = "a map packet holds " + std::to_string(r.size()) + " bytes, not 128";
    return false;
  }
  if (!printable(r, "the map packet", why))
    return false;
  if (get(r, kMpv) != "VVVM")
    return bad(why, kMpv, "is \"" + std::string(get(r, kMpv)) + "\", not VVVM");
  MapPacket p;
  p.stream = std::string(get(r, kDst));
  // Any stream type that none of the three tests accepts is refused.
  if (!p.mainData() && !p.controlData() && !p.subcodeData())
    return bad(why, kDst, "is \"" + p.stream + "\", not D0, D2 or S0");
  // The field must be blank because each stream is read from a file of its own.
  if (!blank(r, kDsp))
    return bad(why, kDsp, "is given; the engine reads streams from files of their own");
  if (!number(r, kDsl, p.length, why))
    return false;
  std::optional<uint64_t> start;
  if (!optionalNumber(r, kDss, start, why))
    return false;
  // DSS holds at most 8 digits (99999999), so the value fits a uint32_t.
  if (start)
    p.start = static_cast<uint32_t>(*start);
  p.subcode = text(r, kSub);
  p.cdMode = text(r, kCdm);
  p.storage = r[kSsm.at];
  p.scrambled = r[kScr.at];
  // A subcode stream needs only a known SUB value; CDM, SSM, SCR and DSS are checked only for the
  // other streams.
  if (p.subcodeData()) {
    if (p.subcode != "PQ DESCR" && p.subcode != "CDTEXT")
      return bad(why, kSub, "is \"" + p.subcode + "\", neither PQ DESCR nor CDTEXT");
  } else {
    if (p.cdMode != "DA" && p.cdMode != "01" && p.cdMode != "02" && p.cdMode != "DV")
      return bad(why, kCdm, "is \"" + p.cdMode + "\", not DA, 01, 02 or DV");
    if (!oneOf(p.storage, "01"))
      return bad(why, kSsm, "is \"" + std::string(1, p.storage) + "\", neither 0 nor 1");
    if (!oneOf(p.scrambled, "0 "))
      return bad(why, kScr, "says the source is scrambled; the engine reads plain sectors");
    if (!p.start)
      return bad(why, kDss, "is blank; a main data stream says where it starts");
  }
  // Reusing `start` is harmless because p.start is already set. These fields are only checked for
  // being blank or numbers, and their values are dropped.
  for (const Field* f : {&kPre1, &kPre2, &kPst, &kMapMed, &kTrk, &kIdx})
    if (!optionalNumber(r, *f, start, why))
      return false;
  const std::string isrc = text(r, kMapIsrc);
  if (!isrc.empty() && !validIsrc(isrc))
    return bad(why, kMapIsrc, "is \"" + isrc + "\", not an ISRC");
  std::optional<uint64_t> offset;
  if (!optionalNumber(r, kOfs, offset, why))
    return false;
  if (offset && *offset != 0)
    return bad(why, kOfs,
               "is " + std::to_string(*offset) + "; a stream starts at its file's start");
  uint64_t size = 0;
  if (!number(r, kSiz, size, why))
    return false;
  // SIZ may not exceed the DSI field's 17 bytes. The name without trailing blanks may be shorter
  // than SIZ but not longer: with SIZ 5, "IMAGE.DAT" (9 bytes) is refused.
  if (size > kDsi.width)
    return bad(why, kSiz, "is " + std::to_string(size) + ", more than 17");
  p.name = text(r, kDsi);
  if (p.name.size() > size)
    return bad(why, kDsi, "is longer than SIZ says");
  // A blank DSI gives an empty name, which is refused here.
  if (!validStreamName(p.name))
    return bad(why, kDsi, "is \"" + p.name + "\", not a plain file name");
  out = p;
  return true;
}

// kLeadOut is written as "AA". The time is counted at 75 frames a second, and the minutes carry
// the whole time, so HRS is always 00. For example, 4600 frames gives 4600/4500 = 1 minute,
// 4600/75 % 60 = 1 second and 4600 % 75 = 25 frames.
std::string encodePqEntry(const PqEntry& e) {
  std::string r(kPqBytes, ' ');
  put(r, kSpv, "VVVS");
  if (e.track == kLeadOut)
    put(r, kPqTrk, "AA");
  else
    putNumber(r, kPqTrk, e.track);
  putNumber(r, kPqIdx, e.index);
  putNumber(r, kHrs, 0);
  putNumber(r, kMin, e.frames / 4500);
  putNumber(r, kSec, e.frames / 75 % 60);
  putNumber(r, kFrm, e.frames % 75);
  // Two uppercase hex digits and the terminator: 0x41 is written as "41".
  char cb[3];
  std::snprintf(cb, sizeof cb, "%02X", e.controlAdr);
  put(r, kCb1, cb);
  putNumber(r, kCb2, 0);
  put(r, kPqIsrc, e.isrc);
  put(r, kPqUpc, e.upc);
  return r;
}

bool decodePqEntry(std::string_view r, PqEntry& out, std::string& why) {
  if (r.size() != kPqBytes) {
    why = "a PQ descriptor holds " + std::to_string(r.size()) + " bytes, not 64";
    return false;
  }
  if (!printable(r, "the PQ descriptor", why))
    return false;
  if (get(r, kSpv) != "VVVS")
    return bad(why, kSpv, "is \"" + std::string(get(r, kSpv)) + "\", not VVVS");
  PqEntry e;
  uint64_t v = 0;
  // "AA" marks the lead-out; any other value must be a track number from 01 to 99. The index may
  // be any two digits.
  if (get(r, kPqTrk) == "AA") {
    e.track = kLeadOut;
  } else {
    if (!number(r, kPqTrk, v, why))
      return false;
    if (v < 1 || v > 99)
      return bad(why, kPqTrk, "is " + std::to_string(v) + ", not 01 to 99 or AA");
    e.track = static_cast<uint8_t>(v);
  }
  if (!number(r, kPqIdx, v, why))
    return false;
  e.index = static_cast<uint8_t>(v);
  std::optional<uint64_t> hours;
  if (!optionalNumber(r, kHrs, hours, why))
    return false;
  // HRS must be blank or zero because the minutes carry the whole time.
  if (hours && *hours != 0)
    return bad(why, kHrs, "is " + std::to_string(*hours) + "; the minutes count the whole time");
  uint64_t m = 0, s = 0, f = 0;
  if (!number(r, kMin, m, why) || !number(r, kSec, s, why) || !number(r, kFrm, f, why))
    return false;
  if (s > 59)
    return bad(why, kSec, "is " + std::to_string(s) + ", more than 59");
  if (f > 74)
    return bad(why, kFrm, "is " + std::to_string(f) + ", more than 74");
  // The inverse of the encoder: 01:01:25 gives (1*60+1)*75+25 = 4600 frames.
  e.frames = static_cast<uint32_t>((m * 60 + s) * 75 + f);
  // Both characters are checked before stoul runs, so stoul always gets two hex digits.
  const std::string cb1(get(r, kCb1));
  if (!std::isxdigit(static_cast<unsigned char>(cb1[0])) ||
      !std::isxdigit(static_cast<unsigned char>(cb1[1])))
    return bad(why, kCb1, "is \"" + cb1 + "\", not two hexadecimal digits");
  e.controlAdr = static_cast<uint8_t>(std::stoul(cb1, nullptr, 16));
  std::optional<uint64_t> cb2;
  // CB2 only has to be blank or a number; its value is not kept.
  if (!optionalNumber(r, kCb2, cb2, why))
    return false;
  e.isrc = text(r, kPqIsrc);
  if (!e.isrc.empty() && !validIsrc(e.isrc))
    return bad(why, kPqIsrc, "is \"" + e.isrc + "\", not an ISRC");
  e.upc = text(r, kPqUpc);
  if (!e.upc.empty() && !validUpc(e.upc))
    return bad(why, kPqUpc, "is \"" + e.upc + "\", not 13 digits");
  out = e;
  return true;
}

}  // namespace keln::tk::ddp
