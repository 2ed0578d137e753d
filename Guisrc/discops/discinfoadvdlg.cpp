/*
 * Runs the Disc Information dialog over a disc record that its opener has read. A tree of device,
 * disc and sessions decides whether the list shows the disc's properties, its sessions or one
 * session's tracks, and the picture buttons and context menu turn into the six commands.
 * OnInitDialog builds the full tree only when the record was read (read state 2); otherwise the
 * list holds a single message. Refresh, Append to, Erase and the two read switches end the dialog
 * with an outcome the opener reads afterwards, while Eject and Close tray act in place. Copy Track
 * starts a background rip job, shows a busy window and polls the job on a timer until FinishCopy
 * joins it; while the job runs, Copying() blocks closing and each command.
 */
#include <discops/discinfoadvdlg.h>

#include <kelnui/buttonctrl.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/listctrl.h>
#include <kelnui/menu.h>
#include <kelnui/services.h>
#include <kelnui/treectrl.h>

#include <QWidget>
#include <cstdio>

#include <filesystem>
#include <system_error>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/common/replacequestion.h>
#include <app/jobs/backgroundjob.h>
#include <app/progress/busydlg.h>
#include <app/progress/progressids.h>
#include <app/shellutil/kelnfiledialog.h>
#include <audio/riplog.h>
#include <audio/trackimages.h>
#include <discops/discinfoicons.h>
#include <discops/discinfotexts.h>
#include <discops/discopsids.h>
#include <resource/commands.h>

