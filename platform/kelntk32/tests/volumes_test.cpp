// The volume list of the working folder and deleting a volume by name.
//
// Fixture volumes are written by the tests themselves: a first line
// "KELNVOL 1" and key=value header lines, as the engine writes them.
#include "enginetest.h"

#include <testsupport/hermetic.h>

namespace {

using keln::test::field;
using keln::test::StartedEngine;
using keln::test::writeFile;
namespace fs = std::filesystem;

// A flat, comparable copy of one volume record, so a whole listing can be checked with a single
// EXPECT_EQ and printed by the operator<< below when it differs.
struct Row {
  std::string name, path;
  uint32_t size;
  uint16_t session;
  uint32_t flags;
  bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Row& r) {
  return os << r.name << " " << r.path << " " << r.size << " " << r.session << " " << r.flags;
}

class Volumes : public keln::test::EngineInFolder {
 protected:
  // The header is appended exactly as given, so each key=value line must carry its own "\n". An
  // empty header leaves a file holding only the first line.
  void volume(const std::string& file, const std::string& header) {
    writeFile(dir_ / file, "KELNVOL 1\n" + header);
  }
  // Copies every record of the chain tk_vdir returns into Rows, following Next until null. The
  // records are read before any other engine call is made.
  std::vector<Row> vdir() {
    _TKVDirVolumeInfo_t* chain = nullptr;
    // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
    // void. On failure the loop still runs over whatever chain holds, and a null chain gives an
    // empty vector.
    EXPECT_NE(tk_vdir(1, &err, &chain), 0) << err.ErrorText;
    std::vector<Row> rows;
    for (const _TKVDirVolumeInfo_t* v = chain; v; v = v->Next)
      rows.push_back(
          {v->VolumeName, v->VolumePath, v->VolumeSize, v->SessionNumber, v->VolumeFlags});
    return rows;
  }
};

// The expected order DATA, Mixed, Audio Disc follows the file names compared byte by byte
// ("DATA.VOL" < "Mixed.Vol" < "audio.vol"), not the volume names. Missing keys give the file's
// stem as name, size 0, session 1 and flags 0. An unknown key ("track") is ignored. A wrong
// extension, a wrong first line and a directory are each left out.
TEST_F(Volumes, ListsTheVolumeFilesOfTheWorkingFolderInNameOrder) {
  volume("DATA.VOL", "name=DATA\nflags=16\nsize=4096\nsession=2\n");
  volume("audio.vol", "name=Audio Disc\nsize=300\ntrack=ignored here\n");
  volume("Mixed.Vol", "flags=2056\n");
  writeFile(dir_ / "notes.txt", "KELNVOL 1\n");
  writeFile(dir_ / "broken.VOL", "something else\n");
  fs::create_directory(dir_ / "folder.VOL");
  EXPECT_EQ(vdir(), (std::vector<Row>{
                        {"DATA", (dir_ / "DATA.VOL").string(), 4096, 2, 0x10},
                        {"Mixed", (dir_ / "Mixed.Vol").string(), 0, 1, 2056},
                        {"Audio Disc", (dir_ / "audio.vol").string(), 300, 1, 0},
                    }));
}

TEST_F(Volumes, AnEmptyFolderGivesAnEmptyList) {
  // The pointer starts non-null, so the check below proves tk_vdir writes nullptr for an empty
  // folder rather than leaving the pointer alone.
  _TKVDirVolumeInfo_t* chain = reinterpret_cast<_TKVDirVolumeInfo_t*>(0x1);
  ASSERT_NE(tk_vdir(1, &err, &chain), 0);
  EXPECT_EQ(chain, nullptr);
}

TEST_F(Volumes, AWorkingFolderThatWasRemovedFailsTheList) {
  // fs::remove deletes only an empty directory, so true here also shows that the fixture left the
  // folder empty.
  ASSERT_TRUE(fs::remove(dir_));
  _TKVDirVolumeInfo_t* chain = nullptr;
  EXPECT_EQ(tk_vdir(1, &err, &chain), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_FOLDER_NOT_FOUND);
}

// A number that does not parse drops only that volume: the listing still succeeds and B is in it.
TEST_F(Volumes, AHeaderWithABadNumberLeavesTheVolumeOut) {
  volume("A.VOL", "size=-3\n");
  volume("B.VOL", "size=3\n");
  auto rows = vdir();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "B");
}

