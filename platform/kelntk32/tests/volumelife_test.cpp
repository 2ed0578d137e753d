// Volumes over the real engine: made, filled, closed, reopened and deleted;
// damaged files refused and left alone; the records they report.
#include "enginetest.h"

#include <testsupport/hermetic.h>

#include <sys/stat.h>

#include <cstring>
#include <functional>

namespace {

using keln::test::field;
using keln::test::readFile;
using keln::test::writeFile;
namespace fs = std::filesystem;

// Drives the toolkit's volume calls against the engine inside a per-test folder, using the dir_
// and err that EngineInFolder provides, and checks what reaches the disk and what comes back in
// err. Volumes are made, filled with tracks, folders, files and records, closed, reopened and
// deleted. Most tests follow one order: make or open a volume, make tk_ calls that write into
// &err, then read err.ErrorCode through field() and err.ErrorText. Table-driven tests loop over
// local Case structs under SCOPED_TRACE, so one failing row does not hide the others. Several
// tests plant files or links where the engine writes and check that those bytes survive.
class VolumeLife : public keln::test::EngineInFolder {
 protected:
  // Size and options default to 0. A zero handle is only a non-fatal EXPECT failure carrying the
  // engine's text; the zero is still returned, so the caller's next ASSERT on that handle is what
  // stops the test.
  TKHandle newVolume(const char* name, uint32_t size = 0, uint32_t options = 0) {
    TKHandle v = tk_newvol(1, &err, name, size, options);
    EXPECT_NE(v, 0u) << err.ErrorText;
    return v;
  }
  // A source file of the test's own.
  fs::path source(const std::string& name, const std::string& text) {
    // Sources go under dir_/src, apart from the volume files and image folders in dir_;
    // create_directories does nothing when src already exists, so the helper can be called many
    // times in one test.
    fs::path p = dir_ / "src" / name;
    fs::create_directories(p.parent_path());
    writeFile(p, text);
    return p;
  }
};

TEST_F(VolumeLife, AVolumeKeepsItsTracksFilesAndRecordsAcrossCloseAndReopen) {
  // The .VOL file must be on disk before any track exists, so making a volume writes its file at
  // once rather than waiting for close.
  TKHandle v = newVolume("Project.VOL", 0, 0x1);
  ASSERT_TRUE(fs::exists(dir_ / "Project.VOL")) << "made at once";
  ASSERT_NE(tk_newtrk(1, &err, v, 0, 0, TK_TRACK_DATA_ISO9660, 1, 0), 0) << err.ErrorText;
  ASSERT_NE(tk_newdir(1, &err, v, "Docs"), 0) << err.ErrorText;
  ASSERT_NE(tk_cd(1, &err, v, "Docs"), 0) << err.ErrorText;
  ASSERT_NE(tk_copy(1, &err, v, source("note.txt", "hello").c_str()), 0) << err.ErrorText;
  // The mode string is read as octal: after reopening it comes back as 04750.
  ASSERT_NE(tk_chmod(1, &err, v, "note.txt", "4750", 0), 0) << err.ErrorText;
  TrackParams_t params{};
  ASSERT_NE(tk_gettrackparms(1, &err, v, &params), 0);
  std::strcpy(params.VolumeIdentifier, "MY DISC");
  ASSERT_NE(tk_settrackparms(1, &err, v, &params), 0) << err.ErrorText;
  auto cdText = std::make_unique<TKCDTextDiscInfo_t>();
  // Every byte of the block comes back, the engine's own ones too.
  auto* bytes = reinterpret_cast<unsigned char*>(cdText.get());
  // i % 251 + 1 runs 1 to 251 and starts again (i = 250 gives 251, i = 251 gives 1), so no byte is
  // zero and string fields are full too; the memcmp after reopening then catches any byte that is
  // dropped or rewritten.
  for (std::size_t i = 0; i < sizeof *cdText; ++i)
    bytes[i] = static_cast<unsigned char>(i % 251 + 1);
  ASSERT_NE(tk_addcdtext(1, &err, v, cdText.get()), 0);
  // This call is checked only through the saved file: after the final close the .VOL text must
  // hold an authoring record naming the call and its argument, with the space written as %20.
  ASSERT_NE(tk_denyregion(1, &err, v, 5), 0);
  ASSERT_NE(tk_closevol(1, &err, v), 0) << err.ErrorText;
  // The closed handle must be refused with TK_ERR_BAD_HANDLE rather than reach any volume.
  EXPECT_EQ(tk_getvolinfo(1, &err, v, nullptr), 0) << "a closed handle is stale";
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_BAD_HANDLE);

