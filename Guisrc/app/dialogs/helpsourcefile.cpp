/*
 * Reads and rewrites the translators' help source. Free functions pull symbol and id pairs out of
 * header text and escape or unescape entry text. HelpSourceFile keeps the file as a vector of
 * lines without their line ends, plus two flags for the CR LF form and for whether the last line
 * ended. Load must come first, since it sets the path that Save writes back to. Entries are
 * addressed by the index of their "Label:" line, which FindEntry or AppendEntry give and
 * LanguageLine, Text and SetText take; these indices stay valid because edits only append lines or
 * replace them in place.
 */
#include <app/dialogs/helpsourcefile.h>

#include <kelnaw32/atomicfile.h>
#include <kelnaw32/wholefile.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace app {

namespace {

constexpr const char* kLabel = "Label:  ";

bool isSymbolChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The symbol and id of one header line that defines a number, if it does:
// the number must be the whole value.
std::optional<std::pair<std::string, int>> definitionOf(std::string_view line) {
  // Trailing CR, blanks and tabs are dropped so CR LF headers still match: "#define IDC_X 4292\r"
  // gives ("IDC_X", 4292).
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
    line.remove_suffix(1);
  const auto startsWith = [&](std::string_view prefix) {
    return line.substr(0, prefix.size()) == prefix;
  };
  std::string_view rest;
  bool semicolon = false;
  if (startsWith("#define ")) {
    // 8 and 21 are the lengths of the two prefixes tested above.
    rest = line.substr(8);
  } else if (startsWith("inline constexpr int ")) {
    rest = line.substr(21);
    semicolon = true;
  } else {
    return std::nullopt;
  }
  std::size_t n = 0;
  while (n < rest.size() && isSymbolChar(rest[n]))
    ++n;
  if (n == 0)
    return std::nullopt;
  std::string symbol(rest.substr(0, n));
  rest.remove_prefix(n);
  // Blanks and '=' are skipped alike, so "NAME = 4292;" and "NAME 4292" both reach the digits.
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '='))
    rest.remove_prefix(1);
  if (semicolon) {
    // The constexpr form must end in ';', which is removed before the digits are read.
    if (rest.empty() || rest.back() != ';')
      return std::nullopt;
    rest.remove_suffix(1);
  }
  // At most nine digits keeps id * 10 + digit within int. Anything else after the number, such as
  // "(4292)" or "4292 // x", fails the digit test below and is not a definition.
  if (rest.empty() || rest.size() > 9)
    return std::nullopt;
  int id = 0;
  for (char c : rest) {
    if (c < '0' || c > '9')
      return std::nullopt;
    id = id * 10 + (c - '0');
  }
  return std::make_pair(std::move(symbol), id);
}

}  // namespace

std::vector<std::pair<std::string, int>> ControlDefinitions(std::string_view header) {
  std::vector<std::pair<std::string, int>> found;
  while (!header.empty()) {
    // The last line needs no '\n'; an unended line is read like the others.
    const std::size_t end = header.find('\n');
    if (auto definition = definitionOf(header.substr(0, end)))
      found.push_back(std::move(*definition));
    if (end == std::string_view::npos)
      break;
    header.remove_prefix(end + 1);
  }
  return found;
}

std::optional<std::string> FindControlSymbol(std::string_view header, int id) {
  // Definitions are searched in header order, so when two symbols share an id the earlier one is
  // answered.
  for (auto& [symbol, value] : ControlDefinitions(header)) {
    if (value == id)
      return symbol;
  }
  return std::nullopt;
}

std::string EscapeHelpText(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A CR LF pair becomes a single \n, so "a\r\nb" is written as a\nb and reads back with LF
    // alone.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += "\\n";
      ++i;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '"') {
      out += "\\\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

std::string UnescapeHelpText(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash at the very end has nothing to escape and is copied as it is.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[++i];
    switch (next) {
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case '"':
      case '\\':
        out += next;
        break;
      default:
        // Not one of ours: kept as written.
        out += '\\';
        out += next;
        break;
    }
  }
  return out;
}

