// DVD players read a title set's files as one run in a fixed order; the
// order must not depend on the order the files were added in or on case.

#include <gtest/gtest.h>

#include "udf/udfimage.h"
#include "udftestsupport.h"

using namespace keln::tk::image;
using namespace keln::udftest;

namespace {

std::unique_ptr<ImageNode> sizedFile(const std::string& name) {
  auto n = std::make_unique<ImageNode>();
  n->name = name;
  n->size = 2048;
  return n;
}

std::vector<std::string> names(const std::vector<const ImageNode*>& nodes) {
  std::vector<std::string> out;
  for (const ImageNode* n : nodes)
    out.push_back(n->name);
  return out;
}

}  // namespace

TEST(DvdFileOrder, TitleSetsFollowTheManagerInIfoVobBupOrder) {
  auto root = folderNode("");
  add(*root, sizedFile("README.TXT"));
  ImageNode* video = add(*root, folderNode("video_ts"));
  for (const char* name :
       {"VTS_02_0.BUP", "VTS_01_2.VOB", "vts_01_0.ifo", "VIDEO_TS.BUP", "VTS_01_1.VOB",
        "VTS_10_0.IFO", "VIDEO_TS.VOB", "VTS_01_0.BUP", "VTS_02_1.VOB", "VTS_01_0.VOB",
        "VIDEO_TS.IFO", "VTS_02_0.IFO", "NOTES.TXT", "VTS_10_1.VOB", "VTS_10_0.BUP"})
    add(*video, sizedFile(name));
  add(*video, folderNode("EXTRA"));  // folders are not part of the run
  ImageNode* audio = add(*root, folderNode("AUDIO_TS"));
  for (const char* name : {"ATS_01_1.AOB", "AUDIO_TS.IFO", "ATS_01_0.BUP", "ATS_01_0.IFO"})
    add(*audio, sizedFile(name));

  const std::vector<std::string> expected = {
      "AUDIO_TS.IFO", "ATS_01_0.IFO", "ATS_01_1.AOB", "ATS_01_0.BUP", "VIDEO_TS.IFO",
      "VIDEO_TS.VOB", "VIDEO_TS.BUP", "vts_01_0.ifo", "VTS_01_0.VOB", "VTS_01_1.VOB",
      "VTS_01_2.VOB", "VTS_01_0.BUP", "VTS_02_0.IFO", "VTS_02_1.VOB", "VTS_02_0.BUP",
      "VTS_10_0.IFO", "VTS_10_1.VOB", "VTS_10_0.BUP", "NOTES.TXT"};
  EXPECT_EQ(names(dvdFileOrder(*root)), expected);
}

TEST(DvdFileOrder, OnlyTheRootFoldersCount) {
  auto root = folderNode("");
  ImageNode* nested = add(*root, folderNode("backup"));
  ImageNode* video = add(*nested, folderNode("VIDEO_TS"));
  add(*video, sizedFile("VIDEO_TS.IFO"));
  EXPECT_TRUE(dvdFileOrder(*root).empty());
}
