/*
 * Builds and runs what both audio editor frames share. BuildBars puts three things on a frame's
 * QMainWindow: the toolbar, whose buttons are the command router's actions with tips and images;
 * the three status panes; and the docked meter bar. It keeps the panes and meters in members.
 * SetStatusText, SetLevels and their readers go through those pointers, which stay null until
 * BuildBars runs and are ignored once SetClosing is called. OpenFile stores the caller's
 * notification and value before loading, and NotifyClose hands them back once.
 */
#include <audio/windows/audioeditorframebase.h>

#include <app/common/apptexts.h>
#include <audio/audioeditorrules.h>
#include <audio/audioids.h>
#include <audio/windows/audioeditortoolbarimages.h>
#include <audio/windows/viewaudioeditor.h>
#include <audio/windows/waveformview.h>
#include <kelnui/messages.h>
#include <resource/commands.h>

#include <QAction>
#include <QDockWidget>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>

namespace audio {

namespace {

// The toolbar, 0 a separator. The same toolbar serves every kind of frame.
constexpr int kToolbar[] = {
    res::ID_AE_FILE_NEW,
    res::ID_AE_FILE_OPEN,
    res::ID_AE_FILE_SAVE,
    0,
    res::ID_AE_EDIT_CUT,
    res::ID_AE_EDIT_COPY,
    res::ID_AE_EDIT_PASTE,
    res::ID_AE_EDIT_UNDO,
    res::ID_AE_EDIT_REDO,
    0,
    res::ID_AE_VIEW_ZOOM_IN,
    res::ID_AE_VIEW_ZOOM_OUT,
    res::ID_AE_VIEW_ZOOM_FULL,
    0,
    res::ID_AE_ACTION_PLAY,
    res::ID_AE_ACTION_PAUSE,
    res::ID_AE_ACTION_STOP,
    0,
    res::ID_AE_TRANSFORM_AMPLIFY_UP,
    res::ID_AE_TRANSFORM_AMPLIFY_DOWN,
    res::ID_AE_TRANSFORM_SILENCE,
    res::ID_AE_TRANSFORM_NORMALIZE,
    0,
    res::ID_AE_TRANSFORM_FADE_IN,
    res::ID_AE_TRANSFORM_FADE_OUT,
    res::ID_AE_TRANSFORM_INVERT,
    res::ID_AE_TRANSFORM_REVERSE,
};

// Empty when the command has no tool tip text number, that is, when EditorToolTipText gives 0.
std::string TipOf(int id) {
  const int text = EditorToolTipText(id);
  return text ? app::UiText(text) : std::string();
}

}  // namespace

AudioEditorFrameBase::~AudioEditorFrameBase() = default;

// The notification is kept even when there is no view, so a caller is still told once when the
// frame goes.
int AudioEditorFrameBase::OpenFile(const std::string& path, CloseNotification notify,
                                   int32_t callerValue) {
  notify_ = std::move(notify);
  callerValue_ = callerValue;
  CViewAudioEditor* view = GetView();
  if (!view)
    return 0;
  view->LoadFile(path);
  return 1;
}

// An empty caller leaves the notification empty, so HasCaller is false and NotifyClose does
// nothing. The lambda keeps its own copy of the handle and sends only if that window still exists.
int AudioEditorFrameBase::OpenFile(const std::string& path, const ui::HWND& caller,
                                   int32_t callerValue) {
  CloseNotification notify;
  if (caller) {
    notify = [caller](int32_t value) {
      if (ui::Wnd* wnd = caller.get())
        wnd->SendMessage(ui::WM_AUDIOEDITOR_CLOSED, static_cast<ui::WPARAM>(value), 0);
    };
  }
  return OpenFile(path, std::move(notify), callerValue);
}

// Moving the notification out and clearing it before the call means a second NotifyClose finds it
// empty. That second call may come from OnClose followed by the destructor, or from inside the
// notification itself. The explicit null is needed because a moved-from std::function is left in
// an unspecified state.
void AudioEditorFrameBase::NotifyClose() {
  if (!notify_)
    return;
  CloseNotification notify = std::move(notify_);
  notify_ = nullptr;
  notify(callerValue_);
}

void AudioEditorFrameBase::BuildBars(QMainWindow* w, ui::CommandRouter& router) {
  QToolBar* tools = w->addToolBar(QString::fromStdString(app::UiText(IDS_AE_TOOLBAR)));
  tools->setObjectName("toolbar");
  tools->setIconSize(QSize(kEditorToolbarImageSize, kEditorToolbarImageSize));
  tools->setToolButtonStyle(Qt::ToolButtonIconOnly);
  const ui::ImageList images = EditorToolbarImages();
  for (int id : kToolbar) {
    if (id == 0) {
      tools->addSeparator();
      continue;
    }
    // The tip is the command's prompt and tool tip alike, also for an
    // action a menu made first under its own label.
    const std::string tip = TipOf(id);
    router.SetCommandText(id, tip + "\n" + tip);
    QAction* action = router.Action(id, tip, w);
    action->setIcon(images.GetIcon(EditorToolbarImage(id)));
    tools->addAction(action);
  }

  // Pane 0 sits at the left, pane 1 stretches over the spare width and pane 2 is a permanent pane
  // at the right. Each starts at least 200 pixels wide with a blank text.
  for (QLabel*& pane : panes_) {
    pane = new QLabel(" ", w);
    pane->setMinimumWidth(200);
  }
  w->statusBar()->setMinimumHeight(25);
  w->statusBar()->addWidget(panes_[0]);
  w->statusBar()->addWidget(panes_[1], 1);
  w->statusBar()->addPermanentWidget(panes_[2]);

  // With no features and an empty title-bar widget, the meter dock cannot be moved, floated or
  // closed, and it shows no title.
  auto* dock = new QDockWidget(w);
  dock->setObjectName("meters");
  dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  dock->setTitleBarWidget(new QWidget(dock));
  auto* bar = new QWidget(dock);
  auto* grid = new QGridLayout(bar);
  grid->addWidget(new QLabel("db", bar), 0, 0, 1, 2, Qt::AlignHCenter);
  // Column 0 is the left channel and column 1 the right. Row 1 holds the level text, starting at
  // -92 as for level 0; row 2 holds the meter, the only row that takes spare height; row 3 holds
  // the channel letter.
  for (int side = 0; side < 2; ++side) {
    meterLabels_[side] = new QLabel("-92", bar);
    meters_[side] = new LevelMeter(bar);
    grid->addWidget(meterLabels_[side], 1, side, Qt::AlignHCenter);
    grid->addWidget(meters_[side], 2, side, Qt::AlignHCenter);
    grid->addWidget(new QLabel(side == 0 ? "L" : "R", bar), 3, side, Qt::AlignHCenter);
  }
  grid->setRowStretch(2, 1);
  dock->setWidget(bar);
  w->addDockWidget(Qt::RightDockWidgetArea, dock);
}

void AudioEditorFrameBase::SetStatusText(int pane, const std::string& text) {
  // Before BuildBars the panes are null, so early calls do nothing.
  if (closing_ || pane < 0 || pane > 2 || !panes_[pane])
    return;
  panes_[pane]->setText(QString::fromStdString(text));
}

std::string AudioEditorFrameBase::StatusText(int pane) const {
  return pane >= 0 && pane <= 2 && panes_[pane] ? panes_[pane]->text().toStdString() : "";
}

void AudioEditorFrameBase::SetLevels(int32_t left, int32_t right) {
  if (closing_)
    return;
  const int32_t levels[2] = {left, right};
  // Only the meter is checked, because BuildBars makes each label together with its meter.
  for (int side = 0; side < 2; ++side) {
    if (!meters_[side])
      continue;
    meters_[side]->SetLevel(levels[side]);
    meterLabels_[side]->setText(QString::fromStdString(MeterLabel(levels[side])));
  }
}

int32_t AudioEditorFrameBase::MeterLevel(int side) const {
  return side >= 0 && side < 2 && meters_[side] ? meters_[side]->Level() : 0;
}

}  // namespace audio
