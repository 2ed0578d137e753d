// The volume file: what is written comes back whole, and a damaged,
// truncated or foreign text is refused with its line named, the volume
// given untouched.
#include "volume/volumefile.h"
#include "volume/filetree.h"

#include <kelntk32/errors.h>
#include <testsupport/hermetic.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>

namespace {

using namespace keln::tk::volume;
namespace fs = std::filesystem;

// A volume with a data track holding folders, files with odd names, a boot
// image, and an audio track with CD-Text, ISRC and pause.
Volume sample() {
  // Each field set here must come back from the text. The round trip compares the rewritten text,
  // so a field dropped by either the writer or the reader shows.
  Volume v;
  v.name = "Sample Disc";
  v.options = kOptDvd;
  v.capacity = 2295104;
  v.session = 2;
  std::strcpy(v.params.MediaCatalogCode, "0123456789012");
  v.params.WriteMethod = 1;
  v.authoring.push_back("tk_denyregion regions=3");
  Track& data = v.tracks.emplace_back();
  data.type = TK_TRACK_DATA_ISO9660;
  data.params.IsoJolietHandling = 1;
  data.params.AddRockRidgeInfo = 1;
  data.params.DefaultFileMode = 0644;
  std::strcpy(data.params.VolumeIdentifier, "DISC 1");
  // The stamp is known, marks a link, holds 1474560 bytes and has an mtime of -5, a time before
  // 1970, so a negative value must survive the text.
  data.boot = BootImage{"/boot/img with space.img", 2, {true, true, 1474560, -5}};
  // Nodes keep the returned index in sourceDir rather than the folder path itself.
  const uint32_t src = v.sourceFolder("/home/user/my files");
  FileTree& tree = data.tree;
  uint32_t docs = tree.addFolder(FileTree::kRoot, "Docs");
  tree.node(docs).mode = 0750;
  // The blank and the '%' must be escaped in the text; the accented letters pass through as they
  // are.
  uint32_t f = tree.addFile(docs, "résumé 100%.txt");
  tree.node(f).sourceDir = src;
  // A size above 32 bits, 5 * 2^32 + 7, checks that the whole 64-bit field is carried.
  tree.node(f).size = (uint64_t{5} << 32) + 7;
  // 04755 holds the set-user-ID bit above the 0777 permission bits.
  tree.node(f).mode = 04755;
  tree.node(f).uid = 1000;
  tree.node(f).gid = 100;
  // A negative mtime, one day before 1970.
  tree.node(f).mtime = -86400;
  tree.node(f).flags = kNodeHostLink;
  // The host name differs from the name on the disc; sourcePath below joins it to the source
  // folder.
  tree.setHostName(f, "resume.txt");
  // A tab is below 0x21, so it is written as an escape.
  uint32_t g = tree.addFile(FileTree::kRoot, "a\tb");
  tree.node(g).sourceDir = src;
  Track& audio = v.tracks.emplace_back();
  audio.type = TK_TRACK_AUDIO;
  audio.params.PauseFrames = 150;
  std::strcpy(audio.params.ISRC, "USABC9912345");
  uint32_t song = audio.tree.addFile(FileTree::kRoot, "song.wav");
  audio.tree.node(song).sourceDir = src;
  // Audio files carry a length in sectors instead of a size.
  audio.tree.node(song).audioSectors = 1234;
  v.cdText = std::make_unique<TKCDTextDiscInfo_t>();
  std::strcpy(v.cdText->Disc.Title, "Album");
  std::strcpy(v.cdText->Entries[2].Performer, "Band");
  v.cdText->Enabled = 1;
  v.cdText->LastTrack = 2;
  v.cdText->GenreCode = 0x1234;
  return v;
}

TEST(VolumeFile, WhatIsWrittenIsReadBackWhole) {
  const Volume v = sample();
  const std::string text = writeVolumeText(v);
  Volume back;
  std::string error;
  // The text is printed on a failure to show where reading stopped.
  ASSERT_TRUE(readVolumeText(text, back, error)) << error << "\n" << text;
  // Written again, the volume read back gives the same text: nothing was lost.
  EXPECT_EQ(writeVolumeText(back), text);
  EXPECT_EQ(back.name, "Sample Disc");
  ASSERT_EQ(back.tracks.size(), 2u);
  const FileTree& tree = back.tracks[0].tree;
  uint32_t docs = tree.find(FileTree::kRoot, "Docs");
  ASSERT_NE(docs, kNoIndex);
  uint32_t f = tree.find(docs, "résumé 100%.txt");
  ASSERT_NE(f, kNoIndex);
  EXPECT_EQ(tree.node(f).size, (uint64_t{5} << 32) + 7);
  EXPECT_EQ(tree.node(f).mode, 04755u);
  EXPECT_EQ(tree.hostName(f), "resume.txt");
  EXPECT_EQ(sourcePath(back, back.tracks[0], f), "/home/user/my files/resume.txt");
  ASSERT_TRUE(back.cdText);
  // The whole CD-Text record is compared byte for byte, so every field, padding included, must
  // come back.
  EXPECT_EQ(std::memcmp(back.cdText.get(), v.cdText.get(), sizeof *v.cdText), 0);
  EXPECT_EQ(back.tracks[0].boot->source, "/boot/img with space.img");
  EXPECT_TRUE(back.tracks[0].boot->stamp.known && back.tracks[0].boot->stamp.link);
  EXPECT_EQ(back.tracks[0].boot->stamp.mtime, -5);
}

TEST(VolumeFile, DamagedTruncatedAndForeignTextsAreRefusedNamingTheLine) {
  const std::string good = writeVolumeText(sample());
  // lineOf gives the 1-based number of the line that starts with key. It counts the newlines
  // before the newline that precedes key, then adds one for that newline and one to count from 1.
  auto lineOf = [&](const std::string& key) {
    std::size_t at = good.find("\n" + key);
    return static_cast<int>(std::count(good.begin(), good.begin() + static_cast<long>(at), '\n')) +
           2;
  };
  // Only the first occurrence is replaced, and each `from` used below must occur in the good text.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  // The offset of the end line, so cutting the text there drops that whole line and leaves the
  // text ending after a line break.
  const std::size_t endLine = good.rfind("end=");
  struct Case {
    const char* name;
    std::string text;
    int line;
    const char* why;
  } cases[] = {
      {"empty", "", 1, "empty"},
      {"foreign", "[engine]\ntimescale = 0\n", 1, "not a volume file"},
      {"newer version", "KELNVOL 2\nend=0 0\n", 1, "newer than this engine reads"},
      {"cut before the end line", good.substr(0, endLine), lineOf("end=") - 1, "truncated"},
      {"cut inside a line", good.substr(0, good.size() - 3), lineOf("end="), "inside a line"},
      {"end line counts wrong", replaced("end=2 ", "end=1 "), lineOf("end="), "end line counts"},
      {"unknown key", replaced("session=2", "sessions=2"), lineOf("session="), "unknown key"},
      {"number out of range", replaced("session=2", "session=70000"), lineOf("session="),
       "bad value"},
      {"a key twice", replaced("session=2\n", "session=2\nsession=2\n"), lineOf("session=") + 1,
       "given twice"},
      {"unknown track type", replaced("type=200", "type=77"), lineOf("type=200"),
       "unknown track type"},
      {"node before its folder", replaced("node=0 d", "node=9 d"), lineOf("node=0 d"),
       "its folder comes later"},
      {"bad escape", replaced("name=Sample", "name=Sam%zple"), 2, "bad value"},
      // The name also names the CUE sheet written beside the images.
      {"a name that climbs out", replaced("name=Sample", "name=../Sample"), 2, "bad value"},
      {"a name that is a path", replaced("name=Sample", "name=/tmp/Sample"), 2, "bad value"},
      {"text after the end", good + "name=again\n", lineOf("end=") + 1, "after the end line"},
  };
  // Every refusal must leave the given volume as it was: the name set beforehand stays and no
  // track is added.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Volume out;
    out.name = "untouched";
    std::string error;
    EXPECT_FALSE(readVolumeText(c.text, out, error));
    // rfind at position 0 checks that the error starts with the line prefix.
    EXPECT_EQ(error.rfind("line " + std::to_string(c.line) + ":", 0), 0u) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_EQ(out.name, "untouched");
    EXPECT_TRUE(out.tracks.empty());
  }
}

