// The tag side of CAudioFileConverter: reading, merging and writing tags.
#include <controls/audio/audiofilereader.h>
#include <controls/audio/audiotagfile.h>
#include <controls/audio/wmatagfile.h>
#include <kelnaw32/kelnaw32.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include <audio/audiofileconverter.h>

namespace audio {
namespace {

using keln::controls::AudioFileReader;
using keln::controls::AudioStreamInfo;
using keln::controls::AudioTagFile;
using keln::controls::TagFamily;
using keln::controls::TagTexts;
using keln::controls::WmaAttributes;
using keln::controls::WmaTagFile;

// Passes a bound one below the field's size, so the copy stops one character short of the field's
// last byte.
void Put(char (&field)[kTagTextSize], const std::string& text) {
  st_strcpy(field, text.c_str(), kTagTextSize - 1);
}

// strnlen is bounded by the field's size, so a field filled to its end with no terminating zero
// gives at most kTagTextSize characters and is never read past.
std::string Get(const char (&field)[kTagTextSize]) {
  return std::string(field, strnlen(field, kTagTextSize));
}

// The number a text starts with; 0 when it starts with none.
int32_t LeadingNumber(const char* text) {
  // Only spaces are skipped. Digits are then taken until one that is not a digit, for example "
  // 2004/12" gives 2004, "07" gives 7 and "abc" gives 0.
  while (*text == ' ')
    ++text;
  // The value stops growing once it reaches 100000000, so at most nine digits are taken and the
  // result fits int32_t: "12345678901" gives 123456789.
  int64_t value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*text)) && value < 100000000; ++text)
    value = value * 10 + (*text - '0');
  return static_cast<int32_t>(value);
}

// One tag version as a tag record: version 2 has a genre text, version 1 a
// genre number whose name stands for the text.
void ToRecord(const TagTexts& texts, int version, AudioTagInfo_t& record) {
  // Version 2 sets only the genre text, so its genreIndex and genreName keep what the record held
  // before. Version 1 fills both genre and genreName from the name of its index.
  record.trackNumber = texts.track;
  Put(record.title, texts.title);
  Put(record.artist, texts.artist);
  Put(record.album, texts.album);
  record.year = texts.year;
  if (version == 2) {
    Put(record.genre, texts.genre);
  } else {
    record.genreIndex = texts.genreIndex;
    Put(record.genre, keln::controls::Id3v1GenreName(texts.genreIndex));
    Put(record.genreName, keln::controls::Id3v1GenreName(texts.genreIndex));
  }
  Put(record.comment, texts.comment);
}

// Version 1 gets the genre index only. Version 2 gets the genre text and the five further texts
// (text1 to text5) instead.
TagTexts FromRecord(const AudioTagInfo_t& tag, int version) {
  TagTexts texts;
  texts.track = tag.trackNumber;
  texts.title = Get(tag.title);
  texts.artist = Get(tag.artist);
  texts.album = Get(tag.album);
  texts.year = tag.year;
  texts.comment = Get(tag.comment);
  if (version == 1) {
    texts.genreIndex = tag.genreIndex;
    return texts;
  }
  texts.genre = Get(tag.genre);
  texts.further = {Get(tag.text1), Get(tag.text2), Get(tag.text3), Get(tag.text4), Get(tag.text5)};
  return texts;
}

void LongerText(const char (&a)[kTagTextSize], const char (&b)[kTagTextSize],
                char (&out)[kTagTextSize]) {
  // The comparison is strict, so equal lengths pick `b`. MergeTags passes version 2 as `b`, and
  // "Abba" against "ABBA" keeps version 2's "ABBA".
  const char(&from)[kTagTextSize] = strnlen(a, kTagTextSize) > strnlen(b, kTagTextSize) ? a : b;
  Put(out, Get(from));
}

