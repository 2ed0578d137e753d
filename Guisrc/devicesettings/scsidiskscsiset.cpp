/*
 * Implements the single page of the disk interface sheet, whose dialog template is registered
 * during static initialisation. Load copies the engine's block into the members, DoDataExchange
 * moves bus, target and buffer size between members and edits with range checks, and Store writes
 * them back and reports whether anything changed. The driver combo's selection drives kind_ and
 * enables the buffer edit only for a nonzero kind. Load has to run before the dialog is created,
 * so that OnInitDialog can select the loaded kind.
 */
#include <devicesettings/scsidiskscsiset.h>

#include <kelnui/dlgtemplate.h>

#include <app/common/apptexts.h>
#include <devicesettings/devicesettingsids.h>
#include <devicesettings/driverlist.h>
#include <devicesettings/recsetrules.h>

namespace devicesettings {

const int CSCSIDiskSCSISet::IDD = IDD_SCSIDISK_DRIVER;

namespace {

using ui::Ctl;
// The bus, target and buffer edits take digits only.
constexpr ui::Style kNumber = ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_NUMBER;

const ui::DialogTemplate kTemplate{
    CSCSIDiskSCSISet::IDD,
    "Driver",
    250,
    130,
    ui::DS_CHILD,
    8,
    {
        {Ctl::GroupBox, -1, "Interface", 6, 4, 238, 70, 0, IDS_DISK_INTERFACE},
        {Ctl::Static, IDC_DISKDRV_DRIVER_LABEL, "&Driver", 14, 20, 80, 10, 0, IDS_DISK_DRIVER},
        {Ctl::ComboBox, IDC_DISKDRV_DRIVER, "", 100, 18, 136, 60, ui::WS_TABSTOP},
        {Ctl::Static, IDC_DISKDRV_BUS_LABEL, "Preferred &Bus ID", 14, 38, 80, 10, 0,
         IDS_PREFERRED_BUS},
        {Ctl::Edit, IDC_DISKDRV_BUS, "", 100, 36, 40, 12, kNumber},
        {Ctl::Static, IDC_DISKDRV_TARGET_LABEL, "Preferred &Target ID", 14, 56, 80, 10, 0,
         IDS_PREFERRED_TARGET},
        {Ctl::Edit, IDC_DISKDRV_TARGET, "", 100, 54, 40, 12, kNumber},
        {Ctl::GroupBox, -1, "Buffering", 6, 80, 238, 34, 0, IDS_DISK_BUFFERING},
        {Ctl::Static, IDC_DISKDRV_BUFFER_LABEL, "Buffer &Size", 14, 96, 80, 10, 0,
         IDS_DISK_BUFFER_SIZE},
        {Ctl::Edit, IDC_DISKDRV_BUFFER, "", 100, 94, 60, 12, kNumber},
    }};
// Constructing this object at namespace scope registers the template before any page is created.
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CSCSIDiskSCSISet::CSCSIDiskSCSISet() : ui::PropertyPage(IDD) {
  SetTitle(app::UiText(IDS_DISK_DRIVER_TAB));
  On(ui::CBN_SELCHANGE, IDC_DISKDRV_DRIVER, [this] {
    // The current kind_ is passed along with the box, and the result replaces it.
    kind_ = SelectedDriverKind(Combo(IDC_DISKDRV_DRIVER), kind_);
    UpdateBufferField();
  });
  // Closing the list without a new pick still refreshes the buffer edit's enabled state.
  On(ui::CBN_CLOSEUP, IDC_DISKDRV_DRIVER, [this] { UpdateBufferField(); });
}

void CSCSIDiskSCSISet::Load(const SCSIParams_t& block) {
  kind_ = block.InterfaceKind;
  bus_ = block.BusID;
  target_ = block.TargetID;
  bufferSize_ = block.SCSIBufferSize;
}

bool CSCSIDiskSCSISet::Store(SCSIParams_t& block) const {
  // The comparison must come before the writes below; done afterwards, it would always find the
  // values equal.
  const bool changed = block.InterfaceKind != kind_ || block.BusID != bus_ ||
                       block.TargetID != target_ || block.SCSIBufferSize != bufferSize_;
  block.InterfaceKind = kind_;
  // Narrowing to 8 bits loses nothing, because DoDataExchange has held bus and target to 0 through
  // 15.
  block.BusID = static_cast<uint8_t>(bus_);
  block.TargetID = static_cast<uint8_t>(target_);
  block.SCSIBufferSize = bufferSize_;
  return changed;
}

bool CSCSIDiskSCSISet::OnInitDialog() {
  // A kind no item stands for shows the first item and is kept until a pick.
  if (FillDriverList(Combo(IDC_DISKDRV_DRIVER), NullOrDoubleDrivers(), kind_) < 0)
    Combo(IDC_DISKDRV_DRIVER).SetCurSel(0);
  // This must run after the list is filled, because the enabled state is read from the combo's
  // selection.
  UpdateBufferField();
  return ui::PropertyPage::OnInitDialog();
}

// The null device has no buffer.
void CSCSIDiskSCSISet::UpdateBufferField() {
  EnableDlgItem(IDC_DISKDRV_BUFFER, SelectedDriverKind(Combo(IDC_DISKDRV_DRIVER), kind_) != 0);
}

void CSCSIDiskSCSISet::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, IDC_DISKDRV_BUS, bus_);
  ui::DDV_MinMaxInt(dx, bus_, kBusTargetRange.lo, kBusTargetRange.hi);
  ui::DDX_Text(dx, IDC_DISKDRV_TARGET, target_);
  ui::DDV_MinMaxInt(dx, target_, kBusTargetRange.lo, kBusTargetRange.hi);
  // Without a driver the size is read-only and given back unchecked.
  if (dx.save && !IsDlgItemEnabled(IDC_DISKDRV_BUFFER))
    return;
  ui::DDX_Text(dx, IDC_DISKDRV_BUFFER, bufferSize_);
  // The size must lie between 32768 and 65536 bytes.
  ui::DDV_MinMaxUInt(dx, bufferSize_, kDriverBufferRange.lo, kDriverBufferRange.hi);
}

}  // namespace devicesettings
