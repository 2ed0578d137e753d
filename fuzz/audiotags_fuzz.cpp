// Any bytes as an audio file whose format and tags the converter reads, as
// it does for every file it converts or adds to a project: the decoder
// decides the format, then the family's tag reader (ID3 versions 1 and 2,
// Vorbis comments, a WAV file's INFO list, FLAC's comments, WMA attributes)
// reads the tags. Refused or read, never a crash; every text of the record
// ends inside its field and a version 1 genre is a genre number.
#include "scratch.h"

#include <audio/audiofileconverter.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::filesystem::path file = fuzz::ScratchFolder("audiotags") / "input";
  fuzz::WriteInput(file, data, size);
  audio::CAudioFileConverter converter;
  auto info = std::make_unique<audio::AudioFileInfo_t>();
  if (!converter.ReadFileInfo(file.string(), *info))
    return 0;
  for (const char* text :
       {info->title, info->album, info->artist, info->text1, info->genre, info->text2, info->text3,
        info->text4, info->genreName, info->comment, info->text3Copy, info->trackText,
        info->yearText, info->text5, info->commentCopy})
    if (!std::memchr(text, '\0', audio::kTagTextSize))
      __builtin_trap();
  if (info->genreIndex < 0 || info->genreIndex > 255)
    __builtin_trap();
  return 0;
}
