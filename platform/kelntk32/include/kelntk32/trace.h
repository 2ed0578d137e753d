#pragma once
// Call trace of the engine, for tests of the layers above it.
//
// While the trace is on, every engine entry point records one line: its
// function name and its arguments in the order of the call, as
//   tk_setworkingdir(mode=1, path="/tmp/x")
// Integers and handles are written in decimal, input texts (const char*)
// quoted, with quote and backslash escaped (cut after 512 bytes, marked with
// "..."), pointers to records and to the caller's buffers as ptr or null. The error record argument
// is left out. The trace keeps the newest 65536 lines. Every function may be called from any
// thread.

#include <cstdint>

extern "C" {

// Switches recording on (nonzero) or off. Off after the library is loaded.
void tk_trace_enable(int on);
// Nonzero while recording is on.
int tk_trace_enabled(void);
// Forgets every recorded line.
void tk_trace_clear(void);
// Number of lines held.
int32_t tk_trace_count(void);
// Copies line `index` (0 = oldest held) into `buffer` of `size` bytes,
// terminated and cut at a character boundary when it does not fit. Returns
// the line's full length in bytes without the terminator, or -1 when there is
// no such line (then the buffer is untouched). `buffer` may be null when
// `size` is 0, to ask for the length.
int32_t tk_trace_line(int32_t index, char* buffer, int32_t size);

}  // extern "C"
