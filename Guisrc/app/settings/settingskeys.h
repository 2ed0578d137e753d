#pragma once
// A settings section as one table of keys. Each row names its section and
// key once and says how the key is read into, and written from, one field
// of the record, so a section's load and save walk the same rows: a key can
// never be read under one name and written under another.
//
//   using G = GenParams_t;
//   const SettingsKey<G> kKeys[] = {
//       TextKey<KELN_SETTINGS_FIELD(G, SystemIdf)>("Generator", "SystemIdf", "KELN CD-R"),
//       BoolKey<KELN_SETTINGS_FIELD(G, ArchiveOnly), false>("Generator", "ArchiveOnly"),
//   };
//   LoadKeys(profile, kKeys, *record);  ...  ok &= SaveKeys(profile, kKeys, *record);
#include <app/settings/profilehelpers.h>
#include <win/profilefile.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace app {

template <class Record>
struct SettingsKey {
  using Load = void (*)(const keln::win::ProfileFile&, const SettingsKey&, Record&);
  using Save = bool (*)(keln::win::ProfileFile&, const SettingsKey&, const Record&);
  const char* section;  // null: the section the load or save names (one per device)
  const char* key;
  const char* defaultText;  // the default of a text key
  Load load;
  Save save;

  // The row with the call's section in place of a null one.
  SettingsKey In(const char* callSection) const {
    SettingsKey k = *this;
    if (!k.section)
      k.section = callSection;
    return k;
  }
};

template <class Record, size_t N>
void LoadKeys(const keln::win::ProfileFile& p, const SettingsKey<Record> (&keys)[N], Record& r,
              const char* section = nullptr) {
  for (const SettingsKey<Record>& row : keys) {
    const SettingsKey<Record> k = row.In(section);
    k.load(p, k, r);
  }
}

// True when the profile accepted every value.
template <class Record, size_t N>
[[nodiscard]] bool SaveKeys(keln::win::ProfileFile& p, const SettingsKey<Record> (&keys)[N],
                            const Record& r, const char* section = nullptr) {
  bool ok = true;
  for (const SettingsKey<Record>& row : keys) {
    const SettingsKey<Record> k = row.In(section);
    ok &= k.save(p, k, r);
  }
  return ok;
}

// The records are packed: a field is reached by its offset and copied, never
// through a member pointer or a reference, which would assume its alignment.
// KELN_SETTINGS_FIELD(Record, Field) names one for the key templates below.
#define KELN_SETTINGS_FIELD(Record, Field) Record, decltype(Record::Field), offsetof(Record, Field)

template <class T, class R, size_t Offset>
T GetField(const R& r) {
  T value;
  std::memcpy(&value, reinterpret_cast<const char*>(&r) + Offset, sizeof value);
  return value;
}

template <class T, class R, size_t Offset>
void SetField(R& r, T value) {
  std::memcpy(reinterpret_cast<char*>(&r) + Offset, &value, sizeof value);
}

// "TRUE" or "FALSE" in a field that holds 1 or 0.
template <class R, class T, size_t Offset, bool Default>
constexpr SettingsKey<R> BoolKey(const char* section, const char* key) {
  return {section, key, nullptr,
          [](const keln::win::ProfileFile& p, const SettingsKey<R>& k, R& r) {
            SetField<T, R, Offset>(r, static_cast<T>(ProfileGetBool(p, k.section, k.key, Default)));
          },
          [](keln::win::ProfileFile& p, const SettingsKey<R>& k, const R& r) {
            return ProfilePutBool(p, k.section, k.key, GetField<T, R, Offset>(r) != 0);
          }};
}

// "TRUE" or "FALSE" in one bit of a flag word.
template <class R, class T, size_t Offset, uint32_t Bit, bool Default>
constexpr SettingsKey<R> FlagKey(const char* section, const char* key) {
  return {section, key, nullptr,
          [](const keln::win::ProfileFile& p, const SettingsKey<R>& k, R& r) {
            const auto word = static_cast<uint32_t>(GetField<T, R, Offset>(r));
            const bool on = ProfileGetBool(p, k.section, k.key, Default);
            SetField<T, R, Offset>(r, static_cast<T>(on ? (word | Bit) : (word & ~Bit)));
          },
          [](keln::win::ProfileFile& p, const SettingsKey<R>& k, const R& r) {
            const auto word = static_cast<uint32_t>(GetField<T, R, Offset>(r));
            return ProfilePutBool(p, k.section, k.key, (word & Bit) != 0);
          }};
}

// A decimal number as the profile's int (Long: its 32-bit long); with a
// mask, only those bits of the field are read and written.
template <class R, class T, size_t Offset, int32_t Default, uint32_t Mask = 0xFFFFFFFFu,
          bool Long = false>
constexpr SettingsKey<R> IntKey(const char* section, const char* key) {
  return {section, key, nullptr,
          [](const keln::win::ProfileFile& p, const SettingsKey<R>& k, R& r) {
            const int32_t read = Long ? ProfileGetLong(p, k.section, k.key, Default)
                                      : ProfileGetInt(p, k.section, k.key, Default);
            SetField<T, R, Offset>(r, static_cast<T>(static_cast<uint32_t>(read) & Mask));
          },
          [](keln::win::ProfileFile& p, const SettingsKey<R>& k, const R& r) {
            const auto value =
                static_cast<int32_t>(static_cast<uint32_t>(GetField<T, R, Offset>(r)) & Mask);
            return Long ? ProfilePutLong(p, k.section, k.key, value)
                        : ProfilePutInt(p, k.section, k.key, value);
          }};
}

template <class R, class T, size_t Offset, int32_t Default>
constexpr SettingsKey<R> LongKey(const char* section, const char* key) {
  return IntKey<R, T, Offset, Default, 0xFFFFFFFFu, true>(section, key);
}

// A text field, cut to the field at a character boundary.
template <class R, class T, size_t Offset>
constexpr SettingsKey<R> TextKey(const char* section, const char* key, const char* defaultText) {
  static_assert(std::is_array_v<T>, "a text key names a char array field");
  return {section, key, defaultText,
          [](const keln::win::ProfileFile& p, const SettingsKey<R>& k, R& r) {
            // The field is an array of the record: never null, never empty.
            (void)ProfileGetString(p, k.section, k.key, k.defaultText,
                                   reinterpret_cast<char*>(&r) + Offset, sizeof(T));
          },
          [](keln::win::ProfileFile& p, const SettingsKey<R>& k, const R& r) {
            return ProfilePutField(p, k.section, k.key, reinterpret_cast<const char*>(&r) + Offset,
                                   sizeof(T));
          }};
}

}  // namespace app