TEST(VolumeFile, ASaveInterruptedBeforeTheRenameLeavesTheOldFileWhole) {
  const fs::path folder = keln::test::freshFolder("save");
  const fs::path file = folder / "V.VOL";
  Volume v = sample();
  std::string error;
  // The first save writes two tracks, and its bytes are kept to compare after the failed save.
  ASSERT_TRUE(VolumeFile::save(file, v, error, keln::Existing::Replace)) << error;
  std::ifstream in(file, std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(in)), {});

  v.tracks.clear();
  // The track list is now empty, and the callback returning false interrupts the save before its
  // rename. The file must therefore still hold the two-track text.
  EXPECT_FALSE(VolumeFile::save(file, v, error, keln::Existing::Replace, [] { return false; }));
  std::ifstream again(file, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), before);
  // No temporary file is left behind either.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  Volume back;
  // Loading after the failed save still gives both tracks of the first save.
  EXPECT_TRUE(VolumeFile::load(file, back, error)) << error;
  EXPECT_EQ(back.tracks.size(), 2u);
}

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace

// A volume from elsewhere may name no image outside its own folder (the
// engine deletes a track's image with it); images inside are kept relative,
// so the folder can move.
TEST(VolumeFile, ImagesLieInTheVolumesFolderOrTheFileIsRefused) {
  const fs::path folder = keln::test::freshFolder("images");
  Volume v = sample();
  // An image inside the volume's folder, under V.images.
  v.tracks[0].physicalImage = (folder / "V.images" / "track01.iso").string();
  std::string error;
  ASSERT_TRUE(VolumeFile::save(folder / "V.VOL", v, error, keln::Existing::Replace)) << error;
  const std::string text = contents(folder / "V.VOL");
  // The image is written relative to the folder of the volume file.
  EXPECT_NE(text.find("\nimage=V.images/track01.iso\n"), std::string::npos) << text;

  const fs::path moved = keln::test::freshFolder("moved");
  // Only the volume file is copied; on load the image path is rebuilt from the new folder.
  fs::copy_file(folder / "V.VOL", moved / "V.VOL");
  Volume back;
  ASSERT_TRUE(VolumeFile::load(moved / "V.VOL", back, error)) << error;
  EXPECT_EQ(back.tracks[0].physicalImage, (moved / "V.images" / "track01.iso").string());

  // Three images: an absolute path, a path climbing out with .., and one that enters V.images and
  // then climbs two levels. The last must be refused although it begins inside the folder.
  for (const char* image : {"/etc/passwd", "../other/track01.iso", "V.images/../../x.iso"}) {
    SCOPED_TRACE(image);
    std::string hostile = text;
    const std::string from = "image=V.images/track01.iso";
    hostile.replace(hostile.find(from), from.size(), std::string("image=") + image);
    // Each hostile text overwrites H.VOL, truncating the previous case.
    std::ofstream(folder / "H.VOL", std::ios::binary | std::ios::trunc) << hostile;
    Volume out;
    EXPECT_FALSE(VolumeFile::load(folder / "H.VOL", out, error));
    // The error names the track, counted from 1.
    EXPECT_NE(error.find("track 1"), std::string::npos) << error;
    EXPECT_NE(error.find("outside the volume's folder"), std::string::npos) << error;
  }
}

// A new volume file follows the umask; saving keeps the mode the user gave
// an existing one.
TEST(VolumeFile, SavesFollowTheUmaskAndKeepAFilesMode) {
  const fs::path folder = keln::test::freshFolder("modes");
  // A umask of 077 strips every group and other bit, so the new file must end with owner read and
  // write only.
  const mode_t old = ::umask(077);
  std::string error;
  const bool saved = VolumeFile::save(folder / "V.VOL", sample(), error, keln::Existing::Replace);
  ::umask(old);
  ASSERT_TRUE(saved) << error;
  auto mode = [&] { return fs::status(folder / "V.VOL").permissions() & fs::perms::all; };
  EXPECT_EQ(mode(), fs::perms::owner_read | fs::perms::owner_write);
  // Group read is added after creation. The second save must keep it instead of taking the
  // umask-derived mode again.
  fs::permissions(folder / "V.VOL",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(VolumeFile::save(folder / "V.VOL", sample(), error, keln::Existing::Replace))
      << error;
  EXPECT_EQ(mode(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

}  // namespace