namespace discops {

const int CDiscInfoAdvDlg::IDD = IDD_DISC_INFO_ADV;

namespace {

using ui::Ctl;
namespace fs = std::filesystem;

// OnTimer acts only on this id, and only while a copy job exists.
constexpr int kCopyTimer = 31;
// How often the running copy's status, results and busy window are refreshed.
constexpr int kCopyIntervalMs = 200;
constexpr ui::Style kButton = ui::WS_TABSTOP;
// The picture above the caption.
constexpr ui::Style kPictureButton = ui::WS_TABSTOP | ui::BS_OWNERDRAW;

// The buttons in a row along the top, a line under them, the tree and the
// list below; the buttons stay where they are when the window grows.
const ui::DialogTemplate kTemplate{
    CDiscInfoAdvDlg::IDD,
    "Disc Information",
    420,
    250,
    ui::DS_CENTER,
    8,
    {
        {Ctl::Button, IDC_DISC_INFO_ADV_REFRESH, "&Refresh Info", 7, 5, 56, 30, kPictureButton,
         IDS_REFRESH_INFO},
        {Ctl::Button, IDC_DISC_INFO_ADV_APPEND, "&Append to..", 66, 5, 52, 30, kPictureButton,
         IDS_APPEND_TO},
        {Ctl::Button, IDC_DISC_INFO_ADV_COPY, "Copy &Track", 121, 5, 52, 30, kPictureButton,
         IDS_COPY_TRACK_BUTTON},
        {Ctl::Button, IDC_DISC_INFO_ADV_ERASE, "&Erase disc", 176, 5, 52, 30, kPictureButton,
         IDS_ERASE_BUTTON},
        {Ctl::Button, IDC_DISC_INFO_ADV_ISRC, "&ISRC Off", 231, 5, 52, 30, kPictureButton},
        {Ctl::Button, IDC_DISC_INFO_ADV_CDTEXT, "&CDText Off", 286, 5, 56, 30, kPictureButton},
        {Ctl::Button, ui::IDOK, "Close", 361, 13, 52, 14, kButton | ui::BS_DEFPUSHBUTTON,
         app::IDS_CLOSE},
        {Ctl::Frame, IDC_DISC_INFO_ADV_FRAME, "", 7, 39, 406, 1, 0},
        {Ctl::TreeView, IDC_DISC_INFO_ADV_TREE, "", 7, 44, 120, 199,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::TVS_HASLINES | ui::TVS_HASBUTTONS |
             ui::TVS_LINESATROOT | ui::TVS_SHOWSELALWAYS | ui::TVS_DISABLEDRAGDROP},
        {Ctl::ListView, IDC_DISC_INFO_ADV_LIST, "", 132, 44, 281, 199,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::LVS_SHOWSELALWAYS | ui::LVS_NOSORTHEADER},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

// How the controls follow the window's size; the buttons keep their place.
const std::vector<app::ControlAnchor> kAnchors = {
    {IDC_DISC_INFO_ADV_TREE, app::kGrowY},
    {IDC_DISC_INFO_ADV_LIST, app::kGrowX | app::kGrowY},
    {IDC_DISC_INFO_ADV_FRAME, app::kGrowX},
};

// The six picture buttons: picture and tip.
struct PictureButton {
  // The control id of a picture button in the template.
  int id;
  DiscInfoIcon icon;
  // The text id of its tip, shown without the access-key mark.
  int tip;
};
// The ISRC and CD-Text entries start with their Off pictures; SetSwitchCaptions, called after
// these are set, puts the picture that matches each switch's state.
constexpr PictureButton kPictureButtons[] = {
    {IDC_DISC_INFO_ADV_REFRESH, DiscInfoIcon::Refresh, IDS_REFRESH_INFO},
    {IDC_DISC_INFO_ADV_APPEND, DiscInfoIcon::AppendTo, IDS_APPEND_TO},
    {IDC_DISC_INFO_ADV_COPY, DiscInfoIcon::CopyTrack, IDS_COPY_TRACK},
    {IDC_DISC_INFO_ADV_ERASE, DiscInfoIcon::Erase, IDS_ERASE_CAPTION},
    {IDC_DISC_INFO_ADV_ISRC, DiscInfoIcon::IsrcOff, IDS_ISRC_TIP},
    {IDC_DISC_INFO_ADV_CDTEXT, DiscInfoIcon::CdTextOff, IDS_CDTEXT_TIP},
};

// A caption's text as a tip shows it: without the mark of its access key
// ("&&" stands for one "&").
std::string WithoutAccessKey(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // An '&' skips to the next character, which is kept: "&Refresh Info" gives "Refresh Info" and
    // "A&&B" gives "A&B". A lone '&' at the very end has nothing after it, so it stays.
    if (text[i] == '&' && i + 1 < text.size())
      ++i;
    out += text[i];
  }
  return out;
}

// Puts one argument into a UI text; used for the copy failure message.
std::string Fill(int textId, const std::string& arg) {
  return app::FillText(app::UiText(textId), arg);
}

}  // namespace

CDiscInfoAdvDlg::CDiscInfoAdvDlg(const TKDiscInfoEx_t* disc, int readState,
                                 DiscInfoDlgContext context, ui::Wnd* parent)
    : app::CKelnDialog(IDD, parent),
      disc_(disc),
      readState_(readState),
      context_(std::move(context)) {
  // Buttons and context-menu items share these handlers: the menu built in OnContextMenu sends its
  // command ids through the same BN_CLICKED routes registered below.
  On(ui::BN_CLICKED, IDC_DISC_INFO_ADV_REFRESH, [this] { OnRefresh(); });
  On(ui::BN_CLICKED, IDC_DISC_INFO_ADV_APPEND, [this] { OnAppendTo(); });
  On(ui::BN_CLICKED, IDC_DISC_INFO_ADV_COPY, [this] { OnCopyTracks(); });
  On(ui::BN_CLICKED, IDC_DISC_INFO_ADV_ERASE, [this] { OnErase(); });
  On(ui::BN_CLICKED, IDC_DISC_INFO_ADV_ISRC, [this] {
    // The switch's new check state is stored, then OnRefresh ends the dialog so the opener reads
    // the disc again with it. While a copy runs, OnRefresh returns at once and the dialog stays
    // open.
    isrcOn = IsDlgButtonChecked(IDC_DISC_INFO_ADV_ISRC) != 0;
    OnRefresh();
  });
  On(ui::BN_CLICKED, IDC_DISC_INFO_ADV_CDTEXT, [this] {
    cdTextOn = IsDlgButtonChecked(IDC_DISC_INFO_ADV_CDTEXT) != 0;
    OnRefresh();
  });
  On(ui::BN_CLICKED, res::ID_DISCINFO_REFRESH, [this] { OnRefresh(); });
  On(ui::BN_CLICKED, res::ID_DISCINFO_EJECT, [this] { OnEject(); });
  On(ui::BN_CLICKED, res::ID_DISCINFO_RETRACT, [this] { OnRetract(); });
  On(ui::BN_CLICKED, res::ID_DISCINFO_COPY_TRACK, [this] { OnCopyTracks(); });
  On(ui::BN_CLICKED, res::ID_DISCINFO_APPEND, [this] { OnAppendTo(); });
  // A tree selection decides what the list shows. A change in the list's selection only updates
  // which buttons are enabled.
  OnNotify(ui::TVN_SELCHANGED, IDC_DISC_INFO_ADV_TREE,
           [this](ui::NotifyInfo&) { OnTreeSelection(); });
  OnNotify(ui::LVN_ITEMCHANGED, IDC_DISC_INFO_ADV_LIST,
           [this](ui::NotifyInfo&) { EnableButtons(); });
}

// A running copy is cancelled and joined by its job's destructor before the
// reader's recorder can go.
CDiscInfoAdvDlg::~CDiscInfoAdvDlg() = default;

bool CDiscInfoAdvDlg::OnInitDialog() {
  app::CKelnDialog::OnInitDialog();
  window()->setWindowIcon(DiscInfoIconOf(DiscInfoIcon::Window));
  // isCd_ is set only from a read record; SetListMode passes it on to choose the columns.
  isCd_ = disc_ && readState_ == 2 && IsCd(*disc_);
  // The dialog's window and the template's buttons.
  (void)tips_.Create(*this);
  for (const PictureButton& b : kPictureButtons) {
    ui::ButtonCtrl(*this, b.id).SetIcon(DiscInfoIconOf(b.icon));
    (void)tips_.AddTool(b.id, WithoutAccessKey(app::UiText(b.tip)));
  }
  // Runs after the loop above, which gave both switches their Off picture.
  SetSwitchCaptions();
  SetWindowText(app::UiText(IDS_DISC_INFO) + "  " + context_.recorderName);
  // Append and Copy stay off until EnableButtons sees track rows selected.
  EnableDlgItem(IDC_DISC_INFO_ADV_APPEND, false);
  EnableDlgItem(IDC_DISC_INFO_ADV_COPY, false);
  EnableDlgItem(IDC_DISC_INFO_ADV_ERASE, disc_ && readState_ == 2 && CanErase(*disc_));
  ListView(IDC_DISC_INFO_ADV_LIST).SetExtendedStyle(ui::LVS_EX_FULLROWSELECT);
  // One picture list for both: device, disc and session in the tree;
  // session (and message), data and audio tracks in the list.
  images_ = audio::TrackImageList();
  Tree(IDC_DISC_INFO_ADV_TREE).SetImageList(images_, ui::TVSIL_NORMAL);
  ListView(IDC_DISC_INFO_ADV_LIST).SetImageList(images_, ui::LVSIL_SMALL);
  // The first ResetTree leaves treeReady_ false, so selecting the device node here does not fill
  // the list. The empty message then gives the list its Message columns.
  ResetTree();
  ShowMessage("");
  if (readState_ == 2 && disc_) {
    BuildTree();
  } else {
    ResetTree();
    // Read state 1 means no disc and any other value means a failed read; either way the tree
    // holds only the device.
    ShowMessage(readState_ == 1 ? app::UiText(IDS_NO_DISC_LOADED) : app::UiText(app::IDS_ERROR));
  }
  // The template's size is the smallest the window takes.
  window()->setMinimumSize(window()->size());
  window()->setSizeGripEnabled(true);
  // Per kAnchors, the tree grows only in height, the list in both directions and the line only in
  // width; the buttons keep their place.
  anchors_.Attach(*this, kAnchors);
  return true;
}

// Each switch shows its state pushed in or out, in its caption and picture.
void CDiscInfoAdvDlg::SetSwitchCaptions() {
  const struct {
    int id;
    bool on;
    int onText, offText;
    DiscInfoIcon onIcon, offIcon;
  } switches[] = {
      {IDC_DISC_INFO_ADV_ISRC, isrcOn, IDS_ISRC_ON, IDS_ISRC_OFF, DiscInfoIcon::IsrcOn,
       DiscInfoIcon::IsrcOff},
      {IDC_DISC_INFO_ADV_CDTEXT, cdTextOn, IDS_CDTEXT_ON, IDS_CDTEXT_OFF, DiscInfoIcon::CdTextOn,
       DiscInfoIcon::CdTextOff},
  };
  for (const auto& s : switches) {
    // Each switch's check state, caption and picture all come from the same on flag.
    ui::ButtonCtrl button(*this, s.id);
    button.SetCheck(s.on ? 1 : 0);
    button.SetWindowText(app::UiText(s.on ? s.onText : s.offText));
    button.SetIcon(DiscInfoIconOf(s.on ? s.onIcon : s.offIcon));
  }
}

void CDiscInfoAdvDlg::ResetTree() {
  ui::TreeCtrl tree = Tree(IDC_DISC_INFO_ADV_TREE);
  // Cleared before the device is selected, so the selection change that follows is ignored by
  // OnTreeSelection.
  treeReady_ = false;
  (void)tree.DeleteAllItems();  // the template's tree
  ui::HTREEITEM device = tree.InsertItem(context_.recorderName, kImageDevice, kImageDevice);
  // Just inserted; the dialog refuses no selection.
  (void)tree.SetItemData(device, kTreeDevice);
  (void)tree.SelectItem(device);
}

void CDiscInfoAdvDlg::BuildTree() {
  ui::TreeCtrl tree = Tree(IDC_DISC_INFO_ADV_TREE);
  (void)tree.DeleteAllItems();  // the template's tree
  // Set before any item exists, so the final selection of the device reaches OnTreeSelection and
  // fills the list with the disc's properties.
  treeReady_ = true;
  ui::HTREEITEM device = tree.InsertItem(context_.recorderName, kImageDevice, kImageDevice);
  (void)tree.SetItemData(device, kTreeDevice);  // just inserted
  ui::HTREEITEM discItem =
      tree.InsertItem(GetDiscMediaDescription(*disc_, true).media, kImageDisc, kImageDisc, device);
  (void)tree.SetItemData(discItem, kTreeDisc);  // just inserted
  const std::string session = app::UiText(app::IDS_TREE_SESSION);
  // Each session's item data is kTreeSessionBase + n, which OnTreeSelection decodes back into n.
  for (int n = 1; n <= SessionCount(*disc_); ++n) {
    char label[64];
    // The number is padded to two digits: session 5 gives "<session text> 05", while 123 keeps all
    // three digits. A label longer than 63 characters is cut off.
    std::snprintf(label, sizeof label, "%s %02d", session.c_str(), n);
    ui::HTREEITEM item = tree.InsertItem(label, kImageSession, kImageSession, discItem);
    (void)tree.SetItemData(item, kTreeSessionBase + n);  // just inserted
  }
  // Items just made (a disc without sessions has nothing to open); the
  // dialog refuses no selection.
  (void)tree.Expand(discItem);
  (void)tree.Expand(device);
  (void)tree.SelectItem(nullptr);
  (void)tree.SelectItem(device);
}

void CDiscInfoAdvDlg::OnTreeSelection() {
  if (!treeReady_)
    return;
  ui::TreeCtrl tree = Tree(IDC_DISC_INFO_ADV_TREE);
  ui::HTREEITEM item = tree.GetSelectedItem();
  if (!item)
    return;
  // Item data picks the view. A value between kTreeSessionBase + 1 and kTreeSessionBase + 999 is a
  // session: for example, base + 3 sets session_ to 3, which OnAppendTo later reports.
  const auto data = static_cast<int>(tree.GetItemData(item));
  if (data == kTreeDevice) {
    ShowProperties();
  } else if (data == kTreeDisc) {
    ShowSessions();
  } else if (data > kTreeSessionBase && data < kTreeSessionBase + 1000) {
    session_ = data - kTreeSessionBase;
    ShowTracks(session_);
  }
  // Runs after every view change, since only Tracks mode with selected rows enables Copy and
  // Append.
  EnableButtons();
}

void CDiscInfoAdvDlg::SetListMode(ListMode mode) {
  ui::ListCtrl list = ListView(IDC_DISC_INFO_ADV_LIST);
  (void)list.DeleteAllItems();  // the template's list
  // Rows are always cleared. Columns are rebuilt when the mode changes, and always in Tracks mode,
  // from isCd_ and the two switches.
  if (mode == mode_ && mode != ListMode::Tracks)
    return;
  for (int c = list.GetColumnCount() - 1; c >= 0; --c)
    (void)list.DeleteColumn(c);  // a column of the list
  const std::vector<ListColumn> columns = ListColumns(mode, isCd_, {isrcOn, cdTextOn});
  for (size_t c = 0; c < columns.size(); ++c)
    list.InsertColumn(static_cast<int>(c), columns[c].text, ui::LVCFMT_LEFT, columns[c].width);
  mode_ = mode;
}

void CDiscInfoAdvDlg::ShowMessage(const std::string& text) {
  SetListMode(ListMode::Message);
  // A message is a single row, drawn with the session picture.
  ListView(IDC_DISC_INFO_ADV_LIST).InsertItem(0, text, kImageSession);
}

void CDiscInfoAdvDlg::ShowProperties() {
  SetListMode(ListMode::Properties);
  ui::ListCtrl list = ListView(IDC_DISC_INFO_ADV_LIST);
  const std::vector<PropertyRow> rows = BuildPropertyRows(*disc_, {isrcOn, cdTextOn});
  for (size_t r = 0; r < rows.size(); ++r) {
    // Column 0 stays empty; the label and value go into columns 1 and 2.
    const int row = list.InsertItem(static_cast<int>(r), "");
    // The row was just inserted.
    (void)list.SetItemText(row, 1, rows[r].label);
    (void)list.SetItemText(row, 2, rows[r].value);
  }
}

void CDiscInfoAdvDlg::ShowSessions() {
  SetListMode(ListMode::Sessions);
  ui::ListCtrl list = ListView(IDC_DISC_INFO_ADV_LIST);
  const auto rows = BuildSessionRows(*disc_);
  for (size_t r = 0; r < rows.size(); ++r) {
    const int row = list.InsertItem(static_cast<int>(r), rows[r][0], kImageSession);
    for (size_t c = 1; c < rows[r].size(); ++c)
      (void)list.SetItemText(row, static_cast<int>(c), rows[r][c]);  // just inserted
  }
}

void CDiscInfoAdvDlg::ShowTracks(int session) {
  SetListMode(ListMode::Tracks);
  ui::ListCtrl list = ListView(IDC_DISC_INFO_ADV_LIST);
  const std::vector<TrackRow> rows = BuildTrackRows(*disc_, session, {isrcOn, cdTextOn});
  for (size_t r = 0; r < rows.size(); ++r) {
    const int row = list.InsertItem(static_cast<int>(r), rows[r].cells[0], rows[r].image);
    // The row was just inserted.
    (void)list.SetItemData(row, rows[r].itemData);
    for (size_t c = 1; c < rows[r].cells.size(); ++c)
      (void)list.SetItemText(row, static_cast<int>(c), rows[r].cells[c]);
  }
}

void CDiscInfoAdvDlg::EnableButtons() {
  // Copy needs Tracks mode, no running copy and at least one selected row. Append also needs a
  // disc that IsAppendable accepts.
  const bool tracks = mode_ == ListMode::Tracks && !Copying() &&
                      ListView(IDC_DISC_INFO_ADV_LIST).GetSelectedCount() > 0;
  EnableDlgItem(IDC_DISC_INFO_ADV_COPY, tracks);
  EnableDlgItem(IDC_DISC_INFO_ADV_APPEND, tracks && disc_ && IsAppendable(*disc_));
}

void CDiscInfoAdvDlg::OnOK() {
  // While a copy runs, Close and Escape do nothing; the dialog stays until FinishCopy.
  if (!Copying())
    EndDialog(ui::IDOK);
}

void CDiscInfoAdvDlg::OnCancel() {
  if (!Copying())
    EndDialog(ui::IDCANCEL);
}

void CDiscInfoAdvDlg::OnRefresh() {
  if (Copying())
    return;
  // The opener sees RefreshRequested() and reads the disc again; this dialog never reads it.
  refreshRequested_ = true;
  EndDialog(ui::IDOK);
}

void CDiscInfoAdvDlg::OnAppendTo() {
  ui::ListCtrl list = ListView(IDC_DISC_INFO_ADV_LIST);
  if (mode_ != ListMode::Tracks || Copying())
    return;
  // Append takes exactly one track.
  if (list.GetSelectedCount() > 1) {
    ui::AfxMessageBox(app::UiText(IDS_ONE_TRACK_ONLY), ui::MB_OK | ui::MB_ICONINFORMATION,
                      app::UiText(IDS_APPEND_TO_DISC));
    return;
  }
  // With a project open, appending goes on only if the user answers Yes, and closeProject, when
  // given, is called before the dialog ends.
  if (context_.isProjectOpen && context_.isProjectOpen()) {
    if (ui::AfxMessageBox(app::UiText(IDS_APPEND_CLOSES_PROJECT),
                          ui::MB_YESNO | ui::MB_ICONQUESTION,
                          app::UiText(IDS_APPEND_TO_DISC)) != ui::IDYES)
      return;
    if (context_.closeProject)
      context_.closeProject();
  }
  const int row = list.GetNextSelected();
  if (row < 0)
    return;
  const int track = TrackOfItemData(static_cast<int>(list.GetItemData(row)));
  // The request is made only with a session chosen in the tree and a positive track number;
  // otherwise the dialog stays open with no outcome.
  if (session_ > 0 && track > 0) {
    appendSession_ = session_;
    appendTrack_ = track;
    appendRequested_ = true;
    EndDialog(ui::IDOK);
  }
}

void CDiscInfoAdvDlg::OnErase() {
  if (Copying() || !context_.startErase)
    return;
  // startErase returns false when the user cancels the choice of erase kind; on true the erase job
  // owns the recorder and the dialog ends.
  if (context_.startErase()) {
    eraseStarted_ = true;
    EndDialog(ui::IDOK);
  }
}

void CDiscInfoAdvDlg::OnEject() {
  if (!Copying() && context_.eject)
    context_.eject();
}

void CDiscInfoAdvDlg::OnRetract() {
  // Once the tray has closed, the tree is rebuilt from the record already held; the disc itself is
  // not read again.
  if (Copying() || !context_.retract || !context_.retract())
    return;
  if (readState_ == 2 && disc_)
    BuildTree();
}

void CDiscInfoAdvDlg::OnCopyTracks() {
  ui::ListCtrl list = ListView(IDC_DISC_INFO_ADV_LIST);
  if (Copying() || mode_ != ListMode::Tracks || !context_.reader)
    return;
  const std::string title = app::UiText(IDS_COPY_TRACK_TITLE);
  app::CKelnFileDialog files(
      false, title, app::UiText(IDS_CREATE_IN_LABEL), app::UiText(app::IDS_CREATE_BUTTON), this,
      app::UiText(app::IDS_FILTER_ALL) + "|", app::UiText(IDS_DEFAULT_TRACK_NAME));
  files.SetInitialDir(context_.workingDir);
  files.SetFilterIndex(1);
  if (files.DoModal() != ui::IDOK)
    return;
  const std::string chosen = files.GetPathName();
  // An empty name, or a selection lost while the file dialog was up, starts nothing.
  if (chosen.empty() || list.GetSelectedCount() == 0)
    return;
  // Every selected row in list order, each to "<chosen>NN.<ext>" beside
  // the chosen name; the copy work writes each file whole, then renames it:
  // over a file the user agreed to replace, never over one that appears
  // meanwhile (that keeps its name and the copy takes the next free one).
  audio::RipJob_t job;
  const fs::path base(chosen);
  job.albumFolder = base.parent_path().string();
  std::vector<std::string> targets;
  for (int row = list.GetNextSelected(); row >= 0; row = list.GetNextSelected(row)) {
    // Selected rows are taken in list order. A track number that Track cannot find on the disc is
    // skipped.
    const int t = TrackOfItemData(static_cast<int>(list.GetItemData(row)));
    const TKDiscTrack_t* track = Track(*disc_, t);
    if (!track)
      continue;
    const int32_t mode = track->trackMode;
    audio::RipTrack_t item;
    item.track = t;
    item.audio = false;
    // Only the file name part is kept, so every file goes into the chosen name's folder. targets
    // is built in step with job.tracks, and index i must refer to the same file in both for the
    // replace flags set below.
    item.fileName = fs::path(CopyTrackFileName(chosen, t, mode)).filename().string();
    targets.push_back((fs::path(job.albumFolder) / item.fileName).string());
    job.tracks.push_back(std::move(item));
  }
  if (job.tracks.empty())
    return;
  // One answer covers every existing target. answer.go false drops the whole copy, and otherwise
  // each track may replace its file only if the user agreed to that path.
  const app::ReplaceAnswer answer =
      app::AskBeforeReplacing(targets, [&title](const std::string& question) {
        return ui::AfxMessageBox(question, app::kReplaceQuestionType, title);
      });
  if (!answer.go)
    return;
  for (std::size_t i = 0; i < job.tracks.size(); ++i)
    job.tracks[i].replace = answer.Agreed(targets[i]);
  // The folder is copied out here because job, with its albumFolder, is moved into StartRipJob
  // below.
  copyFolder_ = job.albumFolder;
  copied_ = 0;
  // A fresh results store is shared with the job, which fills it while TakeResults drains it on
  // each tick.
  results_ = std::make_shared<audio::RipResults>();
  std::string folder = job.albumFolder;
  job_ = audio::StartRipJob(std::move(job), std::move(folder), context_.reader, results_);
  // A job that could not start leaves job_ empty, so Copying() stays false and no busy window or
  // timer appears.
  if (!job_)
    return;
  // The busy window disables this dialog, its owner, while it is up.
  busy_ = std::make_unique<app::CBusyDlg>("Readtrack.avi", app::UiText(IDS_READING_TRACK),
                                          app::UiText(IDS_READING_TRACK_TEXT), true, true, this);
  // A new dialog of a registered template: making its window cannot fail.
  (void)busy_->Create(app::CBusyDlg::IDD, this);
  // From here on, OnTimer drives the copy until it ends.
  SetTimer(kCopyTimer, kCopyIntervalMs);
}

void CDiscInfoAdvDlg::CancelCopy() {
  if (job_)
    job_->Cancel();
}

void CDiscInfoAdvDlg::TakeResults() {
  if (!results_)
    return;
  // copied_ adds up what each call logs, across every tick and the final call in FinishCopy.
  copied_ += audio::LogRipResults(*results_, context_.logLine);
}

void CDiscInfoAdvDlg::OnTimer(int id) {
  if (id != kCopyTimer || !job_)
    return;
  lastStatus_ = job_->Status();
  TakeResults();
  if (busy_) {
    // The busy window's Cancel is passed on at every tick until the job reports that it has ended.
    if (busy_->IsCancelled())
      CancelCopy();
    // For example, "<saving text> 3" while track 3 is saved, with the item's name on the second
    // line.
    char line[96];
    std::snprintf(line, sizeof line, "%s %d", app::UiText(IDS_SAVING_TRACK).c_str(),
                  lastStatus_.item);
    busy_->m_firstLine = line;
    busy_->m_secondLine = lastStatus_.itemName;
    busy_->Refresh();
    // A negative percentage leaves the progress bar where it is.
    if (lastStatus_.totalPercent >= 0)
      busy_->Progress(app::IDC_BUSY_PROGRESS).SetPos(lastStatus_.totalPercent);
  }
  if (lastStatus_.Ended())
    FinishCopy();
}

void CDiscInfoAdvDlg::FinishCopy() {
  (void)KillTimer(kCopyTimer);  // one that is not running is stopped as well
  // Join waits for the copy thread to finish. The status taken afterwards is final, and the
  // TakeResults that follows collects the files finished since the last tick.
  job_->Join();
  lastStatus_ = job_->Status();
  // Resetting job_ makes Copying() false, which EnableButtons below and the close handlers rely
  // on.
  job_.reset();
  TakeResults();
  results_.reset();
  if (context_.logLine)
    context_.logLine(audio::RipEndLine(lastStatus_, copied_, copyFolder_));
  if (busy_) {
    // Destroying the busy window enables this dialog again.
    busy_->DestroyWindow();
    busy_.reset();
  }
  EnableButtons();
  // A failure message appears only for a failed job that gave a reason; a cancelled copy ends
  // silently, apart from the log line.
  if (lastStatus_.state == app::JobState::Failed && !lastStatus_.detail.empty())
    ui::AfxMessageBox(Fill(IDS_COPY_FAILED, lastStatus_.detail), ui::MB_OK | ui::MB_ICONERROR,
                      app::UiText(IDS_COPY_TRACK_TITLE));
}

void CDiscInfoAdvDlg::OnContextMenu(int ctrlId, QPoint screenPos) {
  // No menu appears while a copy runs.
  if (Copying())
    return;
  ui::Menu menu;
  // A popup just made, which takes every item.
  (void)menu.CreatePopupMenu();
  (void)menu.AppendMenu(ui::MF_STRING, res::ID_DISCINFO_REFRESH, app::UiText(IDS_REFRESH_INFO));
  (void)menu.AppendMenu(ui::MF_STRING, res::ID_DISCINFO_EJECT, app::UiText(IDS_EJECT_TRAY));
  (void)menu.AppendMenu(ui::MF_STRING, res::ID_DISCINFO_RETRACT, app::UiText(IDS_CLOSE_TRAY));
  QPoint at = screenPos;
  if (ctrlId == IDC_DISC_INFO_ADV_LIST) {
    ui::ListCtrl list = ListView(IDC_DISC_INFO_ADV_LIST);
    const bool tracks = mode_ == ListMode::Tracks && list.GetSelectedCount() > 0;
    (void)menu.AppendMenu(ui::MF_STRING, res::ID_DISCINFO_COPY_TRACK, app::UiText(IDS_COPY_TRACK));
    // The Copy Track item is offered only on the list, and is greyed unless track rows are
    // selected.
    menu.EnableMenuItem(res::ID_DISCINFO_COPY_TRACK, tracks ? ui::MF_ENABLED : ui::MF_GRAYED);
    // (-1, -1) means the menu was opened from the keyboard. The menu is then placed at the centre
    // of the list's selection-mark row, or at the list's top-left corner when there is none.
    if (at == QPoint(-1, -1)) {
      const int row = list.GetSelectionMark();
      at = list.ClientToScreen(row >= 0 ? list.GetItemRect(row).center() : QPoint(0, 0));
    }
  } else if (ctrlId == IDC_DISC_INFO_ADV_TREE && at == QPoint(-1, -1)) {
    ui::TreeCtrl tree = Tree(IDC_DISC_INFO_ADV_TREE);
    ui::HTREEITEM item = tree.GetSelectedItem();
    // The tree's menu goes to the centre of the selected item's text, or to the tree's top-left
    // corner.
    at = tree.ClientToScreen(item ? tree.GetItemRect(item, true).center() : QPoint(0, 0));
  } else if (at == QPoint(-1, -1)) {
    at = GetSafeHwnd()->mapToGlobal(QPoint(0, 0));
  }
  menu.TrackPopupMenu(ui::TPM_LEFTALIGN | ui::TPM_RIGHTBUTTON, at.x(), at.y(), this);
}

}  // namespace discops
