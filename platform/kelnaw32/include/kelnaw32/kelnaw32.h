#pragma once
// The small runtime: file, string and flag helpers with a C interface.
// Every function may be called from any thread; none keeps state.

#include <cstddef>
#include <cstdint>

extern "C" {

// ---------------------------------------------------------------------------
// File helpers

// A file name made standard: the full host path of a name.
struct FT_FILENAME {
  char FullPath[4097];
  int Valid;  // nonzero once ft_make_standard_filename succeeded
};

// Fills `rec` from `name`. `defaultExtension` is appended when the name has
// none (the class layer passes ""). A relative name is taken from the current
// folder. `flag` 1 prepares the name for opening or probing a file and 0 asks
// for the full path only; both give the same full path here. Nonzero on
// success; 0 when the name is empty or the full path is longer than the record.
int ft_make_standard_filename(FT_FILENAME* rec, const char* name, const char* defaultExtension,
                              int flag);

// Opens the named file; mode 0 reads. Returns a file handle, -1 on failure.
int ft_open_file(const FT_FILENAME* rec, int mode);
// 64-bit length of an open file; -1 when the handle is not open.
int64_t ft_file_length(int handle);
// Closes the file and sets *handle to -1.
void ft_close_file(int* handle);

// Closes a folder path with "/" when it has none, in place, within the
// buffer's capacity (terminator included). Nonzero on success; 0, buffer
// untouched, when the slash would not fit.
int ft_make_closed_dirspec(char* path, size_t capacity);

// Free bytes of the file system that holds the named file (the file itself
// need not exist, its folder must) and that file system's block size.
// Nonzero on success; the out-parameters are untouched on failure.
int ft_get_disk_free_space(const FT_FILENAME* rec, uint64_t* freeBytes, uint32_t* blockSize);

// ---------------------------------------------------------------------------
// String helpers (UTF-8: a cut never splits a character)

// Copies at most n bytes of src into dst and terminates it; dst holds n + 1
// bytes. Returns dst.
char* st_strcpy(char* dst, const char* src, size_t n);
// Appends src to the text in dst, a buffer of `capacity` bytes. Never writes
// past it. Nonzero when all of src was appended, 0 when it was cut.
int st_strcat(char* dst, const char* src, size_t capacity);
// Compares ignoring ASCII letter case; 0 when equal, <0 or >0 otherwise.
int st_stricmp(const char* a, const char* b);

// ---------------------------------------------------------------------------
// Flag helpers

// Sets the dstMask bits of *dst when src & srcMask is nonzero, clears them otherwise.
void tc_flag_to_flag(uint32_t* dst, uint32_t dstMask, uint32_t src, uint32_t srcMask);
// *out := 1 when flags & mask is nonzero, else 0.
void tc_flag_to_bool(int* out, uint32_t flags, uint32_t mask);
// Sets the mask bits of *flags when value is nonzero, clears them otherwise.
void tc_bool_to_flag(uint32_t* flags, uint32_t mask, int value);
// The Unix mode text: a file-type character and nine permission characters,
// with setuid, setgid and sticky shown as s/S (owner x), s/l (group x) and
// t/T (others x). `out` holds at least 11 bytes.
void tc_mode_to_string(uint32_t mode, char* out);

}  // extern "C"
