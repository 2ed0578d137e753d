#pragma once
// Why an audio operation stopped. Callers and tests compare these codes,
// never the names, which are for log lines only.
#include <cstdint>

namespace keln::controls {

enum class AudioStatus : int32_t {
  Ok = 0,
  SourceOpen = 1,    // the source cannot be opened or holds no audio stream
  NoDecoder = 2,     // no decoder for the source's audio
  EmptySource = 3,   // the source decodes to no audio, or its length is unknown
  Decode = 4,        // reading or decoding the source failed part-way
  BadSettings = 5,   // the encoder refuses the rate, bit rate, channels or profile
  NoEncoder = 6,     // no encoder for the output format
  OutputCreate = 7,  // the output file cannot be created
  Encode = 8,        // the encoder failed
  Write = 9,         // writing the output failed (a full disk, an I/O error)
  Cancelled = 10,    // the caller asked to stop
  TagFile = 11,      // the file's tags cannot be read or saved
  // The source's sample rate or channel count is no recording's
  // (kelnaw32/sourcelimits.h), in its header or part-way through its stream.
  UnusableSource = 12,
  TooLong = 13,  // the audio is longer than the output can hold (CD audio: the longest CD)
  Damaged = 14,  // a part of the file claims more bytes than the file holds
};

const char* AudioStatusName(AudioStatus status);

}  // namespace keln::controls
