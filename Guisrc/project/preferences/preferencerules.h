#pragma once
// Rules of the preferences sheet, without widgets: the base folder a data
// folder is shown under, the CDDB server as it is stored, the DVD split
// points in sectors, and text fields of fixed size.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace project {

// The program's data folders, each made under a base the user chooses.
inline constexpr const char* kProjectsFolderName = "KELN Projects";
inline constexpr const char* kTempFolderName = "KELN Temp";
inline constexpr const char* kAudioFolderName = "KELN Audio";

// The base shown for a data folder: the folder above `folder` when its last
// path component is `name` (trailing separators ignored), otherwise
// `folder` itself, so a folder chosen elsewhere is never cut short.
std::string BaseFolderOf(const std::string& folder, const std::string& name);
// `name` inside `base`, joined by the host's separator; trailing
// separators of the base are dropped first ("/" stays the root).
std::string DataFolderIn(const std::string& base, const std::string& name);

// The CDDB server as the settings keep it: blanks around removed, a leading
// "http://" (any case) removed and the rest in lower case; "https://" is
// kept, so the server is reached with certificate checks. Nothing when the
// host part is empty or holds "/", "?", a blank or a control character, or
// when the result would not fit `maxBytes`.
std::optional<std::string> NormalisedCddbServer(const std::string& typed, std::size_t maxBytes);

// Split points: the generator record keeps units of 16 sectors, the pages
// show sectors. A value past the record's range is stored as its largest.
inline constexpr uint32_t kSplitUnit = 16;
uint64_t SplitSectors(uint32_t stored);
uint32_t StoredSplit(uint64_t sectors);

// Copies `text` into a field of `size` bytes, cut on a UTF-8 character
// boundary to at most size - 1 bytes and terminated.
void CopyTextField(char* field, std::size_t size, const std::string& text);
// The text of a field of `size` bytes, up to its terminator or its end.
std::string FieldText(const char* field, std::size_t size);

}  // namespace project
