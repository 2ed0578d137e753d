#pragma once
// Temporary settings files and program folders for the settings tests.
#include <kelntk32/records.h>
#include <win/profilefile.h>

#include <filesystem>
#include <string>
#include <vector>

namespace app {

namespace settings_test {

// A copy of a packed record's field, so the test macros (which take their
// arguments by reference) never bind to a misaligned field.
template <class T>
T val(T value) {
  return value;
}

// A settings file holding `text` in a fresh folder, loaded.
keln::win::ProfileFile profileWith(const std::string& text);

std::string readFile(const std::filesystem::path& path);

// The lines of the file, without their line ends.
std::vector<std::string> linesOf(const std::filesystem::path& path);

// A recorder record with its two blocks, every byte set to `fill` first so
// that a field the load forgets shows up.
struct RecorderRecord {
  explicit RecorderRecord(unsigned char fill);
  RecorderRecord(const RecorderRecord&) = delete;
  RecorderRecord& operator=(const RecorderRecord&) = delete;
  SCSIParams_t iface;
  MediumChangerParams_t changer;
  RecParamsEx_t rec;
};

struct TapeRecord {
  explicit TapeRecord(unsigned char fill);
  TapeRecord(const TapeRecord&) = delete;
  TapeRecord& operator=(const TapeRecord&) = delete;
  SCSIParams_t iface;
  TKTapeParams_t tape;
};

}  // namespace settings_test

}  // namespace app
