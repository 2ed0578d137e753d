#pragma once
// The table of six text functions that a language module fills, and the
// names of its init exports. Texts are UTF-8; an id that the module does not
// hold gives the empty text.
//
// txt_get and txt_get_nl return a pointer into a buffer of the module that
// stays valid until the next call of the same function on the same thread.

extern "C" {

typedef const char* (*TxtGetFn)(int id);
typedef const char* (*TxtGetNlFn)(int id);
typedef int (*TxtCopyFn)(char* buf, int size, int id);
typedef int (*TxtCopyNlFn)(char* buf, int size, int id);
typedef int (*TxtAppendFn)(char* buf, int size, int id);
typedef int (*TxtAppendNlFn)(char* buf, int size, int id);

struct STextFunc {
  TxtGetFn txt_get;
  TxtGetNlFn txt_get_nl;
  TxtCopyFn txt_copy;
  TxtCopyNlFn txt_copy_nl;
  TxtAppendFn txt_append;
  TxtAppendNlFn txt_append_nl;
};

// The init export of a module: fills the six entries of t and returns t.
typedef STextFunc* (*TextInitFn)(STextFunc* t);

}  // extern "C"

// Export names of the two module kinds.
#define KELN_UITXT_INIT "uitxt_init"
#define KELN_HLPTXT_INIT "hlptxt_init"
