/*
 * Builds and runs the print window: a Qt main window with a toolbar of three commands, four bars
 * built from the dialog templates below, and a CPrintScrollView in the middle. PrintWindow owns
 * the CPrintFrame and deletes itself on close; the frame owns the bars and the view. Artist and
 * album texts are read from the track info store when the frame is made and written back in
 * OnClose. Sizes and texts live in the bars' edit controls, and the getters and setters go through
 * them. An edit change on a bar calls the view's handler for that edit. Create must run after the
 * frame is made: it builds the window, sends the view its first update, shows the window and reads
 * the two text edits.
 */
#include <project/print/printframe.h>

#include <app/common/apptexts.h>
#include <app/common/textformat.h>
#include <kelnui/dialog.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/notify.h>
#include <kelnui/services.h>
#include <project/print/printids.h>
#include <project/print/printlayout.h>
#include <project/print/printscrollview.h>
#include <resource/commands.h>

#include <QCloseEvent>
#include <QMainWindow>
#include <QToolBar>

#include <functional>

namespace project {

namespace {

using ui::Ctl;

constexpr ui::Style kEdit = ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL;
// UDS_SETBUDDYINT makes each spin write its number into the edit beside it, which then sends the
// change on to the view.
constexpr ui::Style kSpin =
    ui::UDS_ALIGNRIGHT | ui::UDS_AUTOBUDDY | ui::UDS_ARROWKEYS | ui::UDS_SETBUDDYINT;

// The texts bar sits at the top of the window; the booklet, inlay and label bars sit at the bottom
// and show one at a time.
const ui::DialogTemplate kTextsBar{
    IDD_PRINT_TEXTS_BAR,
    "",
    390,
    18,
    ui::DS_CHILD,
    8,
    {
        {Ctl::Static, IDC_PRINT_ARTIST_LABEL, "Artist", 4, 5, 34, 9, 0, IDS_PRINT_ARTIST},
        {Ctl::Edit, IDC_PRINT_ARTIST, "", 40, 3, 150, 12, kEdit},
        {Ctl::Static, IDC_PRINT_ALBUM_LABEL, "Album", 198, 5, 34, 9, 0, IDS_PRINT_ALBUM},
        {Ctl::Edit, IDC_PRINT_ALBUM, "", 234, 3, 150, 12, kEdit},
    }};

const ui::DialogTemplate kBookletBar{
    IDD_PRINT_BOOKLET_BAR,
    "",
    300,
    18,
    ui::DS_CHILD,
    8,
    {
        {Ctl::Static, IDC_PRINT_ARTIST_SIZE_LABEL, "Text size artist", 4, 5, 62, 9, 0,
         IDS_PRINT_ARTIST_SIZE},
        {Ctl::Edit, IDC_PRINT_ARTIST_SIZE, "", 68, 3, 34, 12, kEdit},
        {Ctl::UpDown, IDC_PRINT_ARTIST_SIZE_SPIN, "", 102, 3, 10, 12, kSpin},
        {Ctl::Static, IDC_PRINT_ALBUM_SIZE_LABEL, "Text size album", 120, 5, 62, 9, 0,
         IDS_PRINT_ALBUM_SIZE},
        {Ctl::Edit, IDC_PRINT_ALBUM_SIZE, "", 184, 3, 34, 12, kEdit},
        {Ctl::UpDown, IDC_PRINT_ALBUM_SIZE_SPIN, "", 218, 3, 10, 12, kSpin},
        {Ctl::Button, IDC_PRINT_FONT, "[Font]", 236, 2, 40, 14, ui::WS_TABSTOP | ui::WS_HIDDEN},
    }};

const ui::DialogTemplate kInlayBar{
    IDD_PRINT_INLAY_BAR,
    "",
    360,
    18,
    ui::DS_CHILD,
    8,
    {
        {Ctl::Static, IDC_PRINT_TRACK_SIZE_LABEL, "Text size track", 4, 5, 62, 9, 0,
         IDS_PRINT_TRACK_SIZE},
        {Ctl::Edit, IDC_PRINT_TRACK_SIZE, "", 68, 3, 34, 12, kEdit},
        {Ctl::UpDown, IDC_PRINT_TRACK_SIZE_SPIN, "", 102, 3, 10, 12, kSpin},
        {Ctl::Static, IDC_PRINT_SIDE_SIZE_LABEL, "Text size (side)", 120, 5, 62, 9, 0,
         IDS_PRINT_SIDE_SIZE},
        {Ctl::Edit, IDC_PRINT_SIDE_SIZE, "", 184, 3, 34, 12, kEdit},
        {Ctl::UpDown, IDC_PRINT_SIDE_SIZE_SPIN, "", 218, 3, 10, 12, kSpin},
        {Ctl::CheckBox, IDC_PRINT_SHOW_ARTIST, "Show artist in track title", 236, 4, 110, 10,
         ui::WS_TABSTOP | ui::WS_HIDDEN, IDS_PRINT_SHOW_ARTIST},
    }};

const ui::DialogTemplate kLabelBar{
    IDD_PRINT_LABEL_BAR,
    "",
    200,
    40,
    ui::DS_CHILD,
    8,
    {
        {Ctl::GroupBox, ui::IDC_STATIC, "[CD label settings]", 4, 2, 190, 34, 0},
    }};

// Each bar's template is registered when the program starts, before any bar is made from its id.
const ui::TemplateRegistration kTextsRegistration(kTextsBar);
const ui::TemplateRegistration kBookletRegistration(kBookletBar);
const ui::TemplateRegistration kInlayRegistration(kInlayBar);
const ui::TemplateRegistration kLabelRegistration(kLabelBar);

// A bar of the window: a child dialog whose edits tell the view.
class PrintBar : public ui::Dialog {
 public:
  explicit PrintBar(int templateId) : ui::Dialog(templateId) {}
  // Calls the handler each time the edit with this id reports EN_UPDATE.
  void OnEditUpdate(int editId, std::function<void()> handler) {
    On(ui::EN_UPDATE, editId, std::move(handler));
  }
};

// The Qt window that owns the frame and tells it when the user closes it.
class PrintWindow : public QMainWindow {
 public:
  explicit PrintWindow(QWidget* owner) : QMainWindow(owner, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
  }
  // The frame goes at the start of the destructor, while the QMainWindow and the widgets the bars
  // and view are built on still exist.
  ~PrintWindow() override { frame.reset(); }

