/*
 * Implements the registry store by loading a whole view file into a map of keys on every call and,
 * for a change, writing the whole map back. Keys are held under their lower-case path with the
 * spelling first seen, and values as name-value pairs in insertion order, matched by lower-cased
 * name. The file is a header line, then tab-separated "key" lines, each followed by its "value"
 * lines carrying a type digit and hex bytes. Each public method checks the key path first, so a
 * bad path never loads or writes a file.
 */
#include <drvsetup/registrystore.h>
#include <kelnaw32/wholefile.h>
#include <win/atomicfile.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <system_error>
#include <vector>

namespace keln::drvsetup {
namespace fs = std::filesystem;

namespace {

constexpr char kHeader[] = "KelnRegistry 1";
// 16 MiB, passed as the size limit of the whole-file read.
constexpr std::uintmax_t kFileLimit = 16u << 20;

struct Key {
  std::string name;  // as first written
  std::vector<std::pair<std::string, RegistryValue>> values;
};
// Keys by their lower-case path.
using View = std::map<std::string, Key>;

// Casts each byte to unsigned char before tolower, since negative char values other than EOF are
// undefined for it.
std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool plainName(std::string_view name) {
  // The view is four bytes long so that it includes the NUL; tabs and line breaks would break the
  // line-based file format.
  return !name.empty() && name.find_first_of(std::string_view("\t\r\n\0", 4)) == name.npos;
}

// Checks every segment between backslashes: A\B passes, while A\, \A and A\\B contain an empty
// name and fail.
bool plainKey(std::string_view key) {
  if (key.empty())
    return false;
  size_t start = 0;
  for (;;) {
    const size_t end = key.find('\\', start);
    if (!plainName(key.substr(start, end == key.npos ? key.npos : end - start)))
      return false;
    if (end == key.npos)
      return true;
    start = end + 1;
  }
}

// Two lower-case digits per byte (0x4A becomes "4a"); unhex accepts only lower case, so written
// files read back.
std::string hex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Rejects odd lengths, upper-case digits and any other character, and such a value fails the whole
// load.
bool unhex(std::string_view text, std::string* out) {
  if (text.size() % 2)
    return false;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9')
      return c - '0';
    if (c >= 'a' && c <= 'f')
      return c - 'a' + 10;
    return -1;
  };
  out->clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = nibble(text[i]), lo = nibble(text[i + 1]);
    if (hi < 0 || lo < 0)
      return false;
    out->push_back(static_cast<char>(hi << 4 | lo));
  }
  return true;
}

bool knownType(uint32_t type) {
  return type == 1 || type == 3 || type == 4 || type == 7;
}

// A missing file is an empty view; nullopt for a file that is not one.
std::optional<View> load(const fs::path& file) {
  std::string text;
  // Any unsuccessful read other than a missing file makes the view unusable, which is how a
  // damaged file blocks every call.
  const keln::WholeRead read = keln::readWholeFile(file, kFileLimit, text, keln::FileLinks::Refuse);
  if (read.outcome == keln::WholeRead::Outcome::Missing)
    return View{};
  if (!read)
    return std::nullopt;
  std::istringstream in(text);
  View view;
  Key* current = nullptr;
  std::string line;
  // The first line must be exactly the header, so an empty file or a foreign one is not a view.
  if (!std::getline(in, line) || line != kHeader)
    return std::nullopt;
  while (std::getline(in, line)) {
    std::vector<std::string_view> fields;
    std::string_view rest = line;
    // Splits at every tab: "value", Name, "4", "01000000" joined by tabs gives four fields.
    for (size_t tab; (tab = rest.find('\t')) != rest.npos; rest.remove_prefix(tab + 1))
      fields.push_back(rest.substr(0, tab));
    fields.push_back(rest);
    if (fields[0] == "key" && fields.size() == 2 && plainKey(fields[1])) {
      // A repeated key line, in any case, reopens the same entry and keeps its first spelling; its
      // values are appended.
      Key& key = view[lower(fields[1])];
      if (key.name.empty())
        key.name = std::string(fields[1]);
      current = &key;
    } else if (fields[0] == "value" && fields.size() == 4 && current && plainName(fields[1])) {
      uint32_t type = 0;
      RegistryValue value;
      // The type is one decimal digit, which covers every known type (1, 3, 4, 7).
      if (fields[2].size() != 1 || !std::isdigit(static_cast<unsigned char>(fields[2][0])))
        return std::nullopt;
      type = static_cast<uint32_t>(fields[2][0] - '0');
      if (!knownType(type) || !unhex(fields[3], &value.data))
        return std::nullopt;
      value.type = static_cast<RegistryType>(type);
      current->values.emplace_back(std::string(fields[1]), std::move(value));
    } else if (!line.empty()) {
      return std::nullopt;
    }
  }
  // bad() tells a stream error apart from the normal end of input.
  if (in.bad())
    return std::nullopt;
  return view;
}

bool save(const fs::path& file, const View& view) {
  std::error_code ec;
  // Creates the folder on the first change; its error code is not checked, only the write's result
  // is returned.
  fs::create_directories(file.parent_path(), ec);
  std::ostringstream out;
  out << kHeader << "\n";
  // The map writes keys sorted by lower-case path, so a parent always precedes its own subkeys.
  for (const auto& [path, key] : view) {
    out << "key\t" << key.name << "\n";
    for (const auto& [name, value] : key.values)
      out << "value\t" << name << "\t" << static_cast<uint32_t>(value.type) << "\t"
          << hex(value.data) << "\n";
  }
  return win::WriteFileAtomically(file, out.str(), 0644).ok;
}

