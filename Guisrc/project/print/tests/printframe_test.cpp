// The print window offscreen: the toolbar follows the layout, the size
// edits clamp what is typed, the artist and album survive the window in the
// project's track-information file, and Print writes the layout shown.
#include <project/print/printframe.h>
#include <project/print/printids.h>
#include <project/print/printscrollview.h>

#include <app/testing/englishtexts.h>
#include <app/testing/testtexts.h>
#include <audio/trackinfodb.h>
#include <kelnui/dialog.h>
#include <kelnui/testing/scriptedprinter.h>
#include <kelnui/testing/scriptedui.h>
#include <resource/commands.h>
#include <testsupport/hermetic.h>
#include <testsupport/pdfinfo.h>
#include <testsupport/runtool.h>

#include <QAction>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace project {
namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class PrintFrameTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = keln::test::freshFolder("printframe"); }
  void TearDown() override { Close(); }

  CPrintFrame& Open(const std::string& trackText = "1. Tide\n2. Lantern") {
    frame_ = OpenPrintWindow(folder_.string(), "SONGS", trackText, "", nullptr);
    EXPECT_NE(frame_, nullptr);
    window_ = frame_->Window();
    return *frame_;
  }
  // Closes the window as the user does; the window and the frame go.
  void Close() {
    if (window_) {
      window_->close();
      delete window_.data();
    }
    frame_ = nullptr;
  }
  ui::Dialog& Bar(int templateId) { return *frame_->Bar(templateId); }
  bool Enabled(int id) { return frame_->Router().FindAction(id)->isEnabled(); }

  apptest::EnglishTexts texts_;
  ui::testing::ScopedServices services_;
  std::filesystem::path folder_;
  CPrintFrame* frame_ = nullptr;
  QPointer<QMainWindow> window_;
};

TEST_F(PrintFrameTest, OpensOnTheBookletWithTheDefaultSizes) {
  CPrintFrame& f = Open();
  EXPECT_EQ(f.View().GetLayout(), PrintLayout::Booklet);
  EXPECT_EQ(f.GetTrackTextSize(), 50);
  EXPECT_EQ(f.GetSideTextSize(), 50);
  EXPECT_EQ(f.GetArtistTextSize(), 100);
  EXPECT_EQ(f.GetAlbumTextSize(), 75);
  EXPECT_EQ(f.View().Contents().trackText, "1. Tide\n2. Lantern");
  EXPECT_TRUE(f.IsBarVisible(IDD_PRINT_TEXTS_BAR));
  EXPECT_TRUE(f.IsBarVisible(IDD_PRINT_BOOKLET_BAR));
  EXPECT_FALSE(f.IsBarVisible(IDD_PRINT_INLAY_BAR));
  EXPECT_FALSE(f.IsBarVisible(IDD_PRINT_LABEL_BAR));
  EXPECT_FALSE(Bar(IDD_PRINT_BOOKLET_BAR).IsDlgItemVisible(IDC_PRINT_FONT));
  EXPECT_FALSE(Bar(IDD_PRINT_INLAY_BAR).IsDlgItemVisible(IDC_PRINT_SHOW_ARTIST));
}

TEST_F(PrintFrameTest, TheButtonOfTheLayoutShownIsDisabled) {
  CPrintFrame& f = Open();
  EXPECT_FALSE(Enabled(res::ID_PRINT_BOOKLET));
  EXPECT_TRUE(Enabled(res::ID_PRINT_INLAY));
  EXPECT_TRUE(Enabled(res::ID_PRINT_PRINT));

  EXPECT_TRUE(f.Router().Dispatch(res::ID_PRINT_INLAY));
  EXPECT_EQ(f.View().GetLayout(), PrintLayout::Inlay);
  EXPECT_TRUE(Enabled(res::ID_PRINT_BOOKLET));
  EXPECT_FALSE(Enabled(res::ID_PRINT_INLAY));
  EXPECT_TRUE(f.IsBarVisible(IDD_PRINT_INLAY_BAR));
  EXPECT_FALSE(f.IsBarVisible(IDD_PRINT_BOOKLET_BAR));
  // A disabled command does not run, from an accelerator or a stale button.
  EXPECT_FALSE(f.Router().Dispatch(res::ID_PRINT_INLAY));

  EXPECT_TRUE(f.Router().Dispatch(res::ID_PRINT_BOOKLET));
  EXPECT_FALSE(Enabled(res::ID_PRINT_BOOKLET));
  EXPECT_TRUE(Enabled(res::ID_PRINT_INLAY));
}

