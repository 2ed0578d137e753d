#pragma once
// A profile (INI) file with the semantics of the Windows profile functions:
//
// - section and key names compare without regard to ASCII letter case, and
//   surrounding blanks are ignored in names and values;
// - the first matching section, and in it the first matching key, wins;
// - a key that is missing gives the caller's default;
// - values are written as they stand ("key=value");
// - lines keep their order; sections, keys, comments and other lines the
//   program does not know survive a save unchanged.
//
// The file is loaded once, edited in memory and saved as a whole. A save
// writes a temporary file beside the profile, flushes it to disk and renames
// it over the profile, so a crash leaves either the old or the new file.
// The write* calls are the per-call form: they change one value and save at
// once, so the file always matches memory afterwards.
//
// Texts are UTF-8. A section, key or value holding CR, LF or NUL would break
// the line structure and is refused (the call returns false and error()
// says why, see error()); so are a section name holding "]" and a key holding "=" or
// starting with "[" or ";", which would read back as something else.
//
// Not thread-safe: one thread (the GUI thread) owns a profile object.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keln::win {

enum class ProfileError {
  None,
  BadText,      // a name or value was refused; nothing changed
  ReadFailed,   // the file exists but could not be read
  WriteFailed,  // the temporary file could not be written, flushed or renamed
};

class ProfileFile {
 public:
  explicit ProfileFile(std::filesystem::path path);

  const std::filesystem::path& path() const { return m_path; }

  // Reads the file, replacing what is in memory. A missing file is an empty
  // profile (true). An unreadable file leaves an empty profile, returns
  // false, and makes save() refuse, so a file that could not be read is
  // never overwritten with defaults.
  [[nodiscard]] bool load();

  // Writes the whole profile through a temporary file and a rename. New
  // files get mode 0600; an existing file keeps its mode.
  [[nodiscard]] bool save();

  // The value of the key, trimmed; nullopt when the section or key is missing.
  std::optional<std::string> find(std::string_view section, std::string_view key) const;
  std::string getString(std::string_view section, std::string_view key,
                        std::string_view defaultValue) const;
  // Signed decimal, 32-bit; the default when the key is missing.
  int32_t getInt(std::string_view section, std::string_view key, int32_t defaultValue) const;

  // Edits in memory only. False (and nothing changed) when a text is refused.
  [[nodiscard]] bool setString(std::string_view section, std::string_view key,
                               std::string_view value);
  [[nodiscard]] bool setInt(std::string_view section, std::string_view key, int32_t value);
  void eraseKey(std::string_view section, std::string_view key);
  void eraseSection(std::string_view section);

  // Per-call form: set, then save at once.
  [[nodiscard]] bool writeString(std::string_view section, std::string_view key,
                                 std::string_view value);
  [[nodiscard]] bool writeInt(std::string_view section, std::string_view key, int32_t value);

  // Section names in file order (first spelling of each), and the key names
  // of a section in file order.
  std::vector<std::string> sectionNames() const;
  std::vector<std::string> keyNames(std::string_view section) const;

  // The latest failure, as errno keeps it: a failing call sets it, a call
  // that succeeds leaves it alone, so a caller that made several calls and
  // saw one fail can still read why after a later call succeeded.
  ProfileError error() const { return m_error; }
  const std::string& errorText() const { return m_errorText; }
  void clearError();

  // Test seam: called after the temporary file is written and flushed and
  // before the rename; returning false makes the save fail at that point.
  void setBeforeRenameHook(std::function<bool()> hook) { m_beforeRename = std::move(hook); }

 private:
  struct Line {
    std::string raw;  // the line as read or written, without its line end
    std::string key;  // trimmed key name; empty for comments, blanks and other lines
  };
  struct Section {
    std::string name;  // trimmed; the lines before the first header have no header
    bool hasHeader = false;
    std::string header;  // the header line as read or written
    std::vector<Line> lines;
  };

  Section* findSection(std::string_view name);
  const Section* findSection(std::string_view name) const;
  bool fail(ProfileError error, std::string text);
  [[nodiscard]] bool checkNames(std::string_view section, std::string_view key);
  std::string serialise() const;

  std::filesystem::path m_path;
  std::vector<Section> m_sections;  // m_sections[0] is the header-less preamble
  bool m_hadBom = false;
  bool m_readable = true;
  ProfileError m_error = ProfileError::None;
  std::string m_errorText;
  std::function<bool()> m_beforeRename;
};

}  // namespace keln::win
