// The Jukebox bar's control dialog over the engine's simulated jukebox.
#include <devices/devicemanager.h>
#include <kelnapi/jukebox.h>
#include <kelnapi/recorder.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTreeView>

#include <string>
#include <vector>

#include <jukebox/jukeboxids.h>
#include <jukebox/tests/jukeboxfixture.h>

namespace jukebox::test {
namespace {

std::string Status(CJukeboxCtrlDlg& bar) {
  return bar.GetDlgItemText(IDC_JUKEBAR_STATUS);
}

void SelectElement(JukeboxTree& tree, int element) {
  ASSERT_NE(tree.Find(element), nullptr) << element;
  EXPECT_TRUE(tree.Ctrl().SelectItem(tree.Find(element)));
}

TEST_F(JukeboxTest, WithoutAJukeboxTheBarSaysSoAndRefusesItsButtons) {
  ui::ComboBox list = bar_->Combo(IDC_JUKEBAR_LIST);
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetLBText(0), "No jukeboxes initialized");
  EXPECT_EQ(list.GetCurSel(), 0);
  EXPECT_FALSE(bar_->IsDlgItemEnabled(IDC_JUKEBAR_LIST));
  EXPECT_FALSE(bar_->IsDlgItemEnabled(IDC_JUKEBAR_REFRESH));
  EXPECT_FALSE(bar_->IsDlgItemEnabled(IDC_JUKEBAR_SETTINGS));
  EXPECT_EQ(bar_->TreeView().Ctrl().GetCount(), 0);
  EXPECT_EQ(Status(*bar_), "No jukeboxes initialized");

  // Settings without a jukebox only says what is missing.
  bool opened = false;
  bar_->SetSettingsOpener([&](CJukebox*) { opened = true; });
  bar_->OnSettings();
  EXPECT_FALSE(opened);
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_EQ(services_.boxes.shown[0].text, "Initialize the jukebox first");
  EXPECT_EQ(services_.boxes.shown[0].caption, "Jukebox Media Scan");
}

// Opening the jukebox row asks for its writer, lists the jukebox in the bar
// and shows its elements; the writer's own row is free again and writes
// through the medium changer.
TEST_F(JukeboxTest, OpeningTheJukeboxShowsItInTheBar) {
  CJukebox* jukebox = OpenJukebox();
  ASSERT_NE(jukebox, nullptr);
  EXPECT_EQ(services_.modal.ran, std::vector<int>{IDD_JUKEBOX_WRITER_SELECTION});
  ui::ComboBox list = bar_->Combo(IDC_JUKEBAR_LIST);
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetLBText(0), "KELN Disc Jukebox 1.00");
  for (int id : {IDC_JUKEBAR_LIST, IDC_JUKEBAR_REFRESH, IDC_JUKEBAR_SETTINGS})
    EXPECT_TRUE(bar_->IsDlgItemEnabled(id)) << id;
  EXPECT_EQ(Status(*bar_), "Jukebox initialized");
  EXPECT_EQ(bar_->Current(), jukebox);
  const std::vector<std::string> expected = {"Jukebox: KELN Disc Jukebox 1.00",
                                             "Mailbox",
                                             "Drive Element",
                                             "Drive 1: empty",
                                             "Storage Element",
                                             "Slot 1: medium present",
                                             "Slot 2: empty",
                                             "Slot 3: empty",
                                             "Slot 4: empty"};
  EXPECT_EQ(bar_->TreeView().Texts(), expected);
  // However narrow the bar, every label has room for its icon and its
  // whole text in the bar's font ("Slot 1: medium pre..." was cut).
  auto* view = bar_->GetDlgItem(IDC_JUKEBAR_TREE)->findChild<QTreeView*>();
  ASSERT_NE(view, nullptr);
  bar_->window()->resize(120, 400);
  QApplication::processEvents();
  std::vector<QModelIndex> items{view->model()->index(0, 0)};
  for (size_t i = 0; i < items.size(); ++i)
    for (int r = 0; r < view->model()->rowCount(items[i]); ++r)
      items.push_back(view->model()->index(r, 0, items[i]));
  ASSERT_EQ(items.size(), expected.size());
  for (const QModelIndex& i : items) {
    const QString text = i.data().toString();
    EXPECT_GE(view->visualRect(i).width(),
              view->iconSize().width() + view->fontMetrics().horizontalAdvance(text))
        << text.toStdString();
  }

