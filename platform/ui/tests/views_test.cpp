// Views and their frames: a child frame of several views in a splitter,
// panes that switch views by id, the active view following the focus,
// input hooks (keys, mouse with capture and cursor, drops of files, the
// context menu), update hints, form and scroll views.
#include <gtest/gtest.h>
#include <kelnui/ctrlview.h>
#include <kelnui/doctemplate.h>
#include <kelnui/document.h>
#include <kelnui/filedrop.h>
#include <kelnui/formview.h>
#include <kelnui/imagelist.h>
#include <kelnui/mdichildwnd.h>
#include <kelnui/mdiframewnd.h>
#include <kelnui/menu.h>
#include <kelnui/scrollview.h>
#include <kelnui/splitterwnd.h>
#include <kelnui/testing/activewindow.h>
#include <kelnui/testing/scriptedui.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QSysInfo>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

constexpr int kCmdWho = 600;
constexpr int kCmdDelete = 700;
constexpr int kCmdRename = 701;

struct NoteHint : ui::UpdateHint {
  std::string note;
};

// A view that draws itself and records what reaches it.
class PlainView : public ui::View {
 public:
  explicit PlainView(std::string name) : name(std::move(name)) {
    OnCommand(kCmdWho, [this] { ++commands; });
  }
  void OnUpdate(ui::View* sender, ui::LPARAM hint, ui::UpdateHint* pHint) override {
    updates.push_back({sender, hint, pHint});
  }
  void OnDropFiles(const std::vector<std::string>& paths) override { dropped = paths; }
  void OnLButtonDown(ui::UINT, QPoint p) override {
    // A drag of the view's own: the mouse is held until the button comes up.
    SetCapture();
    SetCursor(ui::IDC_SIZENS);
    points.push_back(p);
  }
  void OnMouseMove(ui::UINT flags, QPoint p) override {
    if (flags & ui::MK_LBUTTON)
      points.push_back(p);
    Default();
  }
  void OnLButtonUp(ui::UINT, QPoint p) override {
    points.push_back(p);
    ReleaseCapture();
  }

  struct Update {
    ui::View* sender;
    ui::LPARAM hint;
    ui::UpdateHint* pHint;
  };
  std::string name;
  int commands = 0;
  std::vector<Update> updates;
  std::vector<std::string> dropped;
  std::vector<QPoint> points;
};

// A list view with a context menu of two commands, one handled, whose rows
// can be dragged onto the plain views of the program.
class NamesView : public ui::ListView {
 public:
  NamesView() {
    OnCommand(kCmdWho, [this] { ++commands; });
    OnCommand(kCmdDelete, [this] { ++deletes; });
    OnNotifyReflect(ui::LVN_BEGINDRAG, [this](ui::NotifyInfo& n) { OnBeginDrag(n); });
  }
  void OnBeginDrag(ui::NotifyInfo& n) {
    dragged = GetListCtrl().GetItemText(n.item, 0);
    EXPECT_TRUE(images.Create(16, 16));
    QPixmap p(16, 16);
    p.fill(Qt::darkBlue);
    images.Add(p);
    EXPECT_TRUE(images.BeginDrag(0, QPoint(8, 8)));
    EXPECT_TRUE(ui::ImageList::DragEnter(ClientToScreen(n.point)));
    SetCapture();
  }
  // The target under the mouse: a plain view takes names, nothing else does.
  PlainView* TargetAt(QPoint client) {
    return dynamic_cast<PlainView*>(ui::WindowFromPoint(ClientToScreen(client)));
  }
  void OnMouseMove(ui::UINT flags, QPoint p) override {
    if (GetCapture() != this)
      return Default();
    EXPECT_TRUE(ui::ImageList::DragMove(ClientToScreen(p)));
    SetCursor(TargetAt(p) ? ui::IDC_ARROW : ui::IDC_NO);
    (void)flags;
  }
  void OnLButtonUp(ui::UINT flags, QPoint p) override {
    if (GetCapture() != this)
      return ui::ListView::OnLButtonUp(flags, p);
    ReleaseCapture();
    ui::ImageList::EndDrag();
    if (PlainView* target = TargetAt(p))
      target->dropped.push_back(dragged);
  }
  ui::ImageList images;
  std::string dragged;
  void OnInitialUpdate() override {
    GetListCtrl().InsertColumn(0, "Name", ui::LVCFMT_LEFT, 100);
    for (const char* n : {"one", "two"})
      GetListCtrl().InsertItem(GetListCtrl().GetItemCount(), n);
  }
  void OnContextMenu(int, QPoint point) override {
    if (point == QPoint(-1, -1))
      point = GetListCtrl().ClientToScreen(QPoint(0, 0));
    ui::Menu menu;
    EXPECT_TRUE(menu.LoadMenu(
        {{0, "POPUP", {{kCmdDelete, "[Delete]", {}}, {kCmdRename, "[Rename]", {}}}}}));
    ui::Menu popup = menu.GetSubMenu(0);
    EXPECT_TRUE(popup.ModifyMenu(kCmdDelete, ui::MF_BYCOMMAND, kCmdDelete, "D&elete\tDel"));
    popup.TrackPopupMenu(ui::TPM_LEFTALIGN | ui::TPM_RIGHTBUTTON, point.x(), point.y(), this);
  }
  int commands = 0;
  int deletes = 0;
};

