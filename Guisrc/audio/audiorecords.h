#pragma once
// The records of audio conversion that the converter, the encoding settings,
// the conversion worker and the copy-tracks worker exchange.
#include <cstdint>

namespace audio {

enum AudioFormatCode : int32_t {
  AUDIO_FORMAT_PCM = 1,  // PCM in a WAV file
  AUDIO_FORMAT_MP3 = 2,
  AUDIO_FORMAT_OGG = 6,
  AUDIO_FORMAT_WMA = 11,
  AUDIO_FORMAT_MP2 = 12,
  AUDIO_FORMAT_FLAC = 13,  // lossless, always 44100 Hz, 16 bits, 2 channels
};

// Only the fields of the record's own format are meaningful.
struct AudioEncodingSettings_t {
  int32_t formatCode = 0;
  int32_t wmaProfile = 0;     // 1-based, format 11
  int32_t sampleRate = 0;     // Hz
  int32_t bitRate = 0;        // kbit/s, formats 2, 6 and 12
  int32_t bitsPerSample = 0;  // format 1
  int32_t channels = 0;       // 1 mono, 2 stereo, 3 joint stereo (MP2)
};

// One tag text: at most 1,023 bytes, cut at a character boundary.
inline constexpr int32_t kTagTextSize = 1024;

// Zeroed by its owner before use ({}).
struct AudioTagInfo_t {
  char title[kTagTextSize];
  char album[kTagTextSize];
  char artist[kTagTextSize];
  char text1[kTagTextSize];  // further texts 1 to 5: composer, publisher,
  char genre[kTagTextSize];  // copyright, encoded by, URL
  char text2[kTagTextSize];
  char text3[kTagTextSize];
  char text4[kTagTextSize];
  char genreName[kTagTextSize];  // the name of genreIndex; never written into a file
  char comment[kTagTextSize];
  int32_t genreIndex;  // the numeric genre of an ID3 version 1 tag
  int32_t trackNumber;
  int32_t year;
  char text3Copy[kTagTextSize];  // the copy the WMA side reads and writes
  char trackText[kTagTextSize];
  char yearText[kTagTextSize];
  char text5[kTagTextSize];
  char commentCopy[kTagTextSize];  // the WMA description
};

// Zeroed by ReadFileInfo.
struct AudioFileInfo_t {
  int32_t readable;  // -1 when the tag reader reads the file's tags, else 0
  int32_t isWMA;
  // The format as the decoder reports it.
  int32_t sampleRate;  // Hz
  int32_t channels;
  int32_t bitRate;        // kbit/s; 0 when the file does not say
  int32_t bitsPerSample;  // of stored PCM; 0 for compressed audio
  int32_t lengthMs;
  int32_t mpegVersion;  // MPEG audio: 10 (version 1), 20 (2), 25 (2.5); else 0
  int32_t mpegLayer;    // MPEG audio: 1 to 3; else 0
  // The tag, as in AudioTagInfo_t.
  char title[kTagTextSize];
  char album[kTagTextSize];
  char artist[kTagTextSize];
  char text1[kTagTextSize];
  char genre[kTagTextSize];
  char text2[kTagTextSize];
  char text3[kTagTextSize];
  char text4[kTagTextSize];
  char genreName[kTagTextSize];
  char comment[kTagTextSize];
  int32_t genreIndex;
  int32_t reserved1;  // always 0
  int32_t trackNumber;
  int32_t year;
  int32_t reserved2;  // always 0
  char text3Copy[kTagTextSize];
  char trackText[kTagTextSize];
  char yearText[kTagTextSize];
  char text5[kTagTextSize];
  char commentCopy[kTagTextSize];
};

}  // namespace audio
