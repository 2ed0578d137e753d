// Unix file modes as text, both ways: four octal digits or the nine
// permission characters with setuid, setgid and sticky shown as s/S, s/l and
// t/T, exactly as the runtime's mode text writes them.
#include <kelnapi/kelnapi.h>

#include <kelnaw32/kelnaw32.h>

#include <cctype>
#include <cstring>

namespace {

constexpr size_t kOctalLength = 4;
constexpr size_t kSymbolicLength = 9;

// The value a symbolic character adds at a position; -1 when that character
// is not allowed there. "-" adds nothing anywhere.
int symbolicValue(char c, size_t position) {
  switch (c) {
    case '-':
      return 0;
    case 'r':
      return position == 0 ? 0400 : position == 3 ? 040 : position == 6 ? 04 : -1;
    case 'w':
      return position == 1 ? 0200 : position == 4 ? 020 : position == 7 ? 02 : -1;
    case 'x':
      return position == 2 ? 0100 : position == 5 ? 010 : position == 8 ? 01 : -1;
    case 's':
      return position == 2 ? 04100 : position == 5 ? 02010 : -1;
    case 'S':
      return position == 2 ? 04000 : -1;
    case 'l':
      return position == 5 ? 02000 : -1;
    case 't':
      return position == 8 ? 01001 : -1;
    case 'T':
      return position == 8 ? 01000 : -1;
    default:
      return -1;
  }
}

}  // namespace

int CKELNApi::mf_StringToFileMode(const char* text, uint32_t* mode) {
  if (!text || !mode)
    return 0;
  if (text[0] == '\0') {
    *mode = 0;
    return 0;
  }
  if (std::isdigit(static_cast<unsigned char>(text[0])))
    return mf_OctalStringToFileMode(text, mode);

  *mode = 0;
  if (strnlen(text, kSymbolicLength + 1) != kSymbolicLength)
    return 0;
  int ok = 1;
  // A bad character fails the text, yet the others still count.
  for (size_t i = 0; i < kSymbolicLength; ++i) {
    const int value = symbolicValue(text[i], i);
    if (value < 0) {
      ok = 0;
    } else {
      *mode += static_cast<uint32_t>(value);
    }
  }
  return ok;
}

int CKELNApi::mf_OctalStringToFileMode(const char* text, uint32_t* mode) {
  if (!text || !mode)
    return 0;
  *mode = 0;
  if (strnlen(text, kOctalLength + 1) != kOctalLength)
    return 0;
  int ok = 1;
  for (size_t i = 0; i < kOctalLength; ++i) {
    if (text[i] < '0' || text[i] > '7') {
      ok = 0;
      continue;
    }
    *mode += static_cast<uint32_t>(text[i] - '0') << (3 * (kOctalLength - 1 - i));
  }
  return ok;
}

int CKELNApi::mf_FileModeToString(uint32_t mode, char* out, size_t outSize) {
  if (!out || outSize < kSymbolicLength + 1)
    return 0;
  char text[11];
  tc_mode_to_string(mode, text);
  std::memcpy(out, text + 1, kSymbolicLength + 1);  // without the file-type character
  return 1;
}