  // Opened as lower-case "project" though made as "Project.VOL": the name matches regardless of
  // case, and VolumeName reports the stored case without the extension.
  v = tk_openvol(1, &err, "project", 0);
  ASSERT_NE(v, 0u) << err.ErrorText;
  CurVolumeInfo_t info{};
  ASSERT_NE(tk_getvolinfo(1, &err, v, &info), 0);
  EXPECT_STREQ(info.VolumeName, "Project");
  // Kind, flags and maximum size are pinned as exact numbers for option 0x1 with one ISO9660
  // track.
  EXPECT_EQ(field(info.TrackCount), 1);
  EXPECT_EQ(field(info.VolumeKind), 1);
  EXPECT_EQ(field(info.VolumeFlags), 0x10u);
  EXPECT_EQ(field(info.MaxSize), 2295104u);
  // Track 1 is selected again, so nothing relies on the selection made before closing.
  ASSERT_NE(tk_seltrk(1, &err, v, 1, 0), 0);
  // Written in the absolute form with backslashes and separators at both ends, unlike the plain
  // "Docs" used to make the folder.
  ASSERT_NE(tk_cd(1, &err, v, "\\Docs\\"), 0) << err.ErrorText;
  FileInfo_t entry{};
  ASSERT_NE(tk_getfirstfile(1, &err, v, &entry), 0) << err.ErrorText;
  EXPECT_STREQ(entry.FileName, "note.txt");
  // SourcePath keeps where the file was copied from, and FileSize 5 is the length of "hello".
  EXPECT_EQ(fs::path(entry.SourcePath), dir_ / "src" / "note.txt");
  EXPECT_EQ(field(entry.FileMode), 04750u);
  EXPECT_EQ(field(entry.FileSize), 5u);
  // A listing ends with a zero return and TK_ERR_NO_MORE_FILES, not with an empty entry.
  EXPECT_EQ(tk_getnextfile(1, &err, v, &entry), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_NO_MORE_FILES);
  ASSERT_NE(tk_gettrackparms(1, &err, v, &params), 0);
  EXPECT_STREQ(params.VolumeIdentifier, "MY DISC");
  auto back = std::make_unique<TKCDTextDiscInfo_t>();
  ASSERT_NE(tk_getcdtext(1, &err, v, back.get()), 0);
  EXPECT_EQ(std::memcmp(back.get(), cdText.get(), sizeof *cdText), 0);
  ASSERT_NE(tk_closevol(1, &err, v), 0);
  EXPECT_NE(readFile(dir_ / "Project.VOL").find("authoring=tk_denyregion%20regions=5"),
            std::string::npos);
}

TEST_F(VolumeLife, MakingAndOpeningRefuseWhatCannotBeAVolume) {
  // Copying Open.VOL to Taken.vol gives a real volume file whose name differs from "Taken.VOL"
  // only in case; the first row expects that to count as taken.
  TKHandle open = newVolume("Open");
  writeFile(dir_ / "Taken.vol", readFile(dir_ / "Open.VOL"));
  // Each row is a call that must return a zero handle and leave code in err; the lambdas capture
  // err by reference, so the loop reads what each call wrote.
  struct Case {
    const char* name;
    std::function<TKHandle()> call;
    uint32_t code;
  } cases[] = {
      {"a name taken in another case", [&] { return tk_newvol(1, &err, "Taken", 0, 0); },
       TK_ERR_VOLUME_EXISTS},
      {"an empty name", [&] { return tk_newvol(1, &err, "", 0, 0); }, TK_ERR_INVALID_ARGUMENT},
      {"a path", [&] { return tk_newvol(1, &err, "../up", 0, 0); }, TK_ERR_INVALID_ARGUMENT},
      {"33 bytes", [&] { return tk_newvol(1, &err, std::string(33, 'n').c_str(), 0, 0); },
       TK_ERR_INVALID_ARGUMENT},
      {"no such volume", [&] { return tk_openvol(1, &err, "Nowhere", 0); },
       TK_ERR_VOLUME_NOT_FOUND},
      {"a recorder handle that is not open", [&] { return tk_openvol(1, &err, "Taken", 0x77); },
       TK_ERR_BAD_HANDLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), 0u);
    EXPECT_EQ(field(err.ErrorCode), c.code) << err.ErrorText;
  }
  // A volume open already is adopted, not refused.
  EXPECT_EQ(tk_openvol(1, &err, "Open", 0), open) << err.ErrorText;
  EXPECT_NE(tk_closevol(1, &err, open), 0);
}

