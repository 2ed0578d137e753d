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
#include <bench/benchsupport.h>
#include <controls/audio/testing/audiofixtures.h>
#include <kelnapi/disctrackimage.h>
#include <kelnapi/kelnapi.h>
#include <kelnui/view.h>

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include <project/views/viewimagetracklist.h>
#include <project/views/viewimagetree.h>

namespace fs = std::filesystem;

namespace {

constexpr int kTopFolders = 100;
constexpr int kSubFolders = 99;  // 100 + 100 * 99 = 10,000 folders
constexpr int kFilesPerFolder = 10;
constexpr int kTracks = 99;
constexpr int kRuns = 5;

fs::path benchRoot() {
  return keln::bench::BenchRoot("keln-views-bench");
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

// A project over the real engine with the scripted document UI.
class Project {
 public:
  Project(const std::string& base, int32_t type) {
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
    c.projectType = type;
    c.folder = work.string();
    c.name = name;
    dialogs_.newProject = [c](int32_t) { return std::optional<project::NewProjectChoices>(c); };
    host_.projectType = type;
    doc_ = std::make_unique<project::CKelnDoc>(host_, ui_, dialogs_);
    std::string path;
    if (!doc_->NewProject(path)) {
      std::fprintf(stderr, "the project %s could not be made\n", name.c_str());
      std::exit(1);
    }
  }
  ~Project() {
    views_.clear();
    doc_.reset();
  }

  project::CKelnDoc& Doc() { return *doc_; }

  template <typename V>
  V& Show(QWidget& parent) {
    auto view = std::make_unique<V>();
    ui::CreateContext context;
    context.document = doc_.get();
    view->Create(&parent, context);
    view->GetSafeHwnd()->resize(500, 700);
    parent.show();
    view->SendInitialUpdate();
    V& shown = *view;
    views_.push_back(std::move(view));
    Settle();
    return shown;
  }
  static void Settle() {
    QApplication::processEvents();
    QApplication::processEvents();
  }

 private:
  CKELNApi api_;
  project::testing::TestHost host_;
  project::testing::ScriptedDocumentUI ui_;
  project::DocumentDialogs dialogs_;
  std::unique_ptr<project::CKelnDoc> doc_;
  std::vector<std::unique_ptr<ui::View>> views_;
};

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
    track.mf_ChangeDir(name.c_str(), &err);
    entries += walk(track, folders);
    track.mf_ChangeDir("..", &err);
  }
  return entries;
}

void treeRebuild() {
  const fs::path tree = makeTree();
  Project project("Folders", 12);
  project::CKelnDoc& doc = project.Doc();
  doc.RefreshProject(false);
  if (!doc.OpenTrack(1) || !doc.CopyTreeToImage(tree.string(), "\\TREE")) {
    std::fprintf(stderr, "the tree could not be added\n");
    std::exit(1);
  }
  doc.ChangeDirectory("\\");
  int folders = 0, entries = 0;
  const double engine = bestOf([&] {
    folders = 0;
    doc.ChangeDirectory("\\");
    return secondsOf([&] { entries = walk(*doc.TrackImage(), &folders); });
  });
  doc.ChangeDirectory("\\");
  std::printf("engine listing of every folder (%d folders, %d entries): %.3f s\n", folders, entries,
              engine);

  QWidget parent;
  parent.resize(1000, 700);
  project.Show<project::CViewImageTree>(parent);
  project.Show<project::CViewImageFileList>(parent);
  int change = 0;
  const double rebuilt = bestOf([&] {
    return secondsOf([&] {
      doc.ChangeDirectory("\\");
      doc.NewDirectory("changed" + std::to_string(++change));
      doc.RefreshProject(true);
      Project::Settle();
    });
  });
  std::printf(
      "tree and file list rebuilt after a change: %.4f s (%.2fx the engine's listing; "
      "goal: under 0.5 s)\n",
      rebuilt, rebuilt / engine);
}

void trackListFill() {
  Project project("Tracks", 20);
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
  doc.GetCDText(*text);
  text->Enabled = 1;
  text->LastTrack = kTracks;
  for (int n = 1; n <= kTracks; ++n) {
    std::snprintf(text->Entries[n].Title, sizeof text->Entries[n].Title, "Title of track %d", n);
    std::snprintf(text->Entries[n].Performer, sizeof text->Entries[n].Performer, "Performer %d", n);
  }
  doc.AddCDText(*text);

  const double engine = bestOf([&] {
    return secondsOf([&] {
      auto read = std::make_unique<TKCDTextDiscInfo_t>();
      doc.GetCDText(*read);
      TrackParams_t params{};
      for (int n = 1; n <= kTracks; ++n) {
        doc.OpenTrack(n);
        doc.GetTrackParams(params);
      }
    });
  });
  std::printf("engine reads of %d tracks and their CD-Text: %.4f s\n", kTracks, engine);

  QWidget parent;
  parent.resize(1000, 700);
  project::CViewImageTrackList& list = project.Show<project::CViewImageTrackList>(parent);
  const double filled = bestOf([&] {
    return secondsOf([&] {
      list.Refresh();
      Project::Settle();
    });
  });
  if (list.GetListCtrl().GetItemCount() != kTracks)
    std::fprintf(stderr, "the list shows %d rows\n", list.GetListCtrl().GetItemCount());
  std::printf(
      "track list of %d tracks with CD-Text filled: %.4f s (%.2fx the engine's reads; "
      "goal: under 0.05 s)\n",
      kTracks, filled, filled / engine);
}

}  // namespace

int main(int argc, char** argv) {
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
  trackListFill();
  treeRebuild();
  return 0;
}
