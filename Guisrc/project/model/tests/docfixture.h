#pragma once
// The project document over the real engine, without a window: the English
// UI texts, a working folder of the test's own, the scripted document UI
// and a host that keeps the application's project values.
#include <app/testing/englishtexts.h>
#include <kelnapi/kelnapi.h>
#include <kelntk32/trace.h>
#include <testsupport/hermetic.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <project/model/kelndoc.h>
#include <project/model/testing/scripteddocumentui.h>
#include <project/model/testing/testhost.h>

namespace project::test {

// A copy of a field of a packed record: the test macros bind their
// arguments by reference, which a packed field's alignment does not allow.
template <class T>
T Value(T v) {
  return v;
}

// The engine's call trace, one line a call.
inline std::vector<std::string> traceLines() {
  std::vector<std::string> lines;
  char line[512];
  for (int32_t i = 0; i < tk_trace_count(); ++i) {
    if (tk_trace_line(i, line, sizeof line) > 0)
      lines.emplace_back(line);
  }
  return lines;
}

inline bool traced(const std::string& start) {
  for (const std::string& l : traceLines()) {
    if (l.rfind(start, 0) == 0)
      return true;
  }
  return false;
}

// The change notices the document sent, in order.
struct ChangeLog : DocumentObserver {
  void OnDocumentChanged(const DocumentChange& change) override { changes.push_back(change); }
  std::vector<DocumentChange> changes;
};

class DocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(texts_.ok());
    StartEngine();
  }
  void TearDown() override {
    doc.reset();
    api_.reset();
    tk_trace_enable(0);
  }
  // The engine asks nothing of a user here: what the document shows goes
  // through the scripted UI.
  void StartEngine() {
    api_ = std::make_unique<CKELNApi>();
    api_->mf_LoadLib();
    SUserFunc callbacks{};
    TKError_t err{};
    ASSERT_TRUE(api_->mf_Initialize(&callbacks, LANG_ENGLISH, &err)) << err.ErrorText;
    ASSERT_TRUE(api_->mf_SetCurrentWorkingDirectory(work.c_str(), &err)) << err.ErrorText;
    host.api = api_.get();
  }
  void StopEngine() {
    doc.reset();
    api_.reset();
  }
  CKelnDoc& MakeDoc() {
    doc = std::make_unique<CKelnDoc>(host, ui_, dialogs);
    doc->AddObserver(notices);
    return *doc;
  }
  static NewProjectChoices Choices(int32_t type, const std::string& folder, const std::string& name,
                                   uint32_t capacity = 0) {
    NewProjectChoices c;
    c.projectType = type;
    c.folder = folder;
    c.name = name;
    c.mediumCapacity = capacity;
    return c;
  }
  // The project made by a wizard that answers `c`.
  std::string NewProject(const NewProjectChoices& c) {
    dialogs.newProject = [c](int32_t) { return std::optional<NewProjectChoices>(c); };
    host.projectType = c.projectType;
    std::string path;
    EXPECT_TRUE(MakeDoc().NewProject(path));
    return path;
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : ui_.asked)
      texts.push_back(b.text);
    return texts;
  }
  // Busy and progress windows disable the main window and the wait cursor
  // covers it; neither may be left behind.
  bool MainEnabled() const { return ui_.OpenWindows() == 0 && ui_.waitCursorDepth == 0; }

  apptest::EnglishTexts texts_;
  testing::ScriptedDocumentUI ui_;  // outlives the document
  std::unique_ptr<CKELNApi> api_;
  std::filesystem::path work = keln::test::freshFolder("work");
  testing::TestHost host;
  ChangeLog notices;  // registered with every document made
  DocumentDialogs dialogs;
  std::unique_ptr<CKelnDoc> doc;
};

}  // namespace project::test
