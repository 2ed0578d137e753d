/*
 * Maps device records onto sections of the settings file through tables of SettingsKey entries,
 * each tying a record field to a section, key name and default. LoadKeys and SaveKeys walk a table
 * in order. Recorders and the hard disk share the interface keys, and each recorder reads from a
 * section named after its device. The save functions combine each step with &=, so a failed step
 * does not stop the later ones, and hand the total to ProfileCommit once at the end.
 */
#include <app/settings/devicesettings.h>
#include <app/settings/profilehelpers.h>
#include <app/settings/settingskeys.h>
#include <win/sectionname.h>

namespace app {

using keln::win::ProfileFile;

namespace {

constexpr const char* kGeneric = "Generic";
constexpr const char* kRecording = "Recording";
constexpr const char* kHardDisk = "HardDisk";

using M = MediumChangerParams_t;
// These entries name kRecording explicitly, and LoadKeys and SaveKeys get no section for them, so
// every recorder reads and writes the same medium-changer values. The defaults are drive 1, first
// slot 1 and 10 slots.
const SettingsKey<M> kMediumChangerKeys[] = {
    BoolKey<KELN_SETTINGS_FIELD(M, InitializeMediumChanger), false>(kRecording,
                                                                    "InitializeMediumChanger"),
    BoolKey<KELN_SETTINGS_FIELD(M, UseMediumChanger), false>(kRecording, "UseMediumChanger"),
    IntKey<KELN_SETTINGS_FIELD(M, DriveNrInMediumChanger), 1>(kRecording, "DriveNrInMediumChanger"),
    IntKey<KELN_SETTINGS_FIELD(M, FirstSlotNumber), 1>(kRecording, "FirstSlotNumber"),
    IntKey<KELN_SETTINGS_FIELD(M, NrOfSlotsInitialized), 10>(kRecording, "NrOfSlotsInitialized"),
};

// The interface keys of a device's section (null: the call's). The kind's
// key name and the three paths, which keep what the record holds when the
// file has none and are never written, are read by hand.
using I = SCSIParams_t;
// Field and key names differ for BusID and TargetID (the SCSI_IDE_ keys), so renaming one side
// does not rename the other.
const SettingsKey<I> kInterfaceKeys[] = {
    IntKey<KELN_SETTINGS_FIELD(I, SCSIBufferSize), 65536>(nullptr, "SCSIBufferSize"),
    IntKey<KELN_SETTINGS_FIELD(I, NrOfCyclicBuffers), 32>(nullptr, "NrOfCyclicBuffers"),
    BoolKey<KELN_SETTINGS_FIELD(I, DoubleBuffering), true>(nullptr, "DoubleBuffering"),
    IntKey<KELN_SETTINGS_FIELD(I, BusID), 2>(nullptr, "SCSI_IDE_BusID"),
    IntKey<KELN_SETTINGS_FIELD(I, TargetID), 1>(nullptr, "SCSI_IDE_TargetID"),
};

// The recorder's own section (null) after its interface keys, in the order
// the file has them.
using R = RecParamsEx_t;
// MSBAudio is the only entry with its own section, Generic. That makes it one value for all
// recorders, even though it is read together with the per-device keys.
const SettingsKey<R> kRecorderKeys[] = {
    LongKey<KELN_SETTINGS_FIELD(R, ReadBufferSize), 524288>(nullptr, "ReadBufferSize"),
    LongKey<KELN_SETTINGS_FIELD(R, WriteBufferSize), 524288>(nullptr, "WriteBufferSize"),
    IntKey<KELN_SETTINGS_FIELD(R, WriteMethodCD), 1>(nullptr, "WriteMethodCD"),
    IntKey<KELN_SETTINGS_FIELD(R, WriteMethodDVD), 1>(nullptr, "WriteMethodDVD"),
    BoolKey<KELN_SETTINGS_FIELD(R, WriteEnable), true>(nullptr, "WriteEnable"),
    IntKey<KELN_SETTINGS_FIELD(R, NrOfWriters), 1>(nullptr, "NrOfWriters"),
    IntKey<KELN_SETTINGS_FIELD(R, WriteCDRSpeed), 1024>(nullptr, "WriteCDRSpeed"),
    IntKey<KELN_SETTINGS_FIELD(R, WriteCDRWSpeed), 1024>(nullptr, "WriteCDRWSpeed"),
    IntKey<KELN_SETTINGS_FIELD(R, WriteDVDRSpeed), 1024>(nullptr, "WriteDVDRSpeed"),
    IntKey<KELN_SETTINGS_FIELD(R, WriteDVDRWSpeed), 1024>(nullptr, "WriteDVDRWSpeed"),
    IntKey<KELN_SETTINGS_FIELD(R, ReadCDSpeedData), 1024>(nullptr, "ReadCDSpeedData"),
    IntKey<KELN_SETTINGS_FIELD(R, ReadCDSpeedAudio), 1024>(nullptr, "ReadCDSpeedAudio"),
    IntKey<KELN_SETTINGS_FIELD(R, ReadCDRWSpeedData), 1024>(nullptr, "ReadCDRWSpeedData"),
    IntKey<KELN_SETTINGS_FIELD(R, ReadCDRWSpeedAudio), 1024>(nullptr, "ReadCDRWSpeedAudio"),
    IntKey<KELN_SETTINGS_FIELD(R, ReadDVDSpeed), 1024>(nullptr, "ReadDVDSpeed"),
    IntKey<KELN_SETTINGS_FIELD(R, ReadDVDRWSpeed), 1024>(nullptr, "ReadDVDRWSpeed"),
    BoolKey<KELN_SETTINGS_FIELD(R, Fixation), true>(nullptr, "Fixation"),
    FlagKey<KELN_SETTINGS_FIELD(R, MultiSessionCD), 1u, false>(nullptr, "MultiSessionCD"),
    FlagKey<KELN_SETTINGS_FIELD(R, MultiSessionDVD), 1u, false>(nullptr, "MultiSessionDVD"),
    BoolKey<KELN_SETTINGS_FIELD(R, AllowDiscOverflow), false>(nullptr, "AllowDiscOverflow"),
    BoolKey<KELN_SETTINGS_FIELD(R, WriteBurnProof), true>(nullptr, "WriteBurnProof"),
    BoolKey<KELN_SETTINGS_FIELD(R, EjectAfterWrite), true>(nullptr, "EjectAfterWrite"),
    FlagKey<KELN_SETTINGS_FIELD(R, ImageOptions), 1u, false>(nullptr, "UsePhysicalImageFiles"),
    BoolKey<KELN_SETTINGS_FIELD(R, VerifyAfterWrite), false>(nullptr, "VerifyAfterWrite"),
    BoolKey<KELN_SETTINGS_FIELD(R, EjectBeforeVerify), true>(nullptr, "EjectBeforeVerify"),
    IntKey<KELN_SETTINGS_FIELD(R, DiscInfoRetries), 1>(nullptr, "DiscInfoRetries"),
    BoolKey<KELN_SETTINGS_FIELD(R, EraseConfirmation), true>(nullptr, "EraseConfirmation"),
    IntKey<KELN_SETTINGS_FIELD(R, C2ReadErrorRetries), 25>(nullptr, "C2ReadErrorRetries"),
    BoolKey<KELN_SETTINGS_FIELD(R, ScanIndexes), true>(nullptr, "ScanIndexes"),
    BoolKey<KELN_SETTINGS_FIELD(R, ScanIndexCheckCRC), true>(nullptr, "ScanIndexCheckCRC"),
    BoolKey<KELN_SETTINGS_FIELD(R, ScanIndexCheckATime), true>(nullptr, "ScanIndexCheckATime"),
    BoolKey<KELN_SETTINGS_FIELD(R, CorrectPostgap), false>(nullptr, "CorrectPostgap"),
    BoolKey<KELN_SETTINGS_FIELD(R, MSBAudio), true>(kGeneric, "MSBAudio"),
};

}  // namespace

// A null name is treated as empty, which gives "Recording_" followed by nothing.
std::string RecorderSectionName(const char* deviceName) {
  return std::string(kRecording) + "_" + keln::win::cleanSectionName(deviceName ? deviceName : "");
}

bool LoadInterfaceParams(const ProfileFile& p, const char* s, SCSIParams_t* i,
                         const char* kindKey) {
  if (!i)
    return false;
  // Read before the table, with default 2, and narrowed to uint16_t. An out-of-range value wraps
  // modulo 65536; for example, 65538 becomes 2.
  i->InterfaceKind = static_cast<uint16_t>(ProfileGetInt(p, s, kindKey, 2));
  // Array fields: never null, never of size 0, so each read succeeds.
  (void)ProfileGetStringKeep(p, s, "SCSIPath1", i->SCSIPath1);
  (void)ProfileGetStringKeep(p, s, "AspiDLLName", i->AspiDLLName);
  (void)ProfileGetStringKeep(p, s, "SCSIPath3", i->SCSIPath3);
  // The table keys are read after the three paths, in the section passed by the caller.
  LoadKeys(p, kInterfaceKeys, *i, s);
  // Once the record is non-null, nothing here reports failure, so the result is always true.
  return true;
}

bool PutInterfaceKeys(ProfileFile& p, const char* s, const SCSIParams_t& i, const char* kindKey) {
  // ok starts true and each step is and-ed in, so a failed kind write still lets the table be
  // written.
  bool ok = true;
  ok &= ProfilePutInt(p, s, kindKey, i.InterfaceKind);
  ok &= SaveKeys(p, kInterfaceKeys, i, s);
  return ok;
}

bool SaveInterfaceParams(ProfileFile& p, const char* s, const SCSIParams_t* i,
                         const char* kindKey) {
  if (!i)
    return false;
  // The single commit for a standalone interface save. PutInterfaceKeys alone leaves the commit to
  // its caller.
  return ProfileCommit(p, PutInterfaceKeys(p, s, *i, kindKey));
}

bool LoadRecorderParams(const ProfileFile& p, const char* deviceName, RecParamsEx_t* r) {
  if (!r)
    return false;
  const std::string section = RecorderSectionName(deviceName);
  // A null Interface makes this false, but the recorder's own keys below are still loaded.
  bool whole = LoadInterfaceParams(p, section.c_str(), r->Interface, "CDRInterface");
  LoadKeys(p, kRecorderKeys, *r, section.c_str());
  // A null MediumChanger skips its keys and marks the load as incomplete.
  if (r->MediumChanger)
    LoadKeys(p, kMediumChangerKeys, *r->MediumChanger);
  else
    whole = false;
  return whole;
}

bool SaveRecorderParams(ProfileFile& p, const char* deviceName, const RecParamsEx_t* r) {
  if (!r)
    return false;
  const std::string section = RecorderSectionName(deviceName);
  // The && short-circuits, so a null Interface writes no interface keys and starts ok as false.
  bool ok = r->Interface && PutInterfaceKeys(p, section.c_str(), *r->Interface, "CDRInterface");
  ok &= SaveKeys(p, kRecorderKeys, *r, section.c_str());
  // &= always evaluates its right side, so the medium-changer keys are written even if ok is
  // already false.
  ok &= r->MediumChanger && SaveKeys(p, kMediumChangerKeys, *r->MediumChanger);
  // One commit covers the interface, recorder and medium-changer keys together.
  return ProfileCommit(p, ok);
}

bool LoadDiskParams(const ProfileFile& p, SCSIParams_t* params) {
  // The hard disk uses the fixed HardDisk section in place of a per-device one.
  return LoadInterfaceParams(p, kHardDisk, params, "DiskInterface");
}

bool SaveDiskParams(ProfileFile& p, const SCSIParams_t* params) {
  return SaveInterfaceParams(p, kHardDisk, params, "DiskInterface");
}

}  // namespace app
