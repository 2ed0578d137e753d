// Any bytes as an audio file through the program's own decode path: the
// reader (any format the decoder library knows, its frames converted to
// one sample format) and the conversion to CD audio that adding a file to a
// project makes. Refused or read, never a crash: the blocks are whole units
// of a format an audio source has. A run stops after a few megabytes, so one
// input never costs more than a moment.
#include "scratch.h"

#include <controls/audio/audiofilereader.h>
#include <controls/audio/audiofilewriter.h>
#include <kelnaw32/sourcelimits.h>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace keln::controls;
  const std::filesystem::path folder = fuzz::ScratchFolder("audioreader");
  const std::filesystem::path file = folder / "input";
  fuzz::WriteInput(file, data, size);
  AudioFileReader reader;
  if (reader.Open(file.string()) != AudioStatus::Ok)
    return 0;
  const PcmFormat format = reader.Format();
  const int32_t unit = format.UnitSize();
  if (unit <= 0 ||
      keln::audioSourceShape(format.sampleRate, format.channels) != keln::AudioShape::Fits)
    __builtin_trap();
  AudioFileWriter writer;
  const bool writing =
      writer.Create((folder / "out.wav").string(), EncoderSpec{}, format) == AudioStatus::Ok;
  std::vector<uint8_t> block;
  constexpr std::size_t kMostBytes = 4u << 20;
  for (std::size_t read = 0; read < kMostBytes;) {
    if (reader.Read(block, static_cast<std::size_t>(reader.BlockBytes())) != AudioStatus::Ok ||
        block.empty())
      break;
    if (block.size() % static_cast<std::size_t>(unit) != 0)
      __builtin_trap();
    if (writing && writer.Write(block.data(), block.size()) != AudioStatus::Ok)
      break;
    read += block.size();
  }
  writer.Abandon();
  return 0;
}
