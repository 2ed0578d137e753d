#pragma once
// What the reader and the writer share about the decoder library.
#include <controls/audio/pcmformat.h>

extern "C" {
#include <libavutil/samplefmt.h>
}

namespace keln::controls::detail {

AVSampleFormat ToAvSampleFormat(SampleType type);
// The interleaved type that holds `format` without loss (planar formats
// become their interleaved twin, 64-bit integers become doubles); false for
// a format without one.
[[nodiscard]] bool InterleavedTypeOf(AVSampleFormat format, SampleType& type);

// Keeps the library's own console output to real errors; once per process.
void QuietLibraryLog();

}  // namespace keln::controls::detail
