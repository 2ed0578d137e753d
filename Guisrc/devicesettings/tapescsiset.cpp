/*
 * Backs the Driver page. Load copies the interface kind, bus, target and buffer size from the
 * interface block, and Store writes back only the kind, bus and target. OnInitDialog fills the
 * driver list with the null and double-buffering drivers. Each selection change updates kind_ at
 * once through SelectedDriverKind, which is given the old kind as a fallback. When saving, bus and
 * target are held to kBusTargetRange.
 */
#include <devicesettings/tapescsiset.h>

#include <kelnui/dlgtemplate.h>

#include <app/common/apptexts.h>
#include <devicesettings/devicesettingsids.h>
#include <devicesettings/driverlist.h>
#include <devicesettings/recsetrules.h>

namespace devicesettings {

const int CTapeSCSISet::IDD = IDD_TAPE_SCSI;

namespace {

using ui::Ctl;
constexpr ui::Style kNumber = ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_NUMBER;

const ui::DialogTemplate kTemplate{
    CTapeSCSISet::IDD,
    "Driver",
    260,
    190,
    ui::DS_CHILD,
    8,
    {
        {Ctl::GroupBox, -1, "Tape Interface", 6, 4, 248, 70, 0, IDS_TAPESCSI_INTERFACE},
        {Ctl::Static, IDC_TAPESCSI_DRIVER_LABEL, "&Driver", 14, 20, 80, 10, 0, IDS_TAPESCSI_DRIVER},
        {Ctl::ComboBox, IDC_TAPESCSI_DRIVER, "", 100, 18, 146, 60, ui::WS_TABSTOP},
        {Ctl::Static, IDC_TAPESCSI_BUS_LABEL, "Preferred &Bus ID", 14, 38, 80, 10, 0,
         IDS_PREFERRED_BUS},
        {Ctl::Edit, IDC_TAPESCSI_BUS, "", 100, 36, 40, 12, kNumber},
        {Ctl::Static, IDC_TAPESCSI_TARGET_LABEL, "Preferred &Target ID", 14, 56, 80, 10, 0,
         IDS_PREFERRED_TARGET},
        {Ctl::Edit, IDC_TAPESCSI_TARGET, "", 100, 54, 40, 12, kNumber},
        {Ctl::GroupBox, -1, "Buffering options", 6, 80, 248, 34, 0, IDS_TAPESCSI_BUFFERING},
        {Ctl::Static, IDC_TAPESCSI_BUFFER_LABEL, "Buffer &Size", 14, 96, 80, 10, 0,
         IDS_TAPESCSI_BUFFER_SIZE},
        {Ctl::Edit, IDC_TAPESCSI_BUFFER, "", 100, 94, 60, 12, ui::WS_BORDER | ui::ES_READONLY},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CTapeSCSISet::CTapeSCSISet() : app::CKelnPropertyPage(IDD) {
  SetTitle(app::UiText(IDS_TAPESCSI_TAB));
  // kind_ follows the list through this handler rather than through DoDataExchange, so a loaded
  // kind that no item stands for stays in kind_ until the user picks another.
  On(ui::CBN_SELCHANGE, IDC_TAPESCSI_DRIVER,
     [this] { kind_ = SelectedDriverKind(Combo(IDC_TAPESCSI_DRIVER), kind_); });
}

void CTapeSCSISet::Load(const SCSIParams_t& block) {
  kind_ = block.InterfaceKind;
  bus_ = block.BusID;
  target_ = block.TargetID;
  bufferSize_ = block.SCSIBufferSize;
}

void CTapeSCSISet::Store(SCSIParams_t& block) const {
  block.InterfaceKind = kind_;
  block.BusID = static_cast<uint8_t>(bus_);
  block.TargetID = static_cast<uint8_t>(target_);
}

bool CTapeSCSISet::OnInitDialog() {
  FillDriverList(Combo(IDC_TAPESCSI_DRIVER), NullOrDoubleDrivers(), kind_);
  return app::CKelnPropertyPage::OnInitDialog();
}

void CTapeSCSISet::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, IDC_TAPESCSI_BUS, bus_);
  // Each range check comes right after its DDX_Text, so it sees the value just read from the edit
  // box.
  ui::DDV_MinMaxInt(dx, bus_, kBusTargetRange.lo, kBusTargetRange.hi);
  ui::DDX_Text(dx, IDC_TAPESCSI_TARGET, target_);
  ui::DDV_MinMaxInt(dx, target_, kBusTargetRange.lo, kBusTargetRange.hi);
  // Shown only: read-only, so never checked.
  if (!dx.save)
    ui::DDX_Text(dx, IDC_TAPESCSI_BUFFER, bufferSize_);
}

}  // namespace devicesettings
