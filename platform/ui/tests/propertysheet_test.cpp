// Property sheets: pages made when first shown, members as the truth, a page
// that refuses to be left, OK and Cancel reaching the pages that were shown.
#include <gtest/gtest.h>
#include <kelnui/propertysheet.h>
#include <kelnui/testing/scriptedui.h>

#include <QTabBar>
#include <QTest>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kValue = 300;

const ui::DialogTemplate& pageTemplate(int id, const char* caption) {
  using namespace ui;
  static std::map<int, DialogTemplate> made;
  auto [it, fresh] = made.try_emplace(id);
  if (fresh) {
    it->second = DialogTemplate{
        id, caption, 150, 80, DS_CHILD, 8, {{Ctl::Edit, kValue, "", 7, 7, 60, 12, 0}}};
  }
  return it->second;
}

class NumberPage : public ui::PropertyPage {
 public:
  NumberPage(int templateId, const char* caption, std::int32_t v)
      : ui::PropertyPage(pageTemplate(templateId, caption)), value(v) {}
  void DoDataExchange(ui::DataExchange& dx) override {
    ui::DDX_Text(dx, kValue, value);
    ui::DDV_MinMaxInt(dx, value, 0, 99);
  }
  bool OnInitDialog() override {
    ++inits;
    return ui::PropertyPage::OnInitDialog();
  }
  void OnOK() override { ++oks; }
  void OnCancel() override { ++cancels; }
  std::int32_t value;
  int inits = 0, oks = 0, cancels = 0;
};

struct Sheet {
  Sheet() : sheet("Settings") {
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.AddPage(&third);
  }
  NumberPage first{9101, "First", 1}, second{9102, "Second", 2}, third{9103, "Third", 3};
  ui::PropertySheet sheet;
};

TEST(PropertySheet, PagesAreMadeWhenFirstShownAndOkReachesThem) {
  ui::testing::ScopedServices services;
  Sheet s;
  services.modal.any = [&](ui::Dialog& d) {
    EXPECT_EQ(s.first.inits, 1);
    EXPECT_EQ(s.second.GetSafeHwnd(), nullptr) << "not shown, not made";
    EXPECT_EQ(d.GetDlgItem(ui::IDOK) != nullptr, true);
    EXPECT_EQ(d.GetDlgItem(ui::IDOK + 2), nullptr) << "no Apply button";
    ASSERT_TRUE(s.sheet.SetActivePage(1));
    EXPECT_EQ(s.second.inits, 1);
    s.second.SetDlgItemText(kValue, "42");
    d.ClickDlgButton(ui::IDOK);
  };
  EXPECT_EQ(s.sheet.DoModal(), ui::IDOK);
  EXPECT_EQ(s.second.value, 42);
  EXPECT_EQ(s.third.value, 3) << "a page never shown keeps its value";
  EXPECT_EQ(s.first.oks, 1);
  EXPECT_EQ(s.second.oks, 1);
  EXPECT_EQ(s.third.oks, 0);
}

TEST(PropertySheet, APageWithABadValueRefusesToBeLeft) {
  ui::testing::ScopedServices services;
  Sheet s;
  services.modal.any = [&](ui::Dialog& d) {
    s.first.SetDlgItemText(kValue, "100");
    // Through the tabs, as the user would.
    auto* bar = d.GetDlgItem(ui::PropertySheet::kTabId)->findChild<QTabBar*>();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    EXPECT_EQ(s.sheet.GetActiveIndex(), 0);
    EXPECT_EQ(bar->currentIndex(), 0) << "the tab goes back to the refusing page";
    EXPECT_EQ(s.third.GetSafeHwnd(), nullptr);
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    // OK is refused the same way.
    d.ClickDlgButton(ui::IDOK);
    EXPECT_FALSE(d.IsEnded());
    s.first.SetDlgItemText(kValue, "7");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    EXPECT_EQ(s.sheet.GetActiveIndex(), 2);
    d.ClickDlgButton(ui::IDCANCEL);
  };
  EXPECT_EQ(s.sheet.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(s.first.cancels, 1);
  EXPECT_EQ(s.third.cancels, 1);
  EXPECT_EQ(s.second.cancels, 0);
}

TEST(PropertySheet, StartsOnTheChosenPageAndRunsTwice) {
  ui::testing::ScopedServices services;
  NumberPage a{9104, "A", 1}, b{9105, "B", 2};
  ui::PropertySheet sheet("Two", nullptr, 1);
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  services.modal.any = [&](ui::Dialog& d) {
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(a.GetSafeHwnd(), nullptr);
    d.ClickDlgButton(ui::IDOK);
  };
  EXPECT_EQ(sheet.DoModal(), ui::IDOK);
  EXPECT_EQ(sheet.DoModal(), ui::IDOK);
  EXPECT_EQ(b.inits, 2);
}

// A sheet with more tabs than its pages are wide grows until every tab
// shows whole, in the dialog font, its buttons at its right edge again; a
// sheet whose tabs fit keeps its width.
TEST(PropertySheet, GrowsToShowEveryTab) {
  ui::testing::ScopedServices services;
  const char* const titles[] = {
      "CD Settings", "Adv. Read Settings", "DVD Settings", "Blu-ray Settings",
      "Common",      "Advanced",           "Driver",       "Capabilities"};
  std::vector<std::unique_ptr<NumberPage>> pages;
  ui::PropertySheet many("Many");
  for (int i = 0; i < 8; ++i) {
    pages.push_back(std::make_unique<NumberPage>(9110 + i, titles[i], i));
    many.AddPage(pages.back().get());
  }
  services.modal.any = [&](ui::Dialog& d) {
    QWidget* tabs = d.GetDlgItem(ui::PropertySheet::kTabId);
    auto* bar = tabs->findChild<QTabBar*>();
    EXPECT_GE(tabs->width(), bar->sizeHint().width());
    QWidget* cancel = d.GetDlgItem(ui::IDCANCEL);
    EXPECT_NEAR(cancel->geometry().right(), tabs->geometry().right(), 1)
        << "Cancel ends where the tabs end";
    d.ClickDlgButton(ui::IDCANCEL);
  };
  many.DoModal();

  Sheet few;
  services.modal.any = [&](ui::Dialog& d) {
    EXPECT_EQ(d.GetSafeHwnd()->width(), d.DluX(few.sheet.Template().cx));
    d.ClickDlgButton(ui::IDCANCEL);
  };
  few.sheet.DoModal();
}

// A page naming a template that was never registered is refused when it is
// made, naming the id, instead of a sheet showing a blank page.
TEST(PropertySheet, UnregisteredPageTemplateIsRefusedNamingItsId) {
  try {
    ui::PropertyPage missing(987654);
    ADD_FAILURE() << "a page without a template was made";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("987654"), std::string::npos) << e.what();
  }
}

}  // namespace
