#pragma once
// CImportPlayList: the audio files a playlist names that exist, in playlist
// order (a file named twice is listed twice). A name is a full path, or a
// relative one that is tried from the current folder first and then from
// the playlist's own folder.
#include <string>
#include <string_view>
#include <vector>

namespace audio {

class CImportPlayList {
 public:
  virtual ~CImportPlayList() = default;

  // Chooses the reader by the playlist's extension in any letter case:
  // "M3U" or "ASX"; any other gives false and leaves `list` as it was.
  [[nodiscard]] bool ReadPlayList(const std::string& path, std::vector<std::string>& list,
                                  std::string* why = nullptr);
  // Appends, as a full path, every entry that names an existing regular
  // file that opens for reading; true when the playlist was read, also when
  // no entry qualifies. False when it could not be, with the reason in
  // `why` (may be null). The playlist and its entries are opened only when
  // stat shows a regular file: a device named there is never opened.
  [[nodiscard]] bool ReadM3U(const std::string& path, std::vector<std::string>& list,
                             std::string* why = nullptr);
  // ASX playlists are not read: false, nothing added.
  [[nodiscard]] bool ReadASX(const std::string& path, std::vector<std::string>& list);
};

// `text` in upper case with only A-Z, 0-9 and "_" kept (blanks become "_"
// when `blanksToUnderscore` is set), at most `maxChars` characters (0: no
// limit).
std::string MakeIdentifier(std::string_view text, bool blanksToUnderscore, size_t maxChars);
// True for a non-empty text of A-Z, 0-9 and "_" only.
bool IsIdentifier(std::string_view text);

}  // namespace audio
