/*
 * Implements the move-to pop-up. It fills a combo box from MoveTargets of the caller's JukeInfo_t,
 * storing each target's element number as the row's item data. It places the window centred on the
 * mouse and opens the list as soon as the window is shown. Choosing a row or pressing Move records
 * the element, Cancel records -1, and Chosen reports the result.
 */
#include <jukebox/jukeboxmovetodlg.h>

#include <kelnui/dlgtemplate.h>

#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <app/common/commonids.h>
#include <jukebox/jukeboxids.h>
#include <jukebox/jukeboxtree.h>
#include <jukebox/jukeboxtreectrl.h>

namespace jukebox {

const int CJukeboxMoveToDlg::IDD = IDD_JUKEBOX_MOVE_TO;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CJukeboxMoveToDlg::IDD,
    "",
    160,
    44,
    0,
    8,
    {
        {Ctl::ComboBox, IDC_JUKEMOVE_TARGETS, "", 6, 6, 148, 120, ui::WS_TABSTOP},
        {Ctl::Button, IDC_JUKEMOVE_MOVE, "Move to...", 24, 24, 56, 14,
         ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON, IDS_JUKEBOX_MOVE_TO},
        {Ctl::Button, IDC_JUKEMOVE_CANCEL, "Cancel", 86, 24, 50, 14, ui::WS_TABSTOP,
         app::IDS_CANCEL},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CJukeboxMoveToDlg::CJukeboxMoveToDlg(const JukeInfo_t* info, ui::Wnd* parent)
    : app::CKelnDialog(IDD, parent), info_(info) {
  On(ui::BN_CLICKED, IDC_JUKEMOVE_MOVE, [this] { OnOK(); });
  On(ui::BN_CLICKED, IDC_JUKEMOVE_CANCEL, [this] { OnCancel(); });
  // Every selection change records the element at once, so Chosen already holds it before Move is
  // pressed.
  On(ui::CBN_SELCHANGE, IDC_JUKEMOVE_TARGETS, [this] { OnTargetChosen(); });
}

bool CJukeboxMoveToDlg::OnInitDialog() {
  app::CKelnDialog::OnInitDialog();
  ui::ComboBox combo = Combo(IDC_JUKEMOVE_TARGETS);
  if (info_) {
    const ui::ImageList images = JukeboxImageList();
    auto* box = qobject_cast<QComboBox*>(combo.widget());
    for (const MoveTarget& t : MoveTargets(*info_)) {
      const int row = combo.AddString(t.text);
      combo.SetItemData(row, t.element);
      if (box)
        box->setItemIcon(row, images.GetIcon(t.image));
    }
  }
  // When info_ is set, row 0 is the mailbox, because MoveTargets always puts it first; with a null
  // info_ the list stays empty.
  combo.SetCurSel(0);
  // Centred on the mouse, but never left of the screen's edge.
  if (QDialog* w = window()) {
    const QPoint cursor = QCursor::pos();
    // Example: a cursor at x 100 and a window 300 wide give x -50, so the window's left edge is
    // set to the cursor's x, 100, instead.
    QPoint at(cursor.x() - w->width() / 2, cursor.y() - w->height() / 2);
    if (at.x() <= 0)
      at.setX(cursor.x());
    w->move(at);
  }
  return true;
}

void CJukeboxMoveToDlg::OnShowWindow(bool show) {
  // The list opens at once, so one click chooses.
  if (!show)
    return;
  if (auto* box = qobject_cast<QComboBox*>(Combo(IDC_JUKEMOVE_TARGETS).widget()))
    QTimer::singleShot(0, box, [box] { box->showPopup(); });
}

int CJukeboxMoveToDlg::CurrentElement() {
  ui::ComboBox combo = Combo(IDC_JUKEMOVE_TARGETS);
  const int row = combo.GetCurSel();
  // Returns -1 when no row is selected; otherwise it returns the element number stored with the
  // row.
  return row < 0 ? -1 : static_cast<int>(combo.GetItemData(row));
}

void CJukeboxMoveToDlg::OnTargetChosen() {
  chosen_ = CurrentElement();
}

void CJukeboxMoveToDlg::OnOK() {
  chosen_ = CurrentElement();
  EndDialog(ui::IDOK);
}

void CJukeboxMoveToDlg::OnCancel() {
  chosen_ = -1;
  EndDialog(ui::IDCANCEL);
}

}  // namespace jukebox
