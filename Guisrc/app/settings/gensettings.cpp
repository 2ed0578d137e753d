#include <app/settings/gensettings.h>
#include <app/settings/profilehelpers.h>

namespace app {

using keln::win::ProfileFile;

namespace {

constexpr const char* kGenerator = "Generator";
constexpr const char* kDVDControl = "DVD Control Data";

// Index = the value of UDFVersionForData.
constexpr uint16_t kUDFVersions[] = {0x102, 0x150, 0x200, 0x201};

uint16_t udfVersionOf(int32_t key) {
  return (key >= 0 && key < 4) ? kUDFVersions[key] : kUDFVersions[0];
}

int32_t udfKeyOf(uint16_t version) {
  for (int32_t key = 0; key < 4; ++key)
    if (kUDFVersions[key] == version)
      return key;
  return 0;
}

}  // namespace

bool LoadGenParams(const ProfileFile& p, GenParams_t* g) {
  if (!g)
    return false;
  const char* s = kGenerator;
  ProfileGetString(p, s, "SystemIdf", "KELN CD-R PREMASTERING", g->SystemIdf);
  ProfileGetString(p, s, "PublisherIdf", "", g->PublisherIdf);
  ProfileGetString(p, s, "DataPreparerIdf", "KELN SOFTWARE", g->DataPreparerIdf);
  ProfileGetString(p, s, "AbstractFileIdf", "", g->AbstractFileIdf);
  ProfileGetString(p, s, "ApplicationIdf", "", g->ApplicationIdf);
  ProfileGetString(p, s, "BibliographicFileIdf", "", g->BibliographicFileIdf);
  ProfileGetString(p, s, "CopyRightFileIdf", "", g->CopyRightFileIdf);
  g->MaxNrDirsInVolume = static_cast<uint16_t>(ProfileGetInt(p, s, "MaxNrDirsInVolume", 65533));
  g->MaxDirNestingLevel = static_cast<uint16_t>(ProfileGetInt(p, s, "MaxDirNestingLevel", 24));
  g->IsoJolietHandling = static_cast<uint32_t>(ProfileGetInt(p, s, "IsoJolietHandling", 1));
  g->AddRockRidgeInfo = ProfileGetBool(p, s, "AddRockRidgeInfo", false);
  g->UDFVersion = udfVersionOf(ProfileGetInt(p, s, "UDFVersionForData", 0));
  g->ArchiveOnly = ProfileGetBool(p, s, "ArchiveOnly", false);
  g->ArchiveReset = ProfileGetBool(p, s, "ArchiveReset", false);
  g->LoadHiddenFiles = ProfileGetBool(p, s, "LoadHiddenFiles", true);
  g->LoadSystemFiles = ProfileGetBool(p, s, "LoadSystemFiles", true);
  g->MakeFilesHidden = ProfileGetBool(p, s, "MakeFilesHidden", false);
  g->SpecifyStartSector = ProfileGetBool(p, s, "SpecifyStartSector", false);
  g->DefaultUID = static_cast<uint32_t>(ProfileGetInt(p, s, "DefaultUID", 0));
  g->DefaultGID = static_cast<uint32_t>(ProfileGetInt(p, s, "DefaultGID", 0));
  g->DefaultFileMode = static_cast<uint32_t>(ProfileGetInt(p, s, "DefaultFileMode", 0555));
  g->DefaultDirMode = static_cast<uint32_t>(ProfileGetInt(p, s, "DefaultDirMode", 0555));
  g->ParallelLayers = ProfileGetBool(p, s, "ParallelLayers", false);
  g->DVD9Layer2SplitOffset =
      static_cast<uint32_t>(ProfileGetLong(p, s, "DVD9Layer2SplitOffset", 130310));
  g->DVD10Side2SplitOffset =
      static_cast<uint32_t>(ProfileGetLong(p, s, "DVD10Side2SplitOffset", 130432));
  g->DVD18Side1Layer2SplitOffset =
      static_cast<uint32_t>(ProfileGetLong(p, s, "DVD18Side1Layer2SplitOffset", 130310));
  g->DVD18Side2Layer1SplitOffset =
      static_cast<uint32_t>(ProfileGetLong(p, s, "DVD18Side2Layer1SplitOffset", 259312));
  g->DVD18Side2Layer2SplitOffset =
      static_cast<uint32_t>(ProfileGetLong(p, s, "DVD18Side2Layer2SplitOffset", 402468));
  g->DVDPart1Version = static_cast<uint8_t>(ProfileGetInt(p, kDVDControl, "DVDPart1Version", 1));
  g->DVDLinearDensity = static_cast<uint8_t>(ProfileGetInt(p, kDVDControl, "DVDLinearDensity", 0));
  g->DVDTrackDensity = static_cast<uint8_t>(ProfileGetInt(p, kDVDControl, "DVDTrackDensity", 0));
  g->DVDMinimalReadoutRate =
      static_cast<uint8_t>(ProfileGetInt(p, kDVDControl, "DVDMinimalReadoutRate", 0));
  return true;
}

bool SaveGenParams(ProfileFile& p, const GenParams_t* g) {
  if (!g)
    return false;
  const char* s = kGenerator;
  bool ok = true;
  ok &= ProfilePutField(p, s, "SystemIdf", g->SystemIdf);
  ok &= ProfilePutField(p, s, "PublisherIdf", g->PublisherIdf);
  ok &= ProfilePutField(p, s, "DataPreparerIdf", g->DataPreparerIdf);
  ok &= ProfilePutField(p, s, "AbstractFileIdf", g->AbstractFileIdf);
  ok &= ProfilePutField(p, s, "ApplicationIdf", g->ApplicationIdf);
  ok &= ProfilePutField(p, s, "BibliographicFileIdf", g->BibliographicFileIdf);
  ok &= ProfilePutField(p, s, "CopyRightFileIdf", g->CopyRightFileIdf);
  ok &=
      ProfilePutInt(p, s, "MaxNrDirsInVolume", static_cast<int32_t>(g->MaxNrDirsInVolume & 0xFFFF));
  ok &= ProfilePutInt(p, s, "MaxDirNestingLevel", g->MaxDirNestingLevel);
  ok &= ProfilePutInt(p, s, "IsoJolietHandling", static_cast<int32_t>(g->IsoJolietHandling));
  ok &= ProfilePutBool(p, s, "AddRockRidgeInfo", g->AddRockRidgeInfo);
  ok &= ProfilePutInt(p, s, "UDFVersionForData", udfKeyOf(g->UDFVersion));
  ok &= ProfilePutBool(p, s, "ArchiveOnly", g->ArchiveOnly);
  ok &= ProfilePutBool(p, s, "ArchiveReset", g->ArchiveReset);
  ok &= ProfilePutBool(p, s, "LoadHiddenFiles", g->LoadHiddenFiles);
  ok &= ProfilePutBool(p, s, "LoadSystemFiles", g->LoadSystemFiles);
  ok &= ProfilePutBool(p, s, "MakeFilesHidden", g->MakeFilesHidden);
  ok &= ProfilePutBool(p, s, "SpecifyStartSector", g->SpecifyStartSector);
  ok &= ProfilePutInt(p, s, "DefaultUID", static_cast<int32_t>(g->DefaultUID));
  ok &= ProfilePutInt(p, s, "DefaultGID", static_cast<int32_t>(g->DefaultGID));
  ok &= ProfilePutInt(p, s, "DefaultFileMode", static_cast<int32_t>(g->DefaultFileMode));
  ok &= ProfilePutInt(p, s, "DefaultDirMode", static_cast<int32_t>(g->DefaultDirMode));
  ok &= ProfilePutBool(p, s, "ParallelLayers", g->ParallelLayers);
  ok &=
      ProfilePutLong(p, s, "DVD9Layer2SplitOffset", static_cast<int32_t>(g->DVD9Layer2SplitOffset));
  ok &=
      ProfilePutLong(p, s, "DVD10Side2SplitOffset", static_cast<int32_t>(g->DVD10Side2SplitOffset));
  ok &= ProfilePutLong(p, s, "DVD18Side1Layer2SplitOffset",
                       static_cast<int32_t>(g->DVD18Side1Layer2SplitOffset));
  ok &= ProfilePutLong(p, s, "DVD18Side2Layer1SplitOffset",
                       static_cast<int32_t>(g->DVD18Side2Layer1SplitOffset));
  ok &= ProfilePutLong(p, s, "DVD18Side2Layer2SplitOffset",
                       static_cast<int32_t>(g->DVD18Side2Layer2SplitOffset));
  ok &= ProfilePutInt(p, kDVDControl, "DVDPart1Version", g->DVDPart1Version);
  ok &= ProfilePutInt(p, kDVDControl, "DVDLinearDensity", g->DVDLinearDensity);
  ok &= ProfilePutInt(p, kDVDControl, "DVDTrackDensity", g->DVDTrackDensity);
  ok &= ProfilePutInt(p, kDVDControl, "DVDMinimalReadoutRate", g->DVDMinimalReadoutRate);
  return ProfileCommit(p, ok);
}

}  // namespace app