TEST_F(PrintFrameTest, SizesTypedPastTheirLimitsShowAndDrawTheLimitMinusOne) {
  CPrintFrame& f = Open();
  const struct {
    const char* name;
    int bar, edit;
    const char* typed;
    const char* shown;
    int PrintTextSizes::*size;
    int drawn;
  } cases[] = {
      {"artist 250", IDD_PRINT_BOOKLET_BAR, IDC_PRINT_ARTIST_SIZE, "250", "199",
       &PrintTextSizes::artist, 199},
      {"album -3", IDD_PRINT_BOOKLET_BAR, IDC_PRINT_ALBUM_SIZE, "-3", "199", &PrintTextSizes::album,
       199},
      {"album 120", IDD_PRINT_BOOKLET_BAR, IDC_PRINT_ALBUM_SIZE, "120", "120",
       &PrintTextSizes::album, 120},
      {"spine 60", IDD_PRINT_INLAY_BAR, IDC_PRINT_SIDE_SIZE, "60", "50", &PrintTextSizes::spine,
       50},
      {"track 100", IDD_PRINT_INLAY_BAR, IDC_PRINT_TRACK_SIZE, "100", "99", &PrintTextSizes::track,
       99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bar(c.bar).SetDlgItemText(c.edit, c.typed);
    EXPECT_EQ(Bar(c.bar).GetDlgItemText(c.edit), c.shown);
    EXPECT_EQ(f.View().Contents().sizes.*c.size, c.drawn);
  }
}

TEST_F(PrintFrameTest, TextEditsChangeWhatIsDrawn) {
  CPrintFrame& f = Open();
  Bar(IDD_PRINT_TEXTS_BAR).SetDlgItemText(IDC_PRINT_ARTIST, "Marina Quell");
  Bar(IDD_PRINT_TEXTS_BAR).SetDlgItemText(IDC_PRINT_ALBUM, "Harbour Lights");
  EXPECT_EQ(f.View().Contents().artist, "Marina Quell");
  EXPECT_EQ(f.View().Contents().album, "Harbour Lights");
}

// Artist and album go to ALBUMINFO when the window closes and come back in
// the next window of the project, a "###" and line breaks included.
TEST_F(PrintFrameTest, ArtistAndAlbumSurviveTheWindowIntact) {
  Open();
  const std::string artist = "Quell ### Sons\nand Daughters";
  const std::string album = "Harbour\r\nLights ###";
  Bar(IDD_PRINT_TEXTS_BAR).SetDlgItemText(IDC_PRINT_ARTIST, artist);
  Bar(IDD_PRINT_TEXTS_BAR).SetDlgItemText(IDC_PRINT_ALBUM, album);
  Close();
  EXPECT_TRUE(services_.boxes.shown.empty());

  const std::string file = ReadFile(folder_ / "SONGS.wtt");
  EXPECT_EQ(file.find('\r'), std::string::npos) << file;
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 1) << file;

  CPrintFrame& f = Open();
  EXPECT_EQ(f.GetArtistText(), artist);
  EXPECT_EQ(f.GetAlbumText(), album);
  EXPECT_EQ(f.View().Contents().artist, artist);
  EXPECT_EQ(f.View().Contents().album, album);
}

TEST_F(PrintFrameTest, OtherEntriesOfTheFileAreKept) {
  audio::CTrackInfoDB db(folder_.string(), "SONGS");
  ASSERT_TRUE(db.SetValues("TRACK01", "Tide", "4:12"));
  Open();
  Bar(IDD_PRINT_TEXTS_BAR).SetDlgItemText(IDC_PRINT_ARTIST, "Marina Quell");
  Close();
  std::string v1, v2;
  EXPECT_TRUE(db.GetValues("TRACK01", v1, v2));
  EXPECT_EQ(v1, "Tide");
  EXPECT_EQ(v2, "4:12");
}

// A file that cannot be written (here a folder in its place, which stops
// root too) is reported when the window closes.
TEST_F(PrintFrameTest, AFailedWriteIsReported) {
  std::filesystem::create_directory(folder_ / "SONGS.wtt");
  CPrintFrame& f = Open();
  EXPECT_EQ(f.GetArtistText(), "");
  Bar(IDD_PRINT_TEXTS_BAR).SetDlgItemText(IDC_PRINT_ARTIST, "Marina Quell");
  Close();
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_NE(services_.boxes.shown[0].text.find("SONGS.wtt"), std::string::npos);
}

// The module's text is filled as a text, never handed to printf as a
// format: conversions the program gives nothing for (a damaged or hostile
// module) show as they stand.
TEST_F(PrintFrameTest, AFailedWriteFillsTheModulesTextWithoutFormattingIt) {
  apptest::ScopedTexts texts;
  apptest::uiTable()[IDS_PRINT_ALBUMINFO_NOT_SAVED] = "%s not saved (%s, %d, 100%%).";
  std::filesystem::create_directory(folder_ / "SONGS.wtt");
  Open();
  Bar(IDD_PRINT_TEXTS_BAR).SetDlgItemText(IDC_PRINT_ARTIST, "Marina Quell");
  Close();
  apptest::uiTable().erase(IDS_PRINT_ALBUMINFO_NOT_SAVED);
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  const std::string& text = services_.boxes.shown[0].text;
  const std::string tail = "SONGS.wtt not saved (%s, %d, 100%).";
  ASSERT_GE(text.size(), tail.size()) << text;
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

// Print asks for a printer and writes the layout shown; pdfinfo measures
// the page. Cancel writes nothing.
TEST_F(PrintFrameTest, PrintWritesTheLayoutShown) {
  CPrintFrame& f = Open();
  ui::testing::ScopedPrinter printer;
  const std::string inlay = (folder_ / "inlay.pdf").string();
  printer.answers = {"", inlay};

  EXPECT_TRUE(f.Router().Dispatch(res::ID_PRINT_PRINT));
  EXPECT_FALSE(std::filesystem::exists(inlay));

  EXPECT_TRUE(f.Router().Dispatch(res::ID_PRINT_INLAY));
  EXPECT_TRUE(f.Router().Dispatch(res::ID_PRINT_PRINT));
  ASSERT_EQ(printer.requests.size(), 2u);
  keln::test::PdfInfo info = keln::test::readPdfInfo(inlay);
  EXPECT_EQ(info.pages, 1);
  EXPECT_NEAR(info.widthPt, keln::test::mmToPoints(151), 1.0);
  EXPECT_NEAR(info.heightPt, keln::test::mmToPoints(118), 1.0);
  EXPECT_NE(keln::test::runTool({"pdftotext", inlay, "-"}).out.find("Lantern"), std::string::npos);
  EXPECT_TRUE(services_.boxes.shown.empty());
}

}  // namespace
}  // namespace project
