/*
 * The Advanced page copies the parameters into its fields in Load. OnInitDialog sets which
 * controls are enabled and puts the buffer sizes on their sliders. The check boxes and the retries
 * go through DoDataExchange, but the sliders report only through OnHScroll. Store writes the
 * fields back into the parameter record and the application's confirm-write flag. Load must run
 * before the page is shown, because OnInitDialog reads burnProofCapability_ and both buffer sizes.
 */
#include <devicesettings/recsetadvanced.h>

#include <kelnapi/recorder.h>
#include <kelnui/dlgtemplate.h>

#include <app/common/apptexts.h>
#include <app/dialogs/dialogids.h>
#include <devicesettings/devicesettingsids.h>
#include <devicesettings/recsetrules.h>

namespace devicesettings {

namespace {

using ui::Ctl;

// The buffer labels, sliders and size texts are separate controls, so each can be disabled alone.
const ui::DialogTemplate kTemplate{
    app::IDD_RECSET_ADVANCED,
    "Advanced",
    250,
    180,
    ui::DS_CHILD,
    8,
    {
        {Ctl::CheckBox, IDC_RECADV_BURNPROOF, "Enable Buffer &Under Run Protection", 8, 8, 230, 10,
         ui::WS_TABSTOP, IDS_RECADV_BURNPROOF},
        {Ctl::CheckBox, IDC_RECADV_EJECT, "&Eject the disc after writing", 8, 22, 230, 10,
         ui::WS_TABSTOP, IDS_RECADV_EJECT},
        {Ctl::CheckBox, IDC_RECADV_EJECT_VERIFY, "Eject and retract the disc before &verification",
         8, 36, 230, 10, ui::WS_TABSTOP, IDS_RECADV_EJECT_VERIFY},
        {Ctl::CheckBox, IDC_RECADV_ERASE_CONFIRM, "Ask confirmation &before erasing the disc", 8,
         50, 230, 10, ui::WS_TABSTOP, IDS_RECADV_ERASE_CONFIRM},
        {Ctl::CheckBox, IDC_RECADV_WRITE_CONFIRM, "As&k confirmation before writing the disc", 8,
         64, 230, 10, ui::WS_TABSTOP, IDS_RECADV_WRITE_CONFIRM},
        {Ctl::Static, IDC_RECADV_READ_BUFFER_LABEL, "Buffer size for &reading", 8, 82, 150, 10, 0,
         IDS_RECADV_READ_BUFFER},
        {Ctl::Slider, IDC_RECADV_READ_BUFFER, "", 8, 94, 170, 14, ui::WS_TABSTOP},
        {Ctl::Static, IDC_RECADV_READ_BUFFER_TEXT, "", 184, 96, 60, 10, 0},
        {Ctl::Static, IDC_RECADV_WRITE_BUFFER_LABEL, "Buffer size for &writing", 8, 112, 150, 10, 0,
         IDS_RECADV_WRITE_BUFFER},
        {Ctl::Slider, IDC_RECADV_WRITE_BUFFER, "", 8, 124, 170, 14, ui::WS_TABSTOP},
        {Ctl::Static, IDC_RECADV_WRITE_BUFFER_TEXT, "", 184, 126, 60, 10, 0},
        {Ctl::Static, IDC_RECADV_RETRIES_LABEL, "&Number of retries to check for a loaded disc", 8,
         150, 170, 10, 0, IDS_RECADV_RETRIES},
        {Ctl::Edit, IDC_RECADV_RETRIES, "", 184, 148, 36, 12,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_NUMBER},
        {Ctl::UpDown, IDC_RECADV_RETRIES_SPIN, "", 220, 148, 11, 12,
         ui::UDS_ALIGNRIGHT | ui::UDS_AUTOBUDDY | ui::UDS_ARROWKEYS | ui::UDS_SETBUDDYINT},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CRecSetAdvanced::CRecSetAdvanced(CRecorder* recorder, int trackWriteKind)
    : app::CKelnPropertyPage(app::IDD_RECSET_ADVANCED),
      recorder_(recorder),
      trackWriteKind_(trackWriteKind) {
  // The tab title comes from the text table, not from the template's caption.
  SetTitle(app::UiText(IDS_RECADV_TAB));
}

void CRecSetAdvanced::Load(const RecParamsEx_t& params, bool confirmRealWrite,
                           const RecorderInfoEx_t& info) {
  // Kept so that Store and OnInitDialog know whether protection can be set at all.
  burnProofCapability_ = info.BurnProofCapability;
  // Without the capability the box loads unchecked, whatever the record says.
  burnProof_ = burnProofCapability_ != 0 && params.WriteBurnProof != 0;
  eject_ = params.EjectAfterWrite != 0;
  ejectBeforeVerify_ = params.EjectBeforeVerify != 0;
  eraseConfirm_ = params.EraseConfirmation != 0;
  // This box reflects the application's setting, not a field of the record.
  writeConfirm_ = confirmRealWrite;
  writeBuffer_ = params.WriteBufferSize;
  readBuffer_ = params.ReadBufferSize;
  retries_ = params.DiscInfoRetries;
}

void CRecSetAdvanced::Store(RecParamsEx_t& params, bool& confirmRealWrite) const {
  // A recorder without the capability keeps its WriteBurnProof, even when the record has it set.
  if (burnProofCapability_ != 0)
    params.WriteBurnProof = burnProof_ ? 1 : 0;
  params.EjectAfterWrite = eject_ ? 1 : 0;
  params.EjectBeforeVerify = ejectBeforeVerify_ ? 1 : 0;
  params.EraseConfirmation = eraseConfirm_ ? 1 : 0;
  params.WriteBufferSize = writeBuffer_;
  params.ReadBufferSize = readBuffer_;
  // Narrowing is exact, because validation keeps the value within 0 to 30.
  params.DiscInfoRetries = static_cast<uint16_t>(retries_);
  // A value from a disabled box still comes back here, since disabled boxes still take part in the
  // exchange.
  confirmRealWrite = writeConfirm_ != 0;
}

bool CRecSetAdvanced::OnInitDialog() {
  Spin(IDC_RECADV_RETRIES_SPIN).SetRange(kDiscInfoRetriesSpin.lo, kDiscInfoRetriesSpin.hi);
  const bool writer = recorder_ && (recorder_->mf_CanWriteCD() || recorder_->mf_CanWriteDVD());
  // Track kinds 3 and 4 disable the writing controls, like a device that cannot write.
  const bool packets = trackWriteKind_ == 3 || trackWriteKind_ == 4;
  // Example: a writer with track kind 3 loses the eject, verify, write-confirm and write-buffer
  // controls, but keeps the erase confirmation, which needs only `writer`.
  if (!writer || packets) {
    for (int id :
         {IDC_RECADV_EJECT, IDC_RECADV_EJECT_VERIFY, IDC_RECADV_WRITE_CONFIRM,
          IDC_RECADV_WRITE_BUFFER_LABEL, IDC_RECADV_WRITE_BUFFER, IDC_RECADV_WRITE_BUFFER_TEXT})
      EnableDlgItem(id, false);
  }
  if (!writer)
    EnableDlgItem(IDC_RECADV_ERASE_CONFIRM, false);
  EnableDlgItem(IDC_RECADV_BURNPROOF, burnProofCapability_ != 0);
  ui::SliderCtrl write = Slider(IDC_RECADV_WRITE_BUFFER);
  // The range is set before the position, so the position is not clamped to the slider's earlier
  // range.
  write.SetRange(kWriteBufferRange.lo, kWriteBufferRange.hi);
  write.SetPos(static_cast<int>(writeBuffer_));
  ui::SliderCtrl read = Slider(IDC_RECADV_READ_BUFFER);
  read.SetRange(kReadBufferRange.lo, kReadBufferRange.hi);
  read.SetPos(static_cast<int>(readBuffer_));
  // The size texts start from the loaded values. After that only OnHScroll changes them.
  SetDlgItemText(IDC_RECADV_WRITE_BUFFER_TEXT, BufferSizeText(writeBuffer_));
  SetDlgItemText(IDC_RECADV_READ_BUFFER_TEXT, BufferSizeText(readBuffer_));
  return app::CKelnPropertyPage::OnInitDialog();
}

void CRecSetAdvanced::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Check(dx, IDC_RECADV_BURNPROOF, burnProof_);
  ui::DDX_Check(dx, IDC_RECADV_EJECT, eject_);
  ui::DDX_Check(dx, IDC_RECADV_EJECT_VERIFY, ejectBeforeVerify_);
  ui::DDX_Check(dx, IDC_RECADV_ERASE_CONFIRM, eraseConfirm_);
  ui::DDX_Check(dx, IDC_RECADV_WRITE_CONFIRM, writeConfirm_);
  // The spin goes to 255, the field takes 0 to 30.
  ui::DDX_Text(dx, IDC_RECADV_RETRIES, retries_);
  ui::DDV_MinMaxInt(dx, retries_, kDiscInfoRetriesRange.lo, kDiscInfoRetriesRange.hi);
}

// The sliders are not part of DoDataExchange, so their values are taken here as they move. Scrolls
// from any other control are ignored.
void CRecSetAdvanced::OnHScroll(int ctrlId, int pos) {
  if (ctrlId == IDC_RECADV_WRITE_BUFFER) {
    writeBuffer_ = static_cast<uint32_t>(pos);
    SetDlgItemText(IDC_RECADV_WRITE_BUFFER_TEXT, BufferSizeText(writeBuffer_));
  } else if (ctrlId == IDC_RECADV_READ_BUFFER) {
    readBuffer_ = static_cast<uint32_t>(pos);
    SetDlgItemText(IDC_RECADV_READ_BUFFER_TEXT, BufferSizeText(readBuffer_));
  }
}

}  // namespace devicesettings
