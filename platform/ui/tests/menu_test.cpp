// Popup menus from menu tables: relabelling, greying, the owner's update
// rules and where the chosen command goes.
#include <gtest/gtest.h>
#include <kelnui/dialog.h>
#include <kelnui/document.h>
#include <kelnui/menu.h>
#include <kelnui/testing/scriptedui.h>
#include <kelnui/view.h>

namespace {

using ui::MF_BYCOMMAND;
using ui::MF_BYPOSITION;

constexpr int kUp = 32863, kLarge = 33031, kSmall = 33032, kNewFolder = 32853, kRename = 32875,
              kSelectAll = 32880;

// A table the way the resources hold one: a popup with a submenu and separators.
const std::vector<ui::MenuItemTemplate>& Table() {
  static const std::vector<ui::MenuItemTemplate> t = {
      {0,
       "FILE LIST",
       {{kUp, "[Up]", {}},
        {0, "[View]", {{kLarge, "[Large]", {}}, {kSmall, "[Small]", {}}}},
        {0, "", {}},
        {kNewFolder, "[New folder]", {}},
        {kRename, "[Rename]", {}},
        {0, "", {}},
        {kSelectAll, "[Select all]", {}}}}};
  return t;
}

TEST(Menu, RelabelAndGreyByCommandAndPosition) {
  ui::Menu menu;
  ASSERT_TRUE(menu.LoadMenu(Table()));
  ui::Menu popup = menu.GetSubMenu(0);
  ASSERT_TRUE(popup.IsValid());
  EXPECT_EQ(popup.GetMenuItemCount(), 7);
  EXPECT_EQ(popup.GetMenuItemID(1), -1) << "a submenu";
  EXPECT_EQ(popup.GetMenuItemID(2), 0) << "a separator";
  // By command, also inside the submenu.
  EXPECT_TRUE(popup.ModifyMenu(kSmall, MF_BYCOMMAND, kSmall, "&Small Icons"));
  EXPECT_EQ(popup.GetSubMenu(1).GetMenuString(1, MF_BYPOSITION), "&Small Icons");
  EXPECT_TRUE(popup.ModifyMenu(1, MF_BYPOSITION, 0, "&View"));
  EXPECT_EQ(popup.GetMenuString(1, MF_BYPOSITION), "&View");
  EXPECT_EQ(popup.GetSubMenu(1).GetMenuItemCount(), 2) << "the submenu stays";
  // A separator turned into a text item by position.
  EXPECT_TRUE(popup.ModifyMenu(5, MF_BYPOSITION | ui::MF_STRING, 0, "&Audio filters"));
  EXPECT_EQ(popup.GetMenuState(5, MF_BYPOSITION) & ui::MF_SEPARATOR, 0u);
  EXPECT_FALSE(popup.ModifyMenu(4242, MF_BYCOMMAND, 4242, "x")) << "no such command";
  // Greying answers the state before.
  EXPECT_EQ(popup.EnableMenuItem(kRename, MF_BYCOMMAND | ui::MF_GRAYED), ui::MF_ENABLED);
  EXPECT_EQ(popup.EnableMenuItem(kRename, MF_BYCOMMAND | ui::MF_GRAYED), ui::MF_GRAYED);
  EXPECT_EQ(popup.EnableMenuItem(4242, MF_BYCOMMAND), 0xFFFFFFFFu);
  EXPECT_TRUE(popup.RemoveMenu(kUp, MF_BYCOMMAND));
  EXPECT_EQ(popup.GetMenuItemCount(), 6);
}

class Doc : public ui::Document {
 public:
  Doc() {
    OnCommand(kSelectAll, [this] { ++selectAll; });
  }
  int selectAll = 0;
};

class OwnerView : public ui::View {
 public:
  OwnerView() {
    OnCommand(kNewFolder, [this] { ++newFolder; });
    OnCommand(kRename, [this] { ++rename; });
    OnCommand(kLarge, [] {});
    OnCommand(kSmall, [] {});
    OnUpdateCommandUI(kLarge, [this](ui::CmdUI& u) { u.SetCheck(large ? 1 : 0); });
    OnUpdateCommandUI(kSmall, [this](ui::CmdUI& u) { u.SetCheck(large ? 0 : 1); });
    OnUpdateCommandUI(kNewFolder, [this](ui::CmdUI& u) {
      u.Enable(canCreate);
      u.SetText("Create &new directory");
    });
  }
  bool large = true;
  bool canCreate = false;
  int newFolder = 0, rename = 0;
};

// The owner's rules decide what the program left enabled: a command no one
// handles is off, a greyed item stays grey, checks and new labels show; the
// chosen command runs through the view and then its document.
TEST(Menu, TrackPopupUsesTheOwnersRulesAndRoutesTheChoice) {
  ui::testing::ScopedServices services;
  Doc doc;
  OwnerView view;
  ASSERT_TRUE(view.Create(nullptr, ui::CreateContext{&doc, nullptr}));
  ui::Menu menu;
  EXPECT_TRUE(menu.LoadMenu(Table()));
  ui::Menu popup = menu.GetSubMenu(0);
  popup.EnableMenuItem(kRename, MF_BYCOMMAND | ui::MF_GRAYED);

  services.menus.choices = {kSelectAll};
  EXPECT_EQ(popup.TrackPopupMenu(ui::TPM_LEFTALIGN, 40, 50, &view), 1);
  ASSERT_EQ(services.menus.shown.size(), 1u);
  const auto& shown = services.menus.shown[0];
  EXPECT_EQ(shown.at, QPoint(40, 50));
  struct Row {
    int id;
    bool enabled, checked;
  } rows[] = {{kUp, false, false},        {kLarge, true, true},    {kSmall, true, false},
              {kNewFolder, false, false}, {kRename, false, false}, {kSelectAll, true, false}};
  for (const Row& r : rows) {
    const ui::PopupItem* item = shown.Find(r.id);
    ASSERT_NE(item, nullptr) << r.id;
    EXPECT_EQ(item->enabled, r.enabled) << r.id;
    EXPECT_EQ(item->checked, r.checked) << r.id;
  }
  EXPECT_EQ(shown.Find(kNewFolder)->text, "Create &new directory");
  EXPECT_EQ(doc.selectAll, 1) << "the document handles what the view does not";

  // A greyed item cannot be chosen, even where a handler waits.
  services.menus.choices = {kRename};
  EXPECT_EQ(popup.TrackPopupMenu(0, 0, 0, &view), 0);
  EXPECT_EQ(view.rename, 0);

  // The rule's answer is asked again when the command runs.
  view.canCreate = true;
  services.menus.choices = {kNewFolder};
  EXPECT_EQ(popup.TrackPopupMenu(ui::TPM_RETURNCMD, 0, 0, &view), kNewFolder);
  EXPECT_EQ(view.newFolder, 0) << "returned, not run";
  services.menus.choices = {kNewFolder};
  popup.TrackPopupMenu(0, 0, 0, &view);
  EXPECT_EQ(view.newFolder, 1);
}

// A popup owned by a dialog sends its choice to the dialog's click handler.
TEST(Menu, ADialogOwnerGetsTheCommandAsAClick) {
  ui::testing::ScopedServices services;
  static const ui::DialogTemplate t{9301, "Jukebox", 100, 60, 0, 8, {}};
  struct Dlg : ui::Dialog {
    Dlg() : ui::Dialog(t) {
      On(ui::BN_CLICKED, 32956, [this] { ++loads; });
    }
    int loads = 0;
  } dlg;
  ASSERT_TRUE(dlg.Create());
  ui::Menu menu;
  EXPECT_TRUE(menu.CreatePopupMenu());
  EXPECT_TRUE(menu.AppendMenu(ui::MF_STRING, 32956, "Load disc"));
  EXPECT_TRUE(menu.AppendMenu(ui::MF_STRING, 32957, "Unhandled"));
  services.menus.choices = {32956};
  menu.TrackPopupMenu(0, 0, 0, &dlg);
  EXPECT_EQ(dlg.loads, 1);
  EXPECT_FALSE(services.menus.shown[0].Find(32957)->enabled);
}

}  // namespace
