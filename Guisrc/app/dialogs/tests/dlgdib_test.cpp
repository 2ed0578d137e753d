// The bitmap dialog base: loading the picture, its failures and painting.
#include <gtest/gtest.h>
#include <kelnui/testing/scriptedui.h>
#include <testsupport/hermetic.h>

#include <QImage>

#include <fstream>

#include <app/dialogs/dlgdib.h>
#include <app/testing/bmpfixtures.h>

namespace {

using namespace app;

// A template with no caption and no controls, so the dialog shows only the picture.
const ui::DialogTemplate kTemplate{9401, "", 100, 60, ui::DS_NOCAPTION, 8, {}};
const ui::TemplateRegistration kRegistration(kTemplate);

// Writes the bytes into a folder from freshFolder and returns the file's path.
std::filesystem::path writeFile(const std::vector<uint8_t>& bytes, const char* name) {
  auto path = keln::test::freshFolder("dlgdib") / name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path;
}

class DlgDibTest : public testing::Test {
 protected:
  // The texts of the message boxes that the scripted services recorded, in the order they were
  // shown.
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const auto& m : services.boxes.shown)
      out.push_back(m.text);
    return out;
  }
  ui::testing::ScopedServices services;
};

// An 8-bit 30x20 picture: the size is read from the file, a palette is present, no box is shown,
// and the grab's corner pixels at (0,0) and (29,19) match the fixture's colours.
TEST_F(DlgDibTest, PaintsThePictureAtTheTopLeft) {
  CDlgDIB d(kTemplate.id);
  d.SetPicturePath(writeFile(bmptest::makeBmp(8, 30, 20), "pic.bmp"));
  ASSERT_TRUE(d.Create());
  EXPECT_EQ(d.GetDIBWidth(), 30);
  EXPECT_EQ(d.GetDIBHeight(), 20);
  EXPECT_TRUE(d.HasPalette());
  EXPECT_TRUE(messages().empty());
  d.ShowWindow(true);
  QImage shot = d.window()->grab().toImage();
  EXPECT_EQ(QColor(shot.pixel(0, 0)), bmptest::expected(8, 0, 0));
  EXPECT_EQ(QColor(shot.pixel(29, 19)), bmptest::expected(8, 29, 19));
}

TEST_F(DlgDibTest, TwentyFourBitPictureHasNoPalette) {
  CDlgDIB d(kTemplate.id);
  d.SetPicturePath(writeFile(bmptest::makeBmp(24, 4, 4), "pic.bmp"));
  ASSERT_TRUE(d.Create());
  EXPECT_EQ(d.GetDIBWidth(), 4);
  EXPECT_FALSE(d.HasPalette());
  // With no palette there is nothing to realize, so it reports false.
  EXPECT_FALSE(d.RealizeDIBPalette());
}

// Each failure leaves the width and height at -1 and shows exactly the listed boxes, in order.
TEST_F(DlgDibTest, FailuresAreReportedAndLeaveNoBitmap) {
  struct Row {
    const char* name;
    std::vector<uint8_t> file;
    bool exists;
    std::vector<std::string> said;
  };
  auto bad = bmptest::makeBmp(8, 4, 4);
  // Spoiling the first byte makes the file no longer a bitmap.
  bad[0] = 'X';
  // A width of 4097 shows a size message before the load failure; a width of 4096 is accepted
  // further down.
  const Row rows[] = {
      {"missing file", {}, false, {"Unable to OPEN DIB"}},
      {"not a bitmap", bad, true, {"Unable to LOAD DIB"}},
      {"4097 pixels wide",
       bmptest::makeBmp(1, 4097, 1),
       true,
       {"DIB is too big", "Unable to LOAD DIB"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    services.boxes.shown.clear();
    CDlgDIB d(kTemplate.id);
    auto path =
        r.exists ? writeFile(r.file, "pic.bmp") : keln::test::freshFolder("none") / "KELN.bmp";
    d.SetPicturePath(path);
    ASSERT_TRUE(d.Create());
    EXPECT_EQ(d.GetDIBWidth(), -1);
    EXPECT_EQ(d.GetDIBHeight(), -1);
    EXPECT_EQ(messages(), r.said);
    d.ShowWindow(true);
    d.window()->grab();  // painting without a bitmap draws nothing and does not fail
  }
}

TEST_F(DlgDibTest, FourThousandNinetySixIsAccepted) {
  CDlgDIB d(kTemplate.id);
  d.SetPicturePath(writeFile(bmptest::makeBmp(1, 4096, 1), "pic.bmp"));
  ASSERT_TRUE(d.Create());
  EXPECT_EQ(d.GetDIBWidth(), 4096);
  EXPECT_TRUE(messages().empty());
}

// The build draws the start-up picture beside the programs.
TEST_F(DlgDibTest, StartPictureLiesBesideTheProgram) {
  // No path is set, so the dialog loads DefaultPicturePath, the 400x240 start picture beside the
  // program.
  CDlgDIB d(kTemplate.id);
  EXPECT_EQ(CDlgDIB::DefaultPicturePath().filename(), "KELN.bmp");
  ASSERT_TRUE(d.Create());
  EXPECT_EQ(d.GetDIBWidth(), 400);
  EXPECT_EQ(d.GetDIBHeight(), 240);
  EXPECT_TRUE(messages().empty());
}

}  // namespace
