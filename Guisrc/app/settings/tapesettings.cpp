/*
 * Loads and saves the tape record in three parts: the interface keys through the device helpers,
 * the rows of kTapeKeys, and the customer texts of kCustomerKeys in Generic. Load and save walk
 * the same tables, so each field is read and written under one name. The load reads every row even
 * when the interface part fails, and its result reports only that part. The save gathers every
 * write result, then commits once, saving the file even after a refusal.
 */
#include <app/settings/devicesettings.h>
#include <app/settings/profilehelpers.h>
#include <app/settings/settingskeys.h>
#include <app/settings/tapesettings.h>

namespace app {

using keln::win::ProfileFile;

namespace {

constexpr const char* kTape = "Tape";
constexpr const char* kGeneric = "Generic";
// Passed to the interface load and save as the key that names the interface kind in section Tape.
constexpr const char* kKindKey = "TapeInterface";

// Bits of DVDOptions owned by the two flag rows. FlagKey changes only its own bit, so the other
// bits of the word pass through a load and a save unchanged.
constexpr uint32_t kControlDat2054 = 1u << 0;
constexpr uint32_t kAddCSS = 1u << 4;

using T = TKTapeParams_t;
using Key = SettingsKey<T>;

// Every customer text defaults to the empty string and lives in Generic, not in Tape.
const Key kCustomerKeys[] = {
    TextKey<KELN_SETTINGS_FIELD(T, CustomerName)>(kGeneric, "CustomerName", ""),
    TextKey<KELN_SETTINGS_FIELD(T, CustomerContact)>(kGeneric, "CustomerContact", ""),
    TextKey<KELN_SETTINGS_FIELD(T, CustomerPhone)>(kGeneric, "CustomerPhone", ""),
    TextKey<KELN_SETTINGS_FIELD(T, DiscTitle)>(kGeneric, "DiscTitle", ""),
    TextKey<KELN_SETTINGS_FIELD(T, MasterIDCode)>(kGeneric, "MasterIDCode", ""),
    TextKey<KELN_SETTINGS_FIELD(T, ReferenceCode)>(kGeneric, "ReferenceCode", ""),
};

// The tape section after its interface keys.
const Key kTapeKeys[] = {
    BoolKey<KELN_SETTINGS_FIELD(T, DDP1FormatTapeForCD), true>(kTape, "DDP1FormatTapeForCD"),
    BoolKey<KELN_SETTINGS_FIELD(T, DDP2FormatTapeForDVD), true>(kTape, "DDP2FormatTapeForDVD"),
    BoolKey<KELN_SETTINGS_FIELD(T, NoCMFForDVDVideo), false>(kTape, "NoCMFForDVDVideo"),
    FlagKey<KELN_SETTINGS_FIELD(T, DVDOptions), kControlDat2054, true>(kTape, "ControlDat2054"),
    FlagKey<KELN_SETTINGS_FIELD(T, DVDOptions), kAddCSS, false>(kTape, "AddCSS"),
    BoolKey<KELN_SETTINGS_FIELD(T, DDP2ForCDAudio), false>(kTape, "DDP2ForCDAudio"),
    IntKey<KELN_SETTINGS_FIELD(T, FileOptionForCD), 2>(kTape, "FileOptionForCD"),
    IntKey<KELN_SETTINGS_FIELD(T, FileOptionForDVD), 2>(kTape, "FileOptionForDVD"),
    BoolKey<KELN_SETTINGS_FIELD(T, WriteIdentTxtOnTape), false>(kTape, "WriteIdentTxtOnTape"),
    BoolKey<KELN_SETTINGS_FIELD(T, AddDDPChecksum), true>(kTape, "AddDDPChecksum"),
    BoolKey<KELN_SETTINGS_FIELD(T, GenerateLog), true>(kTape, "GenerateLog"),
    IntKey<KELN_SETTINGS_FIELD(T, DVDMode1TrackSectorSize), 2048>(kTape, "DVDMode1TrackSectorSize"),
    IntKey<KELN_SETTINGS_FIELD(T, DVDMode1TrackBlockingFactor), 16>(kTape,
                                                                    "DVDMode1TrackBlockingFactor"),
    IntKey<KELN_SETTINGS_FIELD(T, CDMode1TrackSectorSize), 2048>(kTape, "CDMode1TrackSectorSize"),
    IntKey<KELN_SETTINGS_FIELD(T, CDMode1TrackBlockingFactor), 4>(kTape,
                                                                  "CDMode1TrackBlockingFactor"),
    BoolKey<KELN_SETTINGS_FIELD(T, CDMode1TrackWithPregapPostgap), false>(
        kTape, "CDMode1TrackWithPregapPostgap"),
    IntKey<KELN_SETTINGS_FIELD(T, CDMode2TrackSectorSize), 2336>(kTape, "CDMode2TrackSectorSize"),
    IntKey<KELN_SETTINGS_FIELD(T, CDMode2TrackBlockingFactor), 4>(kTape,
                                                                  "CDMode2TrackBlockingFactor"),
    BoolKey<KELN_SETTINGS_FIELD(T, CDMode2TrackWithPregapPostgap), false>(
        kTape, "CDMode2TrackWithPregapPostgap"),
    BoolKey<KELN_SETTINGS_FIELD(T, ScramblingForCDSectors), false>(kTape, "ScramblingForCDSectors"),
    BoolKey<KELN_SETTINGS_FIELD(T, CDDATrackWithPause), false>(kTape, "CDDATrackWithPause"),
    BoolKey<KELN_SETTINGS_FIELD(T, UsePhysicalImageFiles), false>(kTape, "UsePhysicalImageFiles"),
    BoolKey<KELN_SETTINGS_FIELD(T, VerifyAfterWrite), true>(kTape, "VerifyAfterWrite"),
    BoolKey<KELN_SETTINGS_FIELD(T, UnloadAfterWrite), false>(kTape, "UnloadAfterWrite"),
    BoolKey<KELN_SETTINGS_FIELD(T, MSBAudio), true>(kGeneric, "MSBAudio"),
};

}  // namespace

void LoadCustomerInfo(const ProfileFile& p, TKTapeParams_t* t) {
  // A null record is skipped without a sign, since this load returns nothing.
  if (t)
    LoadKeys(p, kCustomerKeys, *t);
}

bool SaveCustomerInfo(ProfileFile& p, const TKTapeParams_t* t) {
  // A null record gives false and writes nothing; the writes change only the profile in memory.
  return t && SaveKeys(p, kCustomerKeys, *t);
}

bool LoadTapeParams(const ProfileFile& p, TKTapeParams_t* t) {
  if (!t)
    return false;
  // The interface result is kept but does not stop the load: the tape rows and the customer texts
  // are read even when it is false.
  bool whole = LoadInterfaceParams(p, kTape, t->Interface, kKindKey);
  LoadKeys(p, kTapeKeys, *t);
  // The customer texts are read after kTapeKeys, whose last row reads MSBAudio from Generic.
  LoadCustomerInfo(p, t);
  return whole;
}

bool SaveTapeParams(ProfileFile& p, const TKTapeParams_t* t) {
  if (!t)
    return false;
  // A null Interface pointer makes ok false and skips the interface keys; the && keeps
  // PutInterfaceKeys from dereferencing it.
  bool ok = t->Interface && PutInterfaceKeys(p, kTape, *t->Interface, kKindKey);
  // &= is used instead of && so the remaining rows are still written after an earlier refusal.
  ok &= SaveKeys(p, kTapeKeys, *t);
  ok &= SaveCustomerInfo(p, t);
  // The file is saved whatever ok is; the result is false if any write was refused or the save
  // failed.
  return ProfileCommit(p, ok);
}

}  // namespace app
