/*
 * Builds the disc copy dialog from a template held in code and drives its set-up and lists; the
 * copy itself is not started here. The constructor locks the free recorders into locked_ and hooks
 * each control's notification to a handler. OnInitDialog shows the controls of the mode and reads
 * the temporary folder's free space, then leaves the slow work to Initialise, which runs once from
 * a message posted on first show. A change of strategy goes through LayoutStrategy, which refills
 * the destinations; a change of source goes through RefreshSource, which reads the disc, fills the
 * read speeds and updates the options. Devices, SourceIndexes and DestinationRows all work by
 * index into locked_, so its order must stay fixed while the dialog lives.
 */
#include <discops/copydiscdlg.h>

#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>
#include <kelnui/dataexchange.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/imagelist.h>
#include <kelnui/listctrl.h>
#include <kelnui/messages.h>
#include <kelnui/services.h>

#include <QColor>
#include <QComboBox>
#include <QPainter>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>

#include <app/common/apptexts.h>
#include <app/progress/progressids.h>
#include <app/progress/waitcursor.h>
#include <app/settings/guisettings.h>
#include <app/shellutil/dirselectiondlg.h>
#include <devices/deviceimages.h>
#include <devices/devicemanager.h>
#include <devices/enginerecparams.h>
#include <devicesettings/cdrset.h>
#include <devicesettings/speedcombo.h>
#include <discops/copydischost.h>
#include <discops/discopsids.h>