TEST_F(VolumeLife, DamagedTruncatedAndForeignFilesAreRefusedAndLeftAsTheyWere) {
  TKHandle v = newVolume("Good");
  ASSERT_NE(tk_newtrk(1, &err, v, 0, 0, TK_TRACK_DATA_ISO9660, 1, 0), 0);
  ASSERT_NE(tk_newdir(1, &err, v, "A"), 0);
  ASSERT_NE(tk_closevol(1, &err, v), 0);
  // good is a complete saved file with one track and one folder, the base each damaged variant is
  // cut from.
  const std::string good = readFile(dir_ / "Good.VOL");
  struct Case {
    const char* name;
    std::string text;
    const char* why;
  } cases[] = {
      {"Truncated", good.substr(0, good.size() / 2), "line "},
      {"Foreign", "<?xml version=\"1.0\"?>\n<volume/>\n", "line 1: not a volume file"},
      {"Damaged",
       good.substr(0, good.find("\ntype=") + 1) + "type=banana\n" +
           good.substr(good.find('\n', good.find("\ntype=") + 1) + 1),
       "bad value of \"type\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each variant is written under its own name, so the message can be checked for that file name
    // and the bytes compared afterwards.
    writeFile(dir_ / (std::string(c.name) + ".VOL"), c.text);
    EXPECT_EQ(tk_openvol(1, &err, c.name, 0), 0u);
    EXPECT_EQ(field(err.ErrorCode), TK_ERR_VOLUME_FILE);
    EXPECT_NE(std::string(err.ErrorText).find(c.why), std::string::npos) << err.ErrorText;
    EXPECT_NE(std::string(err.ErrorText).find(std::string(c.name) + ".VOL"), std::string::npos);
    // A refused file must still hold exactly the bytes written: opening never repairs or rewrites
    // it.
    EXPECT_EQ(readFile(dir_ / (std::string(c.name) + ".VOL")), c.text) << "left as it was";
  }
  // A refused open leaves no lock behind: the good volume opens.
  EXPECT_NE(tk_openvol(1, &err, "Good", 0), 0u) << err.ErrorText;
}

TEST_F(VolumeLife, AVolumeThatCannotBeSavedStaysOpenUntilItCanBe) {
  // The working folder becomes a subfolder that can be removed while the volume is open, so the
  // save at close fails.
  const fs::path folder = dir_ / "away";
  fs::create_directories(folder);
  ASSERT_NE(tk_setworkingdir(1, &err, folder.c_str()), 0);
  TKHandle v = newVolume("Precious");
  ASSERT_NE(tk_newtrk(1, &err, v, 0, 0, TK_TRACK_DATA_ISO9660, 1, 0), 0);
  ASSERT_NE(tk_newdir(1, &err, v, "Work"), 0);
  fs::remove_all(folder);
  // Removing the folder makes the close's save fail with TK_ERR_FILE_IO; the handle stays usable,
  // as the volume info query that follows shows.
  EXPECT_EQ(tk_closevol(1, &err, v), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_FILE_IO);
  EXPECT_NE(std::string(err.ErrorText).find("stays open"), std::string::npos) << err.ErrorText;
  CurVolumeInfo_t info{};
  EXPECT_NE(tk_getvolinfo(1, &err, v, &info), 0) << "nothing of it was lost";
  fs::create_directories(folder);
  // With the folder back, a second close of the same handle saves, and the saved text lists the
  // Work folder as " Work" on its own line.
  ASSERT_NE(tk_closevol(1, &err, v), 0) << err.ErrorText;
  EXPECT_NE(readFile(folder / "Precious.VOL").find(" Work\n"), std::string::npos);
}

// Closing writes the volume file only when a call may have changed the
// volume; a file removed while the volume was open is written again.
TEST_F(VolumeLife, ClosingRewritesTheFileOnlyWhenSomethingChanged) {
  TKHandle v = newVolume("Steady");
  ASSERT_NE(tk_newtrk(1, &err, v, 0, 0, TK_TRACK_DATA_ISO9660, 1, 0), 0);
  // Steady is saved once with one track, so every case reopens an existing file.
  ASSERT_NE(tk_closevol(1, &err, v), 0) << err.ErrorText;
  const fs::path file = dir_ / "Steady.VOL";
  const fs::path note = source("note.txt", "hello");
  // rewritten is true for any call that may change the volume, even a tk_newdir refused for its
  // empty name; reading, listing, selecting a track, changing folder and verifying leave it false.
  const struct Case {
    const char* name;
    std::function<void(TKHandle)> calls;
    bool rewritten;
  } cases[] = {
      {"nothing", [](TKHandle) {}, false},
      {"only reads, lists and moves the selection",
       [&](TKHandle h) {
         CurVolumeInfo_t info{};
         TKTDirInfo_t dir{};
         TrackParams_t params{};
         FileInfo_t entry{};
         // Return values are ignored: only whether these calls count as changes matters here.
         tk_getvolinfo(1, &err, h, &info);
         tk_tdir(1, &err, h, &dir);
         tk_seltrk(1, &err, h, 1, 0);
         tk_gettrackparms(1, &err, h, &params);
         tk_cd(1, &err, h, "\\");
         tk_getfirstfile(1, &err, h, &entry);
         tk_verifyvol(1, &err, h);
       },
       false},
      {"a file copied in", [&](TKHandle h) { tk_copy(1, &err, h, note.c_str()); }, true},
      {"a refused change", [&](TKHandle h) { tk_newdir(1, &err, h, ""); }, true},
      {"the file removed meanwhile", [&](TKHandle) { fs::remove(file); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    v = tk_openvol(1, &err, "Steady", 0);
    ASSERT_NE(v, 0u) << err.ErrorText;
    // A track is selected in every case, "nothing" included, so selecting alone must not count as
    // a change.
    ASSERT_NE(tk_seltrk(1, &err, v, 1, 0), 0);
    c.calls(v);
    // Saving goes through a new file and a rename: a new inode says it was
    // written, and so does a file that is there again.
    struct stat old {};
    // there is false only after the file was removed, and then the expectation below holds without
    // comparing inodes.
    const bool there = ::stat(file.c_str(), &old) == 0;
    ASSERT_NE(tk_closevol(1, &err, v), 0) << err.ErrorText;
    struct stat now {};
    ASSERT_EQ(::stat(file.c_str(), &now), 0);
    // For example, with the file there and the inode unchanged the left side is false, which
    // matches the rows that expect no write.
    EXPECT_EQ(!there || now.st_ino != old.st_ino, c.rewritten);
  }
}

TEST_F(VolumeLife, StoppingTheEngineSavesItsOpenVolumes) {
  TKHandle v = newVolume("Kept");
  ASSERT_NE(tk_newtrk(1, &err, v, 0, 0, TK_TRACK_AUDIO, 1, 0), 0);
  // The volume is never closed before the engine stops, so the audio track found after the restart
  // shows that stopping saved it.
  ExitKelnToolkit();
  SUserFunc callbacks = keln::test::LineSink::callbacks();
  ASSERT_NE(InitKelnToolkitEx(&callbacks, LANG_ENGLISH, 0x4000000, &err), 0);
  // The working folder is set again after the restart rather than assumed to survive
  // ExitKelnToolkit.
  ASSERT_NE(tk_setworkingdir(1, &err, dir_.c_str()), 0);
  v = tk_openvol(1, &err, "Kept", 0);
  ASSERT_NE(v, 0u) << err.ErrorText;
  TKTDirInfo_t dir{};
  ASSERT_NE(tk_tdir(1, &err, v, &dir), 0);
  EXPECT_EQ(field(dir.TrackCount), 1);
  EXPECT_EQ(field(dir.Tracks[0].TrackType), TK_TRACK_AUDIO);
}

TEST_F(VolumeLife, TheListShowsSizeKindOfTrackOneAndDeletingLeavesAFolderItDidNotMake) {
  TKHandle v = newVolume("Listed", 74);
  ASSERT_NE(tk_newtrk(1, &err, v, 0, 0, TK_TRACK_DATA_ISO_UDF, 1, 0), 0);
  _TKVDirVolumeInfo_t* chain = nullptr;
  // Only the first record of chain is read, which relies on Listed being the only volume in dir_.
  ASSERT_NE(tk_vdir(1, &err, &chain), 0);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(field(chain->VolumeFlags) & 0x1000u, 0u) << "open here is not in use elsewhere";
  // Deleting by name while the handle is open fails with TK_ERR_VOLUME_IN_USE and leaves the
  // volume, so after the close the list still shows it.
  EXPECT_EQ(tk_delvol_byname(1, &err, "Listed", 0), 0) << "an open volume is not deleted";
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_VOLUME_IN_USE);
  ASSERT_NE(tk_closevol(1, &err, v), 0);
  ASSERT_NE(tk_vdir(1, &err, &chain), 0);
  // Read from the list after closing, so the track type is the one the saved file reports.
  EXPECT_EQ(field(chain->FirstTrackType), TK_TRACK_DATA_ISO_UDF);
  // Made by hand, not by a conversion: the user's, whatever its name.
  fs::create_directories(dir_ / "Listed.images");
  writeFile(dir_ / "Listed.images" / "track01.iso", "old");
  // Listed.images was made by the test, not by a conversion, so the delete removes Listed.VOL and
  // leaves the folder and its file although track01.iso looks like an image name.
  ASSERT_NE(tk_delvol_byname(1, &err, "Listed", 0), 0) << err.ErrorText;
  EXPECT_FALSE(fs::exists(dir_ / "Listed.VOL"));
  EXPECT_EQ(readFile(dir_ / "Listed.images" / "track01.iso"), "old");
}

// What another program puts at the volume file's name while the volume is
// open stays, and closing says so; once it is moved away, the volume is
// saved there again.
TEST_F(VolumeLife, ClosingNeverWritesOverWhatAnotherProgramPutAtTheVolumesName) {
  // The target lives outside dir_, so a save that followed the link would show as changed text
  // there.
  const fs::path outside = keln::test::freshFolder("outside") / "notes.txt";
  enum class Put { File, Link };
  // Two rounds: another file renamed over the volume's name, and the .VOL file swapped for a
  // symlink to outside.
  for (const Put put : {Put::File, Put::Link}) {
    SCOPED_TRACE(put == Put::File ? "a file" : "a link");
    const std::string name = put == Put::File ? "Taken" : "Linked";
    const fs::path file = dir_ / (name + ".VOL");
    TKHandle v = newVolume(name.c_str());
    ASSERT_NE(tk_newtrk(1, &err, v, 0, 0, TK_TRACK_AUDIO, 1, 0), 0) << err.ErrorText;
    writeFile(outside, "the user's");
    if (put == Put::File) {
      writeFile(dir_ / "other", "another program's");
      // Written elsewhere and renamed into place, so the name now holds a different file from the
      // one the engine saved.
      fs::rename(dir_ / "other", file);
    } else {
      fs::remove(file);
      fs::create_symlink(outside, file);
    }
    // The close fails, and ErrorText names the path and the reason, "another file" or "a link".
    EXPECT_EQ(tk_closevol(1, &err, v), 0);
    EXPECT_NE(std::string(err.ErrorText).find(file.string()), std::string::npos) << err.ErrorText;
    EXPECT_NE(std::string(err.ErrorText).find(put == Put::File ? "another file" : "a link"),
              std::string::npos)
        << err.ErrorText;
    // Neither the link's target nor the replacing file may be written.
    EXPECT_EQ(readFile(outside), "the user's");
    if (put == Put::File) {
      EXPECT_EQ(readFile(file), "another program's");
    } else {
      EXPECT_TRUE(fs::is_symlink(file));
    }
    fs::remove(file);
    // The refused close left the handle open, so once the planted file or link is gone the same
    // handle saves; KELNVOL tells the engine's own text from the planted one.
    ASSERT_NE(tk_closevol(1, &err, v), 0) << err.ErrorText;
    EXPECT_NE(readFile(file).find("KELNVOL"), std::string::npos);
  }
}

// The images a conversion wrote go with their track and their volume; what
// a link in the project's folder points to never does.
TEST_F(VolumeLife, DeletingATrackOrItsVolumeNeverFollowsALink) {
  const fs::path documents = keln::test::freshFolder("Documents");
  // The user's folder holds a file named like track 2's image, the name that a delete following a
  // link would reach.
  writeFile(documents / "track02.iso", "the user's");
  TKHandle v = newVolume("P");
  ASSERT_NE(tk_newtrk(1, &err, v, 0, 0, TK_TRACK_DATA_ISO9660, 1, 0), 0) << err.ErrorText;
  ASSERT_NE(tk_newtrk(1, &err, v, 0, 0, TK_TRACK_DATA_ISO9660, 2, 0), 0) << err.ErrorText;
  ASSERT_NE(tk_newtrk(1, &err, v, 0, 0, TK_TRACK_DATA_ISO9660, 3, 0), 0) << err.ErrorText;
  ASSERT_NE(tk_phystrk(1, &err, v, "", 0, 0, 0, 0, 0, 0), 0) << err.ErrorText;
  ASSERT_NE(tk_seltrk(1, &err, v, 2, 0), 0);
  // The two conversions, the second after selecting track 2, must leave images for tracks 2 and 3
  // in P.images next to P.VOL.
  ASSERT_NE(tk_phystrk(1, &err, v, "", 0, 0, 0, 0, 0, 0), 0) << err.ErrorText;
  ASSERT_TRUE(fs::is_regular_file(dir_ / "P.images" / "track02.iso"));
  ASSERT_TRUE(fs::is_regular_file(dir_ / "P.images" / "track03.iso"));

  // The track's own image goes with it.
  ASSERT_NE(tk_deltrk(1, &err, v, 3, 1), 0) << err.ErrorText;
  EXPECT_FALSE(fs::exists(dir_ / "P.images" / "track03.iso"));

  // Another program puts a link where the image folder was, to the user's
  // folder holding a file of the image's name.
  fs::rename(dir_ / "P.images", dir_ / "P.moved");
  // P.images is now a link to documents, where track02.iso is the user's file.
  fs::create_directory_symlink(documents, dir_ / "P.images");
  // Cleared so the scan below sees only lines logged by this delete.
  keln::test::LineSink::instance().clear();
  // The delete still succeeds; the image is kept, and the log must name track02.iso together with
  // the word link.
  ASSERT_NE(tk_deltrk(1, &err, v, 2, 1), 0) << err.ErrorText;
  EXPECT_EQ(readFile(documents / "track02.iso"), "the user's");
  bool said = false;
  for (const std::string& line : keln::test::LineSink::instance().lines())
    said = said || (line.find("track02.iso") != std::string::npos &&
                    line.find("link") != std::string::npos);
  EXPECT_TRUE(said) << "the image that stays is named, with the reason";
  ASSERT_NE(tk_closevol(1, &err, v), 0) << err.ErrorText;

  // Deleting the volume leaves the link and what it points to.
  ASSERT_NE(tk_delvol_byname(1, &err, "P", 0), 0) << err.ErrorText;
  EXPECT_FALSE(fs::exists(dir_ / "P.VOL"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "P.images"));
  EXPECT_EQ(readFile(documents / "track02.iso"), "the user's");

  // The folder the conversion made goes with its volume.
  fs::remove(dir_ / "P.images");
  fs::rename(dir_ / "P.moved", dir_ / "P.images");
  // The new P has no tracks; deleting it must still remove the restored P.images, including the
  // image left there from the earlier P's conversion.
  v = newVolume("P");
  ASSERT_NE(tk_closevol(1, &err, v), 0) << err.ErrorText;
  ASSERT_NE(tk_delvol_byname(1, &err, "P", 0), 0) << err.ErrorText;
  EXPECT_FALSE(fs::exists(dir_ / "P.images"));
}

// Deleting a volume takes from its image folder only what its conversions
// wrote there for it: the user's photos kept there stay, with the folder,
// and the words say which folder stayed and why (in the call's record and
// the log); a folder converted for another volume and renamed to this one's
// images loses nothing; a folder holding only the conversions' files goes.
TEST_F(VolumeLife, DeletingAVolumeTakesOnlyTheImagesItsConversionsWrote) {
  // Makes a one-track volume, converts all of it with tk_physvol and closes it, leaving
  // NAME.images/track01.iso; an ASSERT inside the lambda returns only from the lambda, so the test
  // goes on.
  auto converted = [&](const char* name) {
    const TKHandle v = newVolume(name);
    ASSERT_NE(tk_newtrk(1, &err, v, 0, 0, TK_TRACK_DATA_ISO9660, 1, 0), 0) << err.ErrorText;
    ASSERT_NE(tk_physvol(1, &err, v, "", 0, 0, 0, 0, 0), 0) << err.ErrorText;
    ASSERT_NE(tk_closevol(1, &err, v), 0) << err.ErrorText;
    ASSERT_TRUE(fs::is_regular_file(dir_ / (std::string(name) + ".images") / "track01.iso"));
  };
  // True only for a logged line equal to text in full, so the message in err and the log line must
  // match exactly.
  auto said = [](const std::string& text) {
    for (const std::string& line : keln::test::LineSink::instance().lines())
      if (line == text)
        return true;
    return false;
  };
  // P gets a user folder inside its images; Q0's converted folder is renamed to Q.images with a
  // user file added, and an empty Q is then made so Q.images is Q's by name only.
  converted("P");
  fs::create_directory(dir_ / "P.images" / "holiday");
  writeFile(dir_ / "P.images" / "holiday" / "beach.jpg", "sand");
  converted("Q0");
  fs::rename(dir_ / "Q0.images", dir_ / "Q.images");
  writeFile(dir_ / "Q.images" / "letter.odt", "dear");
  ASSERT_NE(tk_closevol(1, &err, newVolume("Q")), 0) << err.ErrorText;

  keln::test::LineSink::instance().clear();
  // Return 1 with ErrorCode 0 is success; ErrorText still carries a notice about the folder that
  // stayed.
  ASSERT_EQ(tk_delvol_byname(1, &err, "P", 0), 1) << err.ErrorText;
  EXPECT_EQ(field(err.ErrorCode), 0u);
  std::string text = err.ErrorText;
  // rfind from position 0 matches only at the start, so the text must begin with the folder path
  // and " was not removed: ".
  EXPECT_EQ(text.rfind((dir_ / "P.images").string() + " was not removed: ", 0), 0) << text;
  EXPECT_NE(text.find("holiday"), std::string::npos) << text;
  EXPECT_TRUE(said(text));
  EXPECT_FALSE(fs::exists(dir_ / "P.VOL"));
  EXPECT_FALSE(fs::exists(dir_ / "P.images" / "track01.iso"));
  // The conversion's cue file, named after the volume, goes along with the image.
  EXPECT_FALSE(fs::exists(dir_ / "P.images" / "P.cue"));
  EXPECT_EQ(readFile(dir_ / "P.images" / "holiday" / "beach.jpg"), "sand");

  // Q's notice must name Q0, the volume the folder's files were converted for; track01.iso and
  // Q0.cue stay because Q's conversions did not write them.
  ASSERT_EQ(tk_delvol_byname(1, &err, "Q", 0), 1) << err.ErrorText;
  text = err.ErrorText;
  EXPECT_NE(text.find((dir_ / "Q.images").string()), std::string::npos) << text;
  EXPECT_NE(text.find("Q0"), std::string::npos) << text;
  EXPECT_EQ(readFile(dir_ / "Q.images" / "letter.odt"), "dear");
  EXPECT_TRUE(fs::is_regular_file(dir_ / "Q.images" / "track01.iso"));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "Q.images" / "Q0.cue"));

  // Deleted while open, a volume whose folder holds only what it wrote.
  converted("R");
  // R, closed by converted, is opened again and deleted through its handle; an empty ErrorText
  // means nothing stayed, and the whole R.images goes.
  const TKHandle r = tk_openvol(1, &err, "R", 0);
  ASSERT_NE(r, 0u) << err.ErrorText;
  ASSERT_EQ(tk_delvol(1, &err, r, 0), 1) << err.ErrorText;
  EXPECT_STREQ(err.ErrorText, "") << "nothing stayed";
  EXPECT_FALSE(fs::exists(dir_ / "R.images"));
}

