// The commands on the selected recorder's disc and tray, the jukebox
// commands, and what all the device commands share.
#include <shell/devicecommands/devicecommands.h>

#include <devices/devicejobstarters.h>
#include <devices/devicemanager.h>
#include <devices/devicetexts.h>
#include <devices/enginerecparams.h>
#include <kelnapi/jukebox.h>
#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>
#include <kelnaw32/kelnaw32.h>
#include <kelnui/services.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include <app/callbacks/enginecallbacks.h>
#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/common/textformat.h>
#include <app/dialogs/messagetitle.h>
#include <app/progress/operationscope.h>
#include <app/progress/waitcursor.h>
#include <app/settings/guisettings.h>
#include <audio/copytracksdlg.h>
#include <audio/encodingpresets.h>
#include <audio/ripwork.h>
#include <discops/discinfoadvdlg.h>
#include <discops/discinfotexts.h>
#include <jukebox/jukeboxids.h>
#include <jukebox/jukeboxrecorderselectiondlg.h>
#include <shell/devicecommands/devicecommandhost.h>
#include <shell/devicecommands/devicecommandids.h>
#include <shell/devicecommands/eraseselectdlg.h>
#include <shell/devicecommands/refusedwritewatch.h>

namespace shell {

namespace {

// Each mask is tested against the disc's mediaFlags in OnFormatDisc; a failed read leaves
// mediaFlags at zero (make_unique value-initializes the record), so neither bit is set then.
constexpr uint64_t kMediaRewritable = 0x2;
constexpr uint64_t kMediaDVD = 0x10000000;
// The kind of progress window OnFixateDisc opens around the engine's fixation call.
constexpr uint32_t kProgressFixate = 0;
// Disc-information read flags and the engine's "no disc" code.
constexpr uint32_t kReadInfo = 1;
constexpr uint32_t kReadIsrc = 2;
constexpr uint32_t kReadCdText = 16;

// The device table's name for the recorder, as text for box captions and log lines; a null name
// from the table becomes the empty text rather than a null pointer in a std::string.
std::string recorderName(DeviceCommandHost& host, const CRecorder* recorder) {
  const char* name = host.Devices()->GetRecorderName(recorder);
  return name ? name : "";
}

// The count of engine messages shown so far. Callers take it before an engine call and compare it
// after: an unchanged count means the engine said nothing, so the command shows its own box.
// Without a callbacks object both counts are 0, so the box is always shown.
uint64_t engineMessagesShown() {
  const app::EngineCallbacks* callbacks = app::EngineCallbacks::Current();
  return callbacks ? callbacks->MessagesShown() : 0;
}

}  // namespace

// ---------------------------------------------------------------- shared

DeviceCommands::DeviceCommands(DeviceCommandHost& host)
    : host_(host), refusedWrites_(std::make_unique<RefusedWriteWatch>(host)) {}

// Defined here and not in the header because RefusedWriteWatch is only forward-declared there, and
// the unique_ptr's deleter needs the complete type.
DeviceCommands::~DeviceCommands() = default;

// Without a device table the lock is null and the reason stays LOCK_OK, so nothing is shown. A
// null caption makes every refusal silent, as OnEraseDisc wants.
CRecorder* DeviceCommands::LockRecorder(const char* refusalCaption, const char* refusalText,
                                        unsigned refusalIcon) {
  devices::CDeviceManager* table = host_.Devices();
  int reason = devices::LOCK_OK;
  CRecorder* recorder = table ? table->LockSelectedRecorder(&reason) : nullptr;
  // No recorder selected is no lock: only a row another command holds is
  // refused in words.
  if (!recorder && refusalCaption && reason == devices::LOCK_ALREADY_LOCKED)
    Box(refusalText, refusalCaption, ui::MB_OK | refusalIcon);
  return recorder;
}

// Shared by Disc Information and Rip Disc so both refuse a locked row with the same caption, text
// and icon.
CRecorder* DeviceCommands::LockRecorderForDiscRead() {
  return LockRecorder("Disc Info", "Recorder is locked, cannot get discinfo",
                      ui::MB_ICONEXCLAMATION);
}

// A null recorder is ignored, so callers may pass a failed lock straight through.
void DeviceCommands::Release(CRecorder* recorder) {
  // A row whose job still runs keeps the recorder; the refusal is logged.
  if (recorder)
    (void)host_.Devices()->ReleaseRecorder(recorder, false);
}

// The log line is always written; only the box depends on whether the engine spoke since
// `messagesBefore`.
void DeviceCommands::EngineFailure(const TKError_t& err, const std::string& caption,
                                   uint64_t messagesBefore) {
  // strnlen bounds the copy by the array, so a text that fills ErrorText without a terminator is
  // still read safely.
  std::string text(err.ErrorText, strnlen(err.ErrorText, sizeof err.ErrorText));
  // An empty engine text becomes the code and class, e.g. code 5 in class 2 gives "Error 5 (class
  // 2)".
  if (text.empty()) {
    char code[64];
    std::snprintf(code, sizeof code, "Error %u (class %u)", err.ErrorCode, err.ErrorClass);
    text = code;
  }
  host_.WriteLogLine(caption + ": " + text);
  if (engineMessagesShown() == messagesBefore)
    Box(text, caption, ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

// The row is given the engine's error and the activity's failure text before the recorder is
// released, so the table shows why the start failed.
void DeviceCommands::RefuseStart(CRecorder* recorder, int32_t activity, const TKError_t& err) {
  devices::CDeviceManager* table = host_.Devices();
  table->RecordOutcome(
      recorder, err, devices::DeviceResultText(activity, false, table->GetRecorderName(recorder)));
  Release(recorder);
}

// An empty caption takes the application's name. The answer is the button the services report,
// which tests can script.
int DeviceCommands::Box(const std::string& text, const std::string& caption, unsigned type) {
  ui::MessageBoxRequest box;
  box.text = text;
  box.caption = caption.empty() ? ui::AppName() : caption;
  box.type = type;
  return ui::Services().messageBoxes->Show(host_.MainWidget(), box);
}

// The busy window sits in its own block, so it closes before the status panes are reset and before
// the caller shows anything.
int DeviceCommands::ReadDiscInfo(CRecorder* recorder, TKDiscInfoEx_t& disc, uint32_t flags,
                                 TKError_t* error) {
  TKError_t err{};
  int read = 0;
  {
    app::BusyWindowScope busy("Discinfo.avi", app::UiText(IDS_DISC_INFO),
                              app::UiText(IDS_READING_DISC_INFO), false, false);
    // The command mode passed is the recorder's own mode with 0x10 added.
    read = recorder->mf_DiscInfo(&disc, &err, flags,
                                 static_cast<uint16_t>(recorder->mf_GetCommandMode() + 0x10));
  }
  host_.ResetStatusTargets();
  // The error is copied out only when the caller asked for it; the return value alone says whether
  // the read worked.
  if (error)
    *error = err;
  return read;
}

// Unlike ReadDiscInfo, the read goes through the host, which uses the recorder's own command mode
// under the wait cursor.
int DeviceCommands::ReadDiscForDialog(CRecorder* recorder, TKDiscInfoEx_t& disc, uint32_t flags,
                                      TKError_t* error) {
  const char* name = host_.Devices()->GetRecorderName(recorder);
  // The busy window's title is the disc-information text, two spaces, then the recorder's name, or
  // nothing after the spaces when the table has no name.
  const std::string title = app::UiText(IDS_DISC_INFO) + "  " + (name ? name : "");
  TKError_t err{};
  int read = 0;
  {
    app::BusyWindowScope busy("Discinfo.avi", title, app::UiText(IDS_READING_DISC_INFO), false,
                              false);
    read = host_.GetDiscInfo(recorder, &disc, flags, &err);
  }
  host_.ResetStatusTargets();
  if (error)
    *error = err;
  return read;
}

// ---------------------------------------------------------------- cancel

void DeviceCommands::OnCancelAction() {
  // Without a device table the row is -1 and nothing happens, as with no selection.
  devices::CDeviceManager* table = host_.Devices();
  const int row = table ? table->GetSelectedIndex() : -1;
  if (row < 0)
    return;
  // Only a stop the device table judges harmful to the disc is asked; No is the default button,
  // and any answer but Yes leaves the job running.
  if (devices::CancelHarmsDisc(table->Row(row)) &&
      Box(app::UiText(IDS_ASK_STOP_JOB), table->Row(row).displayName,
          ui::MB_YESNO | ui::MB_ICONEXCLAMATION | ui::MB_DEFBUTTON2) != ui::IDYES)
    return;
  (void)table->CancelSelectedAction();  // false only without a selected row, checked above
}

// ---------------------------------------------------------------- tray

void DeviceCommands::TrayCommand(bool eject) {
  // The caption makes a locked row a visible refusal, titled after the tray command.
  CRecorder* recorder = LockRecorder(eject ? "Eject" : "Retract");
  if (!recorder)
    return;
  // Taken before the call, so only messages the engine shows during the tray move count.
  const uint64_t before = engineMessagesShown();
  TKError_t err{};
  bool moved = false;
  {
    app::WaitCursor wait;
    moved = (eject ? recorder->mf_Eject(&err) : recorder->mf_Retract(&err)) != 0;
  }
  host_.ResetStatusTargets();
  // A failed move is reported under the recorder's name; the recorder is released either way.
  if (!moved)
    EngineFailure(err, recorderName(host_, recorder), before);
  Release(recorder);
}

void DeviceCommands::OnEject() {
  TrayCommand(true);
}

void DeviceCommands::OnRetract() {
  TrayCommand(false);
}

// ---------------------------------------------------------------- erase, format

void DeviceCommands::OnEraseDisc() {
  // A null caption: a row another command holds is ignored without a message.
  CRecorder* recorder = LockRecorder(nullptr);
  if (!recorder)
    return;
  const char* name = host_.Devices()->GetRecorderName(recorder);
  CEraseSelectDlg dlg(name ? name : "");
  // Cancelling the mode choice or the contents question gives the recorder back; past this point
  // EraseDisc owns releasing it.
  if (dlg.DoModal() != ui::IDOK || !ConfirmErase(recorder)) {
    Release(recorder);
    return;
  }
  // A refusal is shown in the row, and the recorder given back.
  (void)EraseDisc(dlg.Choice(), recorder);
}

bool DeviceCommands::ConfirmErase(CRecorder* recorder) {
  // A read that fails returns true at once: the erase goes ahead and the engine's own refusal
  // reports the missing disc.
  auto disc = std::make_unique<TKDiscInfoEx_t>();
  // No disc, or a blank one: there is nothing to lose, and the engine's
  // refusal says what it found.
  if (!ReadDiscInfo(recorder, *disc, kReadCdText) || discops::IsBlank(*disc) ||
      discops::SessionCount(*disc) == 0)
    return true;
  // The question names the recorder and what the disc holds, with the label from its latest data
  // session when one can be read.
  const std::string text =
      app::FormatText(app::UiText(IDS_ASK_ERASE_CONTENTS),
                      {app::TextArg(recorderName(host_, recorder)),
                       app::TextArg(discops::DiscContentsText(*disc, DiscLabel(recorder, *disc)))});
  // Cancel is the default button, so Enter keeps the disc.
  return Box(text, app::UiText(IDS_ERASE_CAPTION),
             ui::MB_OKCANCEL | ui::MB_ICONEXCLAMATION | ui::MB_DEFBUTTON2) == ui::IDOK;
}

// LastDataTrack answers 0 when the disc has no data track, and then there is no label.
std::string DeviceCommands::DiscLabel(CRecorder* recorder, const TKDiscInfoEx_t& disc) {
  const int track = discops::LastDataTrack(disc);
  if (track == 0)
    return {};
  // The label is in the primary volume descriptor of the disc's latest
  // data session; a disc that does not give it up is named without one.
  auto sector = std::make_unique<TKSectorReadInfo_t>();
  const int32_t start = disc.tracks[track].startSector;
  // The label's sector is 16 sectors past the track's start, e.g. a track at sector 30000 is read
  // at 30016.
  sector->Sector = static_cast<uint32_t>(start) + 16;
  TKError_t err{};
  // A negative start is never read; a failed read also gives an empty label, so the question names
  // the disc without one.
  if (start < 0 || !recorder->mf_ReadSector(sector.get(), &err))
    return {};
  // The length is clamped to the buffer, so a SectorSize larger than Data never reads past it.
  return discops::IsoVolumeLabel(sector->Data,
                                 std::min<size_t>(sector->SectorSize, sizeof sector->Data));
}

// An erase is started only when the recorder still has an entry in the device table.
bool DeviceCommands::EraseDisc(int mode, CRecorder* recorder) {
  devices::CDeviceManager* table = host_.Devices();
  if (!table->GetEntry(recorder)) {
    Box("Device is locked by another process", "", ui::MB_OK);
    return false;
  }
  TKError_t err{};
  // Every mode other than kFullErase is a quick erase: the engine gets 1 for quick, 0 for full.
  const int quick = mode != CEraseSelectDlg::kFullErase ? 1 : 0;
  // Success needs both the engine's erase and the monitor; the monitor then owns the recorder
  // until the table's refresh frees it.
  if (recorder->mf_EraseDisc(quick, 0, &err, 0) &&
      devices::StartDeviceMonitor(*table, recorder, devices::ACT_ERASE_DISC, host_.JobListener())) {
    return true;
  }
  // Either failure lands here: the row shows the erase's failure and the recorder is released.
  RefuseStart(recorder, devices::ACT_ERASE_DISC, err);
  return false;
}

// The recorder stays locked across all the dialogs and refreshes, and is released once after the
// loop.
void DeviceCommands::OnRipDisc() {
  CRecorder* recorder = LockRecorderForDiscRead();
  if (!recorder)
    return;
  audio::CopyTracksContext first;
  // Without a settings record the context keeps its own defaults, and the temp folder falls back
  // below.
  const app::SGuiSettings* settings = host_.Settings();
  if (settings) {
    first.presets = settings->EncoderPresets;
    first.settings = audio::GetCurrentEncodingSettings(settings->EncoderPresets);
    first.outputFolder = audio::GetEncoderOutputFolder(settings->EncoderPresets);
    first.tempFolder = settings->TempWaveDirectory;
    first.useFreeDB = settings->UseFreeDB;
    first.overwriteFiles = settings->OverwriteWaveFiles;
    first.freeDBServer = settings->FreeDBServer;
    first.freeDBScript = settings->FreeDBScript;
  }
  std::error_code ec;
  // The error_code overloads never throw; a missing or unusable folder is replaced by the system
  // temp folder, which is empty if that lookup fails too.
  if (first.tempFolder.empty() || !std::filesystem::is_directory(first.tempFolder, ec))
    first.tempFolder = std::filesystem::temp_directory_path(ec).string();
  const char* name = host_.Devices()->GetRecorderName(recorder);
  first.recorderName = name ? name : "";
  first.logLine = [this](const std::string& line) { host_.WriteLogLine(line); };
  // The disc's CD-Text is always read, so that switching it on in the
  // dialog shows its titles and album at once; without a CDDB lookup, a
  // disc that carries CD-Text starts with it chosen. Refresh Info reads the
  // disc again and opens a new dialog with the choices of the last one.
  for (bool refresh = true, firstRead = true; refresh; firstRead = false) {
    auto disc = std::make_unique<TKDiscInfoEx_t>();
    TKError_t err{};
    const uint64_t shownBefore = engineMessagesShown();
    if (!ReadDiscForDialog(recorder, *disc, kReadInfo | kReadCdText, &err)) {
      // Without a disc to read there is no dialog: the user learns why,
      // unless the engine's own message has said it.
      std::string reason(err.ErrorText, strnlen(err.ErrorText, sizeof err.ErrorText));
      if (reason.empty())
        reason = "error " + std::to_string(err.ErrorCode);
      const std::string text =
          app::FormatText(app::UiText(IDS_RIP_NO_DISC), {first.recorderName, reason});
      host_.WriteLogLine(text);
      if (engineMessagesShown() == shownBefore)
        Box(text, "Rip Disc", ui::MB_OK | ui::MB_ICONEXCLAMATION);
      break;
    }
    // CD-Text is preselected only on the first read, so a refresh keeps what the user chose in the
    // last dialog.
    if (firstRead && !first.useFreeDB && (disc->mediaFlags & TK_MEDIA_LO_CDTEXT) != 0)
      first.cdText = true;
    // Each dialog gets a fresh copy of the carried choices plus a new track reader over the same
    // recorder.
    audio::CopyTracksContext context = first;
    // The copies read into temporary files they made themselves.
    context.reader = audio::RecorderTrackReader(*recorder, keln::Existing::Replace);
    // The dialog joins its copy before it goes, so the recorder outlives it.
    audio::CCopyTracksDlg dlg(*disc, std::move(context));
    dlg.DoModal();
    // The dialog's choices are carried into `first`, so a refresh opens with them.
    refresh = dlg.RefreshWanted();
    first.cdText = dlg.CDTextChosen();
    first.settings = dlg.EncodingSettings();
    first.outputFolder = dlg.OutputFolder();
    first.presets = dlg.EncoderPresets();
  }
  Release(recorder);
  host_.ResetStatusTargets();
}

void DeviceCommands::OnDiscInfo() {
  CRecorder* recorder = LockRecorderForDiscRead();
  if (!recorder)
    return;
  // The name pointer is also captured by the erase callback below.
  const char* name = host_.Devices()->GetRecorderName(recorder);
  discops::DiscInfoDlgContext context;
  context.recorderName = name ? name : "";
  if (CKELNApi* api = host_.Api()) {
    // A zeroed buffer and a failed call leave workingDir empty.
    char folder[1025] = {};
    TKError_t err{};
    if (api->mf_GetCurrentWorkingDirectory(folder, sizeof folder, &err))
      context.workingDir = folder;
  }
  context.isProjectOpen = [this] { return host_.IsProjectOpen(); };
  context.closeProject = [this] { host_.CloseProjectForWrite(); };
  // The copies read into temporary files they made themselves.
  context.reader = audio::RecorderTrackReader(*recorder, keln::Existing::Replace);
  context.logLine = [this](const std::string& line) { host_.WriteLogLine(line); };
  // The tray callbacks drop the engine's error and answer only whether the tray moved.
  context.eject = [recorder] {
    TKError_t err{};
    return recorder->mf_Eject(&err) != 0;
  };
  context.retract = [recorder] {
    TKError_t err{};
    return recorder->mf_Retract(&err) != 0;
  };
  // True ends the dialog whether the erase started or was refused, since EraseDisc has then either
  // handed the recorder to a monitor or released it; false keeps the dialog open.
  context.startErase = [this, recorder, name] {
    CEraseSelectDlg choice(name ? name : "");
    if (choice.DoModal() != ui::IDOK || !ConfirmErase(recorder))
      return false;
    // Started, or refused and the recorder given back: the dialog ends.
    (void)EraseDisc(choice.Choice(), recorder);
    return true;
  };
  // Each Disc Information starts with its ISRC and CD-Text switches off; a
  // refresh keeps what the user switched.
  uint32_t flags = kReadInfo;
  for (;;) {
    auto disc = std::make_unique<TKDiscInfoEx_t>();
    TKError_t err{};
    const int read = ReadDiscForDialog(recorder, *disc, flags, &err);
    // The dialog state: 2 the disc was read, 1 the engine found no disc, 0 any other failure.
    const int state = read ? 2 : err.ErrorCode == TK_ERR_NO_DISC ? 1 : 0;
    discops::CDiscInfoAdvDlg dlg(disc.get(), state, context);
    dlg.isrcOn = (flags & kReadIsrc) != 0;
    dlg.cdTextOn = (flags & kReadCdText) != 0;
    dlg.DoModal();
    // Rebuilt from the dialog's switches, so a refresh rereads with ISRC and CD-Text as the user
    // left them.
    flags = kReadInfo | (dlg.isrcOn ? kReadIsrc : 0u) | (dlg.cdTextOn ? kReadCdText : 0u);
    if (dlg.RefreshRequested())
      continue;
    // The append project takes the recorder over, so it is not released here.
    if (dlg.AppendRequested()) {
      int session = 0, track = 0;
      dlg.GetSelectedTrackRange(session, track);
      // The document tells why none opened; the recorder is free again then.
      (void)host_.AppendToDisc(session, track, recorder);
      return;
    }
    // An erase the dialog started owns the recorder now; a refused one gave
    // it back already.
    if (!dlg.EraseStarted())
      Release(recorder);
    return;
  }
}

// The recorder is locked once for the whole loop; every exit either releases it or leaves it to a
// started monitor.
void DeviceCommands::OnFormatDisc() {
  CRecorder* recorder = LockRecorder("Format");
  if (!recorder)
    return;
  for (;;) {
    auto disc = std::make_unique<TKDiscInfoEx_t>();
    const int read = ReadDiscInfo(recorder, *disc);
    TKError_t err{};
    const bool dvd = (disc->mediaFlags & kMediaDVD) != 0;
    const bool rewritable = (disc->mediaFlags & kMediaRewritable) != 0;
    // Without a disc or with one that is not rewritable, OK reads again (the user may have changed
    // the disc), Cancel gives the recorder back.
    if (!read || !rewritable) {
      const int text = !read ? IDS_FORMAT_NO_DISC : IDS_FORMAT_NOT_RW;
      if (Box(app::UiText(text), "", ui::MB_OKCANCEL | ui::MB_ICONEXCLAMATION) != ui::IDOK) {
        Release(recorder);
        return;
      }
      continue;
    }
    // The question names DVD or CD according to the media flag.
    if (Box(app::UiText(dvd ? IDS_ASK_ERASE_DVDRW : IDS_ASK_ERASE_CDRW), "",
            ui::MB_OKCANCEL | ui::MB_ICONINFORMATION) != ui::IDOK) {
      Release(recorder);
      return;
    }
    // As in EraseDisc, both the engine's format and the monitor must start; otherwise the row
    // shows the failure and the recorder is released.
    if (recorder->mf_FormatDisc(0, &err) &&
        devices::StartDeviceMonitor(*host_.Devices(), recorder, devices::ACT_FORMAT_DISC,
                                    host_.JobListener())) {
      return;
    }
    RefuseStart(recorder, devices::ACT_FORMAT_DISC, err);
    return;
  }
}

// ---------------------------------------------------------------- close session

void DeviceCommands::OnFixateDisc() {
  CRecorder* recorder = LockRecorder("Fixate");
  if (!recorder)
    return;
  devices::EngineRecParams params(host_.Api());
  TKError_t err{};
  // Without the engine's parameters for the recorder no fixation is tried: an error box and the
  // recorder is given back.
  if (!params.get() || !recorder->mf_GetParams(params.get(), &err, KELN_MODE_OWN)) {
    Box(app::UiText(IDS_WRITE_ENABLE_FAILED), app::MessageTitle(app::IDS_TITLE_ERROR),
        ui::MB_OK | ui::MB_ICONERROR);
    Release(recorder);
    return;
  }
  int closed = 0;
  {
    // Both scopes close before the status panes are reset.
    app::ProgressWindowScope progress(kProgressFixate);
    app::WaitCursor wait;
    closed = recorder->mf_FixateDisc(&err);
  }
  host_.ResetStatusTargets();
  // The row shows this action's result, not the one before it.
  host_.Devices()->RecordOutcome(
      recorder, closed ? TKError_t{} : err,
      app::UiText(closed ? IDS_CLOSE_SESSION_DONE : IDS_CLOSE_SESSION_FAILED));
  Release(recorder);
}

// ---------------------------------------------------------------- copy

bool DeviceCommands::CopyDiscDirect(int testFirst, CRecorder* source, CRecorder* destination,
                                    std::string* why) {
  devices::CDeviceManager* table = host_.Devices();
  TKError_t err{};
  // A null destination fails with an empty reason, since err is still zeroed.
  if (!destination || !destination->mf_CopyCDDirect(testFirst, source, 0, &err)) {
    if (why)
      *why = err.ErrorText;
    return false;
  }
  const char* to = table->GetRecorderName(destination);
  const char* from = table->GetRecorderName(source);
  // Both monitors are tried even when the first fails; both get the destination and source names.
  // True only when both started.
  const bool written = devices::StartDeviceMonitor(
      *table, destination, devices::ACT_DISC_COPY_WRITE, host_.JobListener(), to, from);
  const bool read = devices::StartDeviceMonitor(*table, source, devices::ACT_DISC_COPY_READ,
                                                host_.JobListener(), to, from);
  return written && read;
}

// ---------------------------------------------------------------- jukebox

void DeviceCommands::OnMediaScan() {
  const uint64_t before = engineMessagesShown();
  TKError_t err{};
  // Stays true when no jukebox is selected, so nothing is reported then.
  bool scanned = true;
  {
    app::BusyWindowScope busy("Discinfo.avi", app::UiText(IDS_INITIALIZE_CHANGER),
                              app::UiText(IDS_INITIALIZING_CHANGER), false, false);
    if (CJukebox* jukebox = host_.Devices()->GetSelectedJukebox())
      scanned = jukebox->mf_MediaScan(&err) != 0;
  }
  host_.ResetStatusTargets();
  if (!scanned)
    EngineFailure(err, app::UiText(IDS_INITIALIZE_CHANGER), before);
}

void DeviceCommands::OnJukeboxControl() {
  // Toggles the bar; the host answers its visibility.
  host_.ShowJukeboxBar(!host_.IsJukeboxBarVisible());
}

void DeviceCommands::OnSelectDevice() {
  devices::CDeviceManager* table = host_.Devices();
  if (!table)
    return;
  jukebox::CJukeboxRecorderSelectionDlg dlg(*table, app::UiText(jukebox::IDS_DEVICE_SELECTION),
                                            app::UiText(jukebox::IDS_SELECT_DEVICE), true, false);
  dlg.DoModal();
  // The chosen recorder comes back from the dialog and is released right after its row becomes the
  // selection.
  if (CRecorder* chosen = dlg.Chosen()) {
    table->SelectRecorderRow(chosen);
    Release(chosen);
  }
}

}  // namespace shell
