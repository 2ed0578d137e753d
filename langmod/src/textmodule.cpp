// The six text functions of a language module. This one source is built once
// per module kind: the build gives the cut length (KELN_TEXT_CUT) and the name
// of the init export (KELN_TEXT_INIT); the table comes from the table source
// linked beside it.
//
// The buffers that txt_get and txt_get_nl return are per thread, so a text
// fetched on one thread is never overwritten by a call on another thread.
#include "textentry.h"

#include <kelnaw32/utf8.h>
#include <langmod/textfunc.h>

#include <cstring>

#if !defined(KELN_TEXT_CUT) || !defined(KELN_TEXT_INIT)
#error "the build must define KELN_TEXT_CUT and KELN_TEXT_INIT"
#endif

namespace {

using keln::langmod::kTextCount;
using keln::langmod::kTextTable;

constexpr int kCut = KELN_TEXT_CUT;
// Room for a text at the cut length, an appended "\n" and the terminator.
constexpr int kBufferSize = kCut + 2;

thread_local char t_getBuffer[kBufferSize];
thread_local char t_getNlBuffer[kBufferSize];

struct Text {
  const char* data;
  int length;
};

// Largest length <= limit that does not end inside a UTF-8 sequence.
int utf8Cut(const char* text, int length, int limit) {
  return static_cast<int>(
      keln::utf8CutLength({text, static_cast<size_t>(length)}, static_cast<size_t>(limit)));
}

// The first entry with this id, cut to the module's cut length; the empty
// text when the table holds no such id.
Text lookup(int id) {
  for (int i = 0; i < kTextCount; ++i) {
    if (kTextTable[i].id != id)
      continue;
    const char* text = kTextTable[i].text;
    int length = static_cast<int>(strnlen(text, kCut + 1));
    return {text, utf8Cut(text, length, kCut)};
  }
  return {"", 0};
}

// Copies the text behind the string already in buf. That string is measured
// within size, so a buffer without a terminator is never read past its end;
// such a buffer, or a full one, is left unchanged and gives 0.
int appendWith(TxtCopyFn copy, char* buf, int size, int id) {
  if (!buf || size <= 0)
    return 0;
  int pos = static_cast<int>(strnlen(buf, static_cast<size_t>(size)));
  if (pos >= size)
    return 0;
  return pos + copy(buf + pos, size - pos, id);
}

}  // namespace

// C linkage so the table entries match the caller's function types; the
// version script keeps every symbol but the init export local.
extern "C" {

const char* txt_get(int id) {
  Text text = lookup(id);
  std::memcpy(t_getBuffer, text.data, text.length);
  t_getBuffer[text.length] = '\0';
  return t_getBuffer;
}

const char* txt_get_nl(int id) {
  Text text = lookup(id);
  std::memcpy(t_getNlBuffer, text.data, text.length);
  int length = text.length;
  if (length == 0 || t_getNlBuffer[length - 1] != '\n')
    t_getNlBuffer[length++] = '\n';
  t_getNlBuffer[length] = '\0';
  return t_getNlBuffer;
}

// Copies at most size - 1 bytes, never splitting a character, and returns the
// number of bytes copied. A buffer without room for the terminator gets nothing.
int txt_copy(char* buf, int size, int id) {
  if (!buf || size <= 0)
    return 0;
  Text text = lookup(id);
  return static_cast<int>(keln::copyField(buf, static_cast<size_t>(size),
                                          {text.data, static_cast<size_t>(text.length)}));
}

// Like txt_copy, then a "\n"; 0 when there is no room beyond the newline.
int txt_copy_nl(char* buf, int size, int id) {
  if (!buf || size <= 1)
    return 0;
  int length = txt_copy(buf, size - 1, id);
  buf[length++] = '\n';
  buf[length] = '\0';
  return length;
}

int txt_append(char* buf, int size, int id) {
  return appendWith(txt_copy, buf, size, id);
}

int txt_append_nl(char* buf, int size, int id) {
  return appendWith(txt_copy_nl, buf, size, id);
}

}  // extern "C"

extern "C" __attribute__((visibility("default"))) STextFunc* KELN_TEXT_INIT(STextFunc* t) {
  if (!t)
    return t;
  t->txt_get = txt_get;
  t->txt_get_nl = txt_get_nl;
  t->txt_copy = txt_copy;
  t->txt_copy_nl = txt_copy_nl;
  t->txt_append = txt_append;
  t->txt_append_nl = txt_append_nl;
  return t;
}
