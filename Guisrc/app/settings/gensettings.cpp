/*
 * Reads and writes the generator defaults of a GenParams_t through one key table. Most entries are
 * generic text, integer, long or bool keys. The UDF version uses its own pair of lambdas, which
 * store an index into kUDFVersions rather than the version value itself. Load and Save check the
 * pointer, run the whole table, and Save passes the combined result to ProfileCommit.
 */
#include <app/settings/gensettings.h>
#include <app/settings/profilehelpers.h>
#include <app/settings/settingskeys.h>

namespace app {

using keln::win::ProfileFile;

namespace {

constexpr const char* kGenerator = "Generator";
// The section name contains spaces and is used as written.
constexpr const char* kDVDControl = "DVD Control Data";

// Index = the value of UDFVersionForData.
constexpr uint16_t kUDFVersions[] = {0x102, 0x150, 0x200, 0x201};

// Any key outside 0..3 falls back to index 0. For example, 7 or -1 both give 0x102.
uint16_t udfVersionOf(int32_t key) {
  return (key >= 0 && key < 4) ? kUDFVersions[key] : kUDFVersions[0];
}

// A linear search of the four versions. An unknown version, such as 0x250, is stored as 0 and
// reads back as 0x102, so it does not survive a save and reload.
int32_t udfKeyOf(uint16_t version) {
  for (int32_t key = 0; key < 4; ++key)
    if (kUDFVersions[key] == version)
      return key;
  return 0;
}

using G = GenParams_t;
using Key = SettingsKey<G>;

// Rows are read and written in table order. The mode defaults 0555 are octal literals (365
// decimal).
const Key kGenKeys[] = {
    TextKey<KELN_SETTINGS_FIELD(G, SystemIdf)>(kGenerator, "SystemIdf", "KELN CD-R PREMASTERING"),
    TextKey<KELN_SETTINGS_FIELD(G, PublisherIdf)>(kGenerator, "PublisherIdf", ""),
    TextKey<KELN_SETTINGS_FIELD(G, DataPreparerIdf)>(kGenerator, "DataPreparerIdf",
                                                     "KELN SOFTWARE"),
    TextKey<KELN_SETTINGS_FIELD(G, AbstractFileIdf)>(kGenerator, "AbstractFileIdf", ""),
    TextKey<KELN_SETTINGS_FIELD(G, ApplicationIdf)>(kGenerator, "ApplicationIdf", ""),
    TextKey<KELN_SETTINGS_FIELD(G, BibliographicFileIdf)>(kGenerator, "BibliographicFileIdf", ""),
    TextKey<KELN_SETTINGS_FIELD(G, CopyRightFileIdf)>(kGenerator, "CopyRightFileIdf", ""),
    IntKey<KELN_SETTINGS_FIELD(G, MaxNrDirsInVolume), 65533, 0xFFFF>(kGenerator,
                                                                     "MaxNrDirsInVolume"),
    IntKey<KELN_SETTINGS_FIELD(G, MaxDirNestingLevel), 24>(kGenerator, "MaxDirNestingLevel"),
    IntKey<KELN_SETTINGS_FIELD(G, IsoJolietHandling), 1>(kGenerator, "IsoJolietHandling"),
    BoolKey<KELN_SETTINGS_FIELD(G, AddRockRidgeInfo), false>(kGenerator, "AddRockRidgeInfo"),
    // The file holds the index of the version in kUDFVersions.
    Key{kGenerator, "UDFVersionForData", nullptr,
        [](const ProfileFile& p, const Key& k, G& g) {
          // A missing key reads as 0, which selects the first version.
          g.UDFVersion = udfVersionOf(ProfileGetInt(p, k.section, k.key, 0));
        },
        [](ProfileFile& p, const Key& k, const G& g) {
          // The index is written, not the version. Changing the order of kUDFVersions would change
          // the meaning of existing files.
          return ProfilePutInt(p, k.section, k.key, udfKeyOf(g.UDFVersion));
        }},
    BoolKey<KELN_SETTINGS_FIELD(G, ArchiveOnly), false>(kGenerator, "ArchiveOnly"),
    BoolKey<KELN_SETTINGS_FIELD(G, ArchiveReset), false>(kGenerator, "ArchiveReset"),
    BoolKey<KELN_SETTINGS_FIELD(G, LoadHiddenFiles), true>(kGenerator, "LoadHiddenFiles"),
    BoolKey<KELN_SETTINGS_FIELD(G, LoadSystemFiles), true>(kGenerator, "LoadSystemFiles"),
    BoolKey<KELN_SETTINGS_FIELD(G, MakeFilesHidden), false>(kGenerator, "MakeFilesHidden"),
    BoolKey<KELN_SETTINGS_FIELD(G, SpecifyStartSector), false>(kGenerator, "SpecifyStartSector"),
    IntKey<KELN_SETTINGS_FIELD(G, DefaultUID), 0>(kGenerator, "DefaultUID"),
    IntKey<KELN_SETTINGS_FIELD(G, DefaultGID), 0>(kGenerator, "DefaultGID"),
    IntKey<KELN_SETTINGS_FIELD(G, DefaultFileMode), 0555>(kGenerator, "DefaultFileMode"),
    IntKey<KELN_SETTINGS_FIELD(G, DefaultDirMode), 0555>(kGenerator, "DefaultDirMode"),
    BoolKey<KELN_SETTINGS_FIELD(G, ParallelLayers), false>(kGenerator, "ParallelLayers"),
    LongKey<KELN_SETTINGS_FIELD(G, DVD9Layer2SplitOffset), 130310>(kGenerator,
                                                                   "DVD9Layer2SplitOffset"),
    LongKey<KELN_SETTINGS_FIELD(G, DVD10Side2SplitOffset), 130432>(kGenerator,
                                                                   "DVD10Side2SplitOffset"),
    LongKey<KELN_SETTINGS_FIELD(G, DVD18Side1Layer2SplitOffset), 130310>(
        kGenerator, "DVD18Side1Layer2SplitOffset"),
    LongKey<KELN_SETTINGS_FIELD(G, DVD18Side2Layer1SplitOffset), 259312>(
        kGenerator, "DVD18Side2Layer1SplitOffset"),
    LongKey<KELN_SETTINGS_FIELD(G, DVD18Side2Layer2SplitOffset), 402468>(
        kGenerator, "DVD18Side2Layer2SplitOffset"),
    IntKey<KELN_SETTINGS_FIELD(G, DVDPart1Version), 1>(kDVDControl, "DVDPart1Version"),
    IntKey<KELN_SETTINGS_FIELD(G, DVDLinearDensity), 0>(kDVDControl, "DVDLinearDensity"),
    IntKey<KELN_SETTINGS_FIELD(G, DVDTrackDensity), 0>(kDVDControl, "DVDTrackDensity"),
    IntKey<KELN_SETTINGS_FIELD(G, DVDMinimalReadoutRate), 0>(kDVDControl, "DVDMinimalReadoutRate"),
};

}  // namespace

bool LoadGenParams(const ProfileFile& p, GenParams_t* g) {
  if (!g)
    return false;
  // The table load reports no failure, so any non-null record gives true.
  LoadKeys(p, kGenKeys, *g);
  return true;
}

bool SaveGenParams(ProfileFile& p, const GenParams_t* g) {
  if (!g)
    return false;
  // Every key is attempted, and the and-ed result of all writes decides what ProfileCommit is
  // given.
  return ProfileCommit(p, SaveKeys(p, kGenKeys, *g));
}

}  // namespace app
