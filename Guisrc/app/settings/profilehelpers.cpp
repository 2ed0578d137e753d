/*
 * Thin typed wrappers over ProfileFile that fix one text format for each kind of value. Booleans
 * and unsigned numbers pass through strings, and signed numbers through the profile's int calls,
 * with Int and Long sharing one 32-bit path. Text reads copy into fixed char fields with
 * st_strcpy. ProfileCommit joins the results of a section's writes with the file save.
 */
#include <app/settings/profilehelpers.h>
#include <kelnaw32/kelnaw32.h>
#include <win/decimal.h>

#include <cstring>
#include <string>

namespace app {

using keln::win::ProfileFile;

bool ProfileGetBool(const ProfileFile& profile, const char* section, const char* key,
                    bool defaultValue) {
  // The default is passed as its own text, so a missing key reads like the stored default. Any
  // text other than a case-insensitive "TRUE", such as "1" or "yes", reads as false.
  std::string text = profile.getString(section, key, defaultValue ? "TRUE" : "FALSE");
  return st_stricmp(text.c_str(), "TRUE") == 0;
}

bool ProfilePutBool(ProfileFile& profile, const char* section, const char* key, bool value) {
  return profile.setString(section, key, value ? "TRUE" : "FALSE");
}

uint32_t ProfileGetUInt(const ProfileFile& profile, const char* section, const char* key,
                        uint32_t defaultValue) {
  // Only a missing key takes the default; a key that is present is always parsed, whatever its
  // text.
  auto text = profile.find(section, key);
  return text ? keln::win::parseDecimalUInt32(*text) : defaultValue;
}

bool ProfilePutUInt(ProfileFile& profile, const char* section, const char* key, uint32_t value) {
  return profile.setString(section, key, std::to_string(value));
}

int32_t ProfileGetInt(const ProfileFile& profile, const char* section, const char* key,
                      int32_t defaultValue) {
  return profile.getInt(section, key, defaultValue);
}

bool ProfilePutInt(ProfileFile& profile, const char* section, const char* key, int32_t value) {
  return profile.setInt(section, key, value);
}

int32_t ProfileGetLong(const ProfileFile& profile, const char* section, const char* key,
                       int32_t defaultValue) {
  return profile.getInt(section, key, defaultValue);
}

bool ProfilePutLong(ProfileFile& profile, const char* section, const char* key, int32_t value) {
  return profile.setInt(section, key, value);
}

bool ProfileGetString(const ProfileFile& profile, const char* section, const char* key,
                      const char* defaultValue, char* out, size_t outSize) {
  // Neither could hold even the terminator.
  if (!out || outSize == 0)
    return false;
  // Taken as a copy first: the default may be the very field being filled.
  std::string text = profile.getString(section, key, defaultValue ? defaultValue : "");
  // The limit leaves room for the terminator: a 1025-byte field takes at most 1024 bytes of text.
  st_strcpy(out, text.c_str(), outSize - 1);
  return true;
}

bool ProfileGetStringKeep(const ProfileFile& profile, const char* section, const char* key,
                          char* field, size_t fieldSize) {
  if (!field || fieldSize == 0)
    return false;
  // strnlen keeps the read within fieldSize, and the copy gives a field that may lack a NUL a
  // terminated default.
  std::string current(field, strnlen(field, fieldSize));
  return ProfileGetString(profile, section, key, current.c_str(), field, fieldSize);
}

bool ProfilePutString(ProfileFile& profile, const char* section, const char* key,
                      const char* value) {
  // A null value succeeds and leaves any stored value as it is.
  return !value || profile.setString(section, key, value);
}

bool ProfilePutField(ProfileFile& profile, const char* section, const char* key, const char* field,
                     size_t fieldSize) {
  // A field with no NUL writes all fieldSize bytes and nothing past them.
  return profile.setString(section, key, std::string_view(field, strnlen(field, fieldSize)));
}

bool ProfileCommit(ProfileFile& profile, bool allAccepted) {
  // The save runs first and always, so values accepted before a refusal still reach the file.
  bool saved = profile.save();
  return allAccepted && saved;
}

}  // namespace app
