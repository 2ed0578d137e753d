#pragma once
// Copying a disc's tracks to files, without windows or threads: names made
// safe for the host's file system from texts that come from a CDDB server
// or the disc, and the plan of a copy (which track goes to which file).
#include <kelntk32/records.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <audio/audiorecords.h>

namespace audio {

// One path component from an outside text: no separators ("/" and "\"
// become "_"), no control characters, none of the characters other systems
// refuse (: * ? " < > |), no leading or trailing dots and blanks, never "."
// or ".." or empty (those become "_"), at most 255 bytes cut on a UTF-8
// character boundary.
std::string SafeNameComponent(std::string_view text);

// The file-name extension of an encoding format code (1 wav, 2 mp3, 6 ogg,
// 11 wma, 12 mp2, 13 flac; empty for any other code).
std::string EncodingExtension(int32_t formatCode);

// Bytes a sector of a track of `trackMode` gives when it is read: 2352 for
// audio, 2336 for mode 2 (both forms), 2048 for mode 1 and any other mode.
int TrackBlockSize(int32_t trackMode);
// The size of `sectors` sectors of `trackMode` in MB, "%3.2f <mb>" (the
// unit's text given).
std::string TrackSizeText(int32_t sectors, int32_t trackMode, const std::string& mb);

// The title a track without one shows and is copied under: "Track 3" (a
// file "03 Track 3.mp3"), never the same placeholder for every track.
std::string UntitledTrackTitle(int track);

// The album's texts as the dialog's fields show them.
struct AlbumTexts {
  std::string artist, album, year, genre;
};
// What the album fields start with, from the same source as the titles:
// with CD-Text chosen the disc's own CD-Text (its performer as the artist,
// its title as the album, a missing one the placeholder); else the CDDB
// entry's texts when its titles are shown (`lookedUp`); else "Artist" and
// "Album" with no year and genre.
AlbumTexts StartingAlbumTexts(const TKDiscInfoEx_t& disc, bool cdText, const AlbumTexts* lookedUp);

// The tags of a copied track: the album's texts as shown, the track's title
// and number; the year when the text is a number of up to four digits, else
// 0; the genre as text only. The number and a known year are there as texts
// too, which is how WMA carries them.
AudioTagInfo_t RipTagInfo(const AlbumTexts& album, const std::string& title, int track);

struct RipTrack_t {
  int track = 0;         // on the disc, from 1
  bool audio = false;    // encoded; otherwise the track's sectors as they are
  std::string fileName;  // "NN title.ext", safe
  std::string title;     // as the user sees it, for the tags
  // The user's word that a file of its name is replaced; otherwise the copy
  // takes the next free name ("NN title_000.ext").
  bool replace = false;
};

struct RipJob_t {
  AudioEncodingSettings_t settings;
  std::string artist, album, genre, year;  // as shown, for the tags
  std::string albumFolder;                 // output folder / artist / album, safe
  std::vector<RipTrack_t> tracks;
};

// A row of the copy list: the track, whether it is checked, its title.
struct RipRow {
  int track = 0;
  bool checked = true;
  std::string title;
};

// The plan of a copy of the checked rows of `disc` into `outputFolder`.
RipJob_t BuildRipJob(const TKDiscInfoEx_t& disc, const std::vector<RipRow>& rows,
                     const std::string& outputFolder, const std::string& artist,
                     const std::string& album, const std::string& genre, const std::string& year,
                     const AudioEncodingSettings_t& settings);

}  // namespace audio
