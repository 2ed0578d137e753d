/*
 * Resolves a section and a key, each given as a string resource number, through the lookup the
 * object holds, then reads or writes the profile. GetInt and PutString record the kind of failure
 * in error_. The code stays there until TakeLastError hands it out and clears it. GetString
 * reports failure only through its result. PutInt is PutString with the decimal text of the
 * number.
 */
#include <app/settings/kelnpersistence.h>

namespace app {

CKelnPersistence::CKelnPersistence(keln::win::ProfileFile& profile, StringLookup strings)
    : profile_(profile), strings_(std::move(strings)) {}

int CKelnPersistence::TakeLastError() {
  const int e = error_;
  error_ = kNoError;
  return e;
}

bool CKelnPersistence::Names(int sectionId, int keyId, std::string* section,
                             std::string* key) const {
  // A null lookup function counts as no string for either number, so every call made without one
  // fails at the name step.
  std::optional<std::string> s = strings_ ? strings_(sectionId) : std::nullopt;
  std::optional<std::string> k = strings_ ? strings_(keyId) : std::nullopt;
  if (!s || !k)
    return false;
  *section = *s;
  *key = *k;
  return true;
}

bool CKelnPersistence::GetInt(int sectionId, int keyId, int32_t* value, int32_t defaultValue) {
  // The default is stored before any check, so the caller's value is defined even when the call
  // fails.
  if (value)
    *value = defaultValue;
  std::string section, key;
  if (!Names(sectionId, keyId, &section, &key)) {
    error_ = kNameMissing;
    return false;
  }
  // The names are checked before the out pointer, so a null value with an unknown name reports
  // kNameMissing, not kNotRead.
  if (!value) {
    error_ = kNotRead;
    return false;
  }
  *value = profile_.getInt(section, key, defaultValue);
  return true;
}

bool CKelnPersistence::PutInt(int sectionId, int keyId, int32_t value) {
  return PutString(sectionId, keyId, std::to_string(value));
}

bool CKelnPersistence::GetString(int sectionId, int keyId, std::string* text,
                                 const std::string& defaultText) {
  if (text)
    *text = defaultText;
  std::string section, key;
  if (!text || !Names(sectionId, keyId, &section, &key))
    return false;
  *text = profile_.getString(section, key, defaultText);
  return true;
}

bool CKelnPersistence::PutString(int sectionId, int keyId, const std::string& text) {
  std::string section, key;
  if (!Names(sectionId, keyId, &section, &key)) {
    error_ = kNameMissing;
    return false;
  }
  if (!profile_.writeString(section, key, text)) {
    error_ = kNotWritten;
    return false;
  }
  return true;
}

}  // namespace app
