#pragma once
// CKelnPersistence: single values of the settings file, each section and
// key named by the number of a string resource, with the kind of the last
// failure kept until it is taken. Values are read whole, however long.
#include <win/profilefile.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <app/settings/stringresources.h>

namespace app {

class CKelnPersistence {
 public:
  enum Error {
    kNoError = 0,
    kNameMissing = 1,  // a section or key number has no string
    kNotRead = 3,      // a number was not read
    kNotWritten = 5,   // a value was not written
  };
  using StringLookup = std::function<std::optional<std::string>(int id)>;

  explicit CKelnPersistence(keln::win::ProfileFile& profile,
                            StringLookup strings = &LoadStringResource);
  virtual ~CKelnPersistence() = default;

  // The error code; it is reset to kNoError.
  int TakeLastError();

  // The value as a decimal number (its leading number; 0 when there is
  // none); the default when the key is missing.
  [[nodiscard]] bool GetInt(int sectionId, int keyId, int32_t* value, int32_t defaultValue);
  // Writes "%d" and saves the file.
  [[nodiscard]] bool PutInt(int sectionId, int keyId, int32_t value);
  // The whole value, or the default when the key is missing. Sets no error
  // code, also not for a missing name.
  [[nodiscard]] bool GetString(int sectionId, int keyId, std::string* text,
                               const std::string& defaultText);
  [[nodiscard]] bool PutString(int sectionId, int keyId, const std::string& text);

 private:
  [[nodiscard]] bool Names(int sectionId, int keyId, std::string* section, std::string* key) const;

  keln::win::ProfileFile& profile_;
  StringLookup strings_;
  int error_ = kNoError;
};

}  // namespace app