class Doc : public ui::Document {};

// The frame: names on the left; on the right two views in one pane.
class TwoPaneFrame : public ui::MDIChildWnd {
 public:
  bool OnCreateClient(const ui::CreateContext& ctx) override {
    EXPECT_TRUE(splitter.CreateStatic(ClientArea(), 1, 2));
    namesId = splitter.AddView(0, 0, std::make_unique<NamesView>(), ctx);
    aId = splitter.AddView(0, 1, std::make_unique<PlainView>("A"), ctx);
    bId = splitter.AddView(0, 1, std::make_unique<PlainView>("B"), ctx);
    return namesId && aId && bId;
  }
  NamesView* names() const { return static_cast<NamesView*>(splitter.GetView(namesId)); }
  PlainView* a() const { return static_cast<PlainView*>(splitter.GetView(aId)); }
  PlainView* b() const { return static_cast<PlainView*>(splitter.GetView(bId)); }
  ui::SplitterWnd splitter;
  int namesId = 0, aId = 0, bId = 0;
};

class FrameTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(main.LoadFrame("Views"));
    tmpl.SetMainFrame(&main);
    main.MainWindow()->resize(640, 480);
    doc = tmpl.OpenDocumentFile("");
    ASSERT_NE(doc, nullptr);
    frame = static_cast<TwoPaneFrame*>(tmpl.FramesOf(doc).front());
    frame->SubWindow()->showMaximized();
  }
  void TearDown() override { tmpl.CloseAllDocuments(); }

  ui::testing::ScopedServices services;
  ui::MDIFrameWnd main;
  ui::MultiDocTemplate tmpl{9, "Views", [] { return std::make_unique<Doc>(); },
                            [] { return std::make_unique<TwoPaneFrame>(); },
                            [] { return std::make_unique<PlainView>("template's"); }};
  ui::Document* doc = nullptr;
  TwoPaneFrame* frame = nullptr;
};

// The view that takes the keyboard focus becomes the frame's active view
// and sees the commands first.
TEST_F(FrameTest, FocusMakesTheActiveViewOfTheCommandChain) {
  if (!ui::testing::ShowActive(main.MainWindow()))
    GTEST_SKIP() << "no window can be made active on this platform";
  EXPECT_EQ(frame->GetViews().size(), 3u) << "the template's view was not used";
  frame->names()->SetFocus();
  EXPECT_EQ(main.GetActiveView(), frame->names());
  EXPECT_TRUE(main.Router().Dispatch(kCmdWho));
  EXPECT_EQ(frame->names()->commands, 1);

  frame->a()->SetFocus();
  EXPECT_EQ(main.GetActiveView(), frame->a());
  EXPECT_TRUE(main.Router().Dispatch(kCmdWho));
  EXPECT_EQ(frame->a()->commands, 1);
  EXPECT_EQ(frame->names()->commands, 1);
}

