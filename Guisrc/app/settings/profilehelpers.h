#pragma once
// Typed access to the settings file. Every settings read and write of the
// program goes through these helpers, so every key has one format:
// booleans "TRUE"/"FALSE" (read without regard to case; any other text is
// false), numbers in decimal, 32-bit ("long" is Windows' 32-bit long), texts
// as they stand.
//
// Reads take the built-in default when the key is missing. Writes change the
// profile in memory; the section writers save the file. A write returns
// false when the profile refuses the text (a line break or NUL), and the
// profile's errorText() says why.

#include <win/profilefile.h>

#include <cstddef>
#include <cstdint>

namespace app {

bool ProfileGetBool(const keln::win::ProfileFile& profile, const char* section, const char* key,
                    bool defaultValue);
[[nodiscard]] bool ProfilePutBool(keln::win::ProfileFile& profile, const char* section,
                                  const char* key, bool value);

uint32_t ProfileGetUInt(const keln::win::ProfileFile& profile, const char* section, const char* key,
                        uint32_t defaultValue);
[[nodiscard]] bool ProfilePutUInt(keln::win::ProfileFile& profile, const char* section,
                                  const char* key, uint32_t value);

int32_t ProfileGetInt(const keln::win::ProfileFile& profile, const char* section, const char* key,
                      int32_t defaultValue);
[[nodiscard]] bool ProfilePutInt(keln::win::ProfileFile& profile, const char* section,
                                 const char* key, int32_t value);

int32_t ProfileGetLong(const keln::win::ProfileFile& profile, const char* section, const char* key,
                       int32_t defaultValue);
[[nodiscard]] bool ProfilePutLong(keln::win::ProfileFile& profile, const char* section,
                                  const char* key, int32_t value);

// Copies the value, or the default when the key is missing (a null default
// is ""), into out, a field of outSize bytes: at most outSize - 1 bytes, cut
// at a UTF-8 character boundary, always terminated. The default may be the
// field itself. False, and nothing read, when out is null or outSize is 0.
[[nodiscard]] bool ProfileGetString(const keln::win::ProfileFile& profile, const char* section,
                                    const char* key, const char* defaultValue, char* out,
                                    size_t outSize);

template <size_t N>
[[nodiscard]] bool ProfileGetString(const keln::win::ProfileFile& profile, const char* section,
                                    const char* key, const char* defaultValue, char (&field)[N]) {
  return ProfileGetString(profile, section, key, defaultValue, field, N);
}

// As ProfileGetString, with the field's current text as the default; an
// unterminated field is read only up to its size.
[[nodiscard]] bool ProfileGetStringKeep(const keln::win::ProfileFile& profile, const char* section,
                                        const char* key, char* field, size_t fieldSize);

template <size_t N>
[[nodiscard]] bool ProfileGetStringKeep(const keln::win::ProfileFile& profile, const char* section,
                                        const char* key, char (&field)[N]) {
  return ProfileGetStringKeep(profile, section, key, field, N);
}

// Writes the value; a null value writes nothing and succeeds.
[[nodiscard]] bool ProfilePutString(keln::win::ProfileFile& profile, const char* section,
                                    const char* key, const char* value);

// Writes a text field of a record, never reading past the field even when
// it lacks its terminator.
[[nodiscard]] bool ProfilePutField(keln::win::ProfileFile& profile, const char* section,
                                   const char* key, const char* field, size_t fieldSize);

template <size_t N>
[[nodiscard]] bool ProfilePutField(keln::win::ProfileFile& profile, const char* section,
                                   const char* key, const char (&field)[N]) {
  return ProfilePutField(profile, section, key, field, N);
}

// Ends a section writer: saves the file even when a value was refused, so
// the accepted ones are kept. True only when every value was accepted
// (allAccepted) and the file was saved.
[[nodiscard]] bool ProfileCommit(keln::win::ProfileFile& profile, bool allAccepted);

}  // namespace app