// Creates the key and every parent it lacks.
Key& ensureKey(View& view, std::string_view path) {
  // For A\B\C this makes A and A\B before A\B\C itself; keys already there keep their first
  // spelling.
  for (size_t end = path.find('\\'); end != path.npos; end = path.find('\\', end + 1)) {
    Key& parent = view[lower(path.substr(0, end))];
    if (parent.name.empty())
      parent.name = std::string(path.substr(0, end));
  }
  Key& key = view[lower(path)];
  if (key.name.empty())
    key.name = std::string(path);
  return key;
}

// Linear case-insensitive search; values.end() when the name is absent.
auto findValue(Key& key, std::string_view name) {
  const std::string wanted = lower(name);
  return std::find_if(key.values.begin(), key.values.end(),
                      [&](const auto& v) { return lower(v.first) == wanted; });
}

}  // namespace

RegistryValue RegistryValue::string(std::string_view text) {
  // String data carries its terminating NUL: "ab" becomes three bytes.
  RegistryValue value{RegistryType::String, std::string(text)};
  value.data.push_back('\0');
  return value;
}

RegistryValue RegistryValue::dword(uint32_t number) {
  RegistryValue value{RegistryType::Dword, std::string(4, '\0')};
  // Little-endian: 0x01020304 gives the bytes 04 03 02 01.
  for (int i = 0; i < 4; ++i)
    value.data[i] = static_cast<char>(number >> (8 * i));
  return value;
}

std::optional<uint32_t> RegistryValue::asDword() const {
  if (type != RegistryType::Dword || data.size() != 4)
    return std::nullopt;
  uint32_t number = 0;
  // Reads from the last byte down, undoing dword().
  for (int i = 3; i >= 0; --i)
    number = number << 8 | static_cast<unsigned char>(data[i]);
  return number;
}

std::optional<std::string> RegistryValue::asString() const {
  if (type != RegistryType::String)
    return std::nullopt;
  // Without a NUL, find gives npos and substr keeps the whole data.
  return data.substr(0, data.find('\0'));
}

RegistryStore::RegistryStore(fs::path folder) : m_folder(std::move(folder)) {}

fs::path RegistryStore::viewFile(RegistryView view) const {
  return m_folder / (view == RegistryView::Native64 ? "HKLM64.reg" : "HKLM32.reg");
}

bool RegistryStore::keyExists(RegistryView view, std::string_view key) const {
  // A bad path and an unreadable view both report false.
  const std::optional<View> keys = plainKey(key) ? load(viewFile(view)) : std::nullopt;
  return keys && keys->count(lower(key));
}

bool RegistryStore::createKey(RegistryView view, std::string_view key) {
  std::optional<View> keys = plainKey(key) ? load(viewFile(view)) : std::nullopt;
  if (!keys)
    return false;
  // An existing key needs no write.
  if (keys->count(lower(key)))
    return true;
  ensureKey(*keys, key);
  return save(viewFile(view), *keys);
}

bool RegistryStore::deleteKey(RegistryView view, std::string_view key) {
  std::optional<View> keys = plainKey(key) ? load(viewFile(view)) : std::nullopt;
  if (!keys)
    return false;
  const std::string path = lower(key);
  // The trailing backslash keeps a sibling such as "ab" from matching when "a" is deleted.
  const std::string below = path + "\\";
  const size_t before = keys->size();
  std::erase_if(*keys, [&](const auto& entry) {
    return entry.first == path || entry.first.compare(0, below.size(), below) == 0;
  });
  // Nothing erased means nothing written, so deleting a missing key succeeds without touching the
  // file.
  return keys->size() == before || save(viewFile(view), *keys);
}

std::optional<RegistryValue> RegistryStore::value(RegistryView view, std::string_view key,
                                                  std::string_view name) const {
  std::optional<View> keys = plainKey(key) ? load(viewFile(view)) : std::nullopt;
  if (!keys || !plainName(name))
    return std::nullopt;
  auto found = keys->find(lower(key));
  if (found == keys->end())
    return std::nullopt;
  auto v = findValue(found->second, name);
  return v == found->second.values.end() ? std::nullopt : std::optional(v->second);
}

bool RegistryStore::setValue(RegistryView view, std::string_view key, std::string_view name,
                             const RegistryValue& value) {
  std::optional<View> keys = plainKey(key) ? load(viewFile(view)) : std::nullopt;
  if (!keys || !plainName(name))
    return false;
  // The key and its missing parents are created first; a replaced value keeps the name it was
  // first written with.
  Key& k = ensureKey(*keys, key);
  auto v = findValue(k, name);
  if (v == k.values.end())
    k.values.emplace_back(std::string(name), value);
  else
    v->second = value;
  return save(viewFile(view), *keys);
}

bool RegistryStore::deleteValue(RegistryView view, std::string_view key, std::string_view name) {
  std::optional<View> keys = plainKey(key) ? load(viewFile(view)) : std::nullopt;
  if (!keys)
    return false;
  auto found = keys->find(lower(key));
  // A missing key or a bad value name counts as already deleted: true without a write.
  if (found == keys->end() || !plainName(name))
    return true;
  auto v = findValue(found->second, name);
  if (v == found->second.values.end())
    return true;
  found->second.values.erase(v);
  return save(viewFile(view), *keys);
}

}  // namespace keln::drvsetup
