#include <app/settings/devicesettings.h>
#include <app/settings/profilehelpers.h>
#include <app/settings/tapesettings.h>

namespace app {

using keln::win::ProfileFile;

namespace {

constexpr const char* kTape = "Tape";
constexpr const char* kGeneric = "Generic";
constexpr const char* kKindKey = "TapeInterface";

constexpr uint32_t kControlDat2054 = 1u << 0;
constexpr uint32_t kAddCSS = 1u << 4;

uint32_t withBits(uint32_t word, uint32_t bits, bool on) {
  return on ? (word | bits) : (word & ~bits);
}

}  // namespace

void LoadCustomerInfo(const ProfileFile& p, TKTapeParams_t* t) {
  if (!t)
    return;
  ProfileGetString(p, kGeneric, "CustomerName", "", t->CustomerName);
  ProfileGetString(p, kGeneric, "CustomerContact", "", t->CustomerContact);
  ProfileGetString(p, kGeneric, "CustomerPhone", "", t->CustomerPhone);
  ProfileGetString(p, kGeneric, "DiscTitle", "", t->DiscTitle);
  ProfileGetString(p, kGeneric, "MasterIDCode", "", t->MasterIDCode);
  ProfileGetString(p, kGeneric, "ReferenceCode", "", t->ReferenceCode);
}

bool SaveCustomerInfo(ProfileFile& p, const TKTapeParams_t* t) {
  if (!t)
    return false;
  bool ok = true;
  ok &= ProfilePutField(p, kGeneric, "CustomerName", t->CustomerName);
  ok &= ProfilePutField(p, kGeneric, "CustomerContact", t->CustomerContact);
  ok &= ProfilePutField(p, kGeneric, "CustomerPhone", t->CustomerPhone);
  ok &= ProfilePutField(p, kGeneric, "DiscTitle", t->DiscTitle);
  ok &= ProfilePutField(p, kGeneric, "MasterIDCode", t->MasterIDCode);
  ok &= ProfilePutField(p, kGeneric, "ReferenceCode", t->ReferenceCode);
  return ok;
}

bool LoadTapeParams(const ProfileFile& p, TKTapeParams_t* t) {
  if (!t)
    return false;
  const char* s = kTape;
  bool whole = LoadInterfaceParams(p, s, t->Interface, kKindKey);
  t->DDP1FormatTapeForCD = ProfileGetBool(p, s, "DDP1FormatTapeForCD", true);
  t->DDP2FormatTapeForDVD = ProfileGetBool(p, s, "DDP2FormatTapeForDVD", true);
  t->NoCMFForDVDVideo = ProfileGetBool(p, s, "NoCMFForDVDVideo", false);
  uint32_t options = t->DVDOptions;
  options = withBits(options, kControlDat2054, ProfileGetBool(p, s, "ControlDat2054", true));
  options = withBits(options, kAddCSS, ProfileGetBool(p, s, "AddCSS", false));
  t->DVDOptions = options;
  t->DDP2ForCDAudio = ProfileGetBool(p, s, "DDP2ForCDAudio", false);
  t->FileOptionForCD = static_cast<uint32_t>(ProfileGetInt(p, s, "FileOptionForCD", 2));
  t->FileOptionForDVD = static_cast<uint32_t>(ProfileGetInt(p, s, "FileOptionForDVD", 2));
  t->WriteIdentTxtOnTape = ProfileGetBool(p, s, "WriteIdentTxtOnTape", false);
  t->AddDDPChecksum = ProfileGetBool(p, s, "AddDDPChecksum", true);
  t->GenerateLog = ProfileGetBool(p, s, "GenerateLog", true);
  t->DVDMode1TrackSectorSize =
      static_cast<uint16_t>(ProfileGetInt(p, s, "DVDMode1TrackSectorSize", 2048));
  t->DVDMode1TrackBlockingFactor =
      static_cast<uint16_t>(ProfileGetInt(p, s, "DVDMode1TrackBlockingFactor", 16));
  t->CDMode1TrackSectorSize =
      static_cast<uint16_t>(ProfileGetInt(p, s, "CDMode1TrackSectorSize", 2048));
  t->CDMode1TrackBlockingFactor =
      static_cast<uint16_t>(ProfileGetInt(p, s, "CDMode1TrackBlockingFactor", 4));
  t->CDMode1TrackWithPregapPostgap = ProfileGetBool(p, s, "CDMode1TrackWithPregapPostgap", false);
  t->CDMode2TrackSectorSize =
      static_cast<uint16_t>(ProfileGetInt(p, s, "CDMode2TrackSectorSize", 2336));
  t->CDMode2TrackBlockingFactor =
      static_cast<uint16_t>(ProfileGetInt(p, s, "CDMode2TrackBlockingFactor", 4));
  t->CDMode2TrackWithPregapPostgap = ProfileGetBool(p, s, "CDMode2TrackWithPregapPostgap", false);
  t->CDDATrackWithPause = ProfileGetBool(p, s, "CDDATrackWithPause", false);
  t->ScramblingForCDSectors = ProfileGetBool(p, s, "ScramblingForCDSectors", false);
  t->UsePhysicalImageFiles = ProfileGetBool(p, s, "UsePhysicalImageFiles", false);
  t->VerifyAfterWrite = ProfileGetBool(p, s, "VerifyAfterWrite", true);
  t->UnloadAfterWrite = ProfileGetBool(p, s, "UnloadAfterWrite", false);
  t->MSBAudio = ProfileGetBool(p, kGeneric, "MSBAudio", true);
  LoadCustomerInfo(p, t);
  return whole;
}

bool SaveTapeParams(ProfileFile& p, const TKTapeParams_t* t) {
  if (!t)
    return false;
  const char* s = kTape;
  bool ok = t->Interface && PutInterfaceKeys(p, s, *t->Interface, kKindKey);
  ok &= ProfilePutBool(p, s, "DDP1FormatTapeForCD", t->DDP1FormatTapeForCD);
  ok &= ProfilePutBool(p, s, "DDP2FormatTapeForDVD", t->DDP2FormatTapeForDVD);
  ok &= ProfilePutBool(p, s, "NoCMFForDVDVideo", t->NoCMFForDVDVideo);
  ok &= ProfilePutBool(p, s, "ControlDat2054", t->DVDOptions & kControlDat2054);
  ok &= ProfilePutBool(p, s, "AddCSS", t->DVDOptions & kAddCSS);
  ok &= ProfilePutBool(p, s, "DDP2ForCDAudio", t->DDP2ForCDAudio);
  ok &= ProfilePutInt(p, s, "FileOptionForCD", static_cast<int32_t>(t->FileOptionForCD));
  ok &= ProfilePutInt(p, s, "FileOptionForDVD", static_cast<int32_t>(t->FileOptionForDVD));
  ok &= ProfilePutBool(p, s, "WriteIdentTxtOnTape", t->WriteIdentTxtOnTape);
  ok &= ProfilePutBool(p, s, "AddDDPChecksum", t->AddDDPChecksum);
  ok &= ProfilePutBool(p, s, "GenerateLog", t->GenerateLog);
  ok &= ProfilePutInt(p, s, "DVDMode1TrackSectorSize", t->DVDMode1TrackSectorSize);
  ok &= ProfilePutInt(p, s, "DVDMode1TrackBlockingFactor", t->DVDMode1TrackBlockingFactor);
  ok &= ProfilePutInt(p, s, "CDMode1TrackSectorSize", t->CDMode1TrackSectorSize);
  ok &= ProfilePutInt(p, s, "CDMode1TrackBlockingFactor", t->CDMode1TrackBlockingFactor);
  ok &= ProfilePutBool(p, s, "CDMode1TrackWithPregapPostgap", t->CDMode1TrackWithPregapPostgap);
  ok &= ProfilePutInt(p, s, "CDMode2TrackSectorSize", t->CDMode2TrackSectorSize);
  ok &= ProfilePutInt(p, s, "CDMode2TrackBlockingFactor", t->CDMode2TrackBlockingFactor);
  ok &= ProfilePutBool(p, s, "CDMode2TrackWithPregapPostgap", t->CDMode2TrackWithPregapPostgap);
  ok &= ProfilePutBool(p, s, "ScramblingForCDSectors", t->ScramblingForCDSectors);
  ok &= ProfilePutBool(p, s, "CDDATrackWithPause", t->CDDATrackWithPause);
  ok &= ProfilePutBool(p, s, "UsePhysicalImageFiles", t->UsePhysicalImageFiles);
  ok &= ProfilePutBool(p, s, "VerifyAfterWrite", t->VerifyAfterWrite);
  ok &= ProfilePutBool(p, s, "UnloadAfterWrite", t->UnloadAfterWrite);
  ok &= ProfilePutBool(p, kGeneric, "MSBAudio", t->MSBAudio);
  ok &= SaveCustomerInfo(p, t);
  return ProfileCommit(p, ok);
}

}  // namespace app
