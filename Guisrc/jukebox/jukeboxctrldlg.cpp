/*
 * A bar dialog holds Refresh and Settings buttons, a combo of jukeboxes, a tree of the current
 * jukebox's elements and a status line. Each combo row's item data holds its CJukebox pointer,
 * with 0 marking the placeholder row that OnInitDialog adds. AddJukebox drops that row and inserts
 * at the top, and SelectFirstJukebox shows row 0 and enables the controls. ShowJukebox sets
 * current_ and, on a good read, rebuilds info_ and the tree; refresh, combo choice and every move
 * go through it. Layout recomputes pixel rectangles on each resize.
 */
#include <jukebox/jukeboxctrldlg.h>

#include <kelnapi/jukebox.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/services.h>

#include <QAbstractButton>
#include <QApplication>
#include <QStyle>
#include <QWidget>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/common/dialogkeys.h>
#include <jukebox/jukeboxids.h>

namespace jukebox {

const int CJukeboxCtrlDlg::IDD = IDD_JUKEBOX_BAR;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CJukeboxCtrlDlg::IDD,
    "",
    140,
    200,
    ui::DS_CHILD,
    8,
    {
        {Ctl::Button, IDC_JUKEBAR_REFRESH, "&Refresh Info", 1, 1, 66, 16,
         ui::WS_TABSTOP | ui::WS_DISABLED, app::IDS_REFRESH_INFO},
        {Ctl::Button, IDC_JUKEBAR_SETTINGS, "Settings", 70, 1, 66, 16,
         ui::WS_TABSTOP | ui::WS_DISABLED, IDS_JUKEBOX_SETTINGS_BUTTON},
        {Ctl::ComboBox, IDC_JUKEBAR_LIST, "", 1, 20, 136, 80, ui::WS_TABSTOP},
        {Ctl::TreeView, IDC_JUKEBAR_TREE, "", 1, 36, 136, 130,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::TVS_HASLINES | ui::TVS_HASBUTTONS |
             ui::TVS_LINESATROOT | ui::TVS_SHOWSELALWAYS},
        {Ctl::Static, IDC_JUKEBAR_STATUS, "", 1, 186, 136, 10,
         ui::WS_EX_CLIENTEDGE | ui::SS_NOPREFIX},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

// Pixel places of the controls, as the bar's size gives them.
constexpr int kMargin = 2;
// Fixed tops and gaps in pixels; only widths, the tree's height and the status line's top follow
// the client size.
constexpr int kListTop = 31;
constexpr int kTreeTop = 55;
constexpr int kTreeBottomGap = 76;
constexpr int kStatusAbove = 17;
constexpr int kButtonHeight = 27;

}  // namespace

CJukeboxCtrlDlg::CJukeboxCtrlDlg(ui::Wnd* parent) : ui::Dialog(IDD, parent) {
  On(ui::BN_CLICKED, IDC_JUKEBAR_REFRESH, [this] { OnRefreshInfo(); });
  On(ui::BN_CLICKED, IDC_JUKEBAR_SETTINGS, [this] { OnSettings(); });
  On(ui::CBN_SELCHANGE, IDC_JUKEBAR_LIST, [this] { OnJukeboxChosen(); });
  // A result of 1 reports the right click as handled.
  On(ui::NM_RCLICK, IDC_JUKEBAR_TREE, [this](ui::NotifyInfo& n) {
    OnTreeRightClick();
    n.result = 1;
  });
  // An item whose medium cannot be dragged starts nothing.
  On(ui::TVN_BEGINDRAG, IDC_JUKEBAR_TREE,
     [this](ui::NotifyInfo& n) { (void)tree_.BeginDrag(n.hItem); });
}

CJukeboxCtrlDlg::~CJukeboxCtrlDlg() = default;

bool CJukeboxCtrlDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  ui::ComboBox list = Combo(IDC_JUKEBAR_LIST);
  list.ResetContent();
  // Item data 0 marks this row as the placeholder, which AddJukebox and SelectFirstJukebox test
  // for.
  list.SetItemData(list.AddString(app::UiText(IDS_JUKEBOX_NONE_INITIALIZED)), 0);
  list.SetCurSel(0);
  // The list stays disabled until SelectFirstJukebox.
  EnableDlgItem(IDC_JUKEBAR_LIST, false);
  SetStatus(app::UiText(IDS_JUKEBOX_NONE_INITIALIZED));
  const QStyle* style = QApplication::style();
  const std::pair<int, QStyle::StandardPixmap> icons[] = {
      {IDC_JUKEBAR_REFRESH, QStyle::SP_BrowserReload},
      {IDC_JUKEBAR_SETTINGS, QStyle::SP_FileDialogDetailedView}};
  for (const auto& [id, pixmap] : icons) {
    // A control that is not a button is skipped.
    if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
      button->setIcon(style->standardIcon(pixmap));
  }
  // The status line says how a move ended.
  tree_.Attach(Tree(IDC_JUKEBAR_TREE),
               [this](int source, int target) { (void)MoveMedium(source, target); });
  // Layout runs once here for the first size, then on every resize.
  app::OnResize(window(), [this] { Layout(); });
  Layout();
  return true;
}

