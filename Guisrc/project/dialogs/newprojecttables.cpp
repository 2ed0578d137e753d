/*
 * Holds the new-project wizard's static tables and the rules over them: medium sizes and project
 * types per medium class, which options and tabs a project type has, each type's description text,
 * and the default project name. The lookups by medium class share one switch pattern in which any
 * unknown class falls back to the CD tables. Row lookups return indexes into the same spans the
 * wizard lists, with a fixed fallback row when nothing matches.
 */
#include <project/dialogs/newprojecttables.h>

#include <array>
#include <cstdio>

#include <project/dialogs/projectdialogids.h>
#include <project/model/volumenames.h>

namespace project {

namespace {

// Each row gives the minutes, the label and the capacity in sectors; SizeRowFor matches saved
// defaults on the sectors.
constexpr std::array<MediumSizeRow, 12> kCDSizes{{
    {2, "Business Card:  20", 9744},
    {3, "Business Card:  28", 13840},
    {6, "Business Card:  50", 25104},
    {18, "CD   8CM     : 158", 80880},
    {23, "CD   8CM     : 200", 103008},
    {63, "CD 12CM     : 553", 283008},
    {74, "CD 12CM     : 650", 332512},
    {76, "CD 12CM     : 668", 341504},
    {80, "CD 12CM     : 703", 359504},
    {82, "CD 12CM     : 721", 368512},
    {90, "CD 12CM     : 800", 404512},
    {99, "CD 12CM     : 870", 445008},
}};
// Rows for the larger media carry 0 minutes; MediumSizeText never reads minutes for them.
constexpr std::array<MediumSizeRow, 11> kDVDSizes{{
    {0, "8 cm DVD+R(W): 1.4", 714544},
    {0, "8 cm DVD-R(W): 1.4", 715664},
    {0, "8 cm DVD-R dual layer : 2.6", 1296176},
    {0, "8 cm DVD+R dual layer : 2.6", 1299456},
    {0, "12 cm DVD-RAM SS : 2.6", 1268992},
    {0, "12 cm DVD-R : 3.95", 1926000},
    {0, "12 cm DVD+R(W) : 4.7", 2295104},
    {0, "12 cm DVD-R(W) : 4.7", 2298496},
    {0, "12 cm DVD-RAM DS : 5.2", 2538000},
    {0, "12 cm DVD-R dual layer : 8.5", 4171712},
    {0, "12 cm DVD+R dual layer : 8.5", 4173824},
}};
constexpr std::array<MediumSizeRow, 2> kHDDVDSizes{{
    {0, "HD DVD: 15", 7361600},
    {0, "HD DVD: 30", 14648576},
}};
constexpr std::array<MediumSizeRow, 2> kBDSizes{{
    {0, "Blu-ray: 25", 11826176},
    {0, "Blu-ray: 50", 23652352},
}};

// The last number of each entry is the project type code that TypeRowFor, OptionsOfType and the
// description lookups use.
constexpr std::array<ProjectTypeEntry, 9> kCDTypes{{
    {"CD-ROM\n(ISO)", 0, 12},
    {"Audio CD", 3, 20},
    {"MP3/WMA CD\n(Data disc with MP3 or WMA files)", 3, 52},
    {"CD-ROM\n(Hybrid ISO/UDF)", 2, 11},
    {"CD-ROM\n(Pure UDF)", 2, 10},
    {"CD-ROM\n(XA ISO)", 1, 15},
    {"CD-ROM Mixed-Mode 1\n(ISO + Audio)", 4, 50},
    {"CD-ROM Mixed-Mode 1\n(ISO/UDF + Audio)", 4, 51},
    {"CD-ROM Mixed-Mode 2\n(XA ISO + Audio)", 5, 60},
}};
constexpr std::array<ProjectTypeEntry, 7> kDVDTypes{{
    {"DVD-ROM\n(ISO/UDF)", 2, 2},
    {"DVD-ROM\n(Pure UDF)", 2, 1},
    {"DVD-VIDEO\n(ISO/UDF)", 6, 6},
    {"DVD-AUDIO\n(ISO/UDF)", 3, 7},
    {"DVD-ROM\n(ISO)", 0, 3},
    {"WMV-HD / DVD-VIDEO", 6, 9},
    {"WMV-HD", 2, 8},
}};
constexpr std::array<ProjectTypeEntry, 1> kHDDVDTypes{{{"HD DVD ROM\n(UDF)", 2, 80}}};
constexpr std::array<ProjectTypeEntry, 1> kBDTypes{{{"Blu-ray data disc\n(UDF)", 2, 90}}};

// Linear search; the longest list passed in holds 14 codes.
bool oneOf(int32_t type, std::initializer_list<int32_t> types) {
  for (int32_t t : types)
    if (t == type)
      return true;
  return false;
}

}  // namespace

std::span<const MediumSizeRow> MediumSizes(int mediumClass) {
  switch (mediumClass) {
    case MEDIUM_DVD:
      return kDVDSizes;
    case MEDIUM_HDDVD:
      return kHDDVDSizes;
    case MEDIUM_BD:
      return kBDSizes;
    default:
      return kCDSizes;
  }
}

std::span<const ProjectTypeEntry> ProjectTypes(int mediumClass) {
  switch (mediumClass) {
    case MEDIUM_DVD:
      return kDVDTypes;
    case MEDIUM_HDDVD:
      return kHDDVDTypes;
    case MEDIUM_BD:
      return kBDTypes;
    default:
      return kCDTypes;
  }
}

// Codes 1-3 and 5-9 are DVD, 80 is HD DVD and 90 is Blu-ray; every other code counts as CD.
int MediumClassOfType(int32_t type) {
  if ((type >= 1 && type <= 3) || (type >= 5 && type <= 9))
    return MEDIUM_DVD;
  if (type == 80)
    return MEDIUM_HDDVD;
  if (type == 90)
    return MEDIUM_BD;
  return MEDIUM_CD;
}

// An exact sectors match wins, e.g. a saved CD default of 359504 gives row 8; otherwise each class
// has a fixed row, e.g. 1000 on a CD gives row 0.
int SizeRowFor(int mediumClass, int32_t savedDefault) {
  const std::span<const MediumSizeRow> rows = MediumSizes(mediumClass);
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].sectors == savedDefault)
      return static_cast<int>(i);
  switch (mediumClass) {
    case MEDIUM_DVD:
      return 2;  // "8 cm DVD-R dual layer : 2.6"
    case MEDIUM_HDDVD:
    case MEDIUM_BD:
      return 1;
    default:
      return 0;
  }
}

