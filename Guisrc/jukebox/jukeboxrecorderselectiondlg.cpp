/*
 * Implements the recorder picker. OnInitDialog locks the free devices of the device table into
 * locked_, lists them with each CRecorder pointer as item data, and selects the first. OK takes
 * the chosen recorder out of locked_ before releasing the rest, so that recorder stays locked for
 * the caller. Cancel and the destructor release everything through ReleaseLocked, which empties
 * locked_, so a second release does nothing.
 */
#include <jukebox/jukeboxrecorderselectiondlg.h>

#include <kelnapi/recorder.h>
#include <kelnui/dlgtemplate.h>

#include <QComboBox>

#include <app/common/commonids.h>
#include <devices/deviceimages.h>
#include <devices/devicemanager.h>
#include <devices/devicetexts.h>
#include <jukebox/jukeboxids.h>

namespace jukebox {

const int CJukeboxRecorderSelectionDlg::IDD = IDD_JUKEBOX_WRITER_SELECTION;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CJukeboxRecorderSelectionDlg::IDD,
    "",
    220,
    70,
    ui::DS_CENTER,
    8,
    {
        {Ctl::Static, IDC_JUKESELECT_PROMPT, "", 7, 7, 206, 10, 0},
        {Ctl::ComboBox, IDC_JUKESELECT_DEVICES, "", 7, 20, 206, 100, ui::WS_TABSTOP},
        {Ctl::Button, ui::IDOK, "OK", 24, 48, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON,
         app::IDS_OK},
        {Ctl::Button, ui::IDCANCEL, "Cancel", 84, 48, 50, 14, ui::WS_TABSTOP, app::IDS_CANCEL},
        {Ctl::Button, ui::ID_HELP, "Help", 144, 48, 50, 14, ui::WS_TABSTOP, app::IDS_HELP},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CJukeboxRecorderSelectionDlg::CJukeboxRecorderSelectionDlg(devices::CDeviceManager& table,
                                                           std::string caption, std::string prompt,
                                                           bool dvdWritersOnly, bool recordersOnly,
                                                           ui::Wnd* parent)
    : app::CKelnDialog(IDD, parent),
      table_(table),
      caption_(std::move(caption)),
      prompt_(std::move(prompt)),
      dvdWritersOnly_(dvdWritersOnly),
      recordersOnly_(recordersOnly) {}

CJukeboxRecorderSelectionDlg::~CJukeboxRecorderSelectionDlg() {
  // Releases whatever is still locked when the dialog goes away without OK or Cancel; after either
  // of those locked_ is already empty.
  ReleaseLocked();
}

bool CJukeboxRecorderSelectionDlg::OnInitDialog() {
  app::CKelnDialog::OnInitDialog();
  SetDlgItemText(IDC_JUKESELECT_PROMPT, prompt_);
  SetWindowText(caption_);
  ui::ComboBox combo = Combo(IDC_JUKESELECT_DEVICES);
  auto* box = qobject_cast<QComboBox*>(combo.widget());
  const QIcon icon = devices::DeviceImageList().GetIcon(devices::IMG_DEVICE);
  // Any devices left from an earlier run are released before the lock is taken again.
  ReleaseLocked();
  // locked_ receives every free device; devices skipped by the DVD filter below stay in it and are
  // released with the rest.
  table_.LockFreeRecorders(locked_, recordersOnly_, false, false);
  for (CRecorder* recorder : locked_) {
    if (dvdWritersOnly_ && recordersOnly_ && !recorder->mf_CanWriteDVD())
      continue;
    const char* name = table_.GetRecorderName(recorder);
    // A recorder without a name still gets a row, with empty text.
    const int row = combo.AddString(name ? name : "");
    // The pointer itself is the row's data; OnOK casts it back.
    combo.SetItemData(row, reinterpret_cast<std::intptr_t>(recorder));
    if (box)
      box->setItemIcon(row, icon);
  }
  // With no free device the list stays empty and no row is selected, so OK leaves Chosen null.
  if (combo.GetCount() > 0)
    combo.SetCurSel(0);
  return true;
}

void CJukeboxRecorderSelectionDlg::OnOK() {
  ui::ComboBox combo = Combo(IDC_JUKESELECT_DEVICES);
  const int row = combo.GetCurSel();
  chosen_ = row < 0 ? nullptr : reinterpret_cast<CRecorder*>(combo.GetItemData(row));
  if (chosen_)
    devices::CDeviceManager::RemoveRecorder(locked_, chosen_);
  ReleaseLocked();
  EndDialog(ui::IDOK);
}

void CJukeboxRecorderSelectionDlg::OnCancel() {
  chosen_ = nullptr;
  ReleaseLocked();
  EndDialog(ui::IDCANCEL);
}

void CJukeboxRecorderSelectionDlg::ReleaseLocked() {
  if (!locked_.empty())
    table_.ReleaseRecorders(locked_, false);
  // Cleared even when there was nothing to release, so locked_ is always empty afterwards.
  locked_.clear();
}

}  // namespace jukebox