  const int row = RowOfProduct("Disc Jukebox");
  EXPECT_EQ(table_->GetJukeboxWriter(jukebox), Writer());
  EXPECT_EQ(table_->Row(row).recorder.get(), Writer());
  for (int i = 0; i < table_->Count(); ++i)
    EXPECT_EQ(table_->Row(i).locked, 0) << i;
  EXPECT_TRUE(table_->IsJukeboxWriter(Writer()));
  // Asked again, the row answers with the jukebox it has.
  EXPECT_EQ(table_->GetSelectedJukebox(), jukebox);
  EXPECT_EQ(services_.modal.ran.size(), 1u);
}

TEST_F(JukeboxTest, CancellingTheWriterSelectionOpensNoJukebox) {
  const int row = RowOfProduct("Disc Jukebox");
  devices::CProgressListCtrl* list = deviceDlg_->List();
  for (int i = 0; i < list->GetItemCount(); ++i)
    list->SetSelected(i, i == row);
  services_.modal.byTemplate[IDD_JUKEBOX_WRITER_SELECTION] = [](ui::Dialog& d) {
    d.ClickDlgButton(ui::IDCANCEL);
  };
  EXPECT_EQ(table_->GetSelectedJukebox(), nullptr);
  EXPECT_EQ(bar_->Combo(IDC_JUKEBAR_LIST).GetLBText(0), "No jukeboxes initialized");
  for (int i = 0; i < table_->Count(); ++i)
    EXPECT_EQ(table_->Row(i).locked, 0) << i;
}

// "Load disc" on the empty drive moves the mailbox's disc into it.
TEST_F(JukeboxTest, LoadDiscMovesTheMailboxDiscIntoTheDrive) {
  ASSERT_NE(OpenJukebox(), nullptr);
  SelectElement(bar_->TreeView(), 1001);
  services_.menus.choices = {ID_JUKEBOX_LOAD_DISC};
  bar_->OnTreeRightClick();
  ASSERT_EQ(services_.menus.shown.size(), 1u);
  ASSERT_NE(services_.menus.shown[0].Find(ID_JUKEBOX_LOAD_DISC), nullptr);
  EXPECT_EQ(services_.menus.shown[0].Find(ID_JUKEBOX_LOAD_DISC)->text, "Load disc");

  const JukeInfo_t engine = EngineInfo();
  EXPECT_EQ(engine.DriveFlags[0] & 1, 1);
  EXPECT_EQ(engine.MailboxFlags & 1, 0);
  EXPECT_EQ(Status(*bar_), "Ready");
  const JukeboxTree& tree = bar_->TreeView();
  EXPECT_EQ(tree.KindOf(tree.Find(1001)), KIND_DRIVE_FULL);
  EXPECT_EQ(bar_->Info().DriveFlags[0] & 1, 1);
}

// A move the jukebox refuses leaves the tree as it was and says why.
TEST_F(JukeboxTest, ARefusedMoveLeavesTheTreeAndShowsTheReason) {
  ASSERT_NE(OpenJukebox(), nullptr);
  const std::vector<std::string> before = bar_->TreeView().Texts();
  EXPECT_FALSE(bar_->MoveMedium(2, 1001));  // slot 2 holds nothing
  EXPECT_EQ(bar_->TreeView().Texts(), before);
  const std::string status = Status(*bar_);
  EXPECT_EQ(status.rfind("The medium was not moved: ", 0), 0u) << status;
  EXPECT_NE(status.find("holds no medium"), std::string::npos) << status;
  const JukeInfo_t engine = EngineInfo();
  EXPECT_EQ(engine.SlotFlags[0] & 1, 1);
  EXPECT_EQ(engine.DriveFlags[0] & 1, 0);
}