namespace discops {

const int CCopyDiscDlg::IDD = IDD_COPY_DISC;

namespace {

using ui::Ctl;
constexpr ui::Style kTab = ui::WS_TABSTOP;
// Hidden and disabled together, so a control is neither seen nor reached by Tab until OnInitDialog
// or UpdateOptions turns it on.
constexpr ui::Style kHidden = ui::WS_HIDDEN | ui::WS_DISABLED;
constexpr ui::Style kReadOnly = ui::WS_BORDER | ui::ES_READONLY | ui::ES_AUTOHSCROLL;
constexpr ui::Style kSpin =
    ui::UDS_ALIGNRIGHT | ui::UDS_AUTOBUDDY | ui::UDS_ARROWKEYS | ui::UDS_SETBUDDYINT;

// Sizes are in dialog units. The image, DDP and disc-source controls share the right column at
// overlapping places (the DDP label at y 18, the image label at y 32), which works only because
// OnInitDialog shows a single mode's set. Where a control has a trailing string id, that id
// supplies its text.
const ui::DialogTemplate kTemplate{
    CCopyDiscDlg::IDD,
    "Disc Copy",
    367,
    262,
    ui::DS_CENTER,
    8,
    {
        // The strategy and the destinations, left; the strategy strip is
        // tall enough for a name wrapped over four lines under its picture.
        {Ctl::GroupBox, IDC_COPY_DISC_STRATEGY_GROUP, "&Copy strategy", 7, 4, 170, 88, 0,
         IDS_COPY_STRATEGY_GROUP},
        {Ctl::ListView, IDC_COPY_DISC_STRATEGIES, "", 12, 14, 160, 74,
         kTab | ui::WS_BORDER | ui::LVS_ICON | ui::LVS_SINGLESEL | ui::LVS_SHOWSELALWAYS},
        {Ctl::Static, IDC_COPY_DISC_DEST_LABEL, "&Destination drive", 7, 96, 170, 9, 0,
         IDS_TARGET_DRIVE},
        {Ctl::ListView, IDC_COPY_DISC_DESTINATIONS, "", 7, 106, 170, 62,
         kTab | ui::WS_BORDER | ui::LVS_SINGLESEL | ui::LVS_SHOWSELALWAYS | ui::LVS_NOSORTHEADER},
        {Ctl::Button, IDC_COPY_DISC_DEST_SETTINGS, "Destinatio&n Settings", 7, 171, 85, 14, kTab,
         IDS_COPY_DEST_SETTINGS},
        {Ctl::CheckBox, IDC_COPY_DISC_TEST, "Test &before write", 7, 190, 170, 10,
         kTab | ui::WS_HIDDEN, IDS_COPY_TEST_FIRST},
        {Ctl::GroupBox, IDC_COPY_DISC_COPIES_GROUP, "Multiple copies (using one device)", 7, 204,
         170, 30, 0, IDS_COPY_COPIES_GROUP},
        {Ctl::Static, IDC_COPY_DISC_COPIES_LABEL, "Number of co&pies:", 14, 218, 80, 9, 0,
         IDS_COPY_COPIES_LABEL},
        {Ctl::Edit, IDC_COPY_DISC_COPIES, "1", 96, 216, 40, 12,
         ui::WS_BORDER | kTab | ui::ES_NUMBER},
        {Ctl::UpDown, IDC_COPY_DISC_COPIES_SPIN, "", 136, 216, 11, 12, kSpin},
        // The source, right: a disc, a disc image or a DDP set.
        {Ctl::Static, IDC_COPY_DISC_SOURCE_LABEL, "S&ource drive", 185, 4, 175, 9, 0,
         IDS_SOURCE_DRIVE},
        {Ctl::ComboBox, IDC_COPY_DISC_SOURCE, "", 185, 14, 175, 80, kTab | ui::WS_HIDDEN},
        {Ctl::Static, IDC_COPY_DISC_READ_SPEED_LABEL, "&Read speed", 185, 32, 60, 9, ui::WS_HIDDEN,
         IDS_COPY_READ_SPEED},
        {Ctl::ComboBox, IDC_COPY_DISC_READ_SPEED, "", 248, 30, 50, 80, kTab | ui::WS_HIDDEN},
        {Ctl::Button, IDC_COPY_DISC_SOURCE_SETTINGS, "&Source Settings", 185, 46, 85, 14,
         kTab | ui::WS_HIDDEN, IDS_COPY_SOURCE_SETTINGS},
        {Ctl::Button, IDC_COPY_DISC_REFRESH, "R&efresh", 275, 46, 85, 14, kTab | ui::WS_HIDDEN,
         IDS_REFRESH},
        {Ctl::GroupBox, IDC_COPY_DISC_INFO_GROUP, "Disc Information", 185, 64, 175, 54,
         ui::WS_HIDDEN, IDS_DISC_INFO},
        {Ctl::Static, IDC_COPY_DISC_LINE, "", 191, 76, 163, 18, ui::SS_NOPREFIX | ui::WS_HIDDEN},
        {Ctl::Static, IDC_COPY_DISC_SIZE_LABEL, "Disc Size:", 191, 100, 45, 9, ui::WS_HIDDEN,
         IDS_DISC_SIZE},
        {Ctl::Static, IDC_COPY_DISC_SIZE, "", 238, 100, 50, 9, ui::WS_HIDDEN},
        {Ctl::Static, IDC_COPY_DISC_TIME, "", 292, 100, 62, 9, ui::WS_HIDDEN},
        {Ctl::CheckBox, IDC_COPY_DISC_CDTEXT, "&Copy with CD-Text", 185, 122, 175, 10, kHidden,
         IDS_COPY_WITH_CDTEXT},
        {Ctl::CheckBox, IDC_COPY_DISC_RAW, "Copy with subcode for CD+&G", 185, 134, 175, 10,
         kTab | ui::WS_HIDDEN, IDS_COPY_WITH_SUBCODE},
        {Ctl::Static, IDC_COPY_DISC_IMAGE_LABEL, "Disc image path", 185, 32, 175, 9, kHidden,
         IDS_COPY_IMAGE_PATH},
        {Ctl::Edit, IDC_COPY_DISC_IMAGE_PATH, "", 185, 42, 175, 12, kReadOnly | kHidden},
        {Ctl::Static, IDC_COPY_DISC_IMAGE_INFO, "", 185, 58, 175, 30, ui::SS_NOPREFIX | kHidden},
        {Ctl::Static, IDC_COPY_DISC_DDP_LABEL, "DDP image folder", 185, 18, 175, 9, kHidden,
         IDS_COPY_DDP_FOLDER},
        {Ctl::Edit, IDC_COPY_DISC_DDP_FOLDER, "", 185, 28, 155, 12,
         ui::WS_BORDER | ui::ES_AUTOHSCROLL | kTab | kHidden},
        {Ctl::Button, IDC_COPY_DISC_DDP_BROWSE, "...", 343, 27, 17, 14, kTab | kHidden},
        {Ctl::Static, IDC_COPY_DISC_DDP2_LABEL, "Second layer DDP folder", 185, 46, 175, 9, kHidden,
         IDS_COPY_DDP_SECOND_FOLDER},
        {Ctl::Edit, IDC_COPY_DISC_DDP2_FOLDER, "", 185, 56, 155, 12,
         ui::WS_BORDER | ui::ES_AUTOHSCROLL | kTab | kHidden},
        {Ctl::Button, IDC_COPY_DISC_DDP2_BROWSE, "...", 343, 55, 17, 14, kTab | kHidden},
        // The temporary folder of a copy that reads the disc first.
        {Ctl::GroupBox, IDC_COPY_DISC_TEMP_GROUP, "Selected Keln Temp Folder", 185, 150, 175, 52,
         ui::WS_HIDDEN, IDS_COPY_TEMP_GROUP},
        {Ctl::Static, IDC_COPY_DISC_TEMP_FOLDER, "", 191, 162, 163, 9,
         ui::SS_PATHELLIPSIS | ui::SS_NOPREFIX | ui::WS_HIDDEN},
        {Ctl::Static, IDC_COPY_DISC_TEMP_FREE_LABEL, "Free space:", 191, 174, 50, 9, ui::WS_HIDDEN,
         IDS_COPY_TEMP_FREE},
        {Ctl::Static, IDC_COPY_DISC_TEMP_FREE, "", 243, 174, 80, 9, ui::WS_HIDDEN},
        {Ctl::Static, IDC_COPY_DISC_TEMP_LOW, "Not enough free temp space!", 191, 186, 163, 9,
         ui::WS_HIDDEN, IDS_COPY_TEMP_LOW},
        {Ctl::Button, ui::IDOK, "Copy", 200, 241, 50, 14, kTab | ui::BS_DEFPUSHBUTTON,
         IDS_COPY_BUTTON},
        {Ctl::Button, ui::IDCANCEL, "Cancel", 255, 241, 50, 14, kTab, app::IDS_CANCEL},
        {Ctl::Button, ui::ID_HELP, "Help", 310, 241, 50, 14, kTab, app::IDS_HELP},
    },
    IDS_COPY_DISC_TITLE};
const ui::TemplateRegistration kRegistration(kTemplate);

// The controls of the disc source, shown in mode Disc only.
constexpr int kDiscSourceControls[] = {IDC_COPY_DISC_SOURCE,     IDC_COPY_DISC_READ_SPEED_LABEL,
                                       IDC_COPY_DISC_READ_SPEED, IDC_COPY_DISC_SOURCE_SETTINGS,
                                       IDC_COPY_DISC_REFRESH,    IDC_COPY_DISC_INFO_GROUP,
                                       IDC_COPY_DISC_LINE,       IDC_COPY_DISC_SIZE_LABEL,
                                       IDC_COPY_DISC_SIZE,       IDC_COPY_DISC_TIME,
                                       IDC_COPY_DISC_CDTEXT,     IDC_COPY_DISC_RAW};
// The image path is read-only because the image comes from the caller and is set once in
// OnInitDialog.
constexpr int kImageControls[] = {IDC_COPY_DISC_IMAGE_LABEL, IDC_COPY_DISC_IMAGE_PATH,
                                  IDC_COPY_DISC_IMAGE_INFO};
constexpr int kDdpControls[] = {IDC_COPY_DISC_DDP_LABEL,   IDC_COPY_DISC_DDP_FOLDER,
                                IDC_COPY_DISC_DDP_BROWSE,  IDC_COPY_DISC_DDP2_LABEL,
                                IDC_COPY_DISC_DDP2_FOLDER, IDC_COPY_DISC_DDP2_BROWSE};
// The low-space warning is kept out of this group because LayoutStrategy also weighs free against
// needed space before showing it.
constexpr int kTempControls[] = {IDC_COPY_DISC_TEMP_GROUP, IDC_COPY_DISC_TEMP_FOLDER,
                                 IDC_COPY_DISC_TEMP_FREE_LABEL, IDC_COPY_DISC_TEMP_FREE};
// Shown for every strategy except on the fly, which makes one copy.
constexpr int kCopiesControls[] = {IDC_COPY_DISC_COPIES_GROUP, IDC_COPY_DISC_COPIES_LABEL,
                                   IDC_COPY_DISC_COPIES, IDC_COPY_DISC_COPIES_SPIN};

// SetStatus paints the status line red for progress and problems and black for a disc summary.
constexpr ui::COLORREF kRed = ui::RGB(255, 0, 0);
constexpr ui::COLORREF kBlack = ui::RGB(0, 0, 0);

// The drawing offsets below are fitted to this size: the lowest disc drawn starts at y 12 and is
// 22 high, so it ends at 34, inside the 35-pixel height.
constexpr int kPictureWidth = 65;
constexpr int kPictureHeight = 35;

// One disc at (x, y) in the strategy pictures.
void drawDisc(QPainter& p, int x, int y, const QColor& colour) {
  // A 22-pixel disc with a darker rim; the 6-pixel white hole starts 8 pixels in, so its centre at
  // 8 + 3 = 11 matches the disc's centre.
  p.setBrush(colour);
  p.setPen(colour.darker());
  p.drawEllipse(x, y, 22, 22);
  p.setBrush(Qt::white);
  p.drawEllipse(x + 8, y + 8, 6, 6);
}

// The strategy pictures: one disc to one on the fly, one to several
// recorders, one to a stack through one recorder.
ui::ImageList strategyPictures() {
  ui::ImageList list;
  (void)list.Create(kPictureWidth, kPictureHeight, 3, 0);  // refused only for no size
  const QColor source(40, 110, 200), copy(210, 120, 30);
  // FillStrategies passes each strategy's enum value as its image index, so the order of these
  // pictures has to follow the order of the CopyStrategy values.
  for (int picture = 0; picture < 3; ++picture) {
    QPixmap pixmap(kPictureWidth, kPictureHeight);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The source sits on the left. The arrow is drawn at y 17, which is the disc's centre, 6 + 11.
    drawDisc(p, 2, 6, source);
    p.setPen(QPen(Qt::darkGray, 2));
    p.drawLine(26, 17, 36, 17);
    if (picture == 0) {
      drawDisc(p, 40, 6, copy);
    } else if (picture == 1) {
      // Two copies that overlap vertically, at y 0 and y 12, stand for several recorders.
      drawDisc(p, 40, 0, copy);
      drawDisc(p, 40, 12, copy);
    } else {
      // Three copies drawn from the back to the front: i = 2 at (42, 3), i = 1 at (39, 6), then i
      // = 0 at (36, 9), so the front disc ends up on top of the stack.
      for (int i = 2; i >= 0; --i)
        drawDisc(p, 36 + 3 * i, 6 - 3 * i + 3, copy);
    }
    // Painting has to finish before the pixmap is added to the list.
    p.end();
    list.Add(pixmap);
  }
  return list;
}

// Maps a strategy to the string id of its label. SingleDevice, and any value the switch does not
// name, falls through to the single-device text.
int strategyText(CopyStrategy s) {
  switch (s) {
    case CopyStrategy::OnTheFly:
      return IDS_COPY_ON_THE_FLY;
    case CopyStrategy::MultipleDevices:
      return IDS_COPY_MULTIPLE_DEVICES;
    case CopyStrategy::SingleDevice:
      break;
  }
  return IDS_COPY_SINGLE_DEVICE;
}

}  // namespace

// The dialog is usable only when run_ ends up true; CanRun reports this to the commands. Every
// early return here leaves run_ false, and the destructor still releases whatever was locked.
CCopyDiscDlg::CCopyDiscDlg(CopyDiscHost& host, CopyDiscMode mode, std::string volumePath,
                           std::string imagePath, std::string imageInfo, ui::Wnd* parent)
    : app::CKelnDialog(IDD, parent),
      host_(host),
      mode_(mode),
      volumePath_(std::move(volumePath)),
      imagePath_(std::move(imagePath)),
      imageInfo_(std::move(imageInfo)),
      disc_(std::make_unique<TKDiscInfoEx_t>()),
      sourceInfo_(std::make_unique<RecorderInfoEx_t>()),
      sourceParams_(std::make_unique<devices::EngineRecParams>(host.Api())) {
  devices::CDeviceManager* table = host_.Devices();
  if (table)
    table->LockFreeRecorders(locked_, false, false, true);
  const std::string caption = app::UiText(app::IDS_PROGRESS_COPY_DISC);
  // With nothing locked the user is told, and the constructor returns before any handler is
  // hooked.
  if (locked_.empty()) {
    ui::MessageBoxRequest box{app::UiText(IDS_COPY_NO_DEVICES), caption,
                              ui::MB_OK | ui::MB_ICONEXCLAMATION};
    ui::Services().messageBoxes->Show(nullptr, box);
    return;
  }
  // Source and destination both start on the first locked entry. When that entry is null, a
  // different message is shown and the dialog does not run.
  source_ = destination_ = locked_.front();
  if (!source_) {
    ui::MessageBoxRequest box{app::UiText(IDS_COPY_RECORDER_LOCKED), caption,
                              ui::MB_OK | ui::MB_ICONEXCLAMATION};
    ui::Services().messageBoxes->Show(nullptr, box);
    return;
  }
  run_ = true;
  // LookUpImage has to come before any list is filled, because Devices asks CanWriteImage, and
  // that needs the image's volume.
  if (mode_ == CopyDiscMode::Image)
    LookUpImage();

  // OnShowWindow posts this message, so Initialise runs only once the window is on screen.
  OnMessage(ui::WM_FIRST_SHOW, [this](ui::WPARAM, ui::LPARAM) -> ui::LRESULT {
    Initialise();
    return 0;
  });
  // Reacts only when an item becomes selected. Focus changes and other rows losing selection do
  // not lay the dialog out again.
  On(ui::LVN_ITEMCHANGED, IDC_COPY_DISC_STRATEGIES, [this](const ui::NotifyInfo& n) {
    if ((n.newState & ui::LVIS_SELECTED) && !(n.oldState & ui::LVIS_SELECTED))
      OnStrategyChanged(n.item);
  });
  // A click beside the items keeps one strategy selected.
  for (int code : {ui::NM_CLICK, ui::NM_DBLCLK, ui::NM_RCLICK, ui::NM_RDBLCLK})
    On(code, IDC_COPY_DISC_STRATEGIES, [this] {
      // A click on empty space in the list view clears the selection. Selecting
      // selectedStrategyItem_ again keeps exactly one strategy chosen.
      ui::ListCtrl list = ListView(IDC_COPY_DISC_STRATEGIES);
      if (list.GetSelectedCount() == 0)  // the row last selected
        (void)list.SetItemState(selectedStrategyItem_, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,
                                ui::LVIS_SELECTED | ui::LVIS_FOCUSED);
    });
  // RefreshSource lays the dialog out again only when the disc is read. The extra fill keeps the
  // on-the-fly list, which leaves out the source, in step with the new source even when the read
  // stops early.
  On(ui::CBN_SELCHANGE, IDC_COPY_DISC_SOURCE, [this] {
    RefreshSource();
    if (strategy_ == CopyStrategy::OnTheFly)
      FillDestinations();
  });
  // Each item's data is the speed value itself, as FillSpeedCombo stores it; a selection of -1
  // leaves readSpeed_ as it was.
  On(ui::CBN_SELCHANGE, IDC_COPY_DISC_READ_SPEED, [this] {
    ui::ComboBox speeds = Combo(IDC_COPY_DISC_READ_SPEED);
    const int sel = speeds.GetCurSel();
    if (sel >= 0)
      readSpeed_ = static_cast<uint16_t>(speeds.GetItemData(sel));
  });
  On(ui::BN_CLICKED, IDC_COPY_DISC_REFRESH, [this] { RefreshSource(); });
  On(ui::BN_CLICKED, IDC_COPY_DISC_TEST,
     [this] { testFirst_ = IsDlgButtonChecked(IDC_COPY_DISC_TEST) != 0; });
  // rawCopy_ keeps the user's wish even while the box is disabled. UpdateOptions shows the tick
  // only when both drives allow a subcode copy.
  On(ui::BN_CLICKED, IDC_COPY_DISC_RAW,
     [this] { rawCopy_ = IsDlgButtonChecked(IDC_COPY_DISC_RAW) != 0; });
  // Every keystroke clamps the count. OnCopiesChanged explains why an empty field is left alone.
  On(ui::EN_CHANGE, IDC_COPY_DISC_COPIES, [this] { OnCopiesChanged(); });
  On(ui::BN_CLICKED, IDC_COPY_DISC_SOURCE_SETTINGS, [this] { OnSourceSettings(); });
  On(ui::BN_CLICKED, IDC_COPY_DISC_DEST_SETTINGS, [this] { OnDestinationSettings(); });
  On(ui::BN_CLICKED, IDC_COPY_DISC_DDP_BROWSE,
     [this] { ChooseDdpFolder(IDC_COPY_DISC_DDP_FOLDER); });
  On(ui::BN_CLICKED, IDC_COPY_DISC_DDP2_BROWSE,
     [this] { ChooseDdpFolder(IDC_COPY_DISC_DDP2_FOLDER); });
}

CCopyDiscDlg::~CCopyDiscDlg() {
  // Gives back every recorder still locked, on any way out of the dialog.
  ReleaseLocked();
}

void CCopyDiscDlg::DoDataExchange(ui::DataExchange& dx) {
  CKelnDialog::DoDataExchange(dx);
  // Binds status_ to the info line, so that SetStatus colours and fills that static.
  ui::DDX_Control(dx, IDC_COPY_DISC_LINE, status_);
}

bool CCopyDiscDlg::OnInitDialog() {
  CKelnDialog::OnInitDialog();
  const std::vector<CopyDevice> devices = Devices();
  // The initial strategy is worked out from the same per-recorder list that FillStrategies and
  // FillDestinations use later.
  strategy_ = InitialStrategy(devices);

  ui::ListCtrl destinations = ListView(IDC_COPY_DISC_DESTINATIONS);
  destinations.SetImageList(devices::DeviceImageList(), ui::LVSIL_SMALL);
  destinations.InsertColumn(0, app::UiText(IDS_DEVICE), ui::LVCFMT_LEFT, 350);

  // The disc-source controls are shown and enabled only in Disc mode. The CD-Text box is then
  // disabled in every mode because UpdateOptions decides its tick, not the user.
  const bool disc = mode_ == CopyDiscMode::Disc;
  for (int id : kDiscSourceControls) {
    ShowDlgItem(id, disc);
    EnableDlgItem(id, disc);
  }
  EnableDlgItem(IDC_COPY_DISC_CDTEXT, false);
  // Covers Disc and Image; the Ddp case below shows the label as well, so the label ends up
  // visible in all three modes.
  ShowDlgItem(IDC_COPY_DISC_SOURCE_LABEL, disc || mode_ == CopyDiscMode::Image);
  for (int id : kImageControls) {
    ShowDlgItem(id, mode_ == CopyDiscMode::Image);
    EnableDlgItem(id, mode_ == CopyDiscMode::Image);
  }
  for (int id : kDdpControls) {
    ShowDlgItem(id, mode_ == CopyDiscMode::Ddp);
    EnableDlgItem(id, mode_ == CopyDiscMode::Ddp);
  }
  switch (mode_) {
    case CopyDiscMode::Disc:
      break;
    case CopyDiscMode::Image:
      SetWindowText(app::UiText(IDS_COPY_IMAGE_TITLE));
      SetDlgItemText(IDC_COPY_DISC_SOURCE_LABEL, app::UiText(IDS_COPY_SOURCE_IMAGE));
      SetDlgItemText(IDC_COPY_DISC_IMAGE_PATH, imagePath_);
      SetDlgItemText(IDC_COPY_DISC_IMAGE_INFO, imageInfo_);
      break;
    case CopyDiscMode::Ddp:
      SetWindowText(app::UiText(IDS_COPY_DDP_TITLE));
      SetDlgItemText(IDC_COPY_DISC_SOURCE_LABEL, app::UiText(IDS_COPY_SOURCE_DDP));
      ShowDlgItem(IDC_COPY_DISC_SOURCE_LABEL, true);
      break;
  }
  // Red until Initialise has read the devices and the source.
  SetStatus(app::UiText(IDS_COPY_INITIALIZING), true);

  ui::UpDownCtrl spin = Spin(IDC_COPY_DISC_COPIES_SPIN);
  // The spin covers 1 to kMaxCopies and starts at copies_, which is 1 in a new dialog.
  spin.SetRange(1, kMaxCopies);
  spin.SetPos(copies_);

  // The temporary folder and its free space.
  const app::SGuiSettings* settings = host_.Settings();
  // Missing settings leave the path empty, and an empty path gives 0 MiB without asking the disk.
  const std::string temp = settings ? settings->TempDirectory : std::string();
  uint64_t freeBytes = 0;
  uint32_t extra = 0;
  // Bytes are converted to MiB, so 5,368,709,120 free bytes gives 5120. A failed query also gives
  // 0, which makes the low-space warning show as soon as any space is needed.
  freeMiB_ = !temp.empty() && CKELNApi::mf_GetDiskFreeSpace(temp.c_str(), &freeBytes, &extra)
                 ? static_cast<int>(freeBytes / 1048576)
                 : 0;
  // 32 bytes holds the longest unsigned value, 10 digits, plus " MB" and the terminator.
  char free[32];
  std::snprintf(free, sizeof free, "%u MB", static_cast<unsigned>(freeMiB_));
  SetDlgItemText(IDC_COPY_DISC_TEMP_FREE, free);
  SetDlgItemText(IDC_COPY_DISC_TEMP_FOLDER, temp);

  ui::ListCtrl strategies = ListView(IDC_COPY_DISC_STRATEGIES);
  // The pictures have to be in place before FillStrategies inserts items that point at them by
  // index.
  strategies.SetImageList(strategyPictures(), ui::LVSIL_NORMAL);
  FillStrategies();
  return true;
}

void CCopyDiscDlg::OnShowWindow(bool show) {
  // Posting instead of calling lets the show finish first. firstShow_ is checked here and again in
  // Initialise, because a second show can arrive before the posted message is handled.
  if (show && firstShow_)
    (void)PostMessage(ui::WM_FIRST_SHOW);  // the window is showing
}

void CCopyDiscDlg::Initialise() {
  // Stops duplicate posted messages from repeating the set-up.
  if (!firstShow_)
    return;
  SetStatus(app::UiText(IDS_COPY_INITIALIZING), true);
  LayoutStrategy();
  // FillSources has to run before RefreshSource, because RefreshSource reads the combo's current
  // selection to find the source.
  FillSources();
  if (mode_ == CopyDiscMode::Disc)
    RefreshSource();
  else
    SetStatus("", false);
  // Cleared before item 0 is selected, because selecting it sends LVN_ITEMCHANGED into
  // OnStrategyChanged and so into LayoutStrategy. RestoreChoices then lays any kept choices over
  // these defaults.
  firstShow_ = false;
  ui::ListCtrl strategies = ListView(IDC_COPY_DISC_STRATEGIES);
  // The first strategy, if there is one.
  (void)strategies.SetItemState(0, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,
                                ui::LVIS_SELECTED | ui::LVIS_FOCUSED);
  RestoreChoices();
  GotoDlgCtrl(IDC_COPY_DISC_STRATEGIES);
}

// One entry for each locked_ entry, in the same order, so the indexes returned by the rule
// functions index locked_. A null recorder gets canWrite false outside Image mode.
std::vector<CopyDevice> CCopyDiscDlg::Devices() const {
  std::vector<CopyDevice> out;
  devices::CDeviceManager* table = host_.Devices();
  for (CRecorder* r : locked_) {
    CopyDevice d;
    d.removableDisk = table && table->GetRecorderDeviceType(r) == kRemovableDiskType;
    d.canWrite = mode_ == CopyDiscMode::Image ? CanWriteImage(r)
                                              : r && (r->mf_CanWriteCD() || r->mf_CanWriteDVD());
    out.push_back(d);
  }
  return out;
}

// Each item's image index and item data are both the strategy's enum value; OnStrategyChanged
// reads the strategy back from the data.
void CCopyDiscDlg::FillStrategies() {
  ui::ListCtrl list = ListView(IDC_COPY_DISC_STRATEGIES);
  (void)list.DeleteAllItems();  // the template's list
  for (CopyStrategy s : StrategyItems(mode_, Devices())) {
    const int row = list.GetItemCount();
    list.InsertItem(row, app::UiText(strategyText(s)), static_cast<int>(s));
    (void)list.SetItemData(row, static_cast<ui::LPARAM>(s));  // just inserted
  }
}

void CCopyDiscDlg::OnStrategyChanged(int item) {
  ui::ListCtrl list = ListView(IDC_COPY_DISC_STRATEGIES);
  // Ignores notifications for item -1 or for a row that no longer exists.
  if (item < 0 || item >= list.GetItemCount())
    return;
  selectedStrategyItem_ = item;
  strategy_ = static_cast<CopyStrategy>(list.GetItemData(item));
  LayoutStrategy();
}

void CCopyDiscDlg::LayoutStrategy() {
  const bool onTheFly = strategy_ == CopyStrategy::OnTheFly;
  // A temporary folder is involved only when a disc is read before it is written, that is, in Disc
  // mode with any strategy other than on the fly.
  const bool temp = !onTheFly && mode_ == CopyDiscMode::Disc;
  for (int id : kTempControls)
    ShowDlgItem(id, temp);
  // For example, freeMiB_ 500 and neededMiB_ 700 shows the warning. neededMiB_ stays 0 until a
  // disc summary sets it, so before that the warning stays hidden.
  ShowDlgItem(IDC_COPY_DISC_TEMP_LOW, temp && freeMiB_ < neededMiB_);
  for (int id : kCopiesControls)
    ShowDlgItem(id, !onTheFly);
  ShowDlgItem(IDC_COPY_DISC_TEST, strategy_ != CopyStrategy::MultipleDevices);
  // The destination rows depend on the strategy, so they are always rebuilt last.
  FillDestinations();
}

void CCopyDiscDlg::FillSources() {
  ui::ComboBox sources = Combo(IDC_COPY_DISC_SOURCE);
  sources.ResetContent();
  devices::CDeviceManager* table = host_.Devices();
  const std::vector<CopyDevice> devices = Devices();
  auto* box = qobject_cast<QComboBox*>(sources.widget());
  int selected = 0;
  // SourceIndexes returns indexes into locked_. Each row's data is the recorder pointer, which
  // RefreshSource reads back.
  for (int i : SourceIndexes(devices)) {
    CRecorder* r = locked_[static_cast<size_t>(i)];
    const int row = sources.AddString(RecorderName(r));
    sources.SetItemData(row, reinterpret_cast<std::intptr_t>(r));
    if (box)
      box->setItemIcon(row, devices::DeviceImageIcon(kIconRecorder));
    // The device manager's selected recorder is preselected; when several rows match, the last one
    // wins, and when none match, row 0 is used.
    if (table && table->IsSelectedRecorder(r))
      selected = row;
  }
  if (sources.GetCount() > 0)
    sources.SetCurSel(selected);
}

void CCopyDiscDlg::FillDestinations() {
  ui::ListCtrl list = ListView(IDC_COPY_DISC_DESTINATIONS);
  (void)list.DeleteAllItems();  // the template's list
  // Tick boxes appear only for several recorders at once; the other strategies write to the
  // selected row.
  const bool ticks = strategy_ == CopyStrategy::MultipleDevices;
  list.SetExtendedStyle(ticks ? ui::LVS_EX_CHECKBOXES : 0);
  int source = -1;
  // Only a disc copy has a source recorder to pass to DestinationRows. The index stays -1 in other
  // modes, or when source_ is not among the locked recorders.
  if (mode_ == CopyDiscMode::Disc) {
    for (size_t i = 0; i < locked_.size(); ++i)
      if (locked_[i] == source_)
        source = static_cast<int>(i);
  }
  for (const DestinationRow& row : DestinationRows(Devices(), strategy_, source)) {
    CRecorder* r = locked_[static_cast<size_t>(row.device)];
    const int item = list.InsertItem(list.GetItemCount(), RecorderName(r), row.icon);
    (void)list.SetItemData(item, reinterpret_cast<ui::LPARAM>(r));  // just inserted
  }
  // Row 0 is there.
  if (list.GetItemCount() > 0)
    (void)list.SetItemState(0, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,
                            ui::LVIS_SELECTED | ui::LVIS_FOCUSED);
  // With a single recorder and a single row there is nothing to choose, so that row is ticked for
  // the user.
  if (ticks && locked_.size() == 1 && list.GetItemCount() == 1)
    (void)list.SetCheck(0, true);
}

void CCopyDiscDlg::SetStatus(const std::string& text, bool red) {
  status_.SetTextColor(red ? kRed : kBlack);
  // Bold is reset each time, so earlier styling never carries over into a new message.
  status_.SetFontBold(false);
  status_.SetText(text);
}

void CCopyDiscDlg::RefreshSource() {
  app::WaitCursor wait;
  // Validity is cleared first. Each early return below leaves usable_ false and the reading status
  // on screen.
  discValid_ = false;
  usable_ = false;
  SetDlgItemText(IDC_COPY_DISC_SIZE, "");
  SetDlgItemText(IDC_COPY_DISC_TIME, "");
  ShowDlgItem(IDC_COPY_DISC_SIZE_LABEL, false);
  SetStatus(app::UiText(IDS_COPY_READING_INFO), true);
  ui::ComboBox sources = Combo(IDC_COPY_DISC_SOURCE);
  const int sel = sources.GetCurSel();
  if (sel < 0)
    return;
  // The row's data is the recorder pointer stored by FillSources.
  source_ = reinterpret_cast<CRecorder*>(sources.GetItemData(sel));
  RecParamsEx_t* params = sourceParams_->get();
  const uint16_t mode = source_->mf_GetCommandMode() | 0x10;
  TKError_t err{};
  if (!params || !source_->mf_GetParams(params, &err, mode))
    return;
  *disc_ = TKDiscInfoEx_t{};
  discValid_ = source_->mf_DiscInfo(disc_.get(), &err, 16, mode) != 0;
  if (!source_->mf_GetInfo(sourceInfo_.get(), mode))
    return;
  const SourceDiscSummary summary = SummarizeSourceDisc(discValid_, *disc_);
  ShowSummary(summary);
  usable_ = summary.usable;
  // ChooseReadSpeed picks which of the source's speed lists to offer and the speed to preselect in
  // it.
  const ReadSpeedChoice speed = ChooseReadSpeed(usable_, *disc_, *params);
  auto* box = qobject_cast<QComboBox*>(Combo(IDC_COPY_DISC_READ_SPEED).widget());
  if (box)
    devicesettings::FillSpeedCombo(box, sourceInfo_->SpeedLists[speed.list], speed.current);
  ui::ComboBox speeds = Combo(IDC_COPY_DISC_READ_SPEED);
  const int chosen = speeds.GetCurSel();
  // The combo's selection after filling takes precedence; the chosen speed is used only when
  // nothing is selected.
  readSpeed_ = chosen >= 0 ? static_cast<uint16_t>(speeds.GetItemData(chosen)) : speed.current;
  // OK is enabled only when the summary says the disc can be copied.
  EnableDlgItem(ui::IDOK, usable_);
  multisessionKnown_ = true;
  multisessionCopy_ = LastSessionUnfinished(discValid_, *disc_);
  UpdateOptions();
  // LayoutStrategy comes after ShowSummary so the low-space warning uses the new neededMiB_; it
  // also refills the destinations for the new source.
  LayoutStrategy();
}

void CCopyDiscDlg::ShowSummary(const SourceDiscSummary& summary) {
  // A summary that is only a status line hides the size label and shows the line in red; a real
  // summary shows the size in black.
  ShowDlgItem(IDC_COPY_DISC_SIZE_LABEL, !summary.IsStatus());
  SetStatus(summary.line, summary.IsStatus());
  SetDlgItemText(IDC_COPY_DISC_SIZE, summary.size);
  SetDlgItemText(IDC_COPY_DISC_TIME, summary.time);
  neededMiB_ = summary.neededMiB;
}

void CCopyDiscDlg::UpdateOptions() {
  // The first destination writes what the source reads.
  CRecorder* destination = destination_;
  ui::ListCtrl list = ListView(IDC_COPY_DISC_DESTINATIONS);
  if (list.GetItemCount() > 0)
    destination = RecorderOfItem(0);
  const bool cdText = discValid_ && (disc_->mediaFlags & kDiscHasCdText) && source_ &&
                      source_->mf_CanReadCDText() && destination &&
                      destination->mf_CanWriteCDText();
  // The box is shown and ticked whenever the disc has CD-Text and both drives handle it, but it
  // stays disabled, so the user cannot untick it.
  ShowDlgItem(IDC_COPY_DISC_CDTEXT, cdText);
  EnableDlgItem(IDC_COPY_DISC_CDTEXT, false);
  CheckDlgButton(IDC_COPY_DISC_CDTEXT, cdText ? 1 : 0);

  // A subcode copy applies only to a disc that is not a DVD and only when the source reads and the
  // destination writes 96-byte subcode.
  const bool raw = discValid_ && !(disc_->mediaFlags & TK_MEDIA_LO_DVD) && source_ &&
                   source_->mf_CanReadSubc96Audio() && destination &&
                   destination->mf_CanWriteSubc96Audio();
  EnableDlgItem(IDC_COPY_DISC_RAW, raw);
  CheckDlgButton(IDC_COPY_DISC_RAW, raw && rawCopy_ ? 1 : 0);
}

void CCopyDiscDlg::OnCopiesChanged() {
  const std::string text = GetDlgItemText(IDC_COPY_DISC_COPIES);
  // An empty field and text that does not parse both give 0, which ClampCopies brings into range.
  const long long typed = text.empty() ? 0 : std::strtoll(text.c_str(), nullptr, 10);
  copies_ = ClampCopies(typed);
  // The text is rewritten only when it is not empty and differs from the clamped value: "07", kept
  // as 7, becomes "7". The rewrite sends another change whose text already matches, so the loop
  // stops. An empty field is left so the user can type.
  if (!text.empty() && std::to_string(copies_) != text)
    SetDlgItemText(IDC_COPY_DISC_COPIES, std::to_string(copies_));
  Spin(IDC_COPY_DISC_COPIES_SPIN).SetPos(copies_);
}

CRecorder* CCopyDiscDlg::RecorderOfItem(int item) {
  // The row's data is the recorder pointer stored by FillDestinations.
  return reinterpret_cast<CRecorder*>(ListView(IDC_COPY_DISC_DESTINATIONS).GetItemData(item));
}

std::vector<int> CCopyDiscDlg::TickedDestinations() {
  // Returns row indexes in the destination list, not indexes into locked_.
  std::vector<int> out;
  ui::ListCtrl list = ListView(IDC_COPY_DISC_DESTINATIONS);
  for (int i = 0; i < list.GetItemCount(); ++i)
    if (list.GetCheck(i))
      out.push_back(i);
  return out;
}

int CCopyDiscDlg::SelectedDestination() {
  // Callers treat a negative result as no selection.
  return ListView(IDC_COPY_DISC_DESTINATIONS).GetNextSelected();
}

void CCopyDiscDlg::OnSourceSettings() {
  if (!source_)
    return;
  devicesettings::RecorderSheetOptions options;
  options.quiet = true;
  // Only the read settings are offered, because this drive only reads in the copy. The sheet's
  // profile entry is keyed by the recorder's name.
  options.readSettingsOnly = true;
  devicesettings::CCDRSet sheet(source_, RecorderName(source_), this, 0, options,
                                {host_.SettingsProfile(), RecorderName(source_), nullptr});
  (void)sheet.Run();  // the sheet tells the user of every failure itself
}

void CCopyDiscDlg::OnDestinationSettings() {
  const int item = SelectedDestination();
  if (item < 0)
    return;
  CRecorder* r = RecorderOfItem(item);
  devicesettings::RecorderSheetOptions options;
  options.quiet = true;
  // The sheet shows the write method the copy will use: raw DAO when subcode is copied, plain DAO
  // otherwise.
  options.trackWriteKind = rawCopy_ ? TK_WM_RAW_DAO : TK_WM_DAO;
  devicesettings::CCDRSet sheet(r, RecorderName(r), this, 0, options,
                                {host_.SettingsProfile(), RecorderName(r), nullptr});
  (void)sheet.Run();  // the sheet tells the user of every failure itself
}

void CCopyDiscDlg::ChooseDdpFolder(int editId) {
  // Cancel leaves the field as the user had it: an empty second layer stays
  // empty rather than taking the working folder as its set.
  const std::string entered = GetDlgItemText(editId);
  const app::SGuiSettings* settings = host_.Settings();
  app::CDirSelectionDlg chooser(app::UiText(IDS_COPY_SELECT_DDP),
                                app::UiText(IDS_COPY_SELECT_DDP_PROMPT), false, false, this);
  // The start folder is the field's own text, then the working folder, then nothing when there are
  // no settings.
  chooser.SetInitialDir(!entered.empty() ? entered
                        : settings       ? std::string(settings->WorkingDirectory)
                                         : std::string());
  if (chooser.DoModal() != ui::IDOK || chooser.GetSelectedDir().empty())
    return;
  // Any id other than the first DDP field writes to the second-layer folder.
  std::string& folder = editId == IDC_COPY_DISC_DDP_FOLDER ? ddpFolder_ : ddpSecondFolder_;
  folder = chooser.GetSelectedDir();
  SetDlgItemText(editId, folder);
}

std::string CCopyDiscDlg::RecorderName(const CRecorder* recorder) const {
  devices::CDeviceManager* table = host_.Devices();
  const char* name = table ? table->GetRecorderName(recorder) : nullptr;
  // Returns an empty name, never null, when there is no device manager or it has no name for the
  // recorder.
  return name ? name : "";
}

}  // namespace discops
