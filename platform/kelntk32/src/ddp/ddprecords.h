#pragma once
// The fixed-width ASCII records of a DDP image set: the identification
// record (DDPID, 128 bytes), the map packets of the map stream (DDPMS,
// 128 bytes each, one a stream) and the PQ descriptor packets (64 bytes
// each, one a track or index start). Fields are ASCII, numbers in decimal
// right-aligned with leading zeros, texts left-aligned and padded with
// blanks; a field left blank carries nothing.
//
// The decoders refuse a record with a text that names the field by its
// mnemonic and meaning ("DSL (data stream length) is not a number"), so a
// damaged set is refused for what is wrong with it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace keln::tk::ddp {

inline constexpr std::size_t kIdBytes = 128;
inline constexpr std::size_t kMapBytes = 128;
inline constexpr std::size_t kPqBytes = 64;

// The identification record. Fields from 93 on are those of a DVD; a CD
// leaves them blank.
struct DdpId {
  std::string level = "DDP 2.00";     // "DDP 2.00", or "DDP 2.10" for CSS sets of 2048-byte sectors
  std::string upc;                    // UPC/EAN: 13 digits, or empty
  std::string masterId;               // MID: at most 48 printable characters
  std::string type = "CD";            // "CD" or "DV"
  uint8_t sides = 1;                  // NSIDE
  uint8_t side = 0;                   // SIDE
  uint8_t layers = 1;                 // NLAYER
  uint8_t layer = 0;                  // LAYER
  char direction = 'I';               // DIR: 'I' inner to outer, 'O' outer to inner
  char discSize = 'B';                // DSIZE: 'B' 12 cm, 'A' 8 cm
  char scrambling = '0';              // SSCRST: '0' none, '3' or '4' CSS to be applied
  char scramblingMode = '0';          // SSCRMD
  bool copyProtectionValid = false;   // CPSRAVAL 'V'
  std::string copyProtection = "00";  // CPSTY
  std::string regions = "00";         // RMA

  [[nodiscard]] bool dvd() const { return type == "DV"; }
};

std::string encodeId(const DdpId& id);
[[nodiscard]] bool decodeId(std::string_view bytes, DdpId& out, std::string& why);

// A map packet. Main data streams (DST D0) and the DVD control data (D2)
// count their length in sectors, subcode streams (S0) in bytes.
struct MapPacket {
  std::string stream;             // DST: "D0", "D2" or "S0"
  uint64_t length = 0;            // DSL
  std::optional<uint32_t> start;  // DSS: the first sector of the stream
  std::string subcode;            // SUB: "PQ DESCR" or "CDTEXT" (S0)
  std::string cdMode;             // CDM: "DA", "01", "02" (CD) or "DV"
  char storage = ' ';             // SSM
  char scrambled = ' ';           // SCR
  std::string name;               // DSI: the file of the stream, at most 17 characters

  [[nodiscard]] bool mainData() const { return stream == "D0"; }
  [[nodiscard]] bool controlData() const { return stream == "D2"; }
  [[nodiscard]] bool subcodeData() const { return stream == "S0"; }
};

std::string encodeMapPacket(const MapPacket& p);
[[nodiscard]] bool decodeMapPacket(std::string_view bytes, MapPacket& out, std::string& why);

// The track number of the lead-out in a PQ descriptor ("AA").
inline constexpr uint8_t kLeadOut = 0xAA;

// A PQ descriptor: where a track or index starts, in frames (sectors) of
// absolute time from 00:00:00, with the Q channel's control and address
// byte, the track's ISRC and the disc's catalogue number.
struct PqEntry {
  uint8_t track = 1;  // 1 to 99, or kLeadOut
  uint8_t index = 1;  // 0 to 99
  uint32_t frames = 0;
  uint8_t controlAdr = 0x01;  // CB1: control bits in the high nibble, address mode 1
  std::string isrc;           // 12 letters and digits, or empty
  std::string upc;            // 13 digits, or empty
};

std::string encodePqEntry(const PqEntry& e);
[[nodiscard]] bool decodePqEntry(std::string_view bytes, PqEntry& out, std::string& why);

// Checks of the texts the records carry.
[[nodiscard]] bool validUpc(std::string_view s);
[[nodiscard]] bool validIsrc(std::string_view s);
// A data stream identifier: a file name the set's folder holds, at most 17
// printable characters without blanks, '/', '\' or a name of "." or "..".
[[nodiscard]] bool validStreamName(std::string_view s);

}  // namespace keln::tk::ddp
