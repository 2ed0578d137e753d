// The wizard's tables, the options of every project type, the default name
// and what OK makes of the controls and pages.
#include <app/settings/guisettings.h>
#include <testsupport/hermetic.h>

#include <gtest/gtest.h>

#include <fstream>

#include <project/dialogs/newprojectresult.h>
#include <project/dialogs/newprojecttables.h>
#include <project/dialogs/projectdialogids.h>

namespace project::test {
namespace {

// A copy of a packed record's field: the test macros bind by reference.
template <class T>
T Field(T v) {
  return v;
}

// Checks the mapping both ways: every row a medium lists must map back to that medium, and of the
// sampled type numbers only 5 may class as DVD.
TEST(NewProjectTables, EveryTypeBelongsToTheMediumThatListsIt) {
  // Walks every integer from MEDIUM_CD to MEDIUM_BD, so any value lying between those two
  // constants is also treated as a medium here.
  for (int medium = MEDIUM_CD; medium <= MEDIUM_BD; ++medium)
    for (const ProjectTypeEntry& row : ProjectTypes(medium))
      EXPECT_EQ(MediumClassOfType(row.type), medium) << row.type;
  // Types 0, 4, 20, 52, 70, 71 and 99 must all class as something other than DVD; only 5 must
  // class as DVD.
  for (int32_t type : {0, 4, 5, 20, 52, 70, 71, 99})
    EXPECT_EQ(MediumClassOfType(type) == MEDIUM_DVD, type == 5) << type;
  // The row counts are pinned, so adding or dropping a CD or DVD row fails here even when the
  // mapping above still holds.
  EXPECT_EQ(ProjectTypes(MEDIUM_CD).size(), 9u);
  EXPECT_EQ(ProjectTypes(MEDIUM_DVD).size(), 7u);
}

// A saved size of 0 gives the medium's preselected row: CD 0, DVD 2 and HD DVD 1. A saved size
// that matches a row of that medium gives that row: CD 359504 gives 8, DVD 2295104 gives 6. A size
// that fits no row of the medium falls back to the preselection: 359504 on DVD gives 2, and 1 on
// BD gives 1.
TEST(NewProjectTables, SizeRowIsTheSavedDefaultElseTheMediumsPreselection) {
  struct Case {
    int medium;
    int32_t saved;
    int row;
  } cases[] = {
      {MEDIUM_CD, 0, 0},          {MEDIUM_CD, 359504, 8},   {MEDIUM_DVD, 0, 2},
      {MEDIUM_DVD, 2295104, 6},   {MEDIUM_DVD, 359504, 2},  {MEDIUM_HDDVD, 0, 1},
      {MEDIUM_HDDVD, 7361600, 0}, {MEDIUM_BD, 23652352, 1}, {MEDIUM_BD, 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SizeRowFor(c.medium, c.saved), c.row) << c.medium << " " << c.saved;
  // DVD row 2, the preselection, is the 8 cm dual-layer entry.
  EXPECT_STREQ(MediumSizes(MEDIUM_DVD)[2].label, "8 cm DVD-R dual layer : 2.6");
}

// Type 20 is row 1 of the CD list and type 5 is row 0 of the DVD list; types 70 and 90 get row 0
// on CD and BD, which is the fallback.
TEST(NewProjectTables, TypeRowFallsBackToTheFirst) {
  EXPECT_EQ(TypeRowFor(MEDIUM_CD, 20), 1);
  EXPECT_EQ(TypeRowFor(MEDIUM_DVD, 5), 0);
  EXPECT_EQ(TypeRowFor(MEDIUM_CD, 70), 0);
  EXPECT_EQ(TypeRowFor(MEDIUM_BD, 90), 0);
}

// CD row 8 fills the format's %d with 80 and its two %s with the row label and "703 MB"; the
// caller supplies the unit words.
TEST(NewProjectTables, SizeTexts) {
  const MediumSizeRow& cd80 = MediumSizes(MEDIUM_CD)[8];
  EXPECT_EQ(MediumSizeText(MEDIUM_CD, cd80, "%d minutes   (%s %s)", "MB", "GB"),
            "80 minutes   (CD 12CM     : 703 MB)");
  // For Blu-ray the result does not follow the "%d" format: it is the medium name followed by the
  // size in GB.
  EXPECT_EQ(MediumSizeText(MEDIUM_BD, MediumSizes(MEDIUM_BD)[0], "%d", "MB", "GB"),
            "Blu-ray: 25 GB");
  // A format from a language module fills only its own three fields.
  EXPECT_EQ(MediumSizeText(MEDIUM_CD, cd80, "%s %d %s %n", "MB", "GB"),
            "%s 80 CD 12CM     : 703 %n");
}

TEST(NewProjectTables, OptionsOfEveryType) {
  // tabs: I ISO, U UDF, A Audio, B boot allowed; flags: R Rock Ridge,
  // O offline, T track method, C CSS and pad, Z optimize, V video mode,
  // F fixed packets, x CD-Text off by default.
  struct Case {
    int32_t type;
    const char* flags;
  } cases[] = {
      {1, "UOTF"},    {2, "IUBROT"},   {3, "IBRO"},    {6, "IUCZV"},   {7, "IUZV"},  {8, "UO"},
      {9, "UCZV"},    {10, "UOTF"},    {11, "IUBROT"}, {12, "IBRO"},   {15, "IBRO"}, {20, "A"},
      {50, "IABROx"}, {51, "IUABROx"}, {52, "IO"},     {60, "IABROx"}, {80, "UOTF"}, {90, "UOTF"},
  };
  // A letter missing from a case's string means that option must be false, so each string lists
  // every option the type has.
  for (const Case& c : cases) {
    const ProjectTypeOptions o = OptionsOfType(c.type);
    const std::string f = c.flags;
    auto has = [&f](char ch) { return f.find(ch) != std::string::npos; };
    SCOPED_TRACE(c.type);
    EXPECT_EQ(o.isoOptions, has('I'));
    EXPECT_EQ(o.udfOptions, has('U'));
    EXPECT_EQ(o.audioOptions, has('A'));
    EXPECT_EQ(o.bootAllowed, has('B'));
    EXPECT_EQ(o.rockRidgeAllowed, has('R'));
    EXPECT_EQ(o.offlineOffered, has('O'));
    // Fixed packets also counts as a track method choice, so types 1, 10, 80 and 90 (F) expect it
    // as well as T types such as 2 and 11.
    EXPECT_EQ(o.trackMethodChoice, has('T') || has('F'));
    // CSS and padding are always offered together and share the letter C: types 6 and 9.
    EXPECT_EQ(o.cssOffered, has('C'));
    EXPECT_EQ(o.padOffered, has('C'));
    EXPECT_EQ(o.optimizeOffered, has('Z'));
    EXPECT_EQ(o.udfVideoMode, has('V'));
    EXPECT_EQ(o.fixedPacketsOffered, has('F'));
    // The x letter inverts: CD-Text starts on for every type here except 50, 51 and 60.
    EXPECT_EQ(o.cdTextDefault, !has('x'));
  }
}

// Tabs come in the fixed order ISO, UDF, Audio, Boot Image. Boot Image is added only when the type
// allows boot and the second argument is true, so type 6, which has no B, gets no boot tab even
// with true.
TEST(NewProjectTables, OptionTabsInOrderAndBootOnlyWhenChecked) {
  using V = std::vector<std::string>;
  EXPECT_EQ(OptionTabs(OptionsOfType(20), true), V{"Audio"});
  EXPECT_EQ(OptionTabs(OptionsOfType(51), false), (V{"ISO", "UDF", "Audio"}));
  EXPECT_EQ(OptionTabs(OptionsOfType(51), true), (V{"ISO", "UDF", "Audio", "Boot Image"}));
  EXPECT_EQ(OptionTabs(OptionsOfType(6), true), (V{"ISO", "UDF"}));
}

// Type 12 has a text id; type 20 has none (0) and uses a literal containing "Audio CD" instead;
// type 52 has neither and gets an empty literal.
TEST(NewProjectTables, DescriptionsByTextOrLiteral) {
  EXPECT_EQ(TypeDescriptionTextId(12), IDS_TYPE_INFO_CD_ISO);
  EXPECT_EQ(TypeDescriptionTextId(20), 0);
  EXPECT_NE(std::string(TypeDescriptionLiteral(20)).find("Audio CD"), std::string::npos);
  EXPECT_STREQ(TypeDescriptionLiteral(52), "");
}

// Names count up from 001 with three digits. A .vol file in either case takes its number, so once
// 001.vol and 002.VOL exist the next free name is 003. VolumeFileExists also ignores the case of
// the name.
TEST(NewProjectTables, DefaultNameSkipsVolumesInAnyCase) {
  const std::filesystem::path folder = keln::test::freshFolder("names");
  EXPECT_EQ(DefaultProjectName(folder), "UNTITLED001");
  std::ofstream(folder / "UNTITLED001.vol") << "x";
  std::ofstream(folder / "UNTITLED002.VOL") << "x";
  EXPECT_EQ(DefaultProjectName(folder), "UNTITLED003");
  EXPECT_TRUE(VolumeFileExists(folder, "UNTITLED002"));
  EXPECT_TRUE(VolumeFileExists(folder, "untitled002"));
  EXPECT_FALSE(VolumeFileExists(folder, "UNTITLED003"));
  // With these two files present and a second argument of 2, no name comes back.
  EXPECT_EQ(DefaultProjectName(folder, 2), std::nullopt);
}

// Every id and mode starts nonzero and different from the page values, so each test can tell
// whether a field came from a page, was kept from these params, or was replaced for the engine.
GenParams_t startParams() {
  GenParams_t gp{};
  gp.IsoJolietHandling = 1;
  gp.AddRockRidgeInfo = 1;
  gp.DefaultUID = 7;
  gp.DefaultGID = 8;
  gp.DefaultFileMode = 0644;
  gp.DefaultDirMode = 0755;
  gp.UDFVersion = 0x102;
  gp.CPMI = 0xA0;  // no settings key: must reach the engine unchanged
  return gp;
}

// Type 12 (IBRO) with boot checked: the ISO page sets Joliet 4 in the saved params and uid 1000
// and dir mode 0750 in the engine params. The boot page path is passed through.
TEST(WizardResult, IsoTypeTakesTheIsoPage) {
  WizardControls c;
  c.projectType = 12;
  c.bootChecked = true;
  c.capacity = 359504;
  WizardPages pages;
  pages.iso = {4, 1, 1, 1000, 100, 0640, 0750};
  pages.boot.path = "/boot.kbt";
  // CPMI 0xA0 from startParams must reach r.engine unchanged.
  const WizardResult r = MapWizardResult(c, pages, startParams());
  EXPECT_EQ(r.choices.projectType, 12);
  EXPECT_TRUE(r.choices.bootable);
  EXPECT_TRUE(r.choices.padTo1GB);            // not offered: padded
  EXPECT_FALSE(r.choices.optimizeForAdding);  // not offered
  EXPECT_EQ(Field(r.saved.IsoJolietHandling), 4u);
  EXPECT_EQ(Field(r.saved.AddRockRidgeInfo), 1u);
  EXPECT_EQ(Field(r.engine.DefaultUID), 1000u);
  EXPECT_EQ(Field(r.engine.DefaultDirMode), 0750u);
  EXPECT_EQ(Field(r.engine.CPMI), 0xA0);
  ASSERT_TRUE(r.boot);
  EXPECT_EQ(r.boot->path, "/boot.kbt");
  // audioDiscAtOnce stays false because type 12 has no audio page.
  EXPECT_FALSE(r.audioDiscAtOnce);
}

// Type 10 (UOTF, no I) saves Rock Ridge as 0 even though startParams had 1. The saved params keep
// uid 7, but the engine gets uid and gid 0 and both modes 0555.
TEST(WizardResult, PureUdfStoresRockRidgeOffAndNeutralIdsReachTheEngine) {
  WizardControls c;
  c.projectType = 10;
  c.offlineChecked = true;
  WizardPages pages;
  // The UDF page's first field becomes trackMethod (2) and its second the engine UDF version
  // (0x201).
  pages.udf = {2, 0x201, 0x102};
  const WizardResult r = MapWizardResult(c, pages, startParams());
  EXPECT_EQ(Field(r.saved.AddRockRidgeInfo), 0u);
  EXPECT_EQ(Field(r.saved.DefaultUID), 7u);  // the settings file keeps the ids
  EXPECT_EQ(Field(r.engine.DefaultUID), 0u);
  EXPECT_EQ(Field(r.engine.DefaultGID), 0u);
  EXPECT_EQ(Field(r.engine.DefaultFileMode), 0555u);
  EXPECT_EQ(Field(r.engine.DefaultDirMode), 0555u);
  EXPECT_EQ(Field(r.engine.UDFVersion), 0x201);
  EXPECT_EQ(r.choices.trackMethod, 2);
  EXPECT_TRUE(r.choices.offlineFormatting);
  // Type 10 has no B, so nothing is bootable and no boot record is produced.
  EXPECT_FALSE(r.choices.bootable);
  EXPECT_FALSE(r.boot);
}

// With the audio page {1, 1, 300}, the first field turns disc-at-once on, the second turns CD-Text
// on, and the third gives the pregap of 300.
TEST(WizardResult, AudioSettingsByWriteMethodAndMixedMode) {
  WizardPages pages;
  pages.audio = {1, 1, 300};
  WizardControls c;
  c.projectType = 20;
  WizardResult r = MapWizardResult(c, pages, startParams());
  EXPECT_TRUE(r.choices.discAtOnce);
  EXPECT_EQ(r.pregap, 300);
  EXPECT_EQ(r.audioCDText, true);
  EXPECT_EQ(r.audioPregap, 300);

  // Type 50 is mixed mode: audioCDText stays false although the page's CD-Text field is 1, while
  // the pregap of 300 is still stored.
  c.projectType = 50;  // mixed mode leaves the CD-Text setting alone
  r = MapWizardResult(c, pages, startParams());
  EXPECT_FALSE(r.audioCDText);
  EXPECT_EQ(r.audioPregap, 300);

  // With the first field 0 (no disc-at-once), audioPregap is left empty even though the page holds
  // 150.
  pages.audio = {0, 0, 150};
  r = MapWizardResult(c, pages, startParams());
  EXPECT_FALSE(r.choices.discAtOnce);
  EXPECT_EQ(r.audioDiscAtOnce, false);
  EXPECT_FALSE(r.audioPregap);
  EXPECT_FALSE(r.cdText);  // type 50's default
}

// Type 6 (IUCZV) takes CSS and padding from the controls and optimize-for-adding from the ISO
// page's field.
TEST(WizardResult, VideoTypeTakesCssPadAndOptimize) {
  WizardControls c;
  c.projectType = 6;
  c.cssChecked = true;
  c.padChecked = false;
  WizardPages pages;
  pages.iso.optimizeForAdding = 1;
  const WizardResult r = MapWizardResult(c, pages, startParams());
  EXPECT_TRUE(r.choices.css);
  EXPECT_FALSE(r.choices.padTo1GB);
  EXPECT_TRUE(r.choices.optimizeForAdding);
  EXPECT_EQ(Field(r.saved.AddRockRidgeInfo), 0u);  // no Rock Ridge on this type
}

// Settings start with DefVolSizeCD at 1 so the test can show that a DVD result writes only
// DefVolSizeDVD.
TEST(WizardResult, SettingsOfTheResult) {
  app::SGuiSettings s{};
  s.DefVolSizeCD = 1;
  WizardControls c;
  c.projectType = 2;
  c.capacity = 2295104;
  WizardPages pages;
  // A 2000-character boot path, longer than the settings buffer, checks that the stored copy is
  // cut to fit.
  pages.boot = {std::string(2000, 'p'), 3};
  const WizardResult r = MapWizardResult(c, pages, startParams());
  ApplyWizardSettings(r, MEDIUM_DVD, s);
  EXPECT_EQ(s.ProjectType, 2);
  EXPECT_EQ(s.DefVolSizeDVD, 2295104);
  EXPECT_EQ(s.DefVolSizeCD, 1);
  EXPECT_EQ(s.BootMediaType, 3);
  EXPECT_EQ(std::string(s.BootImagePath).size(), sizeof s.BootImagePath - 1);  // cut, ended
}

}  // namespace
}  // namespace project::test