// A pane keeps two views and shows the one asked for by its id.
TEST_F(FrameTest, APaneShowsOneOfItsViewsById) {
  main.ActivateFrame();
  ui::SplitterWnd& s = frame->splitter;
  EXPECT_EQ(s.GetPane(0, 1), frame->a()) << "the first view of a pane shows";
  ASSERT_TRUE(s.ShowView(frame->bId));
  EXPECT_EQ(s.GetPane(0, 1), frame->b());
  EXPECT_TRUE(frame->b()->GetSafeHwnd()->isVisible());
  EXPECT_FALSE(frame->a()->GetSafeHwnd()->isVisible());
  ASSERT_TRUE(s.ShowView(frame->aId));
  EXPECT_EQ(s.GetPane(0, 1), frame->a());
  EXPECT_FALSE(s.ShowView(99));
  // Hidden or shown, both views stay the document's.
  EXPECT_EQ(doc->Views().size(), 3u);
  EXPECT_EQ(s.GetViewId(frame->b()), frame->bId);
}

// Every view but the sender hears an update, with the hint and its object.
TEST_F(FrameTest, UpdateHintsReachTheOtherViews) {
  frame->a()->updates.clear();
  frame->b()->updates.clear();
  NoteHint note;
  note.note = "renamed";
  doc->UpdateAllViews(frame->a(), 3, &note);
  EXPECT_TRUE(frame->a()->updates.empty());
  ASSERT_EQ(frame->b()->updates.size(), 1u);
  EXPECT_EQ(frame->b()->updates[0].sender, frame->a());
  EXPECT_EQ(frame->b()->updates[0].hint, 3);
  EXPECT_EQ(static_cast<NoteHint*>(frame->b()->updates[0].pHint)->note, "renamed");
}

// Shift+F10 on the focused list opens its context menu; the chosen
// command reaches the view's command map, a command nobody handles is off.
TEST_F(FrameTest, KeyboardContextMenuRoutesTheChosenCommand) {
  if (!ui::testing::ShowActive(main.MainWindow()))
    GTEST_SKIP() << "no window can be made active on this platform";
  NamesView* names = frame->names();
  names->SetFocus();
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  ASSERT_TRUE(names->GetSafeHwnd()->isAncestorOf(focus));
  services.menus.choices = {kCmdDelete};
  QTest::keyClick(focus, Qt::Key_F10, Qt::ShiftModifier);
  ASSERT_EQ(services.menus.shown.size(), 1u);
  const auto& shown = services.menus.shown[0];
  EXPECT_EQ(shown.at, names->GetListCtrl().ClientToScreen(QPoint(0, 0)));
  ASSERT_NE(shown.Find(kCmdDelete), nullptr);
  EXPECT_EQ(shown.Find(kCmdDelete)->text, "D&elete\tDel");
  EXPECT_TRUE(shown.Find(kCmdDelete)->enabled);
  EXPECT_FALSE(shown.Find(kCmdRename)->enabled) << "no handler: off";
  EXPECT_EQ(names->deletes, 1);

  // The menu key does the same; choosing the greyed command runs nothing.
  services.menus.choices = {kCmdRename};
  QTest::keyClick(focus, Qt::Key_Menu);
  EXPECT_EQ(services.menus.shown.size(), 2u);
  EXPECT_EQ(names->deletes, 1);
}

