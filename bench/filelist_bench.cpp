// The data project's file list at scale, over the real engine and offscreen:
// - a folder of 100,000 entries in a data track shown (the snapshot taken,
//   the rows filled, the first layout and paint), beside the engine's own
//   listing of the same folder, with the memory the shown list holds
//   (goal: under 1 s and under 100 MiB more);
// - the shown list sorted by each column, the three Rock Ridge ones too,
//   the first paint included (goal: each under 1 s);
// - 10,000 files dropped on the list and added, beside the engine's own
//   copies of the same files (goal: under 3 s).
// A plain program: each step runs on fresh windows, as a user's list would
// be filled once, and the best of a few runs is printed. The host files are
// made once in KELN_BENCH_DIR (default: a folder in /tmp) and kept.
#include <bench/projectbench.h>
#include <kelnapi/kelnapi.h>
#include <kelnui/listctrl.h>
#include <kelnui/view.h>

#include <QApplication>
#include <QWidget>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <app/testing/englishtexts.h>
#include <project/model/kelndoc.h>
#include <project/model/testing/scripteddocumentui.h>
#include <project/model/testing/testhost.h>
#include <project/views/viewimagefilelist.h>

namespace fs = std::filesystem;

namespace {

constexpr int kListed = 100000;
constexpr int kDropped = 10000;
constexpr int kRuns = 3;

fs::path benchRoot() {
  return keln::bench::BenchRoot("keln-filelist-bench");
}

// One folder of `count` files of a few bytes each, sizes and names varied
// so that every column sorts for real; made once.
fs::path makeFolder(const std::string& name, int count) {
  const fs::path folder = benchRoot() / name;
  const fs::path done = benchRoot() / (name + ".done");
  if (fs::exists(done))
    return folder;
  fs::remove_all(folder);
  fs::create_directories(folder);
  static const char* const kExtensions[] = {".txt", ".dat", ".wav", ".jpg", ".bin"};
  for (int i = 0; i < count; ++i) {
    char file[48];
    std::snprintf(file, sizeof file, "entry%06d%s", (i * 7919) % count, kExtensions[i % 5]);
    std::ofstream(folder / file, std::ios::binary) << std::string(static_cast<size_t>(i % 97), 'x');
  }
  std::ofstream(done) << "made\n";
  return folder;
}

std::vector<std::string> filesOf(const fs::path& folder) {
  std::vector<std::string> paths;
  for (const auto& e : fs::directory_iterator(folder))
    paths.push_back(e.path().string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

// A data project over the real engine, its track 1 open.
class Project : public keln::bench::BenchProject {
 public:
  explicit Project(const std::string& base) : BenchProject(benchRoot(), base, 12) {
    Doc().RefreshProject(false);
    if (!Doc().OpenTrack(1)) {
      std::fprintf(stderr, "the project's track could not be opened\n");
      std::exit(1);
    }
    // With Rock Ridge the list has its three more columns (mode, owner,
    // group), which are sorted too.
    TrackParams_t params{};
    TKError_t err{};
    if (!Doc().TrackImage()->mf_GetParams(&params, &err) ||
        (params.AddRockRidgeInfo = 1, !Doc().TrackImage()->mf_SetParams(params, &err))) {
      std::fprintf(stderr, "Rock Ridge could not be set: %s\n", err.ErrorText);
      std::exit(1);
    }
    Doc().RefreshTrackInfo();
  }
};

double engineListing(project::CKelnDoc& doc) {
  int count = 0;
  const double seconds = keln::bench::SecondsOf([&] {
    FileInfo_t info{};
    for (bool more = doc.GetFirstFile(info); more; more = doc.GetNextFile(info))
      ++count;
  });
  if (count != kListed)
    std::fprintf(stderr, "the engine listed %d entries, not %d\n", count, kListed);
  return seconds;
}

void listingAndSorting() {
  const fs::path folder = makeFolder("listed", kListed);
  Project project("Listed");
  if (!project.Doc().CopyTreeToImage(folder.string(), "\\BIG") ||
      !project.Doc().ChangeDirectory("BIG")) {
    std::fprintf(stderr, "the folder could not be added\n");
    std::exit(1);
  }
  const double engine = keln::bench::BestOf(kRuns, [&] { return engineListing(project.Doc()); });
  std::printf("engine listing of %d entries: %.3f s\n", kListed, engine);

  uint64_t held = 0;
  const double shown = keln::bench::BestOf(kRuns, [&] {
    QWidget parent;
    parent.resize(1000, 700);
    malloc_trim(0);
    const uint64_t before = keln::bench::ResidentBytes();
    project::CViewImageFileList* list = nullptr;
    const double s =
        keln::bench::SecondsOf([&] { list = &project.Show<project::CViewImageFileList>(parent); });
    held = keln::bench::ResidentBytes() - std::min(before, keln::bench::ResidentBytes());
    if (list->GetListCtrl().GetItemCount() != kListed)
      std::fprintf(stderr, "the list shows %d rows\n", list->GetListCtrl().GetItemCount());
    project.Forget();
    return s;
  });
  std::printf(
      "shown (snapshot, fill, first paint): %.3f s (%.1fx the engine's listing), "
      "%.1f MiB more held (goal: under 1 s, under 100 MiB)\n",
      shown, shown / engine, static_cast<double>(held) / (1 << 20));

  QWidget parent;
  parent.resize(1000, 700);
  project::CViewImageFileList* list = &project.Show<project::CViewImageFileList>(parent);
  const char* const kColumns[] = {"name",         "size",       "type",    "date",
                                  "start sector", "attributes", "new/old", "Rock Ridge mode",
                                  "owner",        "group"};
  for (int column = 0; column < 10; ++column) {
    // Two clicks on a column sort it both ways; the slower one counts.
    double worst = 0;
    for (int click = 0; click < 2; ++click) {
      worst = std::max(worst, keln::bench::SecondsOf([&] {
                         list->OnHeaderItemClick(column);
                         keln::bench::BenchProject::Settle(*list);
                       }));
    }
    std::printf("sorted by %s: %.3f s (goal: under 1 s)\n", kColumns[column], worst);
  }
  project.Forget();
}

void dropping() {
  const fs::path folder = makeFolder("dropped", kDropped);
  const std::vector<std::string> files = filesOf(folder);

  const double engine = keln::bench::BestOf(kRuns, [&] {
    Project project("EngineCopies");
    return keln::bench::SecondsOf([&] {
      for (const std::string& f : files) {
        if (!project.Doc().CopyFileToImage(f)) {
          std::fprintf(stderr, "%s could not be added\n", f.c_str());
          std::exit(1);
        }
      }
    });
  });
  std::printf("engine copies of %d files: %.3f s\n", kDropped, engine);

  const double dropped = keln::bench::BestOf(kRuns, [&] {
    Project project("Dropped");
    QWidget parent;
    parent.resize(1000, 700);
    project::CViewImageFileList* list = &project.Show<project::CViewImageFileList>(parent);
    const double s = keln::bench::SecondsOf([&] {
      list->AddFiles(files);
      keln::bench::BenchProject::Settle(*list);
    });
    if (list->GetListCtrl().GetItemCount() != kDropped)
      std::fprintf(stderr, "the list shows %d rows after the drop\n",
                   list->GetListCtrl().GetItemCount());
    project.Forget();
    return s;
  });
  std::printf(
      "%d dropped files added and shown: %.3f s (%.1fx the engine's copies; "
      "goal: under 3 s)\n",
      kDropped, dropped, dropped / engine);
}

}  // namespace

int main(int argc, char** argv) {
  keln::bench::PrepareProjectBench(benchRoot());
  QApplication qt(argc, argv);
  apptest::EnglishTexts texts;
  if (!keln::bench::TextsFound(texts, KELN_BIN_DIR))
    return 1;
  listingAndSorting();
  dropping();
  return 0;
}
