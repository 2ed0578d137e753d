#include <shell/mastering/ddpwriterscope.h>

#include <kelnapi/kelnapi.h>

#include <app/settings/devicesettings.h>

namespace shell {

namespace {

// The tape defaults with their interface block.
struct TapeDefaults {
  SCSIParams_t iface{};
  TKTapeParams_t params{};
  TapeDefaults() { params.Interface = &iface; }
};

}  // namespace

DdpWriterScope::DdpWriterScope(CKELNApi* api, keln::win::ProfileFile* profile,
                               std::function<void(bool)> markOpen)
    : writer_(api), profile_(profile), markOpen_(std::move(markOpen)) {
  TapeDefaults d;
  TKError_t err{};
  if (writer_.mf_GetDefaults(&d.params, &err)) {
    kindRead_ = true;
    savedKind_ = d.iface.InterfaceKind;
    d.iface.InterfaceKind = 0;
    writer_.mf_SetDefaults(&d.params, &err);
  }
  open_ = writer_.mf_OpenDrive(nullptr, &err, writer_.mf_GetCommandMode() | 4) != 0;
  if (open_ && markOpen_)
    markOpen_(true);
}

DdpWriterScope::~DdpWriterScope() {
  TKError_t err{};
  writer_.mf_CloseDrive(&err, 4096);
  if (markOpen_)
    markOpen_(false);
  TapeDefaults d;
  if (!writer_.mf_GetDefaults(&d.params, &err))
    return;
  // Kind 0 stays only when it was the kind before: a defaults record that
  // could not be read at the start leaves nothing to put back.
  if (kindRead_)
    d.iface.InterfaceKind = savedKind_;
  writer_.mf_SetDefaults(&d.params, &err);
  if (profile_) {
    app::SaveInterfaceParams(*profile_, "Tape", &d.iface, "TapeInterface");
    profile_->save();
  }
}

}  // namespace shell
