/*
 * Turns a folder's entries, or a physical image's single row, into the cell texts, icons and sort
 * orders that the project's file list shows. SetEntries or SetPhysicalRow fills the source and
 * sets the physical_ flag, which every reader checks before anything else. Text formats a cell
 * each time the list asks for it, using the formatters of filelistrules.h. Type names and icons
 * are looked up once per key and kept in mutable maps. SortOrder returns a permutation of the
 * rows, which the list can then pass back to Reorder.
 */
#include <project/views/filelistsource.h>

#include <kelnapi/kelnapi.h>
#include <kelnui/filetypes.h>

#include <strings.h>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <numeric>

#include <app/common/apptexts.h>
#include <project/views/filelistrules.h>
#include <project/views/projectviewids.h>

namespace project {

namespace {

// The cast to unsigned char keeps bytes above 127 from reaching toupper as negative values.
std::string upper(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The extension, upper case, dot included; "" for none.
std::string extensionOf(const std::string& name) {
  // The last dot wins, so "a.tar.gz" gives ".GZ". A name ending in a dot gives ".".
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : upper(name.substr(dot));
}

template <class T>
int compareValues(const T& a, const T& b) {
  // Yields -1, 0 or 1. strcasecmp results are passed in compared with 0, so only their sign
  // counts.
  return (a > b) - (a < b);
}

// Packs the date into one number whose order is the date's order: a later year outranks any month,
// and a later month outranks any day. Each field below the year gets eight bits.
uint64_t dateKey(const TKFileDate_t& d) {
  return (uint64_t{d.Year} << 40) | (uint64_t{d.Month} << 32) | (uint64_t{d.Day} << 24) |
         (uint64_t{d.Hour} << 16) | (uint64_t{d.Minute} << 8) | d.Second;
}

uint32_t shownStartSector(uint32_t s) {
  // Sorts the way StartSectorText shows it: a user-given sector such as 0x80000010 sorts as 16.
  return s >= 0x80000000u ? (s & 0x0FFFFFFFu) : s;
}

std::string modeText(uint32_t mode) {
  // Zeroed first, so the text reads empty if the call writes nothing.
  char text[16] = {};
  // Refused only for a buffer shorter than the nine characters and their end.
  (void)CKELNApi::mf_FileModeToString(mode, text, sizeof text);
  return text;
}

}  // namespace

std::string IconLookupName(const std::string& name) {
  const std::string ext = extensionOf(name);
  if (ext == ".EXE")
    return "AA.COM";
  if (ext == ".ICO" || ext == ".PIF")
    return "AA";
  if (ext == ".BUP" || ext == ".IFO" || ext == ".VOB")
    return "AA.AVI";
  return name;
}

FileListSource::Entry FileListSource::FromFileInfo(const FileInfo_t& info) {
  Entry e;
  // strnlen stops at the array's end, so a name that fills the array with no terminator is not
  // read past it.
  e.name.assign(info.FileName, strnlen(info.FileName, sizeof info.FileName));
  e.size = info.FileSize;
  e.date = info.FileDate;
  e.startSector = static_cast<uint32_t>(info.StartSector);
  e.mode = info.FileMode;
  e.owner = info.FileUID;
  e.group = info.FileGID;
  e.directory = info.IsDirectory != 0;
  e.hidden = info.IsHidden != 0;
  return e;
}

void FileListSource::SetEntries(std::vector<Entry> entries, bool rockRidge, uint32_t sessionStart) {
  entries_ = std::move(entries);
  // Filling with entries drops any physical row and leaves physical mode.
  physicalRow_.reset();
  physical_ = false;
  rockRidge_ = rockRidge;
  sessionStart_ = sessionStart;
}

void FileListSource::SetPhysicalRow(std::optional<std::array<std::string, 4>> cells) {
  // Physical mode holds no entries. An empty optional gives zero rows.
  entries_.clear();
  physicalRow_ = std::move(cells);
  physical_ = true;
}

void FileListSource::Clear() {
  // physical_ keeps its value, so a cleared physical source still answers as physical, with no
  // rows.
  entries_.clear();
  physicalRow_.reset();
}

const FileListSource::Entry* FileListSource::At(int row) const {
  if (physical_ || row < 0 || row >= static_cast<int>(entries_.size()))
    return nullptr;
  return &entries_[static_cast<std::size_t>(row)];
}

int FileListSource::FindName(const std::string& name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // The first exact, case-sensitive match wins.
    if (entries_[i].name == name)
      return static_cast<int>(i);
  }
  return -1;
}

int FileListSource::RowCount() const {
  if (physical_)
    return physicalRow_ ? 1 : 0;
  return static_cast<int>(entries_.size());
}

std::string FileListSource::Text(int row, int column) const {
  if (physical_) {
    if (!physicalRow_ || row != 0 || column < 0 || column > 3)
      return {};
    return (*physicalRow_)[static_cast<std::size_t>(column)];
  }
  const Entry* e = At(row);
  if (!e)
    return {};
  switch (column) {
    case COL_NAME:
      return e->name;
    case COL_SIZE:
      return e->directory ? std::string() : FormatSizeKB(e->size);
    case COL_TYPE:
      return TypeName(*e);
    case COL_MODIFIED:
      return FormatDate(e->date);
    case COL_START_SECTOR:
      return StartSectorText(e->startSector);
    case COL_ATTRIBUTES:
      return e->hidden ? app::UiText(IDS_HIDDEN_MARK) : std::string();
    case COL_NEW_OLD:
      if (e->directory)
        return {};
      // Folders carry no mark. A file reads as previous session only when its start sector lies
      // below sessionStart_.
      return app::UiText(IsPreviousSession(e->startSector, sessionStart_) ? IDS_PREVIOUS_SESSION
                                                                          : IDS_NEW_ENTRY);
    case COL_RR_MODE:
      // Without Rock Ridge the three Rock Ridge columns stay empty.
      return rockRidge_ ? modeText(e->mode) : std::string();
    case COL_RR_OWNER:
      return rockRidge_ ? std::to_string(e->owner) : std::string();
    case COL_RR_GROUP:
      return rockRidge_ ? std::to_string(e->group) : std::string();
    default:
      return {};
  }
}

int FileListSource::Image(int row, int column) const {
  if (column != 0)
    return -1;
  if (physical_)
    return physicalRow_ && row == 0 ? kPhysicalImage : -1;
  const Entry* e = At(row);
  return e ? Icon(*e) : -1;
}

ui::LPARAM FileListSource::Data(int row) const {
  const Entry* e = At(row);
  // At is null for the physical row, so that row answers 0.
  return e && !e->directory ? 1 : 0;
}

bool FileListSource::Reorder(const std::vector<int>& order) {
  // entries_ changes only after every index checks out. A failed reorder leaves the rows as they
  // were.
  if (physical_ || order.size() != entries_.size())
    return false;
  std::vector<Entry> moved;
  moved.reserve(entries_.size());
  for (int from : order) {
    if (from < 0 || from >= static_cast<int>(entries_.size()))
      return false;
    moved.push_back(entries_[static_cast<std::size_t>(from)]);
  }
  entries_ = std::move(moved);
  return true;
}

std::vector<int> FileListSource::SortOrder(int column, bool ascending) const {
  std::vector<int> order(static_cast<std::size_t>(RowCount()));
  std::iota(order.begin(), order.end(), 0);
  if (physical_)
    return order;
  // Folders show no mark; "New" sorts before "Prev. session", as the texts do.
  auto sessionRank = [&](const Entry& e) {
    // Ranks 0 folder, 1 new, 2 previous session.
    return e.directory ? 0 : IsPreviousSession(e.startSector, sessionStart_) ? 2 : 1;
  };
  auto compare = [&](const Entry& a, const Entry& b) -> int {
    switch (column) {
      case COL_NAME:
        return compareValues(strcasecmp(a.name.c_str(), b.name.c_str()), 0);
      case COL_SIZE:
        // Folders show no size and come before every file.
        if (a.directory != b.directory)
          return a.directory ? -1 : 1;
        return compareValues(a.size, b.size);
      case COL_TYPE:
        return compareValues(strcasecmp(TypeName(a).c_str(), TypeName(b).c_str()), 0);
      case COL_MODIFIED:
        return compareValues(dateKey(a.date), dateKey(b.date));
      case COL_START_SECTOR:
        return compareValues(shownStartSector(a.startSector), shownStartSector(b.startSector));
      case COL_ATTRIBUTES:
        return compareValues(a.hidden, b.hidden);
      case COL_NEW_OLD:
        return compareValues(sessionRank(a), sessionRank(b));
      case COL_RR_MODE:
        return compareValues(modeText(a.mode), modeText(b.mode));
      case COL_RR_OWNER:
        return compareValues(a.owner, b.owner);
      case COL_RR_GROUP:
        return compareValues(a.group, b.group);
      default:
        return 0;
    }
  };
  const int sign = ascending ? 1 : -1;
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
    // Multiplying by -1 reverses the order for a descending sort. Ties still compare 0, so the
    // stable sort keeps equal rows in their given order either way.
    return sign * compare(entries_[static_cast<std::size_t>(x)],
                          entries_[static_cast<std::size_t>(y)]) <
           0;
  });
  // Sorting by a name regroups the rows: folders together, at the top when
  // ascending, at the bottom when descending, each group in sorted order.
  if (column == COL_NAME || column == COL_RR_MODE) {
    // Rows whose directory flag equals ascending move to the front. Ascending puts folders first;
    // descending puts files first, which leaves the folders at the bottom. Each group keeps its
    // sorted order.
    std::stable_partition(order.begin(), order.end(), [&](int i) {
      return entries_[static_cast<std::size_t>(i)].directory == ascending;
    });
  }
  return order;
}