// Names are given without the extension. "a.b" shows that dots inside the name are kept and only
// the final extension is matched.
TEST_F(Volumes, DeletesAVolumeByNameWhateverTheCaseOfItsExtension) {
  volume("First.VOL", "");
  volume("second.vol", "");
  volume("a.b.VOL", "");
  ASSERT_NE(tk_delvol_byname(1, &err, "First", 0), 0) << err.ErrorText;
  ASSERT_NE(tk_delvol_byname(1, &err, "second", 0), 0) << err.ErrorText;
  ASSERT_NE(tk_delvol_byname(1, &err, "a.b", 0), 0) << err.ErrorText;
  EXPECT_TRUE(fs::is_empty(dir_));
}

// A name that already carries the extension is simply not found. A path with a separator, "..", an
// empty name and a null pointer are argument errors instead. The two checks after the loop prove
// that no refused call deleted anything.
TEST_F(Volumes, DeletingRefusesMissingVolumesAndNamesOutsideTheFolder) {
  volume("Keep.VOL", "");
  fs::create_directory(dir_ / "sub");
  writeFile(dir_ / "sub" / "Inner.VOL", "KELNVOL 1\n");
  struct Case {
    const char* name;
    uint32_t code;
  };
  for (const Case& c :
       {Case{"Missing", TK_ERR_VOLUME_NOT_FOUND}, Case{"Keep.VOL", TK_ERR_VOLUME_NOT_FOUND},
        Case{"sub/Inner", TK_ERR_INVALID_ARGUMENT}, Case{"..", TK_ERR_INVALID_ARGUMENT},
        Case{"", TK_ERR_INVALID_ARGUMENT}, Case{nullptr, TK_ERR_INVALID_ARGUMENT}}) {
    // SCOPED_TRACE cannot stream a null char pointer, so the null case is labelled by hand.
    SCOPED_TRACE(c.name ? c.name : "null");
    EXPECT_EQ(tk_delvol_byname(1, &err, c.name, 0), 0);
    EXPECT_EQ(field(err.ErrorCode), c.code);
  }
  EXPECT_TRUE(fs::exists(dir_ / "Keep.VOL"));
  EXPECT_TRUE(fs::exists(dir_ / "sub" / "Inner.VOL"));
}

// A folder of the user's under the name the images of a volume would have,
// or a link there, is no folder the engine made: deleting the volume leaves
// it whole and says so.
TEST_F(Volumes, DeletingAVolumeLeavesAnImageFolderItDidNotMake) {
  volume("Photos.VOL", "");
  fs::create_directories(dir_ / "Photos.images" / "2019");
  writeFile(dir_ / "Photos.images" / "2019" / "beach.jpg", "sand");
  writeFile(dir_ / "Photos.images" / "notes.txt", "notes");
  volume("Shots.VOL", "");
  const fs::path elsewhere = keln::test::freshFolder("elsewhere");
  writeFile(elsewhere / "keep.jpg", "kept");
  fs::create_directory_symlink(elsewhere, dir_ / "Shots.images");
  // Lines logged while the fixture set up are cleared, so the count below sees only what the two
  // deletions said.
  keln::test::LineSink::instance().clear();
  ASSERT_NE(tk_delvol_byname(1, &err, "Photos", 0), 0) << err.ErrorText;
  ASSERT_NE(tk_delvol_byname(1, &err, "Shots", 0), 0) << err.ErrorText;
  EXPECT_FALSE(fs::exists(dir_ / "Photos.VOL"));
  EXPECT_FALSE(fs::exists(dir_ / "Shots.VOL"));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "Photos.images" / "2019" / "beach.jpg"));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "Photos.images" / "notes.txt"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "Shots.images"));
  EXPECT_TRUE(fs::is_regular_file(elsewhere / "keep.jpg"));
  int said = 0;
  // Each matching line adds 1 (true converts to 1). Expecting 2 means one message per kept .images
  // entry.
  for (const std::string& line : keln::test::LineSink::instance().lines())
    said += line.find(".images was not removed") != std::string::npos;
  EXPECT_EQ(said, 2);
}

// tk_vdir reads the folder again after the deletion, so the deleted volume's row is gone and only
// Two remains.
TEST_F(Volumes, ADeletedVolumeLeavesTheList) {
  volume("One.VOL", "size=1\n");
  volume("Two.VOL", "size=2\n");
  ASSERT_NE(tk_delvol_byname(1, &err, "One", 0), 0);
  auto rows = vdir();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "Two");
}

}  // namespace
