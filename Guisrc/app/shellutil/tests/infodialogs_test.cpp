// The about box and the product-information dialog open offscreen and
// show the product, the build line and links to the fixed addresses.
#include <app/common/product.h>
#include <app/shellutil/aboutdlg.h>
#include <app/shellutil/productinfo.h>
#include <app/shellutil/shellutilids.h>
#include <app/shellutil/updatesdlg.h>
#include <gtest/gtest.h>
#include <kelnui/testing/scriptedui.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace app {
namespace {

// Gives a label's text only when it opens links externally, so a plain label or a missing control
// yields an empty string and the href checks fail.
QString LinkOf(ui::Dialog& d, int id) {
  auto* label = qobject_cast<QLabel*>(d.GetDlgItem(id));
  return label && label->openExternalLinks() ? label->text() : QString();
}

// The version and build number are joined with a dot, then the date and the time in parentheses;
// the date's double space is kept as given.
TEST(InfoDialogs, BuildLineFormat) {
  EXPECT_EQ(BuildLine("8.01", 7, "Jan  5 2024", "09:08:07"),
            "Build 8.01.7, Jan  5 2024 (09:08:07)");
}

// The scripted services run the registered callback instead of showing the box; it inspects the
// controls and clicks OK, which DoModal then returns, and ran records that exactly this template
// ran.
TEST(InfoDialogs, AboutShowsProductBuildAndHomePage) {
  ui::testing::ScopedServices services;
  services.modal.byTemplate[CAboutDlg::IDD] = [](ui::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(IDC_ABOUT_VERSION), kProductName);
    // rfind at position 0 is a prefix test: the build line must start with "Build <version>.7, "
    // while its date and time vary.
    EXPECT_EQ(
        d.GetDlgItemText(IDC_ABOUT_BUILD).rfind(std::string("Build ") + kVersionText + ".7, ", 0),
        0u);
    EXPECT_EQ(d.GetDlgItemText(IDC_ABOUT_RIGHTS), kRightsNotice);
    EXPECT_TRUE(LinkOf(d, IDC_HOME_PAGE_LINK).contains(QString("href=\"") + kHomePageUrl + "\""));
    EXPECT_EQ(d.GetDlgItemText(ui::IDOK), "Close");
    d.ClickDlgButton(ui::IDOK);
  };
  CAboutDlg dlg;
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(services.modal.ran, std::vector<int>{CAboutDlg::IDD});
}

// Neither picture place stays empty: the logo beside the DDP credit is the
// program's start-up picture, fitted to its place, the about box shows the
// program's icon whole, and the product information shows it too.
TEST(InfoDialogs, LogoAndIconShowThePrograms) {
  // A solid red 96x96 icon tells the icon apart from the start-up picture; the previous icon is
  // put back at the end.
  QPixmap red(96, 96);
  red.fill(Qt::red);
  const QIcon before = QApplication::windowIcon();
  QApplication::setWindowIcon(QIcon(red));
  ui::testing::ScopedServices services;
  // Samples the middle pixel of a label's pixmap; a missing label or empty pixmap fails and yields
  // an invalid colour.
  auto centre = [](ui::Dialog& d, int id) {
    auto* label = qobject_cast<QLabel*>(d.GetDlgItem(id));
    const QImage image = label ? label->pixmap().toImage() : QImage();
    EXPECT_FALSE(image.isNull()) << id;
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
  };
  services.modal.byTemplate[CAboutDlg::IDD] = [&](ui::Dialog& d) {
    auto* logo = qobject_cast<QLabel*>(d.GetDlgItem(IDC_ABOUT_LOGO));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->pixmap().size(), logo->size());
    const QColor colour = centre(d, IDC_ABOUT_LOGO);
    EXPECT_EQ(colour.alpha(), 255) << "the picture fills the middle of its place";
    EXPECT_NE(colour, QColor(Qt::red)) << "the start-up picture, not the icon";
    auto* icon = qobject_cast<QLabel*>(d.GetDlgItem(IDC_PROGRAM_ICON));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(centre(d, IDC_PROGRAM_ICON), QColor(Qt::red));
    // The device-independent size divides out the pixel ratio, so the 96x96 check holds on
    // high-density screens.
    const QSize whole = icon->pixmap().deviceIndependentSize().toSize();
    EXPECT_EQ(whole, QSize(96, 96));
    // expandedTo leaves the contents size unchanged only when it is already at least 96 wide and
    // 96 high, so the whole icon fits.
    EXPECT_TRUE(icon->contentsRect().size().expandedTo(whole) == icon->contentsRect().size())
        << "the whole icon shows, not its top left corner";
    d.ClickDlgButton(ui::IDOK);
  };
  services.modal.byTemplate[CKelnUpdatesDlg::IDD] = [&](ui::Dialog& d) {
    EXPECT_EQ(centre(d, IDC_PROGRAM_ICON), QColor(Qt::red));
    d.ClickDlgButton(ui::IDOK);
  };
  CAboutDlg about;
  about.DoModal();
  CKelnUpdatesDlg updates;
  updates.DoModal();
  QApplication::setWindowIcon(before);
}

// Each of the four links must carry its page's href and use https, and the home-page link must
// stay hidden.
TEST(InfoDialogs, UpdatesShowsTitleAndFourLinks) {
  ui::testing::ScopedServices services;
  services.modal.byTemplate[CKelnUpdatesDlg::IDD] = [](ui::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(IDC_UPDATES_TITLE), kProductTitle);
    const struct {
      int id;
      const char* url;
    } links[] = {{IDC_HOME_PAGE_LINK, kHomePageUrl},
                 {IDC_UPDATES_UPDATE_LINK, kUpdatePageUrl},
                 {IDC_UPDATES_PRODUCT_LINK, kProductPageUrl},
                 {IDC_UPDATES_DEVKIT_LINK, kDevKitPageUrl}};
    for (const auto& l : links) {
      EXPECT_TRUE(LinkOf(d, l.id).contains(QString("href=\"") + l.url + "\"")) << l.id;
      EXPECT_TRUE(QString(l.url).startsWith("https://"));
    }
    EXPECT_FALSE(d.IsDlgItemVisible(IDC_HOME_PAGE_LINK));
    d.ClickDlgButton(ui::IDOK);
  };
  CKelnUpdatesDlg dlg;
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
}

}  // namespace
}  // namespace app
