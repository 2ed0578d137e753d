#pragma once
// A settings section as one table of keys. Each row names its section and
// key once and says how the key is read into, and written from, one field
// of the record, so a section's load and save walk the same rows: a key can
// never be read under one name and written under another.
//
//   const SettingsKey<GenParams_t> kKeys[] = {
//       TextKey<&GenParams_t::SystemIdf>("Generator", "SystemIdf", "KELN CD-R"),
//       BoolKey<&GenParams_t::ArchiveOnly, false>("Generator", "ArchiveOnly"),
//   };
//   LoadKeys(profile, kKeys, *record);  ...  ok &= SaveKeys(profile, kKeys, *record);
#include <app/settings/profilehelpers.h>
#include <win/profilefile.h>

#include <cstddef>
#include <cstdint>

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
bool SaveKeys(keln::win::ProfileFile& p, const SettingsKey<Record> (&keys)[N], const Record& r,
              const char* section = nullptr) {
  bool ok = true;
  for (const SettingsKey<Record>& row : keys) {
    const SettingsKey<Record> k = row.In(section);
    ok &= k.save(p, k, r);
  }
  return ok;
}

template <class M>
struct FieldOf;
template <class R, class T>
struct FieldOf<T R::*> {
  using Record = R;
  using Type = T;
};
template <auto Member>
using RecordOf = typename FieldOf<decltype(Member)>::Record;
template <auto Member>
using TypeOf = typename FieldOf<decltype(Member)>::Type;

// "TRUE" or "FALSE" in a field that holds 1 or 0.
template <auto Member, bool Default>
constexpr SettingsKey<RecordOf<Member>> BoolKey(const char* section, const char* key) {
  using R = RecordOf<Member>;
  return {section, key, nullptr,
          [](const keln::win::ProfileFile& p, const SettingsKey<R>& k, R& r) {
            r.*Member = static_cast<TypeOf<Member>>(ProfileGetBool(p, k.section, k.key, Default));
          },
          [](keln::win::ProfileFile& p, const SettingsKey<R>& k, const R& r) {
            return ProfilePutBool(p, k.section, k.key, r.*Member != 0);
          }};
}

// "TRUE" or "FALSE" in one bit of a flag word.
template <auto Member, uint32_t Bit, bool Default>
constexpr SettingsKey<RecordOf<Member>> FlagKey(const char* section, const char* key) {
  using R = RecordOf<Member>;
  return {section, key, nullptr,
          [](const keln::win::ProfileFile& p, const SettingsKey<R>& k, R& r) {
            const auto word = static_cast<uint32_t>(r.*Member);
            const bool on = ProfileGetBool(p, k.section, k.key, Default);
            r.*Member = static_cast<TypeOf<Member>>(on ? (word | Bit) : (word & ~Bit));
          },
          [](keln::win::ProfileFile& p, const SettingsKey<R>& k, const R& r) {
            return ProfilePutBool(p, k.section, k.key,
                                  (static_cast<uint32_t>(r.*Member) & Bit) != 0);
          }};
}

// A decimal number as the profile's int; with a mask, only those bits of
// the field are read and written.
template <auto Member, int32_t Default, uint32_t Mask = 0xFFFFFFFFu>
constexpr SettingsKey<RecordOf<Member>> IntKey(const char* section, const char* key) {
  using R = RecordOf<Member>;
  return {section, key, nullptr,
          [](const keln::win::ProfileFile& p, const SettingsKey<R>& k, R& r) {
            const auto value = static_cast<uint32_t>(ProfileGetInt(p, k.section, k.key, Default));
            r.*Member = static_cast<TypeOf<Member>>(value & Mask);
          },
          [](keln::win::ProfileFile& p, const SettingsKey<R>& k, const R& r) {
            const auto value = static_cast<uint32_t>(r.*Member) & Mask;
            return ProfilePutInt(p, k.section, k.key, static_cast<int32_t>(value));
          }};
}

// A decimal number as the profile's 32-bit long.
template <auto Member, int32_t Default>
constexpr SettingsKey<RecordOf<Member>> LongKey(const char* section, const char* key) {
  using R = RecordOf<Member>;
  return {section, key, nullptr,
          [](const keln::win::ProfileFile& p, const SettingsKey<R>& k, R& r) {
            r.*Member = static_cast<TypeOf<Member>>(ProfileGetLong(p, k.section, k.key, Default));
          },
          [](keln::win::ProfileFile& p, const SettingsKey<R>& k, const R& r) {
            return ProfilePutLong(p, k.section, k.key, static_cast<int32_t>(r.*Member));
          }};
}

// A text field, cut to the field at a character boundary.
template <auto Member>
constexpr SettingsKey<RecordOf<Member>> TextKey(const char* section, const char* key,
                                                const char* defaultText) {
  using R = RecordOf<Member>;
  return {section, key, defaultText,
          [](const keln::win::ProfileFile& p, const SettingsKey<R>& k, R& r) {
            ProfileGetString(p, k.section, k.key, k.defaultText, r.*Member);
          },
          [](keln::win::ProfileFile& p, const SettingsKey<R>& k, const R& r) {
            return ProfilePutField(p, k.section, k.key, r.*Member);
          }};
}

}  // namespace app
