/*
 * Builds the Driver page, which edits a SCSIParams_t block: interface kind, preferred bus and
 * target IDs, driver buffer size and number of cyclic buffers. Load copies the block into fields,
 * and OnInitDialog fills the driver combo from RecorderDrivers, selecting the loaded kind. Data
 * exchange checks the numbers against the ranges from recsetrules, and Store writes the numbers
 * back, narrowed to the block's field widths. The kind changes only on a selection change, and the
 * buffers field is enabled only when the shown kind is neither 0 nor 1.
 */
#include <devicesettings/recsetdriver.h>

#include <kelnui/dlgtemplate.h>

#include <app/common/apptexts.h>
#include <devicesettings/devicesettingsids.h>
#include <devicesettings/driverlist.h>
#include <devicesettings/recsetrules.h>

namespace devicesettings {

const int CRecSetDriver::IDD = IDD_RECSET_DRIVER;

namespace {

using ui::Ctl;
// The style shared by the four numeric edits; ES_NUMBER allows only digits to be typed.
constexpr ui::Style kNumber = ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_NUMBER;

const ui::DialogTemplate kTemplate{
    CRecSetDriver::IDD,
    "Driver",
    250,
    150,
    ui::DS_CHILD,
    8,
    {
        {Ctl::GroupBox, -1, "Interface", 6, 4, 238, 70, 0, IDS_RECDRV_INTERFACE},
        {Ctl::Static, IDC_RECDRV_DRIVER_LABEL, "&Driver", 14, 20, 80, 10, 0, IDS_RECDRV_DRIVER},
        {Ctl::ComboBox, IDC_RECDRV_DRIVER, "", 100, 18, 136, 60, ui::WS_TABSTOP},
        {Ctl::Static, IDC_RECDRV_BUS_LABEL, "Preferred &Bus ID", 14, 38, 80, 10, 0,
         IDS_PREFERRED_BUS},
        {Ctl::Edit, IDC_RECDRV_BUS, "", 100, 36, 40, 12, kNumber},
        {Ctl::Static, IDC_RECDRV_TARGET_LABEL, "Preferred &Target ID", 14, 56, 80, 10, 0,
         IDS_PREFERRED_TARGET},
        {Ctl::Edit, IDC_RECDRV_TARGET, "", 100, 54, 40, 12, kNumber},
        {Ctl::GroupBox, -1, "Buffering", 6, 80, 238, 52, 0, IDS_RECDRV_BUFFERING},
        {Ctl::Static, IDC_RECDRV_BUFFER_LABEL, "Buffer &Size", 14, 96, 80, 10, 0,
         IDS_RECDRV_BUFFER_SIZE},
        {Ctl::Edit, IDC_RECDRV_BUFFER, "", 100, 94, 60, 12, kNumber},
        {Ctl::Static, IDC_RECDRV_BUFFERS_LABEL, "&Number Of Buffers", 14, 114, 80, 10, 0,
         IDS_RECDRV_BUFFERS},
        {Ctl::Edit, IDC_RECDRV_BUFFERS, "", 100, 112, 40, 12, kNumber},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CRecSetDriver::CRecSetDriver() : app::CKelnPropertyPage(IDD) {
  SetTitle(app::UiText(IDS_RECDRV_TAB));
  // The kind is taken from the combo only when the selection changes, so a loaded kind that no
  // item stands for survives until the user picks a driver.
  On(ui::CBN_SELCHANGE, IDC_RECDRV_DRIVER,
     [this] { kind_ = SelectedDriverKind(Combo(IDC_RECDRV_DRIVER), kind_); });
  // The enabled state of the buffers field is updated when the drop-down closes.
  On(ui::CBN_CLOSEUP, IDC_RECDRV_DRIVER, [this] { UpdateBuffersField(); });
}

void CRecSetDriver::Load(const SCSIParams_t& block) {
  kind_ = block.InterfaceKind;
  bus_ = block.BusID;
  target_ = block.TargetID;
  bufferSize_ = block.SCSIBufferSize;
  buffers_ = block.NrOfCyclicBuffers;
}

void CRecSetDriver::Store(SCSIParams_t& block) const {
  block.InterfaceKind = kind_;
  // Bus and target go into 8-bit fields, and the number of buffers into 16 bits; the values typed
  // on the page are bounded by the range checks in DoDataExchange.
  block.BusID = static_cast<uint8_t>(bus_);
  block.TargetID = static_cast<uint8_t>(target_);
  block.SCSIBufferSize = bufferSize_;
  block.NrOfCyclicBuffers = static_cast<uint16_t>(buffers_);
}

bool CRecSetDriver::OnInitDialog() {
  // An unknown kind shows the first item; the kind stays until a pick.
  if (FillDriverList(Combo(IDC_RECDRV_DRIVER), RecorderDrivers(), kind_) < 0)
    Combo(IDC_RECDRV_DRIVER).SetCurSel(0);
  // DoDataExchange decides from this enabled state whether to exchange the buffers field, so the
  // state is set before the base class finishes initializing the page.
  UpdateBuffersField();
  return app::CKelnPropertyPage::OnInitDialog();
}

// Only cyclic buffering has a number of buffers.
void CRecSetDriver::UpdateBuffersField() {
  // Uses the kind that the combo shows: for example, kind 2 enables the field, while 0 or 1
  // disable it.
  const uint16_t shown = SelectedDriverKind(Combo(IDC_RECDRV_DRIVER), kind_);
  EnableDlgItem(IDC_RECDRV_BUFFERS, shown != 0 && shown != 1);
}

void CRecSetDriver::DoDataExchange(ui::DataExchange& dx) {
  // Each field is range-checked right after it is exchanged, against the bounds from recsetrules.
  ui::DDX_Text(dx, IDC_RECDRV_TARGET, target_);
  ui::DDV_MinMaxInt(dx, target_, kBusTargetRange.lo, kBusTargetRange.hi);
  ui::DDX_Text(dx, IDC_RECDRV_BUFFER, bufferSize_);
  ui::DDV_MinMaxUInt(dx, bufferSize_, kDriverBufferRange.lo, kDriverBufferRange.hi);
  ui::DDX_Text(dx, IDC_RECDRV_BUS, bus_);
  ui::DDV_MinMaxInt(dx, bus_, kBusTargetRange.lo, kBusTargetRange.hi);
  // Only cyclic buffering uses the number; otherwise the field is read-only
  // and gives back what it was loaded with (the engine's default is below
  // the range).
  if (!IsDlgItemEnabled(IDC_RECDRV_BUFFERS))
    return;
  // Reached only while the field is enabled, that is, for a shown kind other than 0 and 1.
  ui::DDX_Text(dx, IDC_RECDRV_BUFFERS, buffers_);
  ui::DDV_MinMaxInt(dx, buffers_, kCyclicBuffersRange.lo, kCyclicBuffersRange.hi);
}

}  // namespace devicesettings
