// The file list's snapshot: sorting with equal values kept in order and
// folders regrouped, 64-bit sizes, and the Rock Ridge cells from entries.
#include <gtest/gtest.h>

#include <project/views/filelistsource.h>

namespace project::test {
namespace {

// Builds a file entry (or a folder entry when the flag is set) with only name, size and directory
// filled in.
FileListSource::Entry entry(const std::string& name, uint64_t size, bool folder = false) {
  FileListSource::Entry e;
  e.name = name;
  e.size = size;
  e.directory = folder;
  return e;
}

// Reads the name cell of every row in the current order.
std::vector<std::string> names(FileListSource& s) {
  std::vector<std::string> out;
  for (int r = 0; r < s.RowCount(); ++r)
    out.push_back(s.Text(r, COL_NAME));
  return out;
}

// At 1 << 33 bytes, big sorts last ascending. The tied x and y keep their order in both
// directions, and folder D sorts by its size 0, not as a group.
TEST(FileListSource, SortsSizesAsNumbersAndKeepsTiesInOrder) {
  FileListSource s;
  s.SetEntries({entry("big", uint64_t{1} << 33), entry("x", 10), entry("y", 10), entry("small", 1),
                entry("D", 0, true)},
               false, 0);
  ASSERT_TRUE(s.Reorder(s.SortOrder(COL_SIZE, true)));
  EXPECT_EQ(names(s), (std::vector<std::string>{"D", "small", "x", "y", "big"}));
  ASSERT_TRUE(s.Reorder(s.SortOrder(COL_SIZE, false)));
  EXPECT_EQ(names(s), (std::vector<std::string>{"big", "x", "y", "small", "D"}));
}

// Ascending puts folders first and compares names in any case, so c comes before Z. Descending
// reverses the whole order, folders included.
TEST(FileListSource, NameSortRegroupsFolders) {
  FileListSource s;
  s.SetEntries({entry("b", 1), entry("Z", 0, true), entry("A", 1), entry("c", 0, true)}, false, 0);
  ASSERT_TRUE(s.Reorder(s.SortOrder(COL_NAME, true)));
  EXPECT_EQ(names(s), (std::vector<std::string>{"c", "Z", "A", "b"}));
  ASSERT_TRUE(s.Reorder(s.SortOrder(COL_NAME, false)));
  EXPECT_EQ(names(s), (std::vector<std::string>{"b", "A", "Z", "c"}));
}

// The physical row is a single row of the four given cells, with no entry behind it and the image
// icon. nullopt removes it.
TEST(FileListSource, PhysicalImageRowAndLookups) {
  FileListSource s;
  s.SetPhysicalRow(std::array<std::string, 4>{"disc.iso", "Data", "1.00MB", "2048"});
  EXPECT_EQ(s.RowCount(), 1);
  EXPECT_EQ(s.Text(0, 3), "2048");
  EXPECT_EQ(s.At(0), nullptr) << "no entry behind the image's row";
  EXPECT_EQ(s.Image(0, 0), FileListSource::kPhysicalImage);
  s.SetPhysicalRow(std::nullopt);
  EXPECT_EQ(s.RowCount(), 0);
}

// Program files map to "AA.COM", .ico files to "AA" and VOB files to "AA.AVI"; any other name is
// returned as it is.
TEST(FileListSource, IconNamesOfProgramsAndVideoFiles) {
  EXPECT_EQ(IconLookupName("SETUP.exe"), "AA.COM");
  EXPECT_EQ(IconLookupName("a.Ico"), "AA");
  EXPECT_EQ(IconLookupName("VTS_01_1.VOB"), "AA.AVI");
  EXPECT_EQ(IconLookupName("song.wav"), "song.wav");
}

}  // namespace
}  // namespace project::test
