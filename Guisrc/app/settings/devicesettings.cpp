#include <app/settings/devicesettings.h>
#include <app/settings/profilehelpers.h>
#include <win/sectionname.h>

namespace app {

using keln::win::ProfileFile;

namespace {

constexpr const char* kGeneric = "Generic";
constexpr const char* kRecording = "Recording";
constexpr const char* kHardDisk = "HardDisk";

void setBit0(uint32_t& word, bool on) {
  word = on ? (word | 1u) : (word & ~1u);
}

void loadMediumChanger(const ProfileFile& p, MediumChangerParams_t& m) {
  m.InitializeMediumChanger = ProfileGetBool(p, kRecording, "InitializeMediumChanger", false);
  m.UseMediumChanger = ProfileGetBool(p, kRecording, "UseMediumChanger", false);
  m.DriveNrInMediumChanger =
      static_cast<uint16_t>(ProfileGetInt(p, kRecording, "DriveNrInMediumChanger", 1));
  m.FirstSlotNumber = static_cast<uint16_t>(ProfileGetInt(p, kRecording, "FirstSlotNumber", 1));
  m.NrOfSlotsInitialized =
      static_cast<uint16_t>(ProfileGetInt(p, kRecording, "NrOfSlotsInitialized", 10));
}

bool saveMediumChanger(ProfileFile& p, const MediumChangerParams_t& m) {
  bool ok = true;
  ok &= ProfilePutBool(p, kRecording, "InitializeMediumChanger", m.InitializeMediumChanger);
  ok &= ProfilePutBool(p, kRecording, "UseMediumChanger", m.UseMediumChanger);
  ok &= ProfilePutInt(p, kRecording, "DriveNrInMediumChanger", m.DriveNrInMediumChanger);
  ok &= ProfilePutInt(p, kRecording, "FirstSlotNumber", m.FirstSlotNumber);
  ok &= ProfilePutInt(p, kRecording, "NrOfSlotsInitialized", m.NrOfSlotsInitialized);
  return ok;
}

}  // namespace

std::string RecorderSectionName(const char* deviceName) {
  return std::string(kRecording) + "_" + keln::win::cleanSectionName(deviceName ? deviceName : "");
}

bool LoadInterfaceParams(const ProfileFile& p, const char* s, SCSIParams_t* i,
                         const char* kindKey) {
  if (!i)
    return false;
  i->InterfaceKind = static_cast<uint16_t>(ProfileGetInt(p, s, kindKey, 2));
  ProfileGetStringKeep(p, s, "SCSIPath1", i->SCSIPath1);
  ProfileGetStringKeep(p, s, "AspiDLLName", i->AspiDLLName);
  ProfileGetStringKeep(p, s, "SCSIPath3", i->SCSIPath3);
  i->SCSIBufferSize = static_cast<uint32_t>(ProfileGetInt(p, s, "SCSIBufferSize", 65536));
  i->NrOfCyclicBuffers = static_cast<uint16_t>(ProfileGetInt(p, s, "NrOfCyclicBuffers", 32));
  i->DoubleBuffering = ProfileGetBool(p, s, "DoubleBuffering", true);
  i->BusID = static_cast<uint8_t>(ProfileGetInt(p, s, "SCSI_IDE_BusID", 2));
  i->TargetID = static_cast<uint8_t>(ProfileGetInt(p, s, "SCSI_IDE_TargetID", 1));
  return true;
}

bool PutInterfaceKeys(ProfileFile& p, const char* s, const SCSIParams_t& i, const char* kindKey) {
  bool ok = true;
  ok &= ProfilePutInt(p, s, kindKey, i.InterfaceKind);
  ok &= ProfilePutInt(p, s, "SCSIBufferSize", static_cast<int32_t>(i.SCSIBufferSize));
  ok &= ProfilePutInt(p, s, "NrOfCyclicBuffers", i.NrOfCyclicBuffers);
  ok &= ProfilePutBool(p, s, "DoubleBuffering", i.DoubleBuffering);
  ok &= ProfilePutInt(p, s, "SCSI_IDE_BusID", i.BusID);
  ok &= ProfilePutInt(p, s, "SCSI_IDE_TargetID", i.TargetID);
  return ok;
}

bool SaveInterfaceParams(ProfileFile& p, const char* s, const SCSIParams_t* i,
                         const char* kindKey) {
  if (!i)
    return false;
  return ProfileCommit(p, PutInterfaceKeys(p, s, *i, kindKey));
}

bool LoadRecorderParams(const ProfileFile& p, const char* deviceName, RecParamsEx_t* r) {
  if (!r)
    return false;
  const std::string section = RecorderSectionName(deviceName);
  const char* s = section.c_str();
  bool whole = LoadInterfaceParams(p, s, r->Interface, "CDRInterface");
  r->WriteBufferSize = static_cast<uint32_t>(ProfileGetLong(p, s, "WriteBufferSize", 524288));
  r->ReadBufferSize = static_cast<uint32_t>(ProfileGetLong(p, s, "ReadBufferSize", 524288));
  r->WriteMethodCD = static_cast<uint32_t>(ProfileGetInt(p, s, "WriteMethodCD", 1));
  r->WriteMethodDVD = static_cast<uint32_t>(ProfileGetInt(p, s, "WriteMethodDVD", 1));
  r->Fixation = ProfileGetBool(p, s, "Fixation", true);
  uint32_t word = r->MultiSessionCD;
  setBit0(word, ProfileGetBool(p, s, "MultiSessionCD", false));
  r->MultiSessionCD = word;
  word = r->MultiSessionDVD;
  setBit0(word, ProfileGetBool(p, s, "MultiSessionDVD", false));
  r->MultiSessionDVD = word;
  r->AllowDiscOverflow = ProfileGetBool(p, s, "AllowDiscOverflow", false);
  r->EjectAfterWrite = ProfileGetBool(p, s, "EjectAfterWrite", true);
  r->NrOfWriters = static_cast<uint16_t>(ProfileGetInt(p, s, "NrOfWriters", 1));
  r->DiscInfoRetries = static_cast<uint16_t>(ProfileGetInt(p, s, "DiscInfoRetries", 1));
  r->EraseConfirmation = ProfileGetBool(p, s, "EraseConfirmation", true);
  r->WriteEnable = ProfileGetBool(p, s, "WriteEnable", true);
  r->WriteCDRSpeed = static_cast<uint16_t>(ProfileGetInt(p, s, "WriteCDRSpeed", 1024));
  r->WriteCDRWSpeed = static_cast<uint16_t>(ProfileGetInt(p, s, "WriteCDRWSpeed", 1024));
  r->WriteDVDRSpeed = static_cast<uint16_t>(ProfileGetInt(p, s, "WriteDVDRSpeed", 1024));
  r->WriteDVDRWSpeed = static_cast<uint16_t>(ProfileGetInt(p, s, "WriteDVDRWSpeed", 1024));
  r->ReadCDSpeedData = static_cast<uint16_t>(ProfileGetInt(p, s, "ReadCDSpeedData", 1024));
  r->ReadCDSpeedAudio = static_cast<uint16_t>(ProfileGetInt(p, s, "ReadCDSpeedAudio", 1024));
  r->ReadCDRWSpeedData = static_cast<uint16_t>(ProfileGetInt(p, s, "ReadCDRWSpeedData", 1024));
  r->ReadCDRWSpeedAudio = static_cast<uint16_t>(ProfileGetInt(p, s, "ReadCDRWSpeedAudio", 1024));
  r->ReadDVDSpeed = static_cast<uint16_t>(ProfileGetInt(p, s, "ReadDVDSpeed", 1024));
  r->ReadDVDRWSpeed = static_cast<uint16_t>(ProfileGetInt(p, s, "ReadDVDRWSpeed", 1024));
  r->WriteBurnProof = ProfileGetBool(p, s, "WriteBurnProof", true);
  word = r->ImageOptions;
  setBit0(word, ProfileGetBool(p, s, "UsePhysicalImageFiles", false));
  r->ImageOptions = word;
  r->VerifyAfterWrite = ProfileGetBool(p, s, "VerifyAfterWrite", false);
  r->EjectBeforeVerify = ProfileGetBool(p, s, "EjectBeforeVerify", true);
  r->C2ReadErrorRetries = static_cast<uint16_t>(ProfileGetInt(p, s, "C2ReadErrorRetries", 25));
  r->ScanIndexes = ProfileGetBool(p, s, "ScanIndexes", true);
  r->ScanIndexCheckCRC = ProfileGetBool(p, s, "ScanIndexCheckCRC", true);
  r->ScanIndexCheckATime = ProfileGetBool(p, s, "ScanIndexCheckATime", true);
  r->CorrectPostgap = ProfileGetBool(p, s, "CorrectPostgap", false);
  r->MSBAudio = ProfileGetBool(p, kGeneric, "MSBAudio", true);
  if (r->MediumChanger)
    loadMediumChanger(p, *r->MediumChanger);
  else
    whole = false;
  return whole;
}

bool SaveRecorderParams(ProfileFile& p, const char* deviceName, const RecParamsEx_t* r) {
  if (!r)
    return false;
  const std::string section = RecorderSectionName(deviceName);
  const char* s = section.c_str();
  bool ok = r->Interface && PutInterfaceKeys(p, s, *r->Interface, "CDRInterface");
  ok &= ProfilePutLong(p, s, "ReadBufferSize", static_cast<int32_t>(r->ReadBufferSize));
  ok &= ProfilePutLong(p, s, "WriteBufferSize", static_cast<int32_t>(r->WriteBufferSize));
  ok &= ProfilePutInt(p, s, "WriteMethodCD", static_cast<int32_t>(r->WriteMethodCD));
  ok &= ProfilePutInt(p, s, "WriteMethodDVD", static_cast<int32_t>(r->WriteMethodDVD));
  ok &= ProfilePutBool(p, s, "WriteEnable", r->WriteEnable);
  ok &= ProfilePutInt(p, s, "NrOfWriters", r->NrOfWriters);
  ok &= ProfilePutInt(p, s, "WriteCDRSpeed", r->WriteCDRSpeed);
  ok &= ProfilePutInt(p, s, "WriteCDRWSpeed", r->WriteCDRWSpeed);
  ok &= ProfilePutInt(p, s, "WriteDVDRSpeed", r->WriteDVDRSpeed);
  ok &= ProfilePutInt(p, s, "WriteDVDRWSpeed", r->WriteDVDRWSpeed);
  ok &= ProfilePutInt(p, s, "ReadCDSpeedData", r->ReadCDSpeedData);
  ok &= ProfilePutInt(p, s, "ReadCDSpeedAudio", r->ReadCDSpeedAudio);
  ok &= ProfilePutInt(p, s, "ReadCDRWSpeedData", r->ReadCDRWSpeedData);
  ok &= ProfilePutInt(p, s, "ReadCDRWSpeedAudio", r->ReadCDRWSpeedAudio);
  ok &= ProfilePutInt(p, s, "ReadDVDSpeed", r->ReadDVDSpeed);
  ok &= ProfilePutInt(p, s, "ReadDVDRWSpeed", r->ReadDVDRWSpeed);
  ok &= ProfilePutBool(p, s, "Fixation", r->Fixation);
  ok &= ProfilePutBool(p, s, "MultiSessionCD", r->MultiSessionCD & 1u);
  ok &= ProfilePutBool(p, s, "MultiSessionDVD", r->MultiSessionDVD & 1u);
  ok &= ProfilePutBool(p, s, "AllowDiscOverflow", r->AllowDiscOverflow);
  ok &= ProfilePutBool(p, s, "WriteBurnProof", r->WriteBurnProof);
  ok &= ProfilePutBool(p, s, "EjectAfterWrite", r->EjectAfterWrite);
  ok &= ProfilePutBool(p, s, "UsePhysicalImageFiles", r->ImageOptions & 1u);
  ok &= ProfilePutBool(p, s, "VerifyAfterWrite", r->VerifyAfterWrite);
  ok &= ProfilePutBool(p, s, "EjectBeforeVerify", r->EjectBeforeVerify);
  ok &= ProfilePutInt(p, s, "DiscInfoRetries", r->DiscInfoRetries);
  ok &= ProfilePutBool(p, s, "EraseConfirmation", r->EraseConfirmation);
  ok &= ProfilePutInt(p, s, "C2ReadErrorRetries", r->C2ReadErrorRetries);
  ok &= ProfilePutBool(p, s, "ScanIndexes", r->ScanIndexes);
  ok &= ProfilePutBool(p, s, "ScanIndexCheckCRC", r->ScanIndexCheckCRC);
  ok &= ProfilePutBool(p, s, "ScanIndexCheckATime", r->ScanIndexCheckATime);
  ok &= ProfilePutBool(p, s, "CorrectPostgap", r->CorrectPostgap);
  ok &= ProfilePutBool(p, kGeneric, "MSBAudio", r->MSBAudio);
  ok &= r->MediumChanger && saveMediumChanger(p, *r->MediumChanger);
  return ProfileCommit(p, ok);
}

bool LoadDiskParams(const ProfileFile& p, SCSIParams_t* params) {
  return LoadInterfaceParams(p, kHardDisk, params, "DiskInterface");
}

bool SaveDiskParams(ProfileFile& p, const SCSIParams_t* params) {
  return SaveInterfaceParams(p, kHardDisk, params, "DiskInterface");
}

}  // namespace app
