/*
 * Makes the audio editor's top-level window and ties the frame's lifetime to that Qt window.
 * Create builds an EditorWindow that owns the frame through a unique_ptr; Build then adds the
 * menus (stand-alone or track set), the shared bars and the view as central widget, and shows the
 * window. On a user close, closeEvent asks the view whether it may close, then OnClose stops the
 * view and tells the caller. WA_DeleteOnClose then deletes the window, and its destructor destroys
 * the frame, whose NotifyClose finds nothing left to tell.
 */
#include <audio/windows/audioeditorframewnd.h>

#include <app/common/apptexts.h>
#include <audio/audioeditorrules.h>
#include <audio/audioids.h>
#include <audio/windows/viewaudioeditor.h>
#include <kelnui/services.h>
#include <resource/commands.h>

#include <QCloseEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <memory>
#include <vector>

namespace audio {

namespace controls = keln::controls;

namespace {

// An owned window of its own: a window manager keeps it above its owner (a
// click on the owner's menu raises the owner) only when told whom it
// belongs to, and Qt tells it that of a dialog's window, not of a plain
// one; the editor keeps its frame's buttons as a main window has them.
constexpr Qt::WindowFlags kOwnedWindow = Qt::Dialog | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                         Qt::WindowCloseButtonHint;

// The Qt window that owns the editor and tells it when the user closes it.
class EditorWindow : public QMainWindow {
 public:
  // Without an owner this is a plain top-level window; with one, it gets the dialog-type flags of
  // kOwnedWindow.
  explicit EditorWindow(QWidget* owner) : QMainWindow(owner, owner ? kOwnedWindow : Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
  }
  // The frame is destroyed in the body, before QMainWindow's destructor deletes the child widgets,
  // so the view stops while the panes and meters it reports to still exist. This is also the path,
  // notification included, when the owner is destroyed without a close.
  ~EditorWindow() override { frame.reset(); }

  std::unique_ptr<CAudioEditorFrameWnd> frame;