void SetFormat(const AudioStreamInfo& stream, AudioFileInfo_t& info) {
  info.sampleRate = stream.sampleRate;
  info.channels = stream.channels;
  // Divided by 1000 with truncation, for example 128000 gives 128 and 999 gives 0.
  info.bitRate = stream.bitRate / 1000;
  info.bitsPerSample = stream.bitsPerSample;
  // Clamped so that a very long stream keeps INT32_MAX rather than wrapping.
  info.lengthMs = static_cast<int32_t>(std::min<int64_t>(stream.durationMs, INT32_MAX));
  // The decoders of MPEG audio are named after their layer: mp1, mp2, mp3.
  const std::string& codec = stream.codec;
  // Only the first three characters of the codec are checked, so "mp3float" gives layer 3. Any
  // other stream leaves mpegLayer and mpegVersion as they were, which is 0 after ReadFileInfo's
  // memset.
  if (stream.container == "mp3" && codec.size() >= 3 && codec.compare(0, 2, "mp") == 0 &&
      codec[2] >= '1' && codec[2] <= '3') {
    info.mpegLayer = codec[2] - '0';
    // Chosen by sample rate alone: 44100 gives 10, 22050 gives 20 and 11025 gives 25.
    info.mpegVersion = stream.sampleRate >= 32000 ? 10 : stream.sampleRate >= 16000 ? 20 : 25;
  }
}

void SetNumberTexts(AudioFileInfo_t& info) {
  // snprintf cuts at the buffer's size. A year of 0 prints "0000" and 7 prints "0007", while a
  // track of 0 prints "0".
  std::snprintf(info.trackText, sizeof info.trackText, "%d", info.trackNumber);
  std::snprintf(info.yearText, sizeof info.yearText, "%04d", info.year);
}

}  // namespace

// Each text field is copied whole, by the tag's field size, bytes after the terminator included.
// The format fields of `info` (rate, channels, length and the like) are not part of a tag and are
// not copied.
void CopyInfoToTag(const AudioFileInfo_t& info, AudioTagInfo_t& tag) {
  std::memcpy(tag.title, info.title, sizeof tag.title);
  std::memcpy(tag.album, info.album, sizeof tag.album);
  std::memcpy(tag.artist, info.artist, sizeof tag.artist);
  std::memcpy(tag.text1, info.text1, sizeof tag.text1);
  std::memcpy(tag.genre, info.genre, sizeof tag.genre);
  std::memcpy(tag.text2, info.text2, sizeof tag.text2);
  std::memcpy(tag.text3, info.text3, sizeof tag.text3);
  std::memcpy(tag.text4, info.text4, sizeof tag.text4);
  std::memcpy(tag.genreName, info.genreName, sizeof tag.genreName);
  std::memcpy(tag.comment, info.comment, sizeof tag.comment);
  tag.genreIndex = info.genreIndex;
  tag.trackNumber = info.trackNumber;
  tag.year = info.year;
  std::memcpy(tag.text3Copy, info.text3Copy, sizeof tag.text3Copy);
  std::memcpy(tag.trackText, info.trackText, sizeof tag.trackText);
  std::memcpy(tag.yearText, info.yearText, sizeof tag.yearText);
  std::memcpy(tag.text5, info.text5, sizeof tag.text5);
  std::memcpy(tag.commentCopy, info.commentCopy, sizeof tag.commentCopy);
}

void CAudioFileConverter::MergeTags(const AudioTagInfo_t& version1, const AudioTagInfo_t& version2,
                                    AudioFileInfo_t& info) {
  // max lets a number present in one version win over a missing 0 in the other: track 0 in version
  // 1 and 5 in version 2 gives 5. text1 to text5 and the copies are left to the caller.
  info.trackNumber = std::max(version1.trackNumber, version2.trackNumber);
  info.year = std::max(version1.year, version2.year);
  info.genreIndex = version1.genreIndex;
  Put(info.genreName, Get(version1.genreName));
  LongerText(version1.title, version2.title, info.title);
  LongerText(version1.artist, version2.artist, info.artist);
  LongerText(version1.album, version2.album, info.album);
  LongerText(version1.genre, version2.genre, info.genre);
  LongerText(version1.comment, version2.comment, info.comment);
}

