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
#include <bench/benchsupport.h>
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

double secondsOf(const std::function<void()>& step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double bestOf(const std::function<double()>& run) {
  double best = 1e9;
  for (int i = 0; i < kRuns; ++i)
    best = std::min(best, run());
  return best;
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

// A data project over the real engine, with the scripted document UI; each
// of a name of its own in a working folder that main empties first.
class Project {
 public:
  explicit Project(const std::string& base) {
    static int made = 0;
    const std::string name = base + std::to_string(++made);
    const fs::path work = benchRoot() / "work";
    fs::create_directories(work);
    api_.mf_LoadLib();
    SUserFunc callbacks{};
    TKError_t err{};
    if (!api_.mf_Initialize(&callbacks, LANG_ENGLISH, &err) ||
        !api_.mf_SetCurrentWorkingDirectory(work.c_str(), &err)) {
      std::fprintf(stderr, "the engine did not start: %s\n", err.ErrorText);
      std::exit(1);
    }
    host_.api = &api_;
    project::NewProjectChoices c;
    c.projectType = 12;
    c.folder = work.string();
    c.name = name;
    dialogs_.newProject = [c](int32_t) { return std::optional<project::NewProjectChoices>(c); };
    host_.projectType = c.projectType;
    doc_ = std::make_unique<project::CKelnDoc>(host_, ui_, dialogs_);
    std::string path;
    if (!doc_->NewProject(path) || (doc_->RefreshProject(false), !doc_->OpenTrack(1))) {
      std::fprintf(stderr, "the project %s could not be made\n", name.c_str());
      std::exit(1);
    }
    // With Rock Ridge the list has its three more columns (mode, owner,
    // group), which are sorted too.
    TrackParams_t params{};
    if (!doc_->TrackImage()->mf_GetParams(&params, &err) ||
        (params.AddRockRidgeInfo = 1, !doc_->TrackImage()->mf_SetParams(params, &err))) {
      std::fprintf(stderr, "Rock Ridge could not be set: %s\n", err.ErrorText);
      std::exit(1);
    }
    doc_->RefreshTrackInfo();
  }
  ~Project() { doc_.reset(); }

  project::CKelnDoc& Doc() { return *doc_; }

  // The view as the frame makes it, shown, its first layout and paint done.
  std::unique_ptr<project::CViewImageFileList> Show(QWidget& parent) {
    auto list = std::make_unique<project::CViewImageFileList>();
    ui::CreateContext context;
    context.document = doc_.get();
    list->Create(&parent, context);
    list->GetSafeHwnd()->resize(1000, 700);
    parent.show();
    list->SendInitialUpdate();
    Settle(*list);
    return list;
  }
  static void Settle(project::CViewImageFileList& list) {
    QApplication::processEvents();
    list.GetSafeHwnd()->repaint();
    QApplication::processEvents();
  }

 private:
  CKELNApi api_;
  project::testing::TestHost host_;
  project::testing::ScriptedDocumentUI ui_;
  project::DocumentDialogs dialogs_;
  std::unique_ptr<project::CKelnDoc> doc_;
};

double engineListing(project::CKelnDoc& doc) {
  int count = 0;
  const double seconds = secondsOf([&] {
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
  const double engine = bestOf([&] { return engineListing(project.Doc()); });
  std::printf("engine listing of %d entries: %.3f s\n", kListed, engine);

  uint64_t held = 0;
  const double shown = bestOf([&] {
    QWidget parent;
    parent.resize(1000, 700);
    malloc_trim(0);
    const uint64_t before = keln::bench::ResidentBytes();
    std::unique_ptr<project::CViewImageFileList> list;
    const double s = secondsOf([&] { list = project.Show(parent); });
    held = keln::bench::ResidentBytes() - std::min(before, keln::bench::ResidentBytes());
    if (list->GetListCtrl().GetItemCount() != kListed)
      std::fprintf(stderr, "the list shows %d rows\n", list->GetListCtrl().GetItemCount());
    return s;
  });
  std::printf(
      "shown (snapshot, fill, first paint): %.3f s (%.1fx the engine's listing), "
      "%.1f MiB more held (goal: under 1 s, under 100 MiB)\n",
      shown, shown / engine, static_cast<double>(held) / (1 << 20));

  QWidget parent;
  parent.resize(1000, 700);
  std::unique_ptr<project::CViewImageFileList> list = project.Show(parent);
  const char* const kColumns[] = {"name",         "size",       "type",    "date",
                                  "start sector", "attributes", "new/old", "Rock Ridge mode",
                                  "owner",        "group"};
  for (int column = 0; column < 10; ++column) {
    // Two clicks on a column sort it both ways; the slower one counts.
    double worst = 0;
    for (int click = 0; click < 2; ++click) {
      worst = std::max(worst, secondsOf([&] {
                         list->OnHeaderItemClick(column);
                         Project::Settle(*list);
                       }));
    }
    std::printf("sorted by %s: %.3f s (goal: under 1 s)\n", kColumns[column], worst);
  }
}

void dropping() {
  const fs::path folder = makeFolder("dropped", kDropped);
  const std::vector<std::string> files = filesOf(folder);

  const double engine = bestOf([&] {
    Project project("EngineCopies");
    return secondsOf([&] {
      for (const std::string& f : files)
        project.Doc().CopyFileToImage(f);
    });
  });
  std::printf("engine copies of %d files: %.3f s\n", kDropped, engine);

  const double dropped = bestOf([&] {
    Project project("Dropped");
    QWidget parent;
    parent.resize(1000, 700);
    std::unique_ptr<project::CViewImageFileList> list = project.Show(parent);
    const double s = secondsOf([&] {
      list->AddFiles(files);
      Project::Settle(*list);
    });
    if (list->GetListCtrl().GetItemCount() != kDropped)
      std::fprintf(stderr, "the list shows %d rows after the drop\n",
                   list->GetListCtrl().GetItemCount());
    return s;
  });
  std::printf(
      "%d dropped files added and shown: %.3f s (%.1fx the engine's copies; "
      "goal: under 3 s)\n",
      kDropped, dropped, dropped / engine);
}

}  // namespace

int main(int argc, char** argv) {
  // Each figure shows as soon as it is known.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const fs::path state = benchRoot() / "state";
  fs::create_directories(state);
  setenv("KELN_ENGINE_STATE", state.c_str(), 1);
  fs::remove_all(benchRoot() / "work");
  unsetenv("KELN_ENGINE_WORLD");
  QApplication qt(argc, argv);
  apptest::EnglishTexts texts;
  if (!texts.ok()) {
    std::fprintf(stderr, "the English texts were not found in %s\n", KELN_BIN_DIR);
    return 1;
  }
  listingAndSorting();
  dropping();
  return 0;
}