 protected:
  void closeEvent(QCloseEvent* event) override {
    // When the user keeps unsaved changes (QueryClose is false), the window stays open and
    // QWidget::close returns false, which CloseAudioEditors counts.
    if (frame && !frame->View().QueryClose()) {
      event->ignore();
      return;
    }
    if (frame)
      frame->OnClose();
    event->accept();
  }
};

struct MenuItem {
  int id;    // 0: a separator
  int text;  // the number of its label's UI text
};
struct MenuPopup {
  int title;
  std::vector<MenuItem> items;
};

constexpr MenuItem kSeparator{0, 0};

const std::vector<MenuPopup>& StandAloneMenu() {
  static const std::vector<MenuPopup> menu = {
      {IDS_MENU_AE_FILE,
       {{res::ID_AE_FILE_NEW, IDS_MENU_AE_FILE_NEW},
        {res::ID_AE_FILE_OPEN, IDS_MENU_AE_FILE_OPEN},
        {res::ID_AE_FILE_SAVE, IDS_MENU_AE_FILE_SAVE},
        {res::ID_AE_FILE_SAVE_AS, IDS_MENU_AE_FILE_SAVE_AS},
        {res::ID_AE_FILE_SPLIT_AT_MARKERS, IDS_MENU_AE_FILE_SPLIT_AT_MARKERS},
        kSeparator,
        {res::ID_AE_FILE_CLOSE, IDS_MENU_AE_FILE_CLOSE}}},
      {IDS_MENU_AE_EDIT,
       {{res::ID_AE_EDIT_CUT, IDS_MENU_AE_EDIT_CUT},
        {res::ID_AE_EDIT_COPY, IDS_MENU_AE_EDIT_COPY},
        {res::ID_AE_EDIT_PASTE, IDS_MENU_AE_EDIT_PASTE},
        kSeparator,
        {res::ID_AE_EDIT_UNDO, IDS_MENU_AE_EDIT_UNDO},
        {res::ID_AE_EDIT_REDO, IDS_MENU_AE_EDIT_REDO},
        kSeparator,
        {res::ID_AE_EDIT_DELETE, IDS_MENU_AE_EDIT_DELETE}}},
      {IDS_MENU_AE_VIEW,
       {{res::ID_AE_VIEW_ZOOM_IN, IDS_MENU_AE_VIEW_ZOOM_IN},
        {res::ID_AE_VIEW_ZOOM_OUT, IDS_MENU_AE_VIEW_ZOOM_OUT},
        {res::ID_AE_VIEW_ZOOM_FULL, IDS_MENU_AE_VIEW_ZOOM_FULL}}},
      {IDS_MENU_AE_ACTION,
       {{res::ID_AE_ACTION_PLAY, IDS_MENU_AE_ACTION_PLAY},
        {res::ID_AE_ACTION_PAUSE, IDS_MENU_AE_ACTION_PAUSE},
        {res::ID_AE_ACTION_STOP, IDS_MENU_AE_ACTION_STOP}}},
      {IDS_MENU_AE_TRANSFORM,
       {{res::ID_AE_TRANSFORM_AMPLIFY, IDS_MENU_AE_TRANSFORM_AMPLIFY},
        {res::ID_AE_TRANSFORM_NORMALIZE, IDS_MENU_AE_TRANSFORM_NORMALIZE},
        {res::ID_AE_TRANSFORM_FADE, IDS_MENU_AE_TRANSFORM_FADE},
        {res::ID_AE_TRANSFORM_STRETCH, IDS_MENU_AE_TRANSFORM_STRETCH},
        kSeparator,
        {res::ID_AE_TRANSFORM_INVERT, IDS_MENU_AE_TRANSFORM_INVERT},
        {res::ID_AE_TRANSFORM_REVERSE, IDS_MENU_AE_TRANSFORM_REVERSE},
        {res::ID_AE_TRANSFORM_SILENCE, IDS_MENU_AE_TRANSFORM_SILENCE}}},
      {IDS_MENU_AE_OPTIONS, {{res::ID_AE_OPTIONS_SETTINGS, IDS_MENU_AE_OPTIONS_SETTINGS}}},
  };
  return menu;
}

// Edit, View and Action are copied from the stand-alone menu. File offers only Save and Close and
// Close, and Transform splits Fade into in and out and uses the track's label for Invert.
const std::vector<MenuPopup>& TrackMenu() {
  static const std::vector<MenuPopup> menu = {
      {IDS_MENU_AE_FILE,
       {{res::ID_AE_FILE_SAVE_AND_CLOSE, IDS_MENU_AE_FILE_SAVE_AND_CLOSE},
        kSeparator,
        {res::ID_AE_FILE_CLOSE, IDS_MENU_AE_FILE_CLOSE}}},
      StandAloneMenu()[1],
      StandAloneMenu()[2],
      StandAloneMenu()[3],
      {IDS_MENU_AE_TRANSFORM,
       {{res::ID_AE_TRANSFORM_AMPLIFY, IDS_MENU_AE_TRANSFORM_AMPLIFY},
        {res::ID_AE_TRANSFORM_NORMALIZE, IDS_MENU_AE_TRANSFORM_NORMALIZE},
        {res::ID_AE_TRANSFORM_FADE_IN, IDS_MENU_AE_TRANSFORM_FADE_IN},
        {res::ID_AE_TRANSFORM_FADE_OUT, IDS_MENU_AE_TRANSFORM_FADE_OUT},
        {res::ID_AE_TRANSFORM_STRETCH, IDS_MENU_AE_TRANSFORM_STRETCH},
        kSeparator,
        {res::ID_AE_TRANSFORM_INVERT, IDS_MENU_AE_TRANSFORM_INVERT_TRACK},
        {res::ID_AE_TRANSFORM_REVERSE, IDS_MENU_AE_TRANSFORM_REVERSE},
        {res::ID_AE_TRANSFORM_SILENCE, IDS_MENU_AE_TRANSFORM_SILENCE}}},
  };
  return menu;
}

}  // namespace

// The router's lambda reads view_ only when a command is routed, so the router can be built before
// view_ even though members are made in declaration order.
CAudioEditorFrameWnd::CAudioEditorFrameWnd(bool standAlone,
                                           std::unique_ptr<controls::WaveDevice> device)
    : standAlone_(standAlone),
      router_([this] { return std::vector<ui::CmdTarget*>{view_.get()}; }),
      view_(std::make_unique<CViewAudioEditor>(std::move(device))) {
  view_->SetFrame(this);
}

// Closing is set first so that status texts and levels sent while the view is torn down are
// dropped. The caller is told last, and only if OnClose has not already told it.
CAudioEditorFrameWnd::~CAudioEditorFrameWnd() {
  SetClosing();
  view_.reset();  // stops play, a recording and the job before the widgets go
  NotifyClose();
}

CAudioEditorFrameWnd* CAudioEditorFrameWnd::Create(bool standAlone, QWidget* owner,
                                                   std::unique_ptr<controls::WaveDevice> device) {
  // window_ must be set before Build, which works on it. The window deletes itself and the frame
  // on close, so the caller does not own the returned pointer.
  auto* window = new EditorWindow(owner);
  window->frame.reset(new CAudioEditorFrameWnd(standAlone, std::move(device)));
  CAudioEditorFrameWnd* frame = window->frame.get();
  frame->window_ = window;
  frame->Build(owner);
  return frame;
}

void CAudioEditorFrameWnd::Build(QWidget* owner) {
  QMainWindow* w = window_;
  // Menus are made before the bars, so a command in both keeps the menu's label for its action.
  // The view is given its initial update only once it is the central widget.
  w->resize(800, 350);
  w->setMinimumSize(40, 100);
  BuildMenus();
  BuildBars(w, router_);
  (void)view_->Create(w, ui::CreateContext{});  // the editor's view always makes its widget
  w->setCentralWidget(view_->GetSafeHwnd());
  view_->SendInitialUpdate();
  // For example, an owner centred at (960, 540) puts the 800 by 350 window, whose rect centre is
  // (399, 174), at top-left (561, 366).
  if (owner)
    w->move(owner->geometry().center() - w->rect().center());
  w->show();
  router_.UpdateActions();
}

void CAudioEditorFrameWnd::BuildMenus() {
  QMainWindow* w = window_;
  for (const MenuPopup& popup : standAlone_ ? StandAloneMenu() : TrackMenu()) {
    QMenu* menu = w->menuBar()->addMenu(QString::fromStdString(app::UiText(popup.title)));
    for (const MenuItem& item : popup.items) {
      if (item.id == 0)
        menu->addSeparator();
      else
        menu->addAction(router_.Action(item.id, app::UiText(item.text), w));
    }
    // The router refreshes its actions each time a menu opens, so the items follow the view's
    // state at that moment.
    QObject::connect(menu, &QMenu::aboutToShow, w, [this] { router_.UpdateActions(); });
  }
}

void CAudioEditorFrameWnd::SetTitle(const std::string& title) {
  if (window_)
    window_->setWindowTitle(QString::fromStdString(title));
}

std::string CAudioEditorFrameWnd::Title() const {
  return window_ ? window_->windowTitle().toStdString() : "";
}

void CAudioEditorFrameWnd::CloseFrame() {
  if (window_)
    window_->close();
}

QWidget* CAudioEditorFrameWnd::Owner() const {
  return window_ ? window_->parentWidget() : nullptr;
}

std::string CAudioEditorFrameWnd::GetToolTipText(int id) const {
  const int text = EditorToolTipText(id);
  return text ? app::UiText(text) : std::string();
}

void CAudioEditorFrameWnd::OnClose() {
  // The main window is activated before the editor goes, so the focus returns to it.
  if (QWidget* main = Owner())
    main->activateWindow();
  SetClosing();
  view_->StopAll();
  NotifyClose();
}

bool CloseAudioEditors(QWidget* owner) {
  if (!owner)
    return true;
  // QPointers are collected first because closing one window may delete windows during the loop; a
  // window already gone is skipped.
  std::vector<QPointer<EditorWindow>> windows;
  for (EditorWindow* w : owner->findChildren<EditorWindow*>(Qt::FindDirectChildrenOnly))
    windows.emplace_back(w);
  bool all = true;
  for (const QPointer<EditorWindow>& w : windows) {
    // Every window is tried even after one refuses, so all the others still close.
    if (w && !w->close())
      all = false;
  }
  return all;
}

CAudioEditorFrameWnd* OpenAudioEditor(const std::string& path,
                                      AudioEditorFrameBase::CloseNotification notify,
                                      int32_t callerValue, QWidget* owner,
                                      const std::string& workingFolder,
                                      const std::string& startFolder) {
  std::string file = path;
  // With no path the user picks one file. Cancelling returns null without making a window, and
  // notify is not called.
  if (file.empty()) {
    ui::FileRequest request;
    // CD track shortcuts are offered too: one holds no audio, and the
    // failed load says where its track can be had.
    request.filter = "Audio Files |*.wav;*.mp3;*.ogg;*.wma;*.cda;*.mp2|";
    request.initialDir = startFolder.empty() ? workingFolder : startFolder;
    std::vector<std::string> chosen = ui::Services().files->ChooseFiles(owner, request);
    if (chosen.empty())
      return nullptr;
    file = chosen.front();
  }
  // standAlone comes from whether a path was passed, so a file picked here opens with the
  // stand-alone menus.
  CAudioEditorFrameWnd* frame = CAudioEditorFrameWnd::Create(path.empty(), owner);
  if (!workingFolder.empty())
    frame->View().SetWorkingFolder(workingFolder);
  frame->OpenFile(file, std::move(notify), callerValue);
  return frame;
}

}  // namespace audio
