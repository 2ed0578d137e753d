#pragma once
// The new-project wizard's tables and rules, without widgets: the medium
// sizes and project types of each medium, the options a project type
// offers, and the names the wizard proposes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <project/model/projectrules.h>

namespace project {

// Medium classes (MEDIUM_CD to MEDIUM_BD) are the medium tab's index + 1.

struct MediumSizeRow {
  int minutes;  // CD rows only
  const char* label;
  int32_t sectors;  // 2048-byte sectors
};

struct ProjectTypeEntry {
  const char* text;  // may hold a line break
  int image;         // index into the type icons
  int32_t type;      // ProjectType
};

// The rows of a medium's size list and type list (CD for a class out of range).
std::span<const MediumSizeRow> MediumSizes(int mediumClass);
std::span<const ProjectTypeEntry> ProjectTypes(int mediumClass);

// The medium a project type belongs to: 1-3 and 5-9 DVD, 80 HD DVD, 90
// Blu-ray, anything else CD.
int MediumClassOfType(int32_t type);

// The size row a medium's list selects: the medium's preselected row, or
// the row whose capacity is the saved default.
int SizeRowFor(int mediumClass, int32_t savedDefault);
// The type row selected for a type: its row in the medium's list, else 0.
int TypeRowFor(int mediumClass, int32_t type);

// The text of a size row: "%d minutes   (%s %s)" with the label and "MB"
// for a CD, "%s %s" with the label and "GB" otherwise.
std::string MediumSizeText(int mediumClass, const MediumSizeRow& row, const std::string& cdFormat,
                           const std::string& mb, const std::string& gb);

// The UI text number of a type's description (0: a literal or none).
int TypeDescriptionTextId(int32_t type);
// The literal description of the types without a UI text ("" for none).
const char* TypeDescriptionLiteral(int32_t type);

// What a project type offers in the wizard.
struct ProjectTypeOptions {
  bool audioOptions = false;  // Audio tab
  bool bootAllowed = false;   // "Make bootable" and the Boot Image tab
  bool isoOptions = false;    // ISO tab
  bool udfOptions = false;    // UDF tab
  bool rockRidgeAllowed = false;
  bool offlineOffered = false;
  bool trackMethodChoice = false;  // before offline formatting is looked at
  bool cssOffered = false;
  bool padOffered = false;
  bool optimizeOffered = false;
  bool cdTextDefault = true;
  bool udfVideoMode = false;
  bool fixedPacketsOffered = false;
};
ProjectTypeOptions OptionsOfType(int32_t type);

// The option tabs in their order: "ISO", "UDF", "Audio", "Boot Image" (the
// last only while "Make bootable" is checked).
std::vector<std::string> OptionTabs(const ProjectTypeOptions& options, bool bootChecked);

// The first free default name "UNTITLED%03d" in the folder: a name is taken
// when a volume file of that name exists, whatever the case of its
// extension. Nothing when every number up to `last` is taken.
std::optional<std::string> DefaultProjectName(const std::filesystem::path& folder,
                                              int last = 99999);
// True when the folder holds the volume file of this name (".vol" in any case).
bool VolumeFileExists(const std::filesystem::path& folder, const std::string& name);

}  // namespace project
