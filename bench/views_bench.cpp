// The project tree and the track list at scale, over the real engine and
// offscreen:
// - a data project of 100,000 files in 10,000 folders, its tree (with the
//   file list beside it) rebuilt after a change to the volume, beside the
//   engine's own listing of every folder (goal: under 0.5 s);
// - an audio project of 99 tracks, each with CD-Text, its track list
//   filled, beside the engine's own reads of the same tracks and CD-Text
//   (goal: under 50 ms).
// A plain program: the best of a few runs is printed. The host files are
// made once in KELN_BENCH_DIR (default: a folder in /tmp) and kept.
#include <bench/projectbench.h>
#include <controls/audio/testing/audiofixtures.h>
#include <kelnapi/disctrackimage.h>
#include <kelnapi/kelnapi.h>

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <project/model/kelndoc.h>
#include <project/views/viewimagefilelist.h>
#include <project/views/viewimagetracklist.h>
#include <project/views/viewimagetree.h>

namespace fs = std::filesystem;

namespace {

using keln::bench::Need;

constexpr int kTopFolders = 100;
constexpr int kSubFolders = 99;  // 100 + 100 * 99 = 10,000 folders
constexpr int kFilesPerFolder = 10;
constexpr int kTracks = 99;
constexpr int kRuns = 5;

fs::path benchRoot() {
  return keln::bench::BenchRoot("keln-views-bench");
}

void fillFolder(const fs::path& folder) {
  fs::create_directories(folder);
  for (int f = 0; f < kFilesPerFolder; ++f)
    std::ofstream(folder / ("file" + std::to_string(f) + ".txt")) << "x";
}

// 10,000 folders of 10 files each: 100 at the top, each holding 99; made once.
fs::path makeTree() {
  const fs::path tree = benchRoot() / "tree";
  const fs::path done = benchRoot() / "tree.done";
  if (fs::exists(done))
    return tree;
  fs::remove_all(tree);
  for (int t = 0; t < kTopFolders; ++t) {
    const fs::path top = tree / ("top" + std::to_string(t));
    fillFolder(top);
    for (int s = 0; s < kSubFolders; ++s)
      fillFolder(top / ("sub" + std::to_string(s)));
  }
  std::ofstream(done) << "made\n";
  return tree;
}

// Every folder of the current track listed by the engine itself (the
// track's own calls, not the document's), depth first.
int walk(CDiscTrackImage& track, int* folders) {
  std::vector<std::string> names;
  int entries = 0;
  FileInfo_t info{};
  TKError_t err{};
  for (bool more = track.mf_GetFirstFile(&info, &err) != 0; more;
       more = track.mf_GetNextFile(&info, &err) != 0) {
    ++entries;
    if (info.IsDirectory)
      names.emplace_back(info.FileName);
  }
  for (const std::string& name : names) {
    ++*folders;
    // A folder the engine has just listed; one it refuses adds no entries.
    if (!track.mf_ChangeDir(name.c_str(), &err))
      continue;
    entries += walk(track, folders);
    // The parent of the folder just entered is always there.
    (void)track.mf_ChangeDir("..", &err);
  }
  return entries;
}

void treeRebuild() {
  const fs::path hostTree = makeTree();
  keln::bench::BenchProject project(benchRoot(), "Folders", 12);
  project::CKelnDoc& doc = project.Doc();
  doc.RefreshProject(false);
  if (!doc.OpenTrack(1) || !doc.CopyTreeToImage(hostTree.string(), "\\TREE")) {
    std::fprintf(stderr, "the tree could not be added\n");
    std::exit(1);
  }
  Need(doc.ChangeDirectory("\\"), "the root");
  int folders = 0, entries = 0;
  const double engine = keln::bench::BestOf(kRuns, [&] {
    folders = 0;
    Need(doc.ChangeDirectory("\\"), "the root");
    return keln::bench::SecondsOf([&] { entries = walk(*doc.TrackImage(), &folders); });
  });
  Need(doc.ChangeDirectory("\\"), "the root");
  std::printf("engine listing of every folder (%d folders, %d entries): %.3f s\n", folders, entries,
              engine);

  QWidget parent;
  parent.resize(1000, 700);
  project::CViewImageTree& tree = project.Show<project::CViewImageTree>(parent, 500);
  project.Show<project::CViewImageFileList>(parent, 500);
  int change = 0;
  const double rebuilt = keln::bench::BestOf(kRuns, [&] {
    return keln::bench::SecondsOf([&] {
      Need(doc.ChangeDirectory("\\"), "the root");
      Need(doc.NewDirectory("changed" + std::to_string(++change)), "a new folder");
      doc.RefreshProject(true);
      keln::bench::BenchProject::Settle(tree);
    });
  });
  std::printf(
      "tree and file list rebuilt after a change: %.4f s (%.2fx the engine's listing; "
      "goal: under 0.5 s)\n",
      rebuilt, rebuilt / engine);
  project.Forget();
}

void trackListFill() {
  keln::bench::BenchProject project(benchRoot(), "Tracks", 20);
  project::CKelnDoc& doc = project.Doc();
  const fs::path tone = benchRoot() / "tone.wav";
  keln::controls::testing::WriteToneWave(tone, {44100, 2, 16, 0.2, 440.0});
  for (int n = 1; n <= kTracks; ++n) {
    if (!doc.NewVirtualTrack(200, static_cast<uint16_t>(n), false, 150, 0) ||
        !doc.CopyFileToImage(tone.string())) {
      std::fprintf(stderr, "track %d could not be made\n", n);
      std::exit(1);
    }
  }
  doc.RefreshProject(false);
  auto text = std::make_unique<TKCDTextDiscInfo_t>();
  Need(doc.GetCDText(*text), "reading the CD-Text");
  text->Enabled = 1;
  text->LastTrack = kTracks;
  for (int n = 1; n <= kTracks; ++n) {
    std::snprintf(text->Entries[n].Title, sizeof text->Entries[n].Title, "Title of track %d", n);
    std::snprintf(text->Entries[n].Performer, sizeof text->Entries[n].Performer, "Performer %d", n);
  }
  Need(doc.AddCDText(*text), "storing the CD-Text");

  const double engine = keln::bench::BestOf(kRuns, [&] {
    return keln::bench::SecondsOf([&] {
      auto read = std::make_unique<TKCDTextDiscInfo_t>();
      Need(doc.GetCDText(*read), "reading the CD-Text");
      TrackParams_t params{};
      for (int n = 1; n <= kTracks; ++n) {
        Need(doc.OpenTrack(n), "selecting a track");
        doc.GetTrackParams(params);
      }
    });
  });
  std::printf("engine reads of %d tracks and their CD-Text: %.4f s\n", kTracks, engine);

  QWidget parent;
  parent.resize(1000, 700);
  project::CViewImageTrackList& list = project.Show<project::CViewImageTrackList>(parent, 500);
  const double filled = keln::bench::BestOf(kRuns, [&] {
    return keln::bench::SecondsOf([&] {
      list.Refresh();
      keln::bench::BenchProject::Settle(list);
    });
  });
  if (list.GetListCtrl().GetItemCount() != kTracks)
    std::fprintf(stderr, "the list shows %d rows\n", list.GetListCtrl().GetItemCount());
  std::printf(
      "track list of %d tracks with CD-Text filled: %.4f s (%.2fx the engine's reads; "
      "goal: under 0.05 s)\n",
      kTracks, filled, filled / engine);
  project.Forget();
}

}  // namespace

int main(int argc, char** argv) {
  keln::bench::PrepareProjectBench(benchRoot());
  QApplication qt(argc, argv);
  apptest::EnglishTexts texts;
  if (!keln::bench::TextsFound(texts, KELN_BIN_DIR))
    return 1;
  trackListFill();
  treeRebuild();
  return 0;
}
