#include <algorithm>
#include <cctype>
#include <string>
#include <tuple>

#include "udfimage.h"

namespace keln::tk::image {

namespace {

std::string upper(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Where a file of a DVD folder goes: the folder's own (manager) files, then
// the title sets by number, then anything else by name; within a set the
// information file, the objects by part number, the backup.
struct Placement {
  int group = 0;  // 0 the manager, 1 to 99 a title set, 100 anything else
  int kind = 0;   // 0 IFO, 1 VOB or AOB, 2 BUP
  int part = 0;
  std::string name;

  bool operator<(const Placement& other) const {
    return std::tie(group, kind, part, name) <
           std::tie(other.group, other.kind, other.part, other.name);
  }
};

Placement placementOf(const std::string& folder, const std::string& fileName) {
  const std::string name = upper(fileName);
  Placement p{100, 0, 0, name};
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos)
    return p;
  const std::string stem = name.substr(0, dot);
  const std::string ext = name.substr(dot + 1);
  const int kind = ext == "IFO" ? 0 : (ext == "VOB" || ext == "AOB") ? 1 : ext == "BUP" ? 2 : -1;
  if (kind < 0)
    return p;
  const std::string setPrefix = folder == "VIDEO_TS" ? "VTS_" : "ATS_";
  if (stem == folder) {
    p.group = 0;
  } else if (stem.size() == 8 && stem.compare(0, 4, setPrefix) == 0 &&
             std::isdigit(static_cast<unsigned char>(stem[4])) &&
             std::isdigit(static_cast<unsigned char>(stem[5])) && stem[6] == '_' &&
             std::isdigit(static_cast<unsigned char>(stem[7]))) {
    p.group = (stem[4] - '0') * 10 + (stem[5] - '0');
    p.part = stem[7] - '0';
    if (p.group == 0)
      return p;
  } else {
    return p;
  }
  p.kind = kind;
  return p;
}

}  // namespace

std::vector<const ImageNode*> dvdFileOrder(const ImageNode& root) {
  std::vector<const ImageNode*> order;
  for (const char* folderName : {"AUDIO_TS", "VIDEO_TS"}) {
    for (const auto& folder : root.children) {
      if (!folder->isDirectory() || upper(folder->name) != folderName)
        continue;
      std::vector<std::pair<Placement, const ImageNode*>> files;
      for (const auto& file : folder->children) {
        if (file->kind == NodeKind::File)
          files.emplace_back(placementOf(folderName, file->name), file.get());
      }
      std::stable_sort(files.begin(), files.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      for (const auto& [placement, file] : files)
        order.push_back(file);
    }
  }
  return order;
}

}  // namespace keln::tk::image