// A type not in the class's list selects row 0.
int TypeRowFor(int mediumClass, int32_t type) {
  const std::span<const ProjectTypeEntry> rows = ProjectTypes(mediumClass);
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].type == type)
      return static_cast<int>(i);
  return 0;
}

std::string MediumSizeText(int mediumClass, const MediumSizeRow& row, const std::string& cdFormat,
                           const std::string& mb, const std::string& gb) {
  // CD rows go through the format; the other classes give the label, a space and the gb text, e.g.
  // "Blu-ray: 25 GB" for a gb of "GB".
  if (mediumClass != MEDIUM_DVD && mediumClass != MEDIUM_HDDVD && mediumClass != MEDIUM_BD) {
    // The format comes from a language module: only "%d" and two "%s" are filled.
    std::string out;
    int field = 0;
    for (size_t i = 0; i < cdFormat.size(); ++i) {
      // A '%' fills only the field it is due for: %d first, then %s for the label, then %s for the
      // mb text; %% gives one '%', and any other pair or a trailing '%' is copied as it stands.
      // E.g. "%d min - %s %s" with minutes 2, the label "Business Card:  20" and mb "MB" gives "2
      // min - Business Card:  20 MB".
      if (cdFormat[i] == '%' && i + 1 < cdFormat.size()) {
        const char c = cdFormat[i + 1];
        if (c == 'd' && field == 0) {
          out += std::to_string(row.minutes);
        } else if (c == 's' && field == 1) {
          out += row.label;
        } else if (c == 's' && field == 2) {
          out += mb;
        } else if (c == '%') {
          out += '%';
          ++i;
          continue;
        } else {
          out += cdFormat[i];
          continue;
        }
        ++field;
        ++i;
        continue;
      }
      out += cdFormat[i];
    }
    return out;
  }
  return std::string(row.label) + " " + gb;
}