// A right click on a medium offers the empty elements; the one chosen
// receives it.
TEST_F(JukeboxTest, TheMoveToListMovesToTheChosenElement) {
  ASSERT_NE(OpenJukebox(), nullptr);
  SelectElement(bar_->TreeView(), 1);
  std::vector<std::string> offered;
  services_.modal.byTemplate[IDD_JUKEBOX_MOVE_TO] = [&](ui::Dialog& d) {
    ui::ComboBox targets = d.Combo(IDC_JUKEMOVE_TARGETS);
    for (int i = 0; i < targets.GetCount(); ++i)
      offered.push_back(targets.GetLBText(i));
    targets.SetCurSel(targets.FindStringExact("Slot 3: empty"));
    d.ClickDlgButton(IDC_JUKEMOVE_MOVE);
  };
  bar_->OnTreeRightClick();
  EXPECT_EQ(offered, (std::vector<std::string>{"Mailbox", "Drive 1: empty", "Slot 2: empty",
                                               "Slot 3: empty", "Slot 4: empty"}));
  const JukeInfo_t engine = EngineInfo();
  EXPECT_EQ(engine.SlotFlags[0] & 1, 0);
  EXPECT_EQ(engine.SlotFlags[2] & 1, 1);

  // Cancel moves nothing.
  SelectElement(bar_->TreeView(), 3);
  services_.modal.byTemplate[IDD_JUKEBOX_MOVE_TO] = [](ui::Dialog& d) {
    d.ClickDlgButton(IDC_JUKEMOVE_CANCEL);
  };
  bar_->OnTreeRightClick();
  EXPECT_EQ(EngineInfo().SlotFlags[2] & 1, 1);
}

// Dragging through the tree: a drop on an occupied element does nothing, a
// drop on the empty drive moves the disc there.
TEST_F(JukeboxTest, DraggingASlotsDiscOntoTheDriveMovesIt) {
  ASSERT_NE(OpenJukebox(), nullptr);
  hostWidget_->show();
  JukeboxTree& tree = bar_->TreeView();
  auto centreOf = [&](ui::HTREEITEM item) { return tree.Ctrl().GetItemRect(item, true).center(); };
  auto centre = [&](int element) { return centreOf(tree.Find(element)); };
  EXPECT_FALSE(tree.BeginDrag(tree.Find(1001)));  // nothing in the drive
  ASSERT_TRUE(tree.BeginDrag(tree.Find(1)));
  tree.DragTo(centreOf(tree.FindGroup(KIND_SLOT_GROUP)));
  EXPECT_EQ(tree.DragCursor(), Qt::ForbiddenCursor);
  tree.DragTo(centre(1));
  tree.Drop();
  EXPECT_EQ(EngineInfo().SlotFlags[0] & 1, 1);

  ASSERT_TRUE(tree.BeginDrag(tree.Find(1)));
  tree.DragTo(centre(1001));
  EXPECT_EQ(tree.Ctrl().GetDropHilightItem(), tree.Find(1001))
      << tree.Ctrl().GetItemText(tree.Ctrl().GetDropHilightItem()) << " at " << centre(1001).y();
  EXPECT_EQ(tree.DragCursor(), Qt::ArrowCursor);
  tree.Drop();
  const JukeInfo_t engine = EngineInfo();
  EXPECT_EQ(engine.SlotFlags[0] & 1, 0);
  EXPECT_EQ(engine.DriveFlags[0] & 1, 1);
  EXPECT_EQ(tree.KindOf(tree.Find(1001)), KIND_DRIVE_FULL);
}

// Information the jukebox cannot give leaves the tree as it was, and the
// status line says so.
TEST_F(JukeboxTest, UnreadableInformationIsSaidInTheStatusLine) {
  ASSERT_NE(OpenJukebox(), nullptr);
  const std::vector<std::string> before = bar_->TreeView().Texts();
  (void)api_->mf_DeInitialize();  // stopped for every holder; nothing to check
  bar_->ClickDlgButton(IDC_JUKEBAR_REFRESH);
  EXPECT_EQ(bar_->TreeView().Texts(), before);
  EXPECT_EQ(Status(*bar_),
            "Could not obtain jukebox information. Is a jukebox present and online?");
}

TEST_F(JukeboxTest, RefreshAndSettingsActOnTheCurrentJukebox) {
  CJukebox* jukebox = OpenJukebox();
  ASSERT_NE(jukebox, nullptr);
  // A move made elsewhere shows after Refresh Info.
  TKError_t err{};
  ASSERT_TRUE(jukebox->mf_MoveMedium(2001, 4, &err)) << err.ErrorText;
  EXPECT_EQ(bar_->TreeView().KindOf(bar_->TreeView().Find(4)), KIND_SLOT_EMPTY);
  bar_->ClickDlgButton(IDC_JUKEBAR_REFRESH);
  EXPECT_EQ(bar_->TreeView().KindOf(bar_->TreeView().Find(4)), KIND_SLOT_FULL);

  CJukebox* opened = nullptr;
  bar_->SetSettingsOpener([&](CJukebox* j) { opened = j; });
  bar_->ClickDlgButton(IDC_JUKEBAR_SETTINGS);
  EXPECT_EQ(opened, jukebox);
}

}  // namespace
}  // namespace jukebox::test