// A project handed over as a folder whose image folder holds a link to the
// user's documents, a track's image named through it: the volume is not
// opened, so no delete of a track can reach the user's file.
TEST_F(VolumeLife, AVolumeWhoseImageIsReachedThroughALinkIsRefused) {
  const fs::path documents = keln::test::freshFolder("Documents");
  writeFile(documents / "thesis.odt", "years of work");
  TKHandle v = newVolume("P");
  ASSERT_NE(tk_newtrk(1, &err, v, 0, 0, TK_TRACK_DATA_ISO9660, 1, 0), 0) << err.ErrorText;
  ASSERT_NE(tk_newtrk(1, &err, v, 0, 0, TK_TRACK_DATA_ISO9660, 2, 0), 0) << err.ErrorText;
  ASSERT_NE(tk_phystrk(1, &err, v, "", 0, 0, 0, 0, 0, 0), 0) << err.ErrorText;
  ASSERT_NE(tk_closevol(1, &err, v), 0) << err.ErrorText;
  // The saved P.VOL is edited so track 2's image reads shared/thesis.odt, and shared becomes a
  // link inside P.images to documents, so that image name leads to the user's file.
  std::string text = readFile(dir_ / "P.VOL");
  const std::size_t at = text.find("track02.iso");
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, std::strlen("track02.iso"), "shared/thesis.odt");
  writeFile(dir_ / "P.VOL", text);
  fs::create_directory_symlink(documents, dir_ / "P.images" / "shared");

  v = tk_openvol(1, &err, "P", 0);
  // The open must fail and name shared; the delete below runs only if a handle came back, so the
  // final check covers both outcomes.
  EXPECT_EQ(v, 0u);
  EXPECT_NE(std::string(err.ErrorText).find("shared"), std::string::npos) << err.ErrorText;
  if (v)
    (void)tk_deltrk(1, &err, v, 2, 1);  // what the user would do next
  EXPECT_EQ(readFile(documents / "thesis.odt"), "years of work");
}