  std::unique_ptr<CPrintFrame> frame;

 protected:
  // The frame saves its texts before the close; the close is accepted even when saving fails, and
  // WA_DeleteOnClose then deletes the window and the frame with it.
  void closeEvent(QCloseEvent* event) override {
    if (frame)
      frame->OnClose();
    event->accept();
  }
};

// Reads a base-10 number from the front of the text: "12pt" gives 12, and an empty or non-numeric
// text gives 0.
int ToInt(const std::string& text) {
  return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

// Until Build makes the view, the command chain holds only the frame; once it exists, the view is
// asked first.
CPrintFrame::CPrintFrame(const std::string& folder, const std::string& name)
    : trackInfo_(std::make_unique<audio::CTrackInfoDB>(folder, name)) {
  std::string artist, album;
  // Not found: the two fields start empty, as the values passed in.
  (void)trackInfo_->GetValues(kAlbumInfoKey, artist, album);
  artist_ = DecodeAlbumInfoValue(artist);
  album_ = DecodeAlbumInfoValue(album);
  router_.SetChain([this] {
    std::vector<ui::CmdTarget*> chain;
    if (view_)
      chain.push_back(view_.get());
    chain.push_back(this);
    return chain;
  });
}

// Destroys the view first and then the bars, while the window that holds their widgets still
// exists.
CPrintFrame::~CPrintFrame() {
  // The bars and the view go before the window that holds their widgets.
  view_.reset();
  labelBar_.reset();
  inlayBar_.reset();
  bookletBar_.reset();
  textsBar_.reset();
}

// The window takes the frame before Build, so deleting the window after a failed Build also
// destroys the frame, and the caller gets null.
CPrintFrame* CPrintFrame::Create(std::unique_ptr<CPrintFrame> frame, QWidget* owner) {
  auto* window = new PrintWindow(owner);
  CPrintFrame* f = frame.get();
  window->frame = std::move(frame);
  f->window_ = window;
  if (!f->Build(owner)) {
    delete window;
    return nullptr;
  }
  f->view_->SendInitialUpdate();
  window->show();
  // The text edits follow the view only while it shows; take what they hold.
  f->view_->OnEditArtist();
  f->view_->OnEditAlbum();
  // Enables and disables the toolbar actions only once the view and the chain are in place.
  f->router_.UpdateActions();
  return f;
}

bool CPrintFrame::Build(QWidget* owner) {
  QMainWindow* w = window_;
  w->setWindowTitle(QString::fromStdString(app::UiText(IDS_PRINT_CAPTION)));
  w->resize(640, 480);
  // Centred on the owner window when there is one; otherwise the window keeps Qt's own placement.
  if (owner)
    w->move(owner->geometry().center() - w->rect().center());

  QToolBar* tools = w->addToolBar("Print");
  tools->setObjectName("toolbar");
  // Each of the three commands gets its tip text and a toolbar action from the router, so the
  // action follows the command chain.
  for (auto [id, tip] : {std::pair{res::ID_PRINT_BOOKLET, IDS_PRINT_TIP_BOOKLET},
                         std::pair{res::ID_PRINT_INLAY, IDS_PRINT_TIP_INLAY},
                         std::pair{res::ID_PRINT_PRINT, IDS_PRINT_TIP_PRINT}}) {
    const std::string text = app::UiText(tip);
    router_.SetCommandText(id, text);
    tools->addAction(router_.Action(id, router_.ToolTip(id), w));
  }

  // The dock is added to the window before the bar is made, so a bar that fails leaves an empty
  // dock that goes with the window.
  auto makeBar = [&](std::unique_ptr<ui::Dialog>& bar, int templateId, Qt::ToolBarArea area) {
    auto made = std::make_unique<PrintBar>(templateId);
    QToolBar* dock = new QToolBar(w);
    dock->setObjectName(QString("bar%1").arg(templateId));
    dock->setMovable(false);
    w->addToolBar(area, dock);
    if (!made->Create(dock))
      return false;
    dock->addWidget(made->window());
    docks_[templateId] = dock;
    bar = std::move(made);
    return true;
  };
  // Stops at the first bar that fails to be made; the bars after it are never made.
  if (!makeBar(textsBar_, IDD_PRINT_TEXTS_BAR, Qt::TopToolBarArea) ||
      !makeBar(bookletBar_, IDD_PRINT_BOOKLET_BAR, Qt::BottomToolBarArea) ||
      !makeBar(inlayBar_, IDD_PRINT_INLAY_BAR, Qt::BottomToolBarArea) ||
      !makeBar(labelBar_, IDD_PRINT_LABEL_BAR, Qt::BottomToolBarArea))
    return false;
  // Only the texts bar is shown at first; each bottom bar shows only when asked to.
  ShowBookletBar(false);
  ShowInlayBar(false);
  ShowLabelBar(false);

  view_ = std::make_unique<CPrintScrollView>(*this);
  if (!view_->Create(w, ui::CreateContext{}))
    return false;
  w->setCentralWidget(view_->GetSafeHwnd());

  // The handler reads view_ when the edit changes, not when it is hooked; the cast holds because
  // every bar is a PrintBar from makeBar.
  auto hook = [this](ui::Dialog* bar, int id, void (CPrintScrollView::*fn)()) {
    static_cast<PrintBar*>(bar)->OnEditUpdate(id, [this, fn] { (view_.get()->*fn)(); });
  };
  hook(bookletBar_.get(), IDC_PRINT_ARTIST_SIZE, &CPrintScrollView::OnEditArtistSize);
  hook(bookletBar_.get(), IDC_PRINT_ALBUM_SIZE, &CPrintScrollView::OnEditAlbumSize);
  hook(inlayBar_.get(), IDC_PRINT_TRACK_SIZE, &CPrintScrollView::OnEditTrackSize);
  hook(inlayBar_.get(), IDC_PRINT_SIDE_SIZE, &CPrintScrollView::OnEditSideSize);
  hook(textsBar_.get(), IDC_PRINT_ALBUM, &CPrintScrollView::OnEditAlbum);
  hook(textsBar_.get(), IDC_PRINT_ARTIST, &CPrintScrollView::OnEditArtist);
  return true;
}

// Maps a bar's template id to the bar, or null for any other id or a bar not yet made.
ui::Dialog* CPrintFrame::Bar(int templateId) const {
  switch (templateId) {
    case IDD_PRINT_TEXTS_BAR:
      return textsBar_.get();
    case IDD_PRINT_BOOKLET_BAR:
      return bookletBar_.get();
    case IDD_PRINT_INLAY_BAR:
      return inlayBar_.get();
    case IDD_PRINT_LABEL_BAR:
      return labelBar_.get();
    default:
      return nullptr;
  }
}

// Finds the first of the texts, booklet and inlay bars holding the control; the label bar is never
// searched, so its controls are not found here.
ui::Dialog* CPrintFrame::BarOf(int editId) const {
  for (ui::Dialog* bar : {textsBar_.get(), bookletBar_.get(), inlayBar_.get()}) {
    if (bar && bar->GetDlgItem(editId))
      return bar;
  }
  return nullptr;
}

// Answers an empty text when no bar holds the control.
std::string CPrintFrame::GetBarText(int id) const {
  ui::Dialog* bar = BarOf(id);
  return bar ? bar->GetDlgItemText(id) : std::string();
}

// Does nothing when no bar holds the control.
void CPrintFrame::SetBarText(int id, const std::string& text) {
  if (ui::Dialog* bar = BarOf(id))
    bar->SetDlgItemText(id, text);
}

// Each size is read from its edit as text, so an empty edit gives 0.
int CPrintFrame::GetTrackTextSize() const {
  return ToInt(GetBarText(IDC_PRINT_TRACK_SIZE));
}
void CPrintFrame::SetTrackTextSize(int size) {
  SetBarText(IDC_PRINT_TRACK_SIZE, std::to_string(size));
}
int CPrintFrame::GetSideTextSize() const {
  return ToInt(GetBarText(IDC_PRINT_SIDE_SIZE));
}
void CPrintFrame::SetSideTextSize(int size) {
  SetBarText(IDC_PRINT_SIDE_SIZE, std::to_string(size));
}
int CPrintFrame::GetArtistTextSize() const {
  return ToInt(GetBarText(IDC_PRINT_ARTIST_SIZE));
}
void CPrintFrame::SetArtistTextSize(int size) {
  SetBarText(IDC_PRINT_ARTIST_SIZE, std::to_string(size));
}
int CPrintFrame::GetAlbumTextSize() const {
  return ToInt(GetBarText(IDC_PRINT_ALBUM_SIZE));
}
void CPrintFrame::SetAlbumTextSize(int size) {
  SetBarText(IDC_PRINT_ALBUM_SIZE, std::to_string(size));
}
std::string CPrintFrame::GetArtistText() const {
  return GetBarText(IDC_PRINT_ARTIST);
}
void CPrintFrame::SetArtistText(const std::string& text) {
  SetBarText(IDC_PRINT_ARTIST, text);
}
std::string CPrintFrame::GetAlbumText() const {
  return GetBarText(IDC_PRINT_ALBUM);
}
void CPrintFrame::SetAlbumText(const std::string& text) {
  SetBarText(IDC_PRINT_ALBUM, text);
}

// Only the spin's range is set, from 0 up to upper.
void CPrintFrame::SetSpinRange(ui::Dialog& bar, int spinId, int upper) {
  // The size shown and drawn stays what it was: a range leaves the edit alone.
  bar.Spin(spinId).SetRange(0, upper);
}

// operator[] adds an empty entry for a bar id not yet docked, so a call before Build changes
// nothing but the map.
void CPrintFrame::ShowBookletBar(bool show) {
  if (QToolBar* dock = docks_[IDD_PRINT_BOOKLET_BAR])
    dock->setVisible(show);
  if (show && bookletBar_) {
    // Each time the booklet bar is shown, both spins go from 0 to 199.
    SetSpinRange(*bookletBar_, IDC_PRINT_ARTIST_SIZE_SPIN, 199);
    SetSpinRange(*bookletBar_, IDC_PRINT_ALBUM_SIZE_SPIN, 199);
  }
}

void CPrintFrame::ShowInlayBar(bool show) {
  if (QToolBar* dock = docks_[IDD_PRINT_INLAY_BAR])
    dock->setVisible(show);
  if (show && inlayBar_) {
    // Tracks go up to 99 and sides up to 50.
    SetSpinRange(*inlayBar_, IDC_PRINT_TRACK_SIZE_SPIN, 99);
    SetSpinRange(*inlayBar_, IDC_PRINT_SIDE_SIZE_SPIN, 50);
  }
}

void CPrintFrame::ShowLabelBar(bool show) {
  if (QToolBar* dock = docks_[IDD_PRINT_LABEL_BAR])
    dock->setVisible(show);
}

// True only for a docked bar whose dock was not hidden; an id without a dock, or with an empty
// entry, gives false.
bool CPrintFrame::IsBarVisible(int templateId) const {
  auto it = docks_.find(templateId);
  return it != docks_.end() && it->second && !it->second->isHidden();
}

// Reads the edits into the members first, so what is saved is what the user last typed, not what
// was loaded.
void CPrintFrame::OnClose() {
  album_ = GetAlbumText();
  artist_ = GetArtistText();
  if (!trackInfo_->SetValues(kAlbumInfoKey, EncodeAlbumInfoValue(artist_),
                             EncodeAlbumInfoValue(album_))) {
    // A failed save shows a warning naming the store's file; the window still closes.
    ui::AfxMessageBox(
        app::FormatText(app::UiText(IDS_PRINT_ALBUMINFO_NOT_SAVED), {trackInfo_->FileName()}),
        ui::MB_OK | ui::MB_ICONWARNING);
  }
}

// The track and second texts are set on the frame before the window is built; the answer is null
// when building fails, and the frame goes with it.
CPrintFrame* OpenPrintWindow(const std::string& folder, const std::string& name,
                             const std::string& trackText, const std::string& secondText,
                             QWidget* owner) {
  auto frame = std::make_unique<CPrintFrame>(folder, name);
  frame->SetTrackText(trackText);
  frame->SetSecondText(secondText);
  return CPrintFrame::Create(std::move(frame), owner);
}

}  // namespace project
