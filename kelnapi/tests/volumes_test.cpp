// Deleting volume files by host path and by name, the volume list, and the
// conversion to physical images as the engine sees the calls.
#include "enginefixture.h"

#include <kelntk32/errors.h>

#include <testsupport/cdwave.h>
#include <testsupport/hermetic.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace kelnapi_test;

namespace {

// The head of a volume file in the engine's own format: enough for the list
// and for deleting by name.
void makeVolume(const fs::path& folder, const std::string& fileName) {
  // The file holds only a header, which is enough for the list and for deleting by name.
  std::ofstream(folder / fileName) << "KELNVOL 1\nflags=16\nsize=1000\n";
}

std::string workingFolderOf(CKELNApi& api) {
  char buffer[KELN_PATH_SIZE];
  TKError_t err{};
  // On failure this returns an empty string, so comparing it with the working folder fails instead
  // of reading an unfilled buffer.
  return api.mf_GetCurrentWorkingDirectory(buffer, sizeof buffer, &err) ? buffer : "";
}

// The fixture adds nothing. Each test starts its own CKELNApi and working folder.
class VolumesTest : public EngineTest {};

TEST_F(VolumesTest, DeleteVolPathFormsKeepTheWorkingFolder) {
  CKELNApi api;
  start(api);
  const fs::path work = useFreshWorkingFolder(api, "work");
  const fs::path other = keln::test::freshFolder("other");
  fs::create_directories(other / "sub.dir");

  struct Case {
    const char* name;
    fs::path volumeFolder;
    std::string fileName;
    std::string path;
  } cases[] = {
      {"bare name in the working folder", work, "BARE.VOL", "BARE.VOL"},
      {"absolute path elsewhere", other, "ABS.VOL", (other / "ABS.VOL").string()},
      {"extension in another case", other, "lower.vol", (other / "lower.vol").string()},
      {"dotted folder, name without extension", other / "sub.dir", "PLAIN.VOL",
       (other / "sub.dir" / "PLAIN").string()},
  };
  for (const auto& c : cases) {
    makeVolume(c.volumeFolder, c.fileName);
    TKError_t err{};
    EXPECT_TRUE(api.mf_DeleteVolPath(c.path.c_str(), &err)) << c.name << ": " << err.ErrorText;
    EXPECT_FALSE(fs::exists(c.volumeFolder / c.fileName)) << c.name;
    // After every form the working folder is back where it was before the delete.
    EXPECT_EQ(workingFolderOf(api), work.string()) << c.name;
  }
}

TEST_F(VolumesTest, DeleteVolPathFailuresLeaveTheWorkingFolder) {
  CKELNApi api;
  start(api);
  const fs::path work = useFreshWorkingFolder(api, "work");
  const fs::path other = keln::test::freshFolder("other");
  makeVolume(work, "KEEP.VOL");

  struct Case {
    const char* name;
    std::string path;
  } cases[] = {
      {"no such volume elsewhere", (other / "MISSING.VOL").string()},
      {"no such folder", (other / "nowhere" / "KEEP.VOL").string()},
      {"empty path", ""},
      {"path too long", "/" + std::string(KELN_PATH_SIZE, 'x') + "/KEEP.VOL"},
  };
  for (const auto& c : cases) {
    TKError_t err{};
    EXPECT_FALSE(api.mf_DeleteVolPath(c.path.c_str(), &err)) << c.name;
    EXPECT_NE(+err.ErrorCode, 0u) << c.name;
    EXPECT_EQ(workingFolderOf(api), work.string()) << c.name;
  }
  // Two of the paths end in KEEP.VOL. None of them may delete the copy in the working folder.
  EXPECT_TRUE(fs::exists(work / "KEEP.VOL")) << "a failed delete elsewhere never reaches here";
}

TEST_F(VolumesTest, DeleteVolPathSwitchesFolderDeletesByNameAndSwitchesBack) {
  CKELNApi api;
  start(api);
  const fs::path work = useFreshWorkingFolder(api, "work");
  const fs::path other = keln::test::freshFolder("other");
  makeVolume(other, "NAME.VOL");
  tk_trace_clear();
  ASSERT_TRUE(api.mf_DeleteVolPath((other / "NAME.VOL").c_str(), &err_)) << err_.ErrorText;
  // A delete elsewhere switches to the volume's folder, deletes by name with the extension
  // stripped, and then switches back to the working folder.
  const auto set = traceLinesOf("tk_setworkingdir");
  const auto del = traceLinesOf("tk_delvol_byname");
  ASSERT_EQ(set.size(), 2u);
  EXPECT_NE(set[0].find("path=\"" + other.string() + "\""), std::string::npos) << set[0];
  EXPECT_NE(set[1].find("path=\"" + work.string() + "\""), std::string::npos) << set[1];
  ASSERT_EQ(del.size(), 1u);
  EXPECT_EQ(del[0], "tk_delvol_byname(mode=1, name=\"NAME\", reserved=0)");
}

// A delete that leaves the volume's image folder (here a folder of the
// user's under that name) names it in the record, past the switch back:
// Delete Project shows those words.
TEST_F(VolumesTest, DeleteVolPathNamesTheImageFolderThatStays) {
  CKELNApi api;
  start(api);
  useFreshWorkingFolder(api, "work");
  const fs::path other = keln::test::freshFolder("other");
  makeVolume(other, "NAME.VOL");
  fs::create_directory(other / "NAME.images");
  std::ofstream(other / "NAME.images" / "beach.jpg") << "sand";
  TKError_t err{};
  ASSERT_TRUE(api.mf_DeleteVolPath((other / "NAME.VOL").c_str(), &err)) << err.ErrorText;
  EXPECT_EQ(+err.ErrorCode, 0u);
  // rfind with position 0 checks that the text starts with the folder's path. The delete still
  // succeeds with code 0, and the file the user put there is kept.
  EXPECT_EQ(
      std::string(err.ErrorText).rfind((other / "NAME.images").string() + " was not removed", 0),
      0u)
      << err.ErrorText;
  EXPECT_TRUE(fs::exists(other / "NAME.images" / "beach.jpg"));
}

TEST_F(VolumesTest, VolumeListAndDeleteByName) {
  CKELNApi api;
  start(api);
  const fs::path work = useFreshWorkingFolder(api, "work");
  makeVolume(work, "ONE.VOL");
  makeVolume(work, "TWO.VOL");
  _TKVDirVolumeInfo_t* list = nullptr;
  ASSERT_TRUE(api.mf_VDir(&list, &err_)) << err_.ErrorText;
  int count = 0;
  // The volume list is a chain linked through Next and ends at null.
  for (auto* v = list; v; v = v->Next)
    ++count;
  EXPECT_EQ(count, 2);
  ASSERT_TRUE(api.mf_DeleteVolName("ONE", &err_)) << err_.ErrorText;
  EXPECT_FALSE(fs::exists(work / "ONE.VOL"));
  // A second delete of the same name fails because its file is gone.
  EXPECT_FALSE(api.mf_DeleteVolName("ONE", &err_));
}

TEST_F(VolumesTest, ConvertToPhysicalOpensByNameWithoutDeviceAndStopsWhenOpenFails) {
  CKELNApi api;
  start(api);
  useFreshWorkingFolder(api, "work");
  tk_trace_clear();
  EXPECT_FALSE(api.mf_ConvertVolumeToPhysical("MISSING", &err_, 0));
  const auto lines = traceLines();
  ASSERT_EQ(lines.size(), 1u) << "nothing is converted or closed";
  // The volume is opened by name with device 0. A failed open ends the call, so no conversion or
  // close follows.
  EXPECT_EQ(lines[0], "tk_openvol(mode=1, name=\"MISSING\", device=0)");
  EXPECT_NE(+err_.ErrorCode, 0u);
}

TEST_F(VolumesTest, ConvertToPhysicalConvertsAndClosesTheVolumeItOpened) {
  CKELNApi api;
  start(api);
  const fs::path work = useFreshWorkingFolder(api, "work");
  // A volume of one audio track holding a short CD-audio WAV file.
  const fs::path wav = keln::test::freshFolder("src") / "tone.wav";
  std::ofstream(wav, std::ios::binary)
      << keln::test::cdWaveHeader(2352 * 10) << std::string(2352 * 10, '\1');
  // The volume is built and closed through the engine directly. Its calls are cleared from the
  // trace before the conversion.
  TKHandle v = tk_newvol(1, &err_, "NAME", 0, 0);
  ASSERT_NE(v, 0u) << err_.ErrorText;
  ASSERT_NE(tk_newtrk(1, &err_, v, 0, 0, TK_TRACK_AUDIO, 1, 0), 0) << err_.ErrorText;
  ASSERT_NE(tk_copy(1, &err_, v, wav.c_str()), 0) << err_.ErrorText;
  ASSERT_NE(tk_closevol(1, &err_, v), 0) << err_.ErrorText;
  tk_trace_clear();
  ASSERT_TRUE(api.mf_ConvertVolumeToPhysical("NAME", &err_, 0)) << err_.ErrorText;
  const auto lines = traceLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "tk_openvol(mode=1, name=\"NAME\", device=0)");
  const std::string physvol = "tk_physvol(mode=1, volume=";
  const std::string closevol = "tk_closevol(mode=1, volume=";
  ASSERT_EQ(lines[1].rfind(physvol, 0), 0u) << lines[1];
  ASSERT_EQ(lines[2].rfind(closevol, 0), 0u) << lines[2];
  // The handle is the text between "volume=" and the next comma. The close must name the same
  // handle, which shows that the volume opened is the one closed.
  const size_t handleEnd = lines[1].find(',', physvol.size());
  const std::string handle = lines[1].substr(physvol.size(), handleEnd - physvol.size());
  EXPECT_NE(handle, "0");
  EXPECT_EQ(lines[1].substr(physvol.size() + handle.size()),
            ", file=\"\", a=0, b=0, c=0, d=0, e=0)");
  EXPECT_EQ(lines[2], closevol + handle + ")") << "the volume it opened";
  // 44 header bytes plus 23520 bytes of samples give 23564 bytes.
  EXPECT_EQ(fs::file_size(work / "NAME.images" / "track01.wav"), 44u + 2352 * 10);
  EXPECT_TRUE(fs::exists(work / "NAME.images" / "NAME.cue"));
  // Closed again: the next open succeeds.
  TKHandle again = tk_openvol(1, &err_, "NAME", 0);
  EXPECT_NE(again, 0u) << err_.ErrorText;
  tk_closevol(1, &err_, again);
}

}  // namespace