// Types without a text id answer 0; TypeDescriptionLiteral covers 8, 9 and 20 with fixed text.
int TypeDescriptionTextId(int32_t type) {
  switch (type) {
    case 1:
      return IDS_TYPE_INFO_DVD_UDF;
    case 2:
      return IDS_TYPE_INFO_DVD_ISO_UDF;
    case 3:
      return IDS_TYPE_INFO_DVD_ISO;
    case 6:
      return IDS_TYPE_INFO_DVD_VIDEO;
    case 7:
      return IDS_TYPE_INFO_DVD_AUDIO;
    case 10:
      return IDS_TYPE_INFO_CD_UDF;
    case 11:
      return IDS_TYPE_INFO_CD_ISO_UDF;
    case 12:
      return IDS_TYPE_INFO_CD_ISO;
    case 15:
      return IDS_TYPE_INFO_CD_XA;
    case 50:
      return IDS_TYPE_INFO_MIXED1_ISO;
    case 51:
      return IDS_TYPE_INFO_MIXED1_ISO_UDF;
    case 60:
      return IDS_TYPE_INFO_MIXED2;
    case 80:
      return IDS_TYPE_INFO_HDDVD_UDF;
    case 90:
      return IDS_TYPE_INFO_BD_UDF;
    default:
      return 0;
  }
}

// Any other type gets an empty string.
const char* TypeDescriptionLiteral(int32_t type) {
  switch (type) {
    case 8:
      return "Windows Media Video 9 (High Definition)";
    case 9:
      return "Windows Media Video 9 (High Definition) / DVD Video";
    case 20:
      return "The CD Audio project type is used for creating an Audio CD, containing of one or "
             "more audio tracks.";
    default:
      return "";
  }
}

// Each flag is the membership of the code in a fixed list; padding is offered exactly where CSS
// is, and CD-Text defaults on except for the mixed-mode codes 50, 51 and 60.
ProjectTypeOptions OptionsOfType(int32_t t) {
  ProjectTypeOptions o;
  o.audioOptions = oneOf(t, {20, 50, 51, 60});
  o.bootAllowed = oneOf(t, {2, 3, 11, 12, 15, 50, 51, 60});
  o.isoOptions = oneOf(t, {2, 3, 6, 7, 11, 12, 15, 50, 51, 52, 60});
  o.udfOptions = oneOf(t, {1, 2, 6, 7, 8, 9, 10, 11, 51, 80, 90});
  o.rockRidgeAllowed = oneOf(t, {2, 3, 11, 12, 15, 50, 51, 60});
  o.offlineOffered = oneOf(t, {1, 2, 3, 8, 10, 11, 12, 15, 50, 51, 52, 60, 80, 90});
  o.trackMethodChoice = oneOf(t, {1, 2, 10, 11, 80, 90});
  o.cssOffered = oneOf(t, {6, 9});
  o.padOffered = o.cssOffered;
  o.optimizeOffered = oneOf(t, {6, 7, 9});
  o.cdTextDefault = !oneOf(t, {50, 51, 60});
  o.udfVideoMode = oneOf(t, {6, 7, 9});
  o.fixedPacketsOffered = oneOf(t, {1, 10, 80, 90});
  return o;
}

// Tabs come in the order ISO, UDF, Audio, Boot Image, and the boot tab needs both the type's
// permission and the checked box; e.g. type 51 with boot checked gives all four.
std::vector<std::string> OptionTabs(const ProjectTypeOptions& o, bool bootChecked) {
  std::vector<std::string> tabs;
  if (o.isoOptions)
    tabs.push_back("ISO");
  if (o.udfOptions)
    tabs.push_back("UDF");
  if (o.audioOptions)
    tabs.push_back("Audio");
  if (o.bootAllowed && bootChecked)
    tabs.push_back("Boot Image");
  return tabs;
}

namespace {

// E.g. 7 gives "UNTITLED007"; numbers past 999 simply grow wider.
std::string untitled(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "UNTITLED%03d", n);
  return name;
}

}  // namespace

// Asks FindFreeVolumeNumber for a number with the bounds 1 and last, using untitled as the name
// maker; the answer is nullopt when it finds none.
std::optional<std::string> DefaultProjectName(const std::filesystem::path& folder, int last) {
  const std::optional<int> n = FindFreeVolumeNumber(folder, untitled, 1, last);
  if (!n)
    return std::nullopt;
  return untitled(*n);
}

bool VolumeFileExists(const std::filesystem::path& folder, const std::string& name) {
  // The name maker ignores the number and both bounds are 1, so the answer is true exactly when
  // FindFreeVolumeNumber finds no free number for name itself.
  return !FindFreeVolumeNumber(
      folder, [&name](int) { return name; }, 1, 1);
}

}  // namespace project
