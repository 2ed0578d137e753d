#pragma once
// A registry of the driver installer's own: keys with typed values, in two
// views (the 64-bit and the 32-bit one), each view a text file in one
// folder. Key and value names compare without regard to case; deleting a key
// deletes its subkeys; creating a key creates its parents. Every change is
// written at once, through a temporary file and a rename.
//
// A view file that is damaged or not one of ours is never half-read or
// overwritten: every call on that view fails until the file is mended.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace keln::drvsetup {

enum class RegistryView { Native64, Wow32 };

enum class RegistryType : uint32_t {
  String = 1,  // UTF-8 text with its terminating NUL
  Binary = 3,
  Dword = 4,        // four bytes, little-endian
  MultiString = 7,  // texts, each ended by NUL, and a closing NUL
};

struct RegistryValue {
  RegistryType type = RegistryType::Binary;
  std::string data;  // the value's bytes

  static RegistryValue string(std::string_view text);
  static RegistryValue dword(uint32_t number);
  // The number of a Dword of four bytes; nullopt for anything else.
  std::optional<uint32_t> asDword() const;
  // The text of a String up to its first NUL (or its end when it has none);
  // nullopt for another type.
  std::optional<std::string> asString() const;
};

class RegistryStore {
 public:
  // The views live in `folder`, made by the first change.
  explicit RegistryStore(std::filesystem::path folder);

  // Key paths are names separated by '\' ("SOFTWARE\Keln Software"); names
  // are not empty and hold no tab, line break or NUL. A path that breaks
  // this names no key: reads find nothing, changes fail.
  bool keyExists(RegistryView view, std::string_view key) const;
  [[nodiscard]] bool createKey(RegistryView view, std::string_view key);
  // True when the key is gone afterwards (also when it was not there).
  [[nodiscard]] bool deleteKey(RegistryView view, std::string_view key);

  std::optional<RegistryValue> value(RegistryView view, std::string_view key,
                                     std::string_view name) const;
  // Creates the key (and its parents) when it is missing.
  [[nodiscard]] bool setValue(RegistryView view, std::string_view key, std::string_view name,
                              const RegistryValue& value);
  // True when the value is gone afterwards (also when it was not there).
  [[nodiscard]] bool deleteValue(RegistryView view, std::string_view key, std::string_view name);

  std::filesystem::path viewFile(RegistryView view) const;

 private:
  std::filesystem::path m_folder;
};

}  // namespace keln::drvsetup