void CJukeboxCtrlDlg::Layout() {
  const QRect client = GetClientRect();
  // Example: a client width of 280 gives width 276 and half 137, so Refresh spans x 2..139 and
  // Settings x 141..278, leaving 2 pixels at the right edge.
  const int width = std::max(0, client.width() - 2 * kMargin);
  const int half = std::max(0, (width - kMargin) / 2);
  MoveDlgItem(IDC_JUKEBAR_REFRESH, QRect(kMargin, kMargin, half, kButtonHeight));
  MoveDlgItem(IDC_JUKEBAR_SETTINGS,
              QRect(2 * kMargin + half, kMargin, width - half - kMargin, kButtonHeight));
  const QRect listRect = GetDlgItemRect(IDC_JUKEBAR_LIST);
  MoveDlgItem(IDC_JUKEBAR_LIST, QRect(kMargin, kListTop, width, listRect.height()));
  // The tree fills the height between its top and the 76-pixel bottom gap, shrinking to 0 for a
  // client shorter than 131 pixels.
  MoveDlgItem(IDC_JUKEBAR_TREE, QRect(kMargin, kTreeTop, width,
                                      std::max(0, client.height() - kTreeBottomGap - kTreeTop)));
  const QRect statusRect = GetDlgItemRect(IDC_JUKEBAR_STATUS);
  // The status line keeps its template height and sits 17 pixels above the bottom.
  MoveDlgItem(IDC_JUKEBAR_STATUS,
              QRect(kMargin, client.height() - kStatusAbove, width, statusRect.height()));
}

void CJukeboxCtrlDlg::SetStatus(const std::string& text) {
  SetDlgItemText(IDC_JUKEBAR_STATUS, text);
}

void CJukeboxCtrlDlg::AddJukebox(CJukebox* jukebox) {
  if (!jukebox)
    return;
  ui::ComboBox list = Combo(IDC_JUKEBAR_LIST);
  // The placeholder goes only while it is the sole row.
  if (list.GetCount() == 1 && list.GetItemData(0) == 0)
    list.ResetContent();
  JukeInfo_t info{};
  TKError_t err{};
  // A changer that cannot tell its media is listed all the same, without
  // its name: the bar's moves then report the engine's refusal.
  if (!jukebox->mf_GetMediaInfo(&info, &err))
    info = JukeInfo_t{};
  // An unreadable changer is listed under the identity of an empty record.
  list.InsertString(0, JukeboxIdentity(info));
  // Row 0 is the row just inserted, so the newest jukebox is on top.
  list.SetItemData(0, reinterpret_cast<std::intptr_t>(jukebox));
}

void CJukeboxCtrlDlg::SelectFirstJukebox() {
  ui::ComboBox list = Combo(IDC_JUKEBAR_LIST);
  // An empty list or the placeholder on top leaves everything disabled.
  if (list.GetCount() == 0 || list.GetItemData(0) == 0)
    return;
  list.SetCurSel(0);
  SetStatus(app::UiText(IDS_JUKEBOX_INITIALIZED));
  // The list and both buttons are enabled even when this read fails.
  if (!ShowJukebox(reinterpret_cast<CJukebox*>(list.GetItemData(0))))
    SetStatus(app::UiText(IDS_JUKEBOX_NO_INFORMATION));
  for (int id : {IDC_JUKEBAR_LIST, IDC_JUKEBAR_REFRESH, IDC_JUKEBAR_SETTINGS})
    EnableDlgItem(id, true);
}

bool CJukeboxCtrlDlg::ShowJukebox(CJukebox* jukebox) {
  if (!jukebox)
    return false;
  current_ = jukebox;
  JukeInfo_t info{};
  TKError_t err{};
  // Only a successful read replaces info_ and the tree.
  if (!jukebox->mf_GetMediaInfo(&info, &err))
    return false;
  info_ = info;
  tree_.Fill(BuildJukeboxTree(info_));
  return true;
}

bool CJukeboxCtrlDlg::MoveMedium(int source, int target) {
  // With no current jukebox nothing reaches the engine.
  if (!current_)
    return false;
  // ShowJukebox(current_) as the refresher rereads the same jukebox after the move.
  return MoveJukeboxMedium(
      current_, source, target, [this](const std::string& text) { SetStatus(text); },
      [this] { return ShowJukebox(current_); });
}

void CJukeboxCtrlDlg::OnRefreshInfo() {
  // With no current jukebox ShowJukebox fails, so the status also reads "no information".
  if (!ShowJukebox(current_))
    SetStatus(app::UiText(IDS_JUKEBOX_NO_INFORMATION));
}

void CJukeboxCtrlDlg::OnJukeboxChosen() {
  ui::ComboBox list = Combo(IDC_JUKEBAR_LIST);
  const int row = list.GetCurSel();
  // A row of -1 (no selection) and the placeholder's 0 are skipped.
  if (row >= 0 && list.GetItemData(row) > 0 &&
      !ShowJukebox(reinterpret_cast<CJukebox*>(list.GetItemData(row))))
    SetStatus(app::UiText(IDS_JUKEBOX_NO_INFORMATION));
}

void CJukeboxCtrlDlg::OnSettings() {
  // Without a current jukebox an exclamation box is shown instead of settings.
  if (!current_) {
    ui::MessageBoxRequest box;
    box.text = app::UiText(IDS_JUKEBOX_INITIALIZE_FIRST);
    box.caption = app::UiText(IDS_JUKEBOX_MEDIA_SCAN_CAPTION);
    box.type = ui::MB_OK | ui::MB_ICONEXCLAMATION;
    ui::Services().messageBoxes->Show(window(), box);
    return;
  }
  // Without an opener set, Settings does nothing.
  if (settingsOpener_)
    settingsOpener_(current_);
}

void CJukeboxCtrlDlg::OnTreeRightClick() {
  // Acts on info_ from the last successful ShowJukebox.
  tree_.OfferMovesForSelection(info_, window());
}

void CJukeboxCtrlDlg::OnLoadDisc() {
  tree_.LoadDiscIntoSelection();
}

}  // namespace jukebox
