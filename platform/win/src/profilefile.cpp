// Reading, looking up and editing a profile in memory. Saving is in
// profilefile_save.cpp.
#include <kelnaw32/wholefile.h>
#include <win/decimal.h>
#include <win/profilefile.h>

#include <algorithm>

namespace keln::win {
namespace {

// Only spaces and tabs count as blank; load strips carriage returns on its own.
std::string_view trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && blank(s.back()))
    s.remove_suffix(1);
  return s;
}

char lowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only the ASCII letters A to Z fold to lower case, so every other byte, including UTF-8 letters,
// must match exactly.
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return lowerAscii(x) == lowerAscii(y);
         });
}

bool breaksLine(std::string_view s) {
  // The explicit length of 3 puts the NUL in the set; a plain literal would stop at it.
  return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos;
}

// The value part of a key line: what follows the first "=", trimmed.
std::string_view valueOf(std::string_view raw) {
  auto eq = raw.find('=');
  // A line with no '=' has an empty value. For example, "  name = Bob " gives "Bob".
  return eq == raw.npos ? std::string_view() : trim(raw.substr(eq + 1));
}

constexpr std::string_view kBom = "\xEF\xBB\xBF";

}  // namespace

ProfileFile::ProfileFile(std::filesystem::path path) : m_path(std::move(path)) {
  // Section 0 is the headerless part before the first [header]. It keeps hasHeader false, so
  // findSection never returns it, and load can always append to m_sections.back().
  m_sections.push_back(Section{});
}

bool ProfileFile::load() {
  // Resetting to the single headerless section keeps a reload from merging with earlier contents.
  m_sections.assign(1, Section{});
  m_hadBom = false;
  m_readable = true;

  std::string text;
  const keln::WholeRead read =
      keln::readWholeFile(m_path, keln::kMaxTextBytes, text, keln::FileLinks::Follow);
  // A missing file loads as an empty profile and stays writable.
  if (read.outcome == keln::WholeRead::Outcome::Missing)
    return true;
  if (!read) {
    // With m_readable cleared, save refuses to overwrite contents it never saw.
    m_readable = false;
    return fail(ProfileError::ReadFailed, "The profile " + m_path.string() + " " + read.why);
  }
  std::string_view rest = text;
  if (rest.substr(0, kBom.size()) == kBom) {
    m_hadBom = true;
    rest.remove_prefix(kBom.size());
  }
  while (!rest.empty()) {
    auto nl = rest.find('\n');
    std::string_view raw = rest.substr(0, nl);
    // When no line feed remains, the last line runs to the end of the text.
    rest.remove_prefix(nl == rest.npos ? rest.size() : nl + 1);
    // Every carriage return before the line feed belongs to the line end, so
    // a line reads the same before and after a save writes it with "\n".
    while (!raw.empty() && raw.back() == '\r')
      raw.remove_suffix(1);

    std::string_view t = trim(raw);
    if (!t.empty() && t.front() == '[') {
      auto close = t.find(']');
      Section s;
      // The name is the trimmed text between '[' and the first ']', or up to the end when there is
      // no ']'. For example, "[ Main ] ;x" gives "Main". The raw header line is kept as it is for
      // serialising.
      s.name = trim(t.substr(1, close == t.npos ? t.npos : close - 1));
      s.hasHeader = true;
      s.header = raw;
      m_sections.push_back(std::move(s));
      continue;
    }
    // Every other line is kept, blank and comment lines included, so a save writes them back. Only
    // a line with '=' that does not start with ';' gets a key, and "=x" gets an empty key, which
    // makes it a non-key line.
    Line line{std::string(raw), {}};
    auto eq = t.find('=');
    if (!t.empty() && t.front() != ';' && eq != t.npos)
      line.key = trim(t.substr(0, eq));
    m_sections.back().lines.push_back(std::move(line));
  }
  return true;
}

ProfileFile::Section* ProfileFile::findSection(std::string_view name) {
  name = trim(name);
  // The first matching header wins, so a later section of the same name is never reached by
  // lookups or edits.
  for (auto& s : m_sections)
    if (s.hasHeader && sameName(s.name, name))
      return &s;
  return nullptr;
}

const ProfileFile::Section* ProfileFile::findSection(std::string_view name) const {
  // The non-const search changes nothing, so the const version delegates to it.
  return const_cast<ProfileFile*>(this)->findSection(name);
}

std::optional<std::string> ProfileFile::find(std::string_view section, std::string_view key) const {
  const Section* s = findSection(section);
  if (!s)
    return std::nullopt;
  key = trim(key);
  for (const auto& line : s->lines)
    if (!line.key.empty() && sameName(line.key, key))
      return std::string(valueOf(line.raw));
  return std::nullopt;
}

std::string ProfileFile::getString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
  auto v = find(section, key);
  return v ? *v : std::string(defaultValue);
}

