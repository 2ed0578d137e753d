// The one multi-document template: opening makes the document, its child
// frame and view in the main frame; a failed open leaves nothing; closing
// (by the program or the user) removes all of it; commands route through
// the active view and document.
#include <gtest/gtest.h>
#include <kelnui/doctemplate.h>
#include <kelnui/document.h>
#include <kelnui/mdichildwnd.h>
#include <kelnui/mdiframewnd.h>
#include <kelnui/testing/scriptedui.h>
#include <kelnui/view.h>
#include <kelnui/winapp.h>

#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>

namespace {

// These counters are global because the handler the Doc constructor registers captures nothing.
// Objects made by the template's factories reach them here.
struct Counts {
  int initialUpdates = 0;
  int closed = 0;
  int handled = 0;
};
Counts g;

class Doc : public ui::Document {
 public:
  explicit Doc(bool openOk) : openOk_(openOk) {
    // Each document registers its own handler for command 500, which the frame's router can find
    // only while a document is open.
    OnCommand(500, [] { ++g.handled; });
  }
  bool OnOpenDocument(const std::string& path) override {
    // The title is set from the path before the result is returned, so even a failed open has set
    // a title. The frame still shows only "Title" afterwards.
    SetTitle(path);
    return openOk_;
  }
  bool OnNewDocument() override {
    SetTitle("Untitled");
    return true;
  }
  // Runs once for a failed open as well as for a closed document.
  void OnCloseDocument() override { ++g.closed; }

 private:
  bool openOk_;
};

class TestView : public ui::View {
 public:
  void OnInitialUpdate() override { ++g.initialUpdates; }
};

class Frame : public ui::MDIFrameWnd {
 public:
  explicit Frame(bool fail = false) : fail_(fail) {}

 protected:
  // Returning -1 makes LoadFrame fail and leaves no window behind.
  int OnCreate() override { return fail_ ? -1 : 0; }

 private:
  bool fail_;
};

struct Fixture : testing::Test {
  Fixture() {
    // Resets the shared counters, so each test starts from zero.
    g = {};
    EXPECT_TRUE(frame.LoadFrame("Title"));
    tmpl.SetMainFrame(&frame);
  }
  // This body runs before any member is destroyed, so documents and their windows go while the
  // frame still exists.
  ~Fixture() override { tmpl.CloseAllDocuments(); }
  int subWindows() const { return static_cast<int>(frame.MdiArea()->subWindowList().size()); }

  ui::testing::ScopedServices services;
  // The document factory reads this at each open, so a test may set it before calling
  // OpenDocumentFile.
  bool openOk = true;
  Frame frame;
  // Declared after frame and openOk, so both exist when the template is built; the factory
  // captures this in order to read openOk.
  ui::MultiDocTemplate tmpl{1356, "Title", [this] { return std::make_unique<Doc>(openOk); },
                            [] { return std::make_unique<ui::MDIChildWnd>(); },
                            [] { return std::make_unique<TestView>(); }};
};

}  // namespace

TEST_F(Fixture, OpenMakesDocumentFrameAndView) {
  ui::Document* doc = tmpl.OpenDocumentFile("/data/disc.vol");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(tmpl.DocumentCount(), 1u);
  EXPECT_EQ(subWindows(), 1);
  EXPECT_EQ(g.initialUpdates, 1);
  ASSERT_EQ(doc->Views().size(), 1u);
  EXPECT_EQ(doc->Views()[0]->GetDocument(), doc);
  EXPECT_EQ(frame.GetActiveDocument(), doc);
  // The frame's caption joins the template's title and the document's title with " - ".
  EXPECT_EQ(frame.GetWindowText(), "Title - /data/disc.vol");
  EXPECT_EQ(doc->GetDocTemplate(), &tmpl);
}

TEST_F(Fixture, FailedOpenLeavesNothing) {
  openOk = false;
  EXPECT_EQ(tmpl.OpenDocumentFile("/data/broken.vol"), nullptr);
  EXPECT_EQ(tmpl.DocumentCount(), 0u);
  EXPECT_EQ(subWindows(), 0);
  EXPECT_EQ(g.initialUpdates, 0);
  EXPECT_EQ(g.closed, 1);
  EXPECT_EQ(frame.GetWindowText(), "Title");
}

TEST_F(Fixture, CommandsRouteThroughTheActiveDocument) {
  EXPECT_FALSE(frame.Router().Query(500).enabled) << "no document: no handler";
  ASSERT_NE(tmpl.OpenDocumentFile(""), nullptr);
  EXPECT_TRUE(frame.Router().Query(500).enabled);
  EXPECT_TRUE(frame.Router().Dispatch(500));
  EXPECT_EQ(g.handled, 1);
  tmpl.CloseAllDocuments();
  // With the document closed, no handler answers, so Dispatch fails and the count stays at 1.
  EXPECT_FALSE(frame.Router().Dispatch(500));
  EXPECT_EQ(g.handled, 1);
}

TEST_F(Fixture, ClosingTheChildFrameClosesTheDocument) {
  ui::Document* doc = tmpl.OpenDocumentFile("");
  ASSERT_NE(doc, nullptr);
  frame.MdiArea()->subWindowList().front()->close();
  // The checks below expect the removal to be complete only after one pass of the event loop.
  ui::testing::RunEventLoopOnce();
  EXPECT_EQ(tmpl.DocumentCount(), 0u);
  EXPECT_EQ(g.closed, 1);
  EXPECT_EQ(subWindows(), 0);
  EXPECT_EQ(frame.GetWindowText(), "Title");
}

TEST(MDIFrame, FailedCreationLeavesNoWindow) {
  Frame frame(/*fail=*/true);
  EXPECT_FALSE(frame.LoadFrame("Title"));
  EXPECT_EQ(frame.GetSafeHwnd(), nullptr);
}

TEST(WinApp, FailedInitInstanceStillRunsExitInstance) {
  struct App : ui::WinApp {
    [[nodiscard]] bool InitInstance() override { return false; }
    int ExitInstance() override {
      ++exits;
      return 3;
    }
    int exits = 0;
  } app;
  // Run returns what ExitInstance returns, 3, even though InitInstance failed.
  EXPECT_EQ(app.Run(), 3);
  EXPECT_EQ(app.exits, 1);
}
