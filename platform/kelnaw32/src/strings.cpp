// String helpers of the small runtime. Texts are UTF-8; a cut backs up to the
// start of the character it would split.
#include <kelnaw32/kelnaw32.h>
#include <kelnaw32/utf8.h>

#include <cstdint>
#include <cstring>

namespace {
int lower(int c) {
  return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}
}  // namespace

char* st_strcpy(char* dst, const char* src, size_t n) {
  if (!dst)
    return dst;
  if (!src)
    src = "";
  // One byte beyond n tells whether a cut is needed; n + 1 must not wrap.
  size_t len = keln::utf8CutLength({src, strnlen(src, n < SIZE_MAX ? n + 1 : n)}, n);
  std::memmove(dst, src, len);
  dst[len] = '\0';
  return dst;
}

int st_strcat(char* dst, const char* src, size_t capacity) {
  if (!dst || capacity == 0)
    return 0;
  if (!src)
    src = "";
  size_t have = strnlen(dst, capacity);
  if (have == capacity) {  // unterminated: terminate within the buffer, append nothing
    dst[capacity - 1] = '\0';
    return *src == '\0';
  }
  size_t room = capacity - 1 - have;
  size_t want = std::strlen(src);
  size_t len = keln::utf8CutLength({src, want}, room);
  std::memcpy(dst + have, src, len);
  dst[have + len] = '\0';
  return len == want;
}

int st_stricmp(const char* a, const char* b) {
  if (!a)
    a = "";
  if (!b)
    b = "";
  for (;; ++a, ++b) {
    int ca = lower(static_cast<unsigned char>(*a));
    int cb = lower(static_cast<unsigned char>(*b));
    if (ca != cb || ca == 0)
      return ca - cb;
  }
}