int32_t ProfileFile::getInt(std::string_view section, std::string_view key,
                            int32_t defaultValue) const {
  auto v = find(section, key);
  // The default applies only when the key is absent; found text that is not a number is still
  // handed to parseDecimalInt32.
  return v ? parseDecimalInt32(*v) : defaultValue;
}

void ProfileFile::clearError() {
  m_error = ProfileError::None;
  m_errorText.clear();
}

bool ProfileFile::fail(ProfileError error, std::string text) {
  m_error = error;
  m_errorText = std::move(text);
  return false;
}

bool ProfileFile::checkNames(std::string_view section, std::string_view key) {
  section = trim(section);
  key = trim(key);
  // Names are checked after trimming, which is how they are stored. A ']' would end the header
  // early when the file is read back.
  if (section.empty() || breaksLine(section) || section.find(']') != section.npos)
    return fail(ProfileError::BadText, "Refused section name \"" + std::string(section) +
                                           "\": empty, or holds a line break, NUL or \"]\"");
  // A key holding '=' would split differently on reload, and one starting with '[' or ';' would be
  // read back as a header or a comment.
  if (key.empty() || breaksLine(key) || key.find('=') != key.npos || key.front() == '[' ||
      key.front() == ';')
    return fail(ProfileError::BadText, "Refused key name \"" + std::string(key) +
                                           "\" in section [" + std::string(section) +
                                           "]: empty, holds a line break, NUL or \"=\", " +
                                           "or starts with \"[\" or \";\"");
  return true;
}

bool ProfileFile::setString(std::string_view section, std::string_view key,
                            std::string_view value) {
  if (!checkNames(section, key))
    return false;
  if (breaksLine(value))
    return fail(ProfileError::BadText, "Refused the value of " + std::string(trim(section)) + "/" +
                                           std::string(trim(key)) +
                                           ": it holds a line break or NUL");
  key = trim(key);
  // The value is stored untrimmed, but find trims it on reading, so blanks around it do not
  // survive a round trip.
  std::string raw = std::string(key) + "=" + std::string(value);

  Section* s = findSection(section);
  if (!s) {
    Section fresh;
    fresh.name = trim(section);
    fresh.hasHeader = true;
    // A new section goes at the end of the file, with a header built from the trimmed name.
    fresh.header = "[" + fresh.name + "]";
    m_sections.push_back(std::move(fresh));
    s = &m_sections.back();
  }
  for (auto& line : s->lines) {
    if (!line.key.empty() && sameName(line.key, key)) {
      line.raw = std::move(raw);
      // The first match is rewritten where it stands, and its key takes the spelling of this call.
      line.key = key;
      return true;
    }
  }
  // A new key goes after the section's last non-blank line, so blank lines
  // that separate it from the next section stay where they are.
  auto at = s->lines.end();
  // For example, the lines [a=1, "", ""] become [a=1, k=v, "", ""].
  while (at != s->lines.begin() && trim(std::prev(at)->raw).empty())
    --at;
  s->lines.insert(at, Line{std::move(raw), std::string(key)});
  return true;
}

bool ProfileFile::setInt(std::string_view section, std::string_view key, int32_t value) {
  return setString(section, key, std::to_string(value));
}

void ProfileFile::eraseKey(std::string_view section, std::string_view key) {
  Section* s = findSection(section);
  if (!s)
    return;
  key = trim(key);
  auto it = std::find_if(s->lines.begin(), s->lines.end(), [&](const Line& line) {
    return !line.key.empty() && sameName(line.key, key);
  });
  if (it != s->lines.end())
    s->lines.erase(it);
}

void ProfileFile::eraseSection(std::string_view section) {
  Section* s = findSection(section);
  if (s)
    m_sections.erase(m_sections.begin() + (s - m_sections.data()));
}

bool ProfileFile::writeString(std::string_view section, std::string_view key,
                              std::string_view value) {
  // The file is saved only when the edit was accepted, so a refused edit leaves the file on disk
  // unchanged.
  return setString(section, key, value) && save();
}

bool ProfileFile::writeInt(std::string_view section, std::string_view key, int32_t value) {
  return setInt(section, key, value) && save();
}

std::vector<std::string> ProfileFile::sectionNames() const {
  std::vector<std::string> names;
  for (const auto& s : m_sections) {
    if (!s.hasHeader)
      continue;
    bool seen = std::any_of(names.begin(), names.end(),
                            [&](const std::string& n) { return sameName(n, s.name); });
    if (!seen)
      names.push_back(s.name);
  }
  return names;
}

std::vector<std::string> ProfileFile::keyNames(std::string_view section) const {
  std::vector<std::string> names;
  if (const Section* s = findSection(section))
    for (const auto& line : s->lines)
      if (!line.key.empty())
        names.push_back(line.key);
  return names;
}

}  // namespace keln::win
