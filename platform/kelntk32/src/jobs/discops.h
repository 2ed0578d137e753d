#pragma once
// The jobs that change a disc without data of the user's: erasing and
// formatting rewritable discs, closing appendable ones, and the copies of a
// disc that read it and write what they read.

#include <kelntk32/records.h>

#include <cstdint>

namespace keln::tk::jobs {

// tk_erasecd kinds.
enum : int {
  kEraseFull = 0,
  kEraseQuick = 1,
  kEraseLastSession = 2,
  kEraseLastTrack = 3,
};

int eraseJob(const char* function, TKError_t* err, TKHandle device, int kind, bool background);
int formatJob(const char* function, TKError_t* err, TKHandle device, bool background);
int fixateJob(const char* function, TKError_t* err, TKHandle device);

// The disc in `source` to the disc in `device`, every session at its own
// sectors and the copy closed when the source is; `testFirst` test-writes
// the copy before writing it.
int copyDirectJob(const char* function, TKError_t* err, TKHandle source, TKHandle device,
                  bool testFirst, bool background);
// The disc in `device` read, then written `copies` times to the discs the
// user loads into the same recorder (asked through MessageDialog).
int copySingleJob(const char* function, TKError_t* err, TKHandle device, bool testFirst,
                  int copies);

}  // namespace keln::tk::jobs
