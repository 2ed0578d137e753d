#pragma once
// The tags of an audio file other than WMA: ID3 version 1 and version 2 of
// MPEG audio files, each read and written on its own; the Vorbis comments of
// Ogg Vorbis and FLAC files and the INFO list of WAV files, each the file's
// one tag, read and written as a version 2 tag.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace keln::controls {

// The families of tags, chosen from what the decoder found in the file.
enum class TagFamily : int32_t { None, Id3, Xiph, RiffInfo, Asf, Flac };

// `container` and `codec` as AudioStreamInfo gives them.
TagFamily TagFamilyOf(std::string_view container, std::string_view codec);

// ID3 version 1 has no genre: the number a tag without a genre holds.
inline constexpr int32_t kNoId3v1Genre = 255;

// The name of an ID3 version 1 genre number; empty for a number without one.
std::string Id3v1GenreName(int32_t genreIndex);

// Texts of one tag; every text UTF-8.
struct TagTexts {
  std::string title;
  std::string album;
  std::string artist;
  std::string genre;  // version 2 and the one-tag families
  std::string comment;
  int32_t year = 0;
  int32_t track = 0;
  int32_t genreIndex = kNoId3v1Genre;  // version 1 only
  // The further texts that version 2 tags carry and a converted copy keeps:
  // composer, publisher, copyright, encoded by, URL.
  std::array<std::string, 5> further;
};

class AudioTagFile {
 public:
  // Opens `path` as a file of `family` (Id3, Xiph or RiffInfo).
  AudioTagFile(const std::string& path, TagFamily family);
  ~AudioTagFile();
  AudioTagFile(const AudioTagFile&) = delete;
  AudioTagFile& operator=(const AudioTagFile&) = delete;

  bool IsValid() const;
  // Reads the tag of `version` (1 or 2) into `texts`; false, with `texts`
  // left at its defaults, when the file holds no such tag. The one-tag
  // families have no version 1 tag.
  [[nodiscard]] bool Read(int version, TagTexts& texts) const;
  // Sets the tag of `version` from `texts`; an empty text removes its field.
  // Version 1 keeps only what that version holds (no genre text, no further
  // texts); the one-tag families ignore version 1.
  void Set(int version, const TagTexts& texts);
  // Writes the tags set so far into the file; the other tags of the file
  // stay as they were.
  [[nodiscard]] bool Save();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace keln::controls
