#pragma once
// HelpSourceFile: the help-text source that translators edit, a sequence of
// lines in which each control's help is an entry of 21 lines:
//
//   Directive:  / Label_Type:  MSG / Checked:  Yes / Module:  TOP /
//   Label:  <symbol> / then for EN, NL, DE, FR, ES, IT, SV in this order
//   `<code>:  "<text>"` and `<code>_Chk:  <n>` / MAX_L:  / a form feed
//
// <text> holds no line break and no bare quotation mark: a line break is
// written as \n, a carriage return as \r, a quotation mark as \" and a
// backslash as \\, so an entry never splits and reads back as typed. The
// file may end its lines with LF or CR LF; a save keeps the form it was
// read in, so saving an unchanged file gives the same bytes. No widgets.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

// The language codes of an entry, in the order of its lines.
inline constexpr int kHelpLanguageCount = 7;
inline constexpr const char* kHelpLanguages[kHelpLanguageCount] = {"EN", "NL", "DE", "FR",
                                                                   "ES", "IT", "SV"};
inline constexpr int kHelpEntryLines = 21;

// The symbol that a header defines with exactly this control id, in either
// form the headers use ("#define NAME 4292" or "inline constexpr int NAME =
// 4292;"). An id that is part of a longer number, or followed by anything
// but the end of the definition, does not match. LF and CR LF both end a
// line.
std::optional<std::string> FindControlSymbol(std::string_view header, int id);
// Every definition of a header in either form, in order: symbol and id.
std::vector<std::pair<std::string, int>> ControlDefinitions(std::string_view header);

std::string EscapeHelpText(std::string_view text);
std::string UnescapeHelpText(std::string_view text);

class HelpSourceFile {
 public:
  // False with a reason when the file cannot be read.
  [[nodiscard]] bool Load(const std::filesystem::path& path, std::string* error = nullptr);
  // Replaces the file through a temporary file and a rename: a failed save
  // leaves the old file whole. False with a reason.
  [[nodiscard]] bool Save(std::string* error = nullptr) const;

  const std::vector<std::string>& Lines() const { return lines_; }
  const std::filesystem::path& Path() const { return path_; }

  // The index of the entry's "Label:" line.
  std::optional<std::size_t> FindEntry(const std::string& symbol) const;
  // Appends a new entry whose every language holds `text` (checked for EN
  // only); answers its "Label:" line.
  std::size_t AppendEntry(const std::string& symbol, const std::string& text);
  // The text of one language of the entry, unescaped; nothing when the
  // entry has no such line.
  std::optional<std::string> Text(std::size_t label, int language) const;
  // Sets the text of one language and marks it checked ("<code>_Chk:  1");
  // the other lines stay. False when the entry has no such line.
  [[nodiscard]] bool SetText(std::size_t label, int language, const std::string& text);
  // The index of the language's text line in the entry.
  std::optional<std::size_t> LanguageLine(std::size_t label, int language) const;

 private:
  std::filesystem::path path_;
  std::vector<std::string> lines_;
  bool crlf_ = false;
  bool finalNewline_ = true;
};

}  // namespace app
