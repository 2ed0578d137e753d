#pragma once
// What the project views' benchmarks share: timing a step, the best of a
// few runs, a project over the real engine with the scripted document UI
// and its views shown offscreen, and the start of such a program.
#include <bench/benchsupport.h>
#include <kelnapi/kelnapi.h>
#include <kelnui/view.h>

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <app/testing/englishtexts.h>
#include <project/model/kelndoc.h>
#include <project/model/testing/scripteddocumentui.h>
#include <project/model/testing/testhost.h>

namespace keln::bench {

inline double SecondsOf(const std::function<void()>& step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double BestOf(int runs, const std::function<double()>& run) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i)
    best = std::min(best, run());
  return best;
}

// A new project of `type` over the real engine, named `base` and a number
// of its own, in the working folder under `root` (which the program's
// start empties).
class BenchProject {
 public:
  BenchProject(const std::filesystem::path& root, const std::string& base, int32_t type) {
    static int made = 0;
    const std::string name = base + std::to_string(++made);
    const std::filesystem::path work = root / "work";
    std::filesystem::create_directories(work);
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
  ~BenchProject() {
    views_.clear();
    doc_.reset();
  }

  project::CKelnDoc& Doc() { return *doc_; }

  // A view as the frame makes it, shown in `parent`, its first layout and
  // paint done; it lives as long as the project.
  template <typename V>
  V& Show(QWidget& parent, int width = 1000, int height = 700) {
    auto view = std::make_unique<V>();
    ui::CreateContext context;
    context.document = doc_.get();
    Need(view->Create(&parent, context), "making a view");
    view->GetSafeHwnd()->resize(width, height);
    parent.show();
    view->SendInitialUpdate();
    V& shown = *view;
    views_.push_back(std::move(view));
    Settle(shown);
    return shown;
  }
  // Lets the views lay out and paint.
  static void Settle(ui::View& view) {
    QApplication::processEvents();
    view.GetSafeHwnd()->repaint();
    QApplication::processEvents();
  }
  // Lets go of the views shown so far.
  void Forget() { views_.clear(); }

 private:
  CKELNApi api_;
  project::testing::TestHost host_;
  project::testing::ScriptedDocumentUI ui_;
  project::DocumentDialogs dialogs_;
  std::unique_ptr<project::CKelnDoc> doc_;
  std::vector<std::unique_ptr<ui::View>> views_;
};

// Offscreen, the engine's state under `root` and its built-in world, an
// empty working folder; false (said on stderr) when the English texts are
// missing. Call before making the QApplication; keep `texts` alive.
inline void PrepareProjectBench(const std::filesystem::path& root) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const std::filesystem::path state = root / "state";
  std::filesystem::create_directories(state);
  setenv("KELN_ENGINE_STATE", state.c_str(), 1);
  std::filesystem::remove_all(root / "work");
  unsetenv("KELN_ENGINE_WORLD");
}

inline bool TextsFound(const apptest::EnglishTexts& texts, const char* binDir) {
  if (!texts.ok())
    std::fprintf(stderr, "the English texts were not found in %s\n", binDir);
  return texts.ok();
}

}  // namespace keln::bench
