#pragma once
// WAV files of CD audio for tests: 44.1 kHz, 16-bit samples, two channels.
#include <cstdint>
#include <string>

namespace keln::test {

// The 44-byte header of a WAV file of CD audio whose data is `dataBytes`
// bytes; the data follows it.
inline std::string cdWaveHeader(uint32_t dataBytes) {
  std::string w = "RIFF";
  auto put = [&w](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
      w += static_cast<char>(v >> (8 * i));
  };
  put(36 + dataBytes, 4);
  w += "WAVEfmt ";
  put(16, 4), put(1, 2), put(2, 2), put(44100, 4), put(44100 * 4, 4), put(4, 2), put(16, 2);
  w += "data";
  put(dataBytes, 4);
  return w;
}

// The shape of a WAV file of CD audio in one of the forms decoders open,
// with an INFO list after its audio whose sizes can claim more than the
// file holds.
struct WaveForm {
  const char* form = "RIFF";  // "RIFF", "RIFX" (big-endian), "RF64" or "BW64" (64-bit sizes)
  uint32_t listClaim = 0;     // the INFO list's size field; 0: its own size
  uint32_t ds64Claim = 0;     // RF64, BW64: the ds64 chunk's size field; 0: its own size
  uint32_t ds64Sizes = 0;     // RF64, BW64: how many further sizes its ds64 chunk says it lists
};

// `frames` frames of silence in the form `f`: a "fmt " chunk, the audio, and
// an INFO list titled "Song".
inline std::string cdWaveOfForm(const WaveForm& f, uint32_t frames) {
  const std::string form = f.form;
  const bool bigEndian = form == "RIFX";
  const bool wide = form == "RF64" || form == "BW64";
  auto put = [bigEndian](std::string& to, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
      to += static_cast<char>(v >> (8 * (bigEndian ? bytes - 1 - i : i)));
  };
  const uint32_t audio = frames * 4;
  std::string body = "WAVE";
  if (wide) {
    std::string ds64;
    put(ds64, 0, 8);  // the RIFF size, filled in below
    put(ds64, audio, 8);
    put(ds64, frames, 8);
    put(ds64, f.ds64Sizes, 4);
    body += "ds64";
    put(body, f.ds64Claim ? f.ds64Claim : ds64.size(), 4);
    body += ds64;
  }
  body += "fmt ";
  put(body, 16, 4), put(body, 1, 2), put(body, 2, 2), put(body, 44100, 4);
  put(body, 44100 * 4, 4), put(body, 4, 2), put(body, 16, 2);
  body += "data";
  put(body, wide ? 0xFFFFFFFF : audio, 4);
  body += std::string(audio, '\0');
  std::string list = "INFOINAM";
  put(list, 4, 4);
  list += "Song";
  body += "LIST";
  put(body, f.listClaim ? f.listClaim : list.size(), 4);
  body += list;
  std::string file = form;
  put(file, wide ? 0xFFFFFFFF : body.size(), 4);
  file += body;
  if (wide) {
    // The ds64 chunk's RIFF size, in the byte order of every ds64 field.
    for (int i = 0; i < 8; ++i)
      file[20 + i] = static_cast<char>(static_cast<uint64_t>(file.size() - 8) >> (8 * i));
  }
  return file;
}

}  // namespace keln::test
