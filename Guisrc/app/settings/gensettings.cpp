#include <app/settings/gensettings.h>
#include <app/settings/profilehelpers.h>
#include <app/settings/settingskeys.h>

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

using G = GenParams_t;
using Key = SettingsKey<G>;

const Key kGenKeys[] = {
    TextKey<&G::SystemIdf>(kGenerator, "SystemIdf", "KELN CD-R PREMASTERING"),
    TextKey<&G::PublisherIdf>(kGenerator, "PublisherIdf", ""),
    TextKey<&G::DataPreparerIdf>(kGenerator, "DataPreparerIdf", "KELN SOFTWARE"),
    TextKey<&G::AbstractFileIdf>(kGenerator, "AbstractFileIdf", ""),
    TextKey<&G::ApplicationIdf>(kGenerator, "ApplicationIdf", ""),
    TextKey<&G::BibliographicFileIdf>(kGenerator, "BibliographicFileIdf", ""),
    TextKey<&G::CopyRightFileIdf>(kGenerator, "CopyRightFileIdf", ""),
    IntKey<&G::MaxNrDirsInVolume, 65533, 0xFFFF>(kGenerator, "MaxNrDirsInVolume"),
    IntKey<&G::MaxDirNestingLevel, 24>(kGenerator, "MaxDirNestingLevel"),
    IntKey<&G::IsoJolietHandling, 1>(kGenerator, "IsoJolietHandling"),
    BoolKey<&G::AddRockRidgeInfo, false>(kGenerator, "AddRockRidgeInfo"),
    // The file holds the index of the version in kUDFVersions.
    Key{kGenerator, "UDFVersionForData", nullptr,
        [](const ProfileFile& p, const Key& k, G& g) {
          g.UDFVersion = udfVersionOf(ProfileGetInt(p, k.section, k.key, 0));
        },
        [](ProfileFile& p, const Key& k, const G& g) {
          return ProfilePutInt(p, k.section, k.key, udfKeyOf(g.UDFVersion));
        }},
    BoolKey<&G::ArchiveOnly, false>(kGenerator, "ArchiveOnly"),
    BoolKey<&G::ArchiveReset, false>(kGenerator, "ArchiveReset"),
    BoolKey<&G::LoadHiddenFiles, true>(kGenerator, "LoadHiddenFiles"),
    BoolKey<&G::LoadSystemFiles, true>(kGenerator, "LoadSystemFiles"),
    BoolKey<&G::MakeFilesHidden, false>(kGenerator, "MakeFilesHidden"),
    BoolKey<&G::SpecifyStartSector, false>(kGenerator, "SpecifyStartSector"),
    IntKey<&G::DefaultUID, 0>(kGenerator, "DefaultUID"),
    IntKey<&G::DefaultGID, 0>(kGenerator, "DefaultGID"),
    IntKey<&G::DefaultFileMode, 0555>(kGenerator, "DefaultFileMode"),
    IntKey<&G::DefaultDirMode, 0555>(kGenerator, "DefaultDirMode"),
    BoolKey<&G::ParallelLayers, false>(kGenerator, "ParallelLayers"),
    LongKey<&G::DVD9Layer2SplitOffset, 130310>(kGenerator, "DVD9Layer2SplitOffset"),
    LongKey<&G::DVD10Side2SplitOffset, 130432>(kGenerator, "DVD10Side2SplitOffset"),
    LongKey<&G::DVD18Side1Layer2SplitOffset, 130310>(kGenerator, "DVD18Side1Layer2SplitOffset"),
    LongKey<&G::DVD18Side2Layer1SplitOffset, 259312>(kGenerator, "DVD18Side2Layer1SplitOffset"),
    LongKey<&G::DVD18Side2Layer2SplitOffset, 402468>(kGenerator, "DVD18Side2Layer2SplitOffset"),
    IntKey<&G::DVDPart1Version, 1>(kDVDControl, "DVDPart1Version"),
    IntKey<&G::DVDLinearDensity, 0>(kDVDControl, "DVDLinearDensity"),
    IntKey<&G::DVDTrackDensity, 0>(kDVDControl, "DVDTrackDensity"),
    IntKey<&G::DVDMinimalReadoutRate, 0>(kDVDControl, "DVDMinimalReadoutRate"),
};

}  // namespace

bool LoadGenParams(const ProfileFile& p, GenParams_t* g) {
  if (!g)
    return false;
  LoadKeys(p, kGenKeys, *g);
  return true;
}

bool SaveGenParams(ProfileFile& p, const GenParams_t* g) {
  if (!g)
    return false;
  return ProfileCommit(p, SaveKeys(p, kGenKeys, *g));
}

}  // namespace app
