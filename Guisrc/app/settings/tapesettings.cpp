#include <app/settings/devicesettings.h>
#include <app/settings/profilehelpers.h>
#include <app/settings/settingskeys.h>
#include <app/settings/tapesettings.h>

namespace app {

using keln::win::ProfileFile;

namespace {

constexpr const char* kTape = "Tape";
constexpr const char* kGeneric = "Generic";
constexpr const char* kKindKey = "TapeInterface";

constexpr uint32_t kControlDat2054 = 1u << 0;
constexpr uint32_t kAddCSS = 1u << 4;

using T = TKTapeParams_t;
using Key = SettingsKey<T>;

const Key kCustomerKeys[] = {
    TextKey<&T::CustomerName>(kGeneric, "CustomerName", ""),
    TextKey<&T::CustomerContact>(kGeneric, "CustomerContact", ""),
    TextKey<&T::CustomerPhone>(kGeneric, "CustomerPhone", ""),
    TextKey<&T::DiscTitle>(kGeneric, "DiscTitle", ""),
    TextKey<&T::MasterIDCode>(kGeneric, "MasterIDCode", ""),
    TextKey<&T::ReferenceCode>(kGeneric, "ReferenceCode", ""),
};

// The tape section after its interface keys.
const Key kTapeKeys[] = {
    BoolKey<&T::DDP1FormatTapeForCD, true>(kTape, "DDP1FormatTapeForCD"),
    BoolKey<&T::DDP2FormatTapeForDVD, true>(kTape, "DDP2FormatTapeForDVD"),
    BoolKey<&T::NoCMFForDVDVideo, false>(kTape, "NoCMFForDVDVideo"),
    FlagKey<&T::DVDOptions, kControlDat2054, true>(kTape, "ControlDat2054"),
    FlagKey<&T::DVDOptions, kAddCSS, false>(kTape, "AddCSS"),
    BoolKey<&T::DDP2ForCDAudio, false>(kTape, "DDP2ForCDAudio"),
    IntKey<&T::FileOptionForCD, 2>(kTape, "FileOptionForCD"),
    IntKey<&T::FileOptionForDVD, 2>(kTape, "FileOptionForDVD"),
    BoolKey<&T::WriteIdentTxtOnTape, false>(kTape, "WriteIdentTxtOnTape"),
    BoolKey<&T::AddDDPChecksum, true>(kTape, "AddDDPChecksum"),
    BoolKey<&T::GenerateLog, true>(kTape, "GenerateLog"),
    IntKey<&T::DVDMode1TrackSectorSize, 2048>(kTape, "DVDMode1TrackSectorSize"),
    IntKey<&T::DVDMode1TrackBlockingFactor, 16>(kTape, "DVDMode1TrackBlockingFactor"),
    IntKey<&T::CDMode1TrackSectorSize, 2048>(kTape, "CDMode1TrackSectorSize"),
    IntKey<&T::CDMode1TrackBlockingFactor, 4>(kTape, "CDMode1TrackBlockingFactor"),
    BoolKey<&T::CDMode1TrackWithPregapPostgap, false>(kTape, "CDMode1TrackWithPregapPostgap"),
    IntKey<&T::CDMode2TrackSectorSize, 2336>(kTape, "CDMode2TrackSectorSize"),
    IntKey<&T::CDMode2TrackBlockingFactor, 4>(kTape, "CDMode2TrackBlockingFactor"),
    BoolKey<&T::CDMode2TrackWithPregapPostgap, false>(kTape, "CDMode2TrackWithPregapPostgap"),
    BoolKey<&T::ScramblingForCDSectors, false>(kTape, "ScramblingForCDSectors"),
    BoolKey<&T::CDDATrackWithPause, false>(kTape, "CDDATrackWithPause"),
    BoolKey<&T::UsePhysicalImageFiles, false>(kTape, "UsePhysicalImageFiles"),
    BoolKey<&T::VerifyAfterWrite, true>(kTape, "VerifyAfterWrite"),
    BoolKey<&T::UnloadAfterWrite, false>(kTape, "UnloadAfterWrite"),
    BoolKey<&T::MSBAudio, true>(kGeneric, "MSBAudio"),
};

}  // namespace

void LoadCustomerInfo(const ProfileFile& p, TKTapeParams_t* t) {
  if (t)
    LoadKeys(p, kCustomerKeys, *t);
}

bool SaveCustomerInfo(ProfileFile& p, const TKTapeParams_t* t) {
  return t && SaveKeys(p, kCustomerKeys, *t);
}

bool LoadTapeParams(const ProfileFile& p, TKTapeParams_t* t) {
  if (!t)
    return false;
  bool whole = LoadInterfaceParams(p, kTape, t->Interface, kKindKey);
  LoadKeys(p, kTapeKeys, *t);
  LoadCustomerInfo(p, t);
  return whole;
}

bool SaveTapeParams(ProfileFile& p, const TKTapeParams_t* t) {
  if (!t)
    return false;
  bool ok = t->Interface && PutInterfaceKeys(p, kTape, *t->Interface, kKindKey);
  ok &= SaveKeys(p, kTapeKeys, *t);
  ok &= SaveCustomerInfo(p, t);
  return ProfileCommit(p, ok);
}

}  // namespace app