std::string FileListSource::TypeName(const Entry& e) const {
  if (e.directory)
    return ui::GetFileTypeName(e.name, ui::FILE_ATTRIBUTE_DIRECTORY);
  const std::string ext = extensionOf(e.name);
  // Cached by extension, so every file with the same extension shows the name the first lookup
  // returned. Folders are asked each time.
  auto it = typeNames_.find(ext);
  if (it == typeNames_.end())
    it = typeNames_.emplace(ext, ui::GetFileTypeName(e.name, ui::FILE_ATTRIBUTE_NORMAL)).first;
  return it->second;
}

int FileListSource::Icon(const Entry& e) const {
  // The key covers kind, hidden and, for files, the extension: a hidden ".TXT" file keys "FH.TXT",
  // and a hidden folder keys "DH" whatever its name.
  const std::string key = (e.directory ? "D" : "F") + std::string(e.hidden ? "H" : "") +
                          (e.directory ? std::string() : extensionOf(e.name));
  auto it = icons_.find(key);
  if (it != icons_.end())
    return it->second;
  ui::UINT attributes = e.directory ? ui::FILE_ATTRIBUTE_DIRECTORY : ui::FILE_ATTRIBUTE_NORMAL;
  if (e.hidden)
    attributes |= ui::FILE_ATTRIBUTE_HIDDEN;
  // The icon is looked up under the name from IconLookupName, so every ".VOB" file gets the icon
  // of "AA.AVI".
  const int index = ui::GetFileIconIndex(IconLookupName(e.name), attributes, true, false);
  icons_.emplace(key, index);
  return index;
}

}  // namespace project
