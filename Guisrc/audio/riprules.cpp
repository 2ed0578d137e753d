/*
 * Builds the names, tags and rip job for copying disc tracks. SafeNameComponent makes text usable
 * as one path component, and StartingAlbumTexts and RipTagInfo fill the album texts and tags.
 * BuildRipJob turns the checked rows into tracks with file names inside an artist folder and an
 * album folder.
 */
#include <audio/riprules.h>

#include <kelnaw32/utf8.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace audio {

std::string SafeNameComponent(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // Control bytes are dropped, and the characters in the list below become "_". Leading and
    // trailing dots and spaces are then removed: " a:b. " gives "a_b".
    if (c < 0x20 || c == 0x7F)
      continue;
    if (std::string_view("/\\:*?\"<>|").find(ch) != std::string_view::npos)
      out += '_';
    else
      out += ch;
  }
  const size_t first = out.find_first_not_of(". ");
  if (first == std::string::npos)
    return "_";
  out.erase(0, first);
  out.erase(out.find_last_not_of(". ") + 1);
  keln::utf8Cut(out, 255);
  return out;
}

std::string UntitledTrackTitle(int track) {
  return "Track " + std::to_string(track);
}

AlbumTexts StartingAlbumTexts(const TKDiscInfoEx_t& disc, bool cdText, const AlbumTexts* lookedUp) {
  // Reads a 161-byte CD-Text field up to its first NUL or its end, so a field without a NUL still
  // stays in bounds.
  auto field = [](const char(&text)[161]) { return std::string(text, strnlen(text, sizeof text)); };
  // When CD-Text is chosen, it wins over a looked-up text even where its fields are empty; empty
  // fields become "Artist" and "Album".
  if (cdText) {
    AlbumTexts own{field(disc.discCdText[1]), field(disc.discCdText[0]), {}, {}};
    if (own.artist.empty())
      own.artist = "Artist";
    if (own.album.empty())
      own.album = "Album";
    return own;
  }
  if (lookedUp)
    return *lookedUp;
  return {"Artist", "Album", {}, {}};
}

AudioTagInfo_t RipTagInfo(const AlbumTexts& album, const std::string& title, int track) {
  AudioTagInfo_t tag{};
  keln::copyField(tag.title, sizeof tag.title, title);
  keln::copyField(tag.album, sizeof tag.album, album.album);
  keln::copyField(tag.artist, sizeof tag.artist, album.artist);
  keln::copyField(tag.genre, sizeof tag.genre, album.genre);
  tag.trackNumber = track;
  const std::string& year = album.year;
  // Only up to four digits are read, so stoi cannot fail or overflow. "1999" gives 1999, "99"
  // gives 99 written as "0099", and "19a9" gives 0.
  const bool numeric =
      !year.empty() && year.size() <= 4 && std::all_of(year.begin(), year.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
      });
  tag.year = numeric ? std::stoi(year) : 0;
  // WMA attributes carry the number and the year as texts; an unknown year
  // is left out rather than written as 0000.
  std::snprintf(tag.trackText, sizeof tag.trackText, "%d", track);
  if (tag.year > 0)
    std::snprintf(tag.yearText, sizeof tag.yearText, "%04d", tag.year);
  // ID3 version 1's "unknown": the genre is carried as text only.
  tag.genreIndex = 255;
  return tag;
}

std::string EncodingExtension(int32_t formatCode) {
  switch (formatCode) {
    case 1:
      return "wav";
    case 2:
      return "mp3";
    case 6:
      return "ogg";
    case 11:
      return "wma";
    case 12:
      return "mp2";
    case 13:
      return "flac";
    default:
      return {};
  }
}

int TrackBlockSize(int32_t trackMode) {
  switch (trackMode) {
    case 1:
      return 2352;
    case 2:
    case 3:
      return 2336;
    default:
      return 2048;
  }
}

std::string TrackSizeText(int32_t sectors, int32_t trackMode, const std::string& mb) {
  // 1000 sectors of mode 1 are 2,352,000 bytes, shown as "2.24 " followed by `mb`.
  const double bytes = static_cast<double>(std::max(sectors, 0)) * TrackBlockSize(trackMode);
  char text[64];
  std::snprintf(text, sizeof text, "%3.2f ", bytes / 1048576.0);
  return text + mb;
}

RipJob_t BuildRipJob(const TKDiscInfoEx_t& disc, const std::vector<RipRow>& rows,
                     const std::string& outputFolder, const std::string& artist,
                     const std::string& album, const std::string& genre, const std::string& year,
                     const AudioEncodingSettings_t& settings) {
  RipJob_t job;
  job.settings = settings;
  job.artist = artist;
  job.album = album;
  job.genre = genre;
  job.year = year;
  job.albumFolder =
      (std::filesystem::path(outputFolder) / SafeNameComponent(artist) / SafeNameComponent(album))
          .string();
  for (const RipRow& row : rows) {
    // Rows are skipped when they are unchecked, or name a track outside 1 to 99, or name a track
    // past the disc's track count.
    if (!row.checked || row.track < 1 || row.track > 99 || row.track > disc.trackCount)
      continue;
    RipTrack_t t;
    t.track = row.track;
    t.title = row.title;
    std::string extension;
    // Modes 0, 2 and 3 get fixed extensions. Any other mode counts as audio and takes the
    // extension of the chosen encoding.
    switch (disc.tracks[row.track].trackMode) {
      case 0:
        extension = "md1";
        break;
      case 2:
        extension = "cdi";
        break;
      case 3:
        extension = "xa";
        break;
      default:
        t.audio = true;
        extension = EncodingExtension(settings.formatCode);
        break;
    }
    char number[8];
    std::snprintf(number, sizeof number, "%02d ", row.track);
    // The title is cut so that number, extension and the "_000" of a name
    // taken already still fit one component.
    std::string title = SafeNameComponent(row.title);
    // With "mp3" the title may keep 244 bytes: 255, less 3 for the number, 1 for the dot, 3 for
    // the extension and 4 for the suffix.
    keln::utf8Cut(title, 255 - 3 - 1 - extension.size() - 4);
    t.fileName = number + title + "." + extension;
    job.tracks.push_back(std::move(t));
  }
  return job;
}

}  // namespace audio