TEST_F(VolumeLife, TrackParametersThatAreNotValidKeepTheirValuesAndAreNamed) {
  TKHandle v = newVolume("Audio");
  ASSERT_NE(tk_newtrk(1, &err, v, 0, 0, TK_TRACK_AUDIO, 1, 0), 0);
  ASSERT_NE(tk_newtrk(1, &err, v, 0, 0, TK_TRACK_AUDIO, 2, 0), 0);
  // Fields are judged one by one: a refused set still takes the valid fields and keeps only the
  // bad one. Example: on track 1 pause 100 is below 150, so the call fails, the ISRC becomes
  // GBAYE6700150 and the pause stays at the 200 set by the row before. Rows run in order and build
  // on each other; track 2 takes pause 0, and 4501 is above the allowed 4500.
  struct Case {
    const char* name;
    uint16_t track;
    const char* isrc;
    uint16_t pause;
    bool ok;
    const char* isrcAfter;
    uint16_t pauseAfter;
  } cases[] = {
      {"valid on track 1", 1, "GBAYE6700149", 200, true, "GBAYE6700149", 200},
      {"pause below 150 on track 1", 1, "GBAYE6700150", 100, false, "GBAYE6700150", 200},
      {"pause 0 on track 2", 2, "", 0, true, "", 0},
      {"pause above 4500 on track 2", 2, "", 4501, false, "", 0},
      {"ISRC too short", 2, "GBAYE67", 75, false, "", 75},
      {"ISRC with lower case country", 2, "gbAYE6700149", 75, false, "", 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(tk_seltrk(1, &err, v, c.track, 0), 0);
    TrackParams_t p{};
    // p starts from the engine's current values, so only ISRC and PauseFrames differ from what it
    // holds.
    ASSERT_NE(tk_gettrackparms(1, &err, v, &p), 0);
    std::strcpy(p.ISRC, c.isrc);
    p.PauseFrames = c.pause;
    EXPECT_EQ(tk_settrackparms(1, &err, v, &p) != 0, c.ok) << err.ErrorText;
    if (!c.ok) {
      EXPECT_EQ(field(err.ErrorCode), TK_ERR_INVALID_ARGUMENT);
    }
    ASSERT_NE(tk_gettrackparms(1, &err, v, &p), 0);
    EXPECT_STREQ(p.ISRC, c.isrcAfter);
    EXPECT_EQ(field(p.PauseFrames), c.pauseAfter);
  }
}

TEST_F(VolumeLife, VolumeKindFollowsTheTracksAndTheMediumTheOptions) {
  // Track types are raw numbers cast to TKTrackType, and the expected kind and flags are pinned
  // per row; each row makes its own volume K0, K1 and so on, so no row sees another's tracks.
  struct Case {
    const char* name;
    uint32_t options;
    std::vector<int32_t> types;
    int32_t kind;
    uint32_t flags;
  } cases[] = {
      {"empty CD", 0, {}, 0, 0},
      {"data DVD dual layer", 0x2, {2}, 1, 0x10 | 0x800},
      {"mixed mode", 0, {2, 200}, 5, 0},
      {"XA and audio", 0, {110, 200}, 11, 0},
      {"audio only on Blu-ray", 0x1000, {200, 200}, 2, 0x8},
      {"HD DVD", 0x10, {40}, 1, 0x4},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKHandle v = newVolume(("K" + std::to_string(n++)).c_str(), 0, c.options);
    for (int32_t type : c.types)
      ASSERT_NE(tk_newtrk(1, &err, v, 0, 0, static_cast<TKTrackType>(type), 0, 0), 0);
    CurVolumeInfo_t info{};
    ASSERT_NE(tk_getvolinfo(1, &err, v, &info), 0);
    EXPECT_EQ(field(info.VolumeKind), c.kind);
    EXPECT_EQ(field(info.VolumeFlags), c.flags);
    EXPECT_NE(tk_closevol(1, &err, v), 0);
  }
}

// A volume's CD-Text entries stay with their tracks: a data track put before
// three titled audio tracks pushes their texts up by one, an appended track
// moves none, and a deleted track takes its entry along while the entries
// after it follow their tracks down. The last track number counts along;
// the disc's texts stay as they are.
TEST_F(VolumeLife, CdTextEntriesFollowTheirTracksThroughInsertsAndDeletes) {
  TKHandle v = newVolume("Album");
  for (int i = 0; i < 3; ++i)
    ASSERT_NE(tk_newtrk(1, &err, v, 0, 0, TK_TRACK_AUDIO, 0, 0), 0) << err.ErrorText;
  auto block = std::make_unique<TKCDTextDiscInfo_t>();
  std::strcpy(block->Disc.Title, "Harbour Lights");
  // Entries are indexed by track number from 1; only the first character of each title is set, and
  // that is all the check reads.
  for (int n = 1; n <= 3; ++n)
    block->Entries[n].Title[0] = static_cast<char>('A' + n - 1);
  block->LastTrack = 3;
  block->Enabled = 1;
  ASSERT_NE(tk_addcdtext(1, &err, v, block.get()), 0);

  // Each step runs on the state the previous one left. Example: inserting audio as track 3 into
  // -ABC- moves B and C up to 4 and 5 and leaves entry 3 empty, -A-BC with last track 5; deleting
  // track 4 then takes B's entry and moves C down, -A-C-.
  struct Step {
    const char* name;
    std::function<int()> call;
    const char* titles;  // entries 1 to 5, '-' for an empty one
    int lastTrack;
  } steps[] = {
      {"data track inserted as track 1",
       [&] { return tk_newtrk(1, &err, v, 0, 0, TK_TRACK_DATA_ISO9660, 1, 0); }, "-ABC-", 4},
      {"audio track appended", [&] { return tk_newtrk(1, &err, v, 0, 0, TK_TRACK_AUDIO, 0, 0); },
       "-ABC-", 4},
      {"audio track inserted as track 3",
       [&] { return tk_newtrk(1, &err, v, 0, 0, TK_TRACK_AUDIO, 3, 0); }, "-A-BC", 5},
      {"track 4 deleted", [&] { return tk_deltrk(1, &err, v, 4, 1); }, "-A-C-", 4},
      {"the data track deleted", [&] { return tk_deltrk(1, &err, v, 1, 1); }, "A-C--", 3},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    ASSERT_NE(step.call(), 0) << err.ErrorText;
    ASSERT_NE(tk_getcdtext(1, &err, v, block.get()), 0);
    std::string titles;
    for (int n = 1; n <= 5; ++n)
      titles += block->Entries[n].Title[0] ? block->Entries[n].Title[0] : '-';
    EXPECT_EQ(titles, step.titles);
    EXPECT_EQ(block->LastTrack, step.lastTrack);
    // The disc title and the Enabled flag must stay as set through every insert and delete.
    EXPECT_STREQ(block->Disc.Title, "Harbour Lights");
    EXPECT_EQ(block->Enabled, 1);
  }
  EXPECT_NE(tk_closevol(1, &err, v), 0);
}

}  // namespace