bool HelpSourceFile::Load(const std::filesystem::path& path, std::string* error) {
  std::string all;
  // On a failed read, path_ and lines_ keep what an earlier Load left.
  if (!keln::readWholeFile(path, keln::kMaxTextBytes, all, keln::FileLinks::Follow)) {
    if (error)
      *error = "Can't read from " + path.string();
    return false;
  }
  path_ = path;
  lines_.clear();
  crlf_ = false;
  // An empty file counts as ended, so saving it writes nothing.
  finalNewline_ = all.empty() || all.back() == '\n';
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\n', start);
    const bool last = end == std::string::npos;
    if (last)
      end = all.size();
    std::string line = all.substr(start, end - start);
    // Only lines ended by '\n' lose a CR. One CR LF line is enough to set crlf_, and Save then
    // writes CR LF after every line.
    if (!last && !line.empty() && line.back() == '\r') {
      line.pop_back();
      crlf_ = true;
    }
    lines_.push_back(std::move(line));
    // A file ending in '\n' yields no empty last line, because the loop stops at the end;
    // finalNewline_ restores that ending on Save.
    start = end + 1;
  }
  return true;
}

bool HelpSourceFile::Save(std::string* error) const {
  std::string all;
  const char* eol = crlf_ ? "\r\n" : "\n";
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    all += lines_[i];
    if (i + 1 < lines_.size() || finalNewline_)
      all += eol;
  }
  keln::AtomicFile file;
  // The steps run in order and stop at the first failure; the reason comes from the AtomicFile's
  // error code.
  if (file.open(path_) && file.write(all) && file.commit())
    return true;
  if (error)
    *error = "Can't read from or write to " + path_.string() + ": " + std::strerror(file.error());
  return false;
}

std::optional<std::size_t> HelpSourceFile::FindEntry(const std::string& symbol) const {
  // The match is on the whole line, with two blanks after "Label:"; the first such line wins.
  const std::string wanted = kLabel + symbol;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i] == wanted)
      return i;
  }
  return std::nullopt;
}

std::size_t HelpSourceFile::AppendEntry(const std::string& symbol, const std::string& text) {
  // A file that ends without a line end gets one before the new entry.
  finalNewline_ = true;
  const std::string quoted = "\"" + EscapeHelpText(text) + "\"";
  lines_.push_back("Directive:  ");
  lines_.push_back("Label_Type:  MSG");
  lines_.push_back("Checked:  Yes");
  lines_.push_back("Module:  TOP");
  lines_.push_back(kLabel + symbol);
  const std::size_t label = lines_.size() - 1;
  // Each language gets a text line and a check line; EN is marked 1 and the others 2.
  for (int l = 0; l < kHelpLanguageCount; ++l) {
    lines_.push_back(std::string(kHelpLanguages[l]) + ":  " + quoted);
    lines_.push_back(std::string(kHelpLanguages[l]) + "_Chk:  " + (l == 0 ? "1" : "2"));
  }
  lines_.push_back("MAX_L:  ");
  lines_.push_back("\f");
  // The label line is the fifth line of the 21, so the languages follow at label + 1 + 2 *
  // language.
  return label;
}

std::optional<std::size_t> HelpSourceFile::LanguageLine(std::size_t label, int language) const {
  if (language < 0 || language >= kHelpLanguageCount)
    return std::nullopt;
  const std::string prefix = std::string(kHelpLanguages[language]) + ":  \"";
  // The language lines follow the label two by two; a line of the next
  // entry ends the search.
  for (std::size_t i = label + 1; i < lines_.size() && i <= label + 2 * kHelpLanguageCount; ++i) {
    const std::string& line = lines_[i];
    if (line.rfind(kLabel, 0) == 0)
      break;
    // The size test demands a closing quotation mark beyond the opening one: "EN:  \"\"" matches
    // with empty text, while "EN:  \"" does not.
    if (line.rfind(prefix, 0) == 0 && line.size() > prefix.size() && line.back() == '"')
      return i;
  }
  return std::nullopt;
}

std::optional<std::string> HelpSourceFile::Text(std::size_t label, int language) const {
  const auto line = LanguageLine(label, language);
  if (!line)
    return std::nullopt;
  const std::string& l = lines_[*line];
  // `open` skips the code and ':  "' (4 characters), so for "EN" the text starts at 6, and the
  // length leaves out the closing quotation mark.
  const std::size_t open = std::strlen(kHelpLanguages[language]) + 4;
  return UnescapeHelpText(std::string_view(l).substr(open, l.size() - open - 1));
}

bool HelpSourceFile::SetText(std::size_t label, int language, const std::string& text) {
  const auto line = LanguageLine(label, language);
  if (!line)
    return false;
  const std::string code = kHelpLanguages[language];
  lines_[*line] = code + ":  \"" + EscapeHelpText(text) + "\"";
  const std::string check = code + "_Chk:  ";
  // The check line is marked only when it directly follows the text line; otherwise only the text
  // changes.
  if (*line + 1 < lines_.size() && lines_[*line + 1].rfind(check, 0) == 0)
    lines_[*line + 1] = check + "1";
  return true;
}

}  // namespace app
