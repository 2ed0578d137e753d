/*
 * A child dialog shows one jukebox's elements in a tree above a status line and routes drags and
 * double clicks through a JukeboxTree. OnInitDialog attaches the tree control with a callback that
 * runs MoveMedium. MoveMedium hands each move to MoveJukeboxMedium, which writes to the status
 * line and refills the tree through FillTree. FillTree keeps the read information in info_, which
 * the double click's move offer relies on, so SetJukebox and FillTree come before any move.
 */
#include <jukebox/jukeboxcontrol.h>

#include <kelnapi/jukebox.h>
#include <kelnui/dlgtemplate.h>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <jukebox/jukeboxids.h>

namespace jukebox {

const int CJukeboxControl::IDD = IDD_JUKEBOX_CONTROL;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CJukeboxControl::IDD,
    "",
    244,
    191,
    ui::DS_CHILD,
    8,
    {
        {Ctl::TreeView, IDC_JUKECONTROL_TREE, "", 6, 17, 225, 126,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::TVS_HASLINES | ui::TVS_HASBUTTONS |
             ui::TVS_SHOWSELALWAYS},
        {Ctl::Static, IDC_JUKECONTROL_STATUS, "", 6, 155, 231, 12,
         ui::WS_EX_CLIENTEDGE | ui::SS_NOPREFIX},
        {Ctl::Button, ui::IDCANCEL, "Close", 130, 172, 50, 14, ui::WS_TABSTOP, app::IDS_CLOSE},
        {Ctl::Button, ui::ID_HELP, "Help", 187, 172, 50, 14, ui::WS_TABSTOP, app::IDS_HELP},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CJukeboxControl::CJukeboxControl(ui::Wnd* parent) : app::CKelnDialog(IDD, parent) {
  // An item whose medium cannot be dragged starts nothing.
  On(ui::TVN_BEGINDRAG, IDC_JUKECONTROL_TREE,
     [this](ui::NotifyInfo& n) { (void)tree_.BeginDrag(n.hItem); });
  // A result of 1 reports the double click as handled.
  On(ui::NM_DBLCLK, IDC_JUKECONTROL_TREE, [this](ui::NotifyInfo& n) {
    OnTreeDoubleClick();
    n.result = 1;
  });
}

CJukeboxControl::~CJukeboxControl() = default;

bool CJukeboxControl::OnInitDialog() {
  app::CKelnDialog::OnInitDialog();
  // The status line says how a move ended.
  tree_.Attach(Tree(IDC_JUKECONTROL_TREE),
               [this](int source, int target) { (void)MoveMedium(source, target); });
  return true;
}

bool CJukeboxControl::FillTree() {
  JukeInfo_t info{};
  TKError_t err{};
  // Without a jukebox, or on a failed read, the tree and info_ keep their previous contents.
  if (!jukebox_ || !jukebox_->mf_GetMediaInfo(&info, &err))
    return false;
  info_ = info;
  tree_.Fill(BuildJukeboxTree(info_));
  return true;
}

// FillTree as the refresher rebuilds the tree after the move.
bool CJukeboxControl::MoveMedium(int source, int target) {
  return MoveJukeboxMedium(
      jukebox_, source, target,
      [this](const std::string& text) { SetDlgItemText(IDC_JUKECONTROL_STATUS, text); },
      [this] { return FillTree(); });
}

// Acts on info_ from the last successful FillTree.
void CJukeboxControl::OnTreeDoubleClick() {
  tree_.OfferMovesForSelection(info_, window());
}

void CJukeboxControl::OnLoadDisc() {
  tree_.LoadDiscIntoSelection();
}

}  // namespace jukebox
