// The command-line tokenizer of the session.
#include <kelnapi/kelnapi.h>

#include <cctype>
#include <cstring>
#include <string>

int CKELNApi::mf_SpyToken(const char* line, uint16_t* pos, char* out, size_t outSize, int upper) {
  if (!line || !pos || !out || outSize == 0)
    return 0;
  // Positions are 16-bit: a line that a position cannot reach is refused.
  const size_t length = strnlen(line, size_t{UINT16_MAX} + 1);
  if (length > UINT16_MAX || *pos > length) {
    out[0] = '\0';
    return 0;
  }
  size_t i = *pos;
  while (i < length && line[i] == ' ')
    ++i;

  std::string token;
  bool quoted = false;
  while (i < length) {
    const char c = line[i];
    if (c == '"') {
      ++i;
      if (quoted)
        break;  // the closing quote ends the token
      quoted = true;
      continue;
    }
    if (c == ' ' && !quoted)
      break;  // left for the next call to skip
    token += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    ++i;
  }
  if (token.size() >= outSize) {
    out[0] = '\0';
    return 0;
  }
  std::memcpy(out, token.c_str(), token.size() + 1);
  *pos = static_cast<uint16_t>(i);
  return token.empty() ? 0 : 1;
}
