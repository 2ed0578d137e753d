#pragma once
// FileListSource: what the project's file list shows, as values. A fill
// takes a snapshot of the current folder's entries (a compact record each,
// not the engine's whole FileInfo_t) or the one row of a physical image;
// the list asks for the cells it paints, which are formatted then. Sorting
// reorders the snapshot; the commands read an entry's name, kind and Rock
// Ridge values from it, never from the text a cell shows.
#include <kelntk32/records.h>
#include <kelnui/listrowsource.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace project {

// The columns of the file-system layout, then the physical-image layout's.
enum FileColumn {
  COL_NAME,
  COL_SIZE,
  COL_TYPE,
  COL_MODIFIED,
  COL_START_SECTOR,
  COL_ATTRIBUTES,
  COL_NEW_OLD,
  COL_RR_MODE,
  COL_RR_OWNER,
  COL_RR_GROUP,
};

class FileListSource : public ui::ListRowSource {
 public:
  struct Entry {
    std::string name;
    uint64_t size = 0;
    TKFileDate_t date{};
    uint32_t startSector = 0;
    uint32_t mode = 0;
    int32_t owner = 0;
    int32_t group = 0;
    bool directory = false;
    bool hidden = false;
  };
  static Entry FromFileInfo(const FileInfo_t& info);

  // The entries of a folder, folders first, in the order given.
  void SetEntries(std::vector<Entry> entries, bool rockRidge, uint32_t sessionStart);
  // The one row of a physical image (its four cells), or none.
  void SetPhysicalRow(std::optional<std::array<std::string, 4>> cells);
  void Clear();

  bool IsPhysical() const { return physical_; }
  // Null for a row past the end and for the physical image's row.
  const Entry* At(int row) const;
  // The row whose name equals `name` exactly; -1 none.
  int FindName(const std::string& name) const;

  // The permutation that sorts the rows by a column (row i takes what row
  // order[i] holds): equal values keep their order, folders gather at the
  // top of an ascending and the bottom of a descending sort by name or by
  // mode, sizes and dates compare as numbers.
  std::vector<int> SortOrder(int column, bool ascending) const;

  // ---- ui::ListRowSource
  int RowCount() const override;
  std::string Text(int row, int column) const override;
  int Image(int row, int column) const override;
  // 0 for a folder row and for the physical image's row, 1 for a file row.
  ui::LPARAM Data(int row) const override;
  [[nodiscard]] bool Reorder(const std::vector<int>& order) override;

  // The image the physical image's row shows, from the view's own list.
  static constexpr int kPhysicalImage = 5;

 private:
  std::string TypeName(const Entry& e) const;
  int Icon(const Entry& e) const;

  std::vector<Entry> entries_;
  std::optional<std::array<std::string, 4>> physicalRow_;
  bool physical_ = false;
  bool rockRidge_ = false;
  uint32_t sessionStart_ = 0;
  // Type names and icons by extension, asked of the desktop once each.
  mutable std::map<std::string, std::string> typeNames_;
  mutable std::map<std::string, int> icons_;
};

// The name the desktop's icon is looked up by: a program gets the generic
// program picture and the DVD-Video files a video picture, whatever a file
// of that name would hold.
std::string IconLookupName(const std::string& name);

}  // namespace project
