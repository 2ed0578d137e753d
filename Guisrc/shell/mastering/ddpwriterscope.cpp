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
  bool kindSet = true;
  if (writer_.mf_GetDefaults(&d.params, &err)) {
    kindRead_ = true;
    savedParams_ = d.params;
    savedParams_.Interface = nullptr;
    savedInterface_ = d.iface;
    d.iface.InterfaceKind = 0;
    kindSet = writer_.mf_SetDefaults(&d.params, &err) != 0;
  }
  // Without kind 0 the open would take the tape unit the defaults name: the
  // writer stays closed then (the sets are written without an open writer;
  // only its settings wait for one).
  open_ = kindSet && writer_.mf_OpenDrive(nullptr, &err, writer_.mf_GetCommandMode() | 4) != 0;
  if (open_ && markOpen_)
    markOpen_(true);
}

DdpWriterScope::~DdpWriterScope() {
  TKError_t err{};
  // Refused only for a writer that did not open.
  (void)writer_.mf_CloseDrive(&err, 4096);
  if (markOpen_)
    markOpen_(false);
  TapeDefaults d;
  if (!writer_.mf_GetDefaults(&d.params, &err)) {
    if (!kindRead_)
      return;
    // Kind 0 must not outlive the writer, in the engine or in the settings
    // file (where a settings sheet of the run may have stored it): the
    // defaults as they were before the run go back instead.
    d.params = savedParams_;
    d.iface = savedInterface_;
    d.params.Interface = &d.iface;
  }
  // Kind 0 stays only when it was the kind before: a defaults record that
  // could not be read at the start leaves nothing to put back.
  if (kindRead_)
    d.iface.InterfaceKind = savedInterface_.InterfaceKind;
  // Refused only by an engine that has stopped, which keeps no defaults to
  // put right; the settings file gets the kind back all the same.
  (void)writer_.mf_SetDefaults(&d.params, &err);
  // A failed save stays in the profile's error(): the program tells it,
  // with any other failure of the settings file, once.
  if (profile_)
    (void)app::SaveInterfaceParams(*profile_, "Tape", &d.iface, "TapeInterface");
}

}  // namespace shell