int CAudioFileConverter::ReadFileInfo(const std::string& path, AudioFileInfo_t& info) {
  // Zeroed first, so every field this path does not set, on success or on failure, reads as 0 or
  // empty.
  std::memset(&info, 0, sizeof info);
  AudioFileReader reader;
  AudioStatus status = reader.Open(path);
  if (status != AudioStatus::Ok)
    return Fail(status);
  SetFormat(reader.Info(), info);
  const TagFamily family =
      keln::controls::TagFamilyOf(reader.Info().container, reader.Info().codec);
  reader.Close();
  // WMA files take their texts from the attributes alone. `readable` stays 0 for them, and the
  // format fields set above are kept.
  if (family == TagFamily::Asf) {
    info.isWMA = 1;
    return ReadWMAFileInfo(path, info);
  }

  // A file without a tag of a version, or of an audio format without tags,
  // reads as empty texts.
  TagTexts version1, version2;
  if (family != TagFamily::None) {
    AudioTagFile file(path, family);
    if (file.IsValid()) {
      // Set only when the tag file opens. A format without tags or a tag file that cannot be
      // opened leaves it 0 and still gives 1.
      info.readable = -1;
      // A file without that tag leaves its texts at their defaults.
      (void)file.Read(1, version1);
      (void)file.Read(2, version2);
    }
  }
  // make_unique value-initializes the records, so the fields ToRecord leaves alone (version 2's
  // genreIndex and genreName) start as zero.
  auto a = std::make_unique<AudioTagInfo_t>();
  auto b = std::make_unique<AudioTagInfo_t>();
  ToRecord(version1, 1, *a);
  ToRecord(version2, 2, *b);
  MergeTags(*a, *b, info);
  Put(info.text1, version2.further[0]);
  Put(info.text2, version2.further[1]);
  Put(info.text3, version2.further[2]);
  Put(info.text4, version2.further[3]);
  Put(info.text5, version2.further[4]);
  Put(info.text3Copy, Get(info.text3));
  Put(info.commentCopy, Get(info.comment));
  SetNumberTexts(info);
  return Succeed();
}

// The mapping mirrors WriteWMATags field for field, so a read followed by a write keeps each
// attribute in its place. The numbers are taken from the texts: "3/12" gives track 3 and
// "1999-05-01" gives year 1999. The result is 1 whatever the attributes hold.
int CAudioFileConverter::ReadWMAFileInfo(const std::string& path, AudioFileInfo_t& info) {
  // Attributes the tag reader cannot make out read as empty texts, as for
  // any other audio file without tags.
  const WmaAttributes a = WmaTagFile(path).Read();
  Put(info.album, a.album);
  Put(info.artist, a.artist);
  Put(info.title, a.title);
  Put(info.text1, a.composer);
  Put(info.text2, a.publisher);
  Put(info.genre, a.genre);
  Put(info.text4, a.encodedBy);
  Put(info.yearText, a.yearText);
  Put(info.text3Copy, a.copyright);
  Put(info.trackText, a.trackText);
  Put(info.text5, a.url);
  Put(info.commentCopy, a.description);
  Put(info.text3, Get(info.text3Copy));
  Put(info.comment, Get(info.commentCopy));
  info.trackNumber = LeadingNumber(info.trackText);
  info.year = LeadingNumber(info.yearText);
  return Succeed();
}

// The reader is opened only to learn the format family. An open failure returns the reader's
// status.
int CAudioFileConverter::WriteTags(const std::string& path, const AudioTagInfo_t& tag) {
  AudioFileReader reader;
  AudioStatus status = reader.Open(path);
  if (status != AudioStatus::Ok)
    return Fail(status);
  const TagFamily family =
      keln::controls::TagFamilyOf(reader.Info().container, reader.Info().codec);
  reader.Close();
  if (family == TagFamily::Asf)
    return WriteWMATags(path, tag);
  if (family == TagFamily::None)
    return Succeed();
  AudioTagFile file(path, family);
  if (!file.IsValid())
    return Fail(AudioStatus::TagFile);
  // Both versions are set from the same record. Version 1 receives the genre index only, not the
  // genre text.
  file.Set(1, FromRecord(tag, 1));
  file.Set(2, FromRecord(tag, 2));
  return file.Save() ? Succeed() : Fail(AudioStatus::TagFile);
}

int CAudioFileConverter::WriteWMATags(const std::string& path, const AudioTagInfo_t& tag) {
  WmaTagFile file(path);
  if (!file.IsValid())
    return Fail(AudioStatus::TagFile);
  WmaAttributes a;
  a.album = Get(tag.album);
  a.artist = Get(tag.artist);
  a.title = Get(tag.title);
  a.composer = Get(tag.text1);
  a.publisher = Get(tag.text2);
  a.genre = Get(tag.genre);
  a.encodedBy = Get(tag.text4);
  a.yearText = Get(tag.yearText);
  a.copyright = Get(tag.text3Copy);
  a.trackText = Get(tag.trackText);
  a.url = Get(tag.text5);
  a.description = Get(tag.commentCopy);
  file.Set(a);
  return file.Save() ? Succeed() : Fail(AudioStatus::TagFile);
}

}  // namespace audio