// Files dragged from the desktop: refused while the view takes none and
// for anything that is no file here; dropped paths reach the view in order.
TEST_F(FrameTest, FileUrlsDroppedOnAView) {
  main.ActivateFrame();
  PlainView* view = frame->a();
  QWidget* w = view->GetSafeHwnd();
  auto enter = [&](const QList<QUrl>& urls) {
    QMimeData mime;
    mime.setUrls(urls);
    QDragEnterEvent e(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
  };
  const QList<QUrl> files = {QUrl::fromLocalFile("/tmp/a b.wav"),
                             QUrl(QStringLiteral("https://example.org/x")),
                             QUrl::fromLocalFile("/tmp/dir/")};
  EXPECT_FALSE(enter(files)) << "the view takes no files yet";
  view->DragAcceptFiles(true);
  EXPECT_TRUE(enter(files));
  EXPECT_FALSE(enter({QUrl(QStringLiteral("https://example.org/x"))}));

  QMimeData mime;
  mime.setUrls(files);
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(view->dropped, (std::vector<std::string>{"/tmp/a b.wav", "/tmp/dir/"}));
}

// A drag of files is only ever taken as a copy: a source told "move" would
// delete its files once they are here. A source offering no copy is
// refused, so it keeps its files.
TEST_F(FrameTest, DroppedFilesAreTakenAsACopyOrRefused) {
  main.ActivateFrame();
  PlainView* view = frame->a();
  QWidget* w = view->GetSafeHwnd();
  view->DragAcceptFiles(true);
  const struct {
    const char* name;
    Qt::DropActions offered;
    Qt::DropAction proposed;
    bool taken;
  } cases[] = {
      {"copy", Qt::CopyAction, Qt::CopyAction, true},
      {"move proposed, copy offered", Qt::MoveAction | Qt::CopyAction, Qt::MoveAction, true},
      {"move only", Qt::MoveAction, Qt::MoveAction, false},
      {"link only", Qt::LinkAction, Qt::LinkAction, false},
  };
  for (const auto& c : cases) {
    view->dropped.clear();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/tmp/a.wav")});
    QDragEnterEvent enter(QPoint(5, 5), c.offered, &mime, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(c.proposed);
    QApplication::sendEvent(w, &enter);
    EXPECT_EQ(enter.isAccepted(), c.taken) << c.name;
    if (c.taken) {
      EXPECT_EQ(enter.dropAction(), Qt::CopyAction) << c.name;
    }
    QDropEvent drop(QPointF(5, 5), c.offered, &mime, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(c.proposed);
    QApplication::sendEvent(w, &drop);
    EXPECT_EQ(drop.isAccepted(), c.taken) << c.name;
    if (c.taken) {
      EXPECT_EQ(drop.dropAction(), Qt::CopyAction) << c.name;
    }
    EXPECT_EQ(view->dropped.empty(), !c.taken) << c.name;
  }
}

// The files a drag offered as it entered are taken at its drop, also when
// the source can no longer answer for them then (it has ended): it was told
// they would be copied. A drag that left offers nothing to a later drop.
TEST_F(FrameTest, FilesOfferedAsTheDragEnteredAreTakenAtItsDrop) {
  main.ActivateFrame();
  PlainView* view = frame->a();
  QWidget* w = view->GetSafeHwnd();
  view->DragAcceptFiles(true);
  QMimeData offered;
  offered.setUrls({QUrl::fromLocalFile("/tmp/a.wav"), QUrl::fromLocalFile("/tmp/b.wav")});
  QMimeData gone;
  auto enter = [&] {
    QDragEnterEvent e(QPoint(5, 5), Qt::CopyAction, &offered, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
  };
  auto drop = [&] {
    QDropEvent e(QPointF(5, 5), Qt::CopyAction, &gone, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
  };
  ASSERT_TRUE(enter());
  EXPECT_TRUE(drop());
  EXPECT_EQ(view->dropped, (std::vector<std::string>{"/tmp/a.wav", "/tmp/b.wav"}));

  view->dropped.clear();
  ASSERT_TRUE(enter());
  QDragLeaveEvent leave;
  QApplication::sendEvent(w, &leave);
  EXPECT_FALSE(drop());
  EXPECT_TRUE(view->dropped.empty());
}

// What a drag's data gives as local files: file URLs of this machine, in
// order, from the URI list or from a GNOME file manager's list.
TEST(LocalFilesOfTest, ReadsTheFilesOfThisMachine) {
  const std::string here = QSysInfo::machineHostName().toStdString();
  const struct {
    const char* name;
    const char* format;
    std::string data;
    std::vector<std::string> files;
  } cases[] = {
      {"percent-encoded names, CR LF line ends",
       "text/uri-list",
       "file:///tmp/a%20b%25c%C3%A9.txt\r\nfile:///tmp/dir/\r\n",
       {"/tmp/a b%c\xC3\xA9.txt", "/tmp/dir/"}},
      {"comment and empty lines, no last line end",
       "text/uri-list",
       "# dragged\r\n\r\nfile:///tmp/x",
       {"/tmp/x"}},
      {"localhost", "text/uri-list", "file://localhost/tmp/x\r\n", {"/tmp/x"}},
      {"this machine's name", "text/uri-list", "file://" + here + "/tmp/x\r\n", {"/tmp/x"}},
      {"another machine", "text/uri-list", "file://elsewhere.invalid/tmp/x\r\n", {}},
      {"no files", "text/uri-list", "https://example.org/x\r\nsmb://host/share/y\r\n", {}},
      {"a GNOME copy",
       "x-special/gnome-copied-files",
       "copy\nfile:///tmp/a%20b\nfile:///tmp/c",
       {"/tmp/a b", "/tmp/c"}},
      {"a GNOME cut", "x-special/gnome-copied-files", "cut\nfile:///tmp/a\n", {"/tmp/a"}},
      {"plain text", "text/plain", "/tmp/x\n", {}},
  };
  for (const auto& c : cases) {
    QMimeData mime;
    mime.setData(c.format, QByteArray::fromStdString(c.data));
    EXPECT_EQ(ui::LocalFilesOf(&mime), c.files) << c.name;
  }
  EXPECT_TRUE(ui::LocalFilesOf(nullptr).empty());
}

// A view keeps the mouse while it drags, with its cursor; the points are
// the view's client coordinates.
TEST_F(FrameTest, MouseCaptureAndCursorOfADrag) {
  main.ActivateFrame();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main.MainWindow()));
  PlainView* view = frame->a();
  QWidget* w = view->GetSafeHwnd();
  auto send = [&](QEvent::Type t, QPoint p, Qt::MouseButtons held) {
    QMouseEvent e(t, p, w->mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  };
  send(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
  EXPECT_EQ(ui::Wnd::GetCapture(), view);
  EXPECT_EQ(w->cursor().shape(), Qt::SizeVerCursor);
  send(QEvent::MouseMove, QPoint(12, 30), Qt::LeftButton);
  send(QEvent::MouseButtonRelease, QPoint(12, 40), Qt::NoButton);
  EXPECT_EQ(ui::Wnd::GetCapture(), nullptr);
  EXPECT_EQ(view->points, (std::vector<QPoint>{{10, 10}, {12, 30}, {12, 40}}));
  // The window under a point is the view there.
  const QPoint centre = w->mapToGlobal(w->rect().center());
  EXPECT_EQ(ui::WindowFromPoint(centre), view);
  const QPoint list = frame->names()->GetListCtrl().ClientToScreen(QPoint(3, 3));
  EXPECT_EQ(ui::WindowFromPoint(list), frame->names());
}

// A row dragged from the list to another view of the program: the list
// holds the mouse, shows the drag image and the cursor of the target under
// it (none over itself), and the target gets the row where it is let go.
TEST_F(FrameTest, DragFromAListToAnotherView) {
  main.ActivateFrame();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main.MainWindow()));
  NamesView* names = frame->names();
  ui::ListCtrl list = names->GetListCtrl();
  QWidget* vp = list.Viewport();
  auto send = [&](QEvent::Type t, QPoint p, Qt::MouseButton b, Qt::MouseButtons held) {
    QMouseEvent e(t, p, vp->mapToGlobal(p), b, held, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
  };
  const QPoint from = list.GetItemRect(1).center();
  send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, from + QPoint(0, 20), Qt::NoButton, Qt::LeftButton);
  ASSERT_EQ(names->dragged, "two");
  send(QEvent::MouseMove, from + QPoint(0, 22), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(ui::Wnd::GetCapture(), names);
  EXPECT_TRUE(ui::ImageList::IsDragging());
  EXPECT_EQ(vp->cursor().shape(), Qt::ForbiddenCursor) << "the list itself takes no names";

  QWidget* target = frame->a()->GetSafeHwnd();
  const QPoint over = vp->mapFromGlobal(target->mapToGlobal(target->rect().center()));
  send(QEvent::MouseMove, over, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(vp->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(ui::ImageList::DragImagePosition(), vp->mapToGlobal(over) - QPoint(8, 8));
  send(QEvent::MouseButtonRelease, over, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(frame->a()->dropped, std::vector<std::string>{"two"});
  EXPECT_EQ(ui::Wnd::GetCapture(), nullptr);
  EXPECT_FALSE(ui::ImageList::IsDragging());
  EXPECT_EQ(list.GetSelectedCount(), 1) << "the drag selected nothing on its way";
}

// The columns of a static splitter share their widths across the rows.
TEST(Splitter, ColumnsShareTheirWidthsAndSplitEvenly) {
  QWidget host;
  host.resize(600, 400);
  ui::SplitterWnd s;
  ASSERT_TRUE(s.CreateStatic(&host, 2, 2));
  host.show();
  s.widget()->resize(600, 400);
  QApplication::processEvents();
  int width = 0, min = -1;
  s.SetColumnInfo(0, 150, 0);
  s.SetRowInfo(0, 240, 0);
  s.RecalcLayout();
  s.GetColumnInfo(0, &width, &min);
  EXPECT_EQ(width, 150);
  EXPECT_EQ(min, 0);
  int height = 0;
  s.GetRowInfo(0, &height, &min);
  EXPECT_EQ(height, 240);
  // Half of a new width for each column, in both rows.
  s.widget()->resize(800, 400);
  QApplication::processEvents();
  s.SetColumnInfo(0, 400, 0);
  s.RecalcLayout();
  s.GetColumnInfo(0, &width, &min);
  EXPECT_EQ(width, 400);
  auto rows = s.widget()->findChildren<QSplitter*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1]->sizes().value(0), 400);
  // A bar the user moves in one row moves in the other.
  rows[0]->setSizes({300, 500});
  QMetaObject::invokeMethod(rows[0], "splitterMoved", Q_ARG(int, 300), Q_ARG(int, 1));
  EXPECT_NE(rows[1]->sizes().value(0), 400);
  EXPECT_EQ(rows[1]->sizes(), rows[0]->sizes());
}

// A form view's controls are found from the view; their commands reach
// the view's message map; Enter and Escape leave the form alone.
TEST(Views, FormViewControlsAndCommands) {
  ui::testing::ScopedServices services;
  static const ui::DialogTemplate form{9201,
                                       "",
                                       120,
                                       60,
                                       ui::DS_CHILD,
                                       8,
                                       {{ui::Ctl::Button, 10, "&Refresh", 5, 5, 50, 14, 0},
                                        {ui::Ctl::Edit, 11, "", 5, 25, 80, 12, 0},
                                        {ui::Ctl::ListView, 12, "", 5, 40, 100, 18, 0}}};
  struct ExplorerForm : ui::FormView {
    ExplorerForm() : ui::FormView(form) {
      On(ui::BN_CLICKED, 10, [this] { ++refreshes; });
      On(ui::LVN_ITEMCHANGED, 12,
         [this](const ui::NotifyInfo& n) { changedRows.push_back(n.item); });
    }
    void DoDataExchange(ui::DataExchange& dx) override { ui::DDX_Text(dx, 11, text); }
    int refreshes = 0;
    std::vector<int> changedRows;
    std::string text = "start";
  } view;
  Doc doc;
  ASSERT_TRUE(view.Create(nullptr, ui::CreateContext{&doc, nullptr}));
  view.SendInitialUpdate();
  QWidget* edit = view.GetDlgItem(11);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(view.Form().GetDlgItemText(11), "start");
  EXPECT_EQ(ui::WndFromWidget(edit), &view) << "the form's controls are the view's";
  view.Form().ClickDlgButton(10);
  EXPECT_EQ(view.refreshes, 1);
  // A list's notifications reach the view's map as a dialog's would.
  ui::ListCtrl list(view, 12);
  list.InsertItem(0, "one");
  EXPECT_TRUE(list.SetItemState(0, ui::LVIS_SELECTED, ui::LVIS_SELECTED));
  EXPECT_EQ(view.changedRows, std::vector<int>{0});
  view.GetSafeHwnd()->show();
  QTest::keyClick(edit, Qt::Key_Escape);
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(view.Form().window()->isVisible());
}

// A list view of owner data answers its own control's LVN_GETDISPINFO; a
// paint asks for the rows shown, not for the 100,000 the view has.
TEST(Views, OwnerDataListViewAnswersItsOwnControl) {
  ui::testing::ScopedServices services;
  struct FilesView : ui::ListView {
    FilesView() {
      OnNotifyReflect(ui::LVN_GETDISPINFO, [this](ui::NotifyInfo& n) {
        ++asked;
        n.text = "file " + std::to_string(n.item);
      });
    }
    bool PreCreateWindow(ui::CreateStruct& cs) override {
      cs.style |= ui::LVS_OWNERDATA;
      return true;
    }
    void OnInitialUpdate() override {
      GetListCtrl().InsertColumn(0, "Name", ui::LVCFMT_LEFT, 100);
      EXPECT_TRUE(GetListCtrl().SetItemCount(100000));
    }
    int asked = 0;
  } view;
  Doc doc;
  ASSERT_TRUE(view.Create(nullptr, ui::CreateContext{&doc, nullptr}));
  view.SendInitialUpdate();
  view.GetSafeHwnd()->resize(200, 150);
  view.GetSafeHwnd()->show();
  ui::ListCtrl list = view.GetListCtrl();
  list.Viewport()->repaint();
  EXPECT_EQ(list.GetItemCount(), 100000);
  EXPECT_GT(view.asked, 0);
  EXPECT_LT(view.asked, 200);
  EXPECT_EQ(list.GetItemText(99999, 0), "file 99999");
}

// A scroll view draws on its whole area and tells its scrolling.
TEST(Views, ScrollViewScrollsAndTellsIt) {
  struct Scroller : ui::ScrollView {
    void OnVScroll(int pos) override { positions.push_back(pos); }
    std::vector<int> positions;
  } view;
  Doc doc;
  ASSERT_TRUE(view.Create(nullptr, ui::CreateContext{&doc, nullptr}));
  view.GetSafeHwnd()->resize(200, 150);
  view.GetSafeHwnd()->show();
  view.SetScrollSizes(QSize(1000, 2000));
  QApplication::processEvents();
  EXPECT_EQ(view.GetTotalSize(), QSize(1000, 2000));
  view.ScrollToPosition(QPoint(0, 300));
  EXPECT_EQ(view.GetScrollPosition(), QPoint(0, 300));
  EXPECT_EQ(view.positions, std::vector<int>{300});
}

}  // namespace
