#pragma once
// The built-in table of one language module: numbered UTF-8 texts in no
// particular order. An id may appear more than once; the first entry wins.
// Each module links exactly one table source that defines both symbols.

namespace keln::langmod {

struct TextEntry {
  int id;
  const char* text;  // zero-terminated UTF-8; may hold "\n" and printf placeholders
};

extern const TextEntry kTextTable[];
extern const int kTextCount;

}  // namespace keln::langmod
