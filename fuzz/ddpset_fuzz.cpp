// Any bytes as the files of a DDP image set: refused or read, never a crash,
// and what is read lies inside its files. The input is records of a file
// index (DDPID, DDPMS, PQDESCR, CDTEXT.BIN, IMAGE.DAT, CONTROL.DAT,
// IMAGE01.DAT, CHECKSUM.SFV), a 24-bit little-endian length and up to that
// many bytes; a file the input cuts short is filled with zeros to its length,
// so a seed describes a large image in a few bytes. The engine's DDP tests
// also run this entry over a set and every cut of it.
#include "cdtext/packs.h"
#include "ddp/checksums.h"
#include "ddp/ddpreader.h"
#include "scratch.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace keln::tk;
  namespace fs = std::filesystem;
  static const char* const kNames[] = {"DDPID",     "DDPMS",       "PQDESCR",     "CDTEXT.BIN",
                                       "IMAGE.DAT", "CONTROL.DAT", "IMAGE01.DAT", "CHECKSUM.SFV"};
  const fs::path set = fuzz::ScratchFolder("ddpset") / "set";
  std::error_code ec;
  fs::remove_all(set, ec);
  fs::create_directories(set, ec);
  std::size_t at = 0;
  std::string checksums;
  while (at + 4 <= size) {
    const char* name = kNames[data[at] % 8];
    const std::size_t length =
        std::min<std::size_t>(data[at + 1] | (data[at + 2] << 8) | (data[at + 3] << 16), 16u << 20);
    at += 4;
    const std::size_t given = std::min(length, size - at);
    fuzz::WriteInput(set / name, data + at, given);
    fs::resize_file(set / name, length, ec);
    if (std::string(name) == "CHECKSUM.SFV")
      checksums.assign(reinterpret_cast<const char*>(data + at), given);
    at += given;
  }
  ddp::DdpSetInfo info;
  Failure f;
  if (ddp::readDdpSet(set, {}, info, f)) {
    // Every stream the reader took lies inside its file.
    for (const ddp::SetSegment& s : info.segments) {
      struct stat st {};
      if (::stat(s.file.c_str(), &st) != 0 ||
          uint64_t{s.sectors} * s.sectorBytes > static_cast<uint64_t>(st.st_size))
        __builtin_trap();
    }
  }
  std::vector<ddp::ChecksumEntry> entries;
  std::string why;
  // Refused or read, these readers must only return.
  (void)ddp::parseChecksums(checksums, entries, why);
  cdtext::CdText text;
  (void)cdtext::decodePacks(data, size, text, why);
  return 0;
}
