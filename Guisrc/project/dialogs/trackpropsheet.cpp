/*
 * Runs the Track Properties sheet of one engine track. Run reads the track's information and
 * parameters and hands them to the pages of the track's kind. It then shows the sheet modally, and
 * on OK each settings page that was shown writes its fields before the parameters go back to the
 * engine. OnDestroy records which settings pages were shown while they still exist, and Run reads
 * those flags after DoModal returns. A refused write is reported by reading the parameters back
 * and naming each field that differs.
 */
#include <project/dialogs/trackpropsheet.h>

#include <kelnapi/discsession.h>
#include <kelnapi/disctrackimage.h>
#include <kelnui/services.h>
#include <resource/strings.h>

#include <cstring>

#include <app/common/apptexts.h>
#include <app/settings/stringresources.h>
#include <project/dialogs/projectdialogids.h>
#include <project/model/projectmodelids.h>

namespace project {

namespace {

// The object's own command mode of the information read.
constexpr uint16_t kOwnCommandMode = 4096;

// The ISRC field may be filled without a terminator, so its length is bounded by the field's size.
std::string isrcOf(const TrackParams_t& p) {
  return std::string(p.ISRC, strnlen(p.ISRC, sizeof p.ISRC));
}

}  // namespace

CTrackPropSheet::CTrackPropSheet(CDiscTrackImage* track, const std::string& caption, int32_t kind,
                                 bool settingsPages, bool mixedMode, std::string typeName,
                                 ui::Wnd* parent, int selectPage)
    : app::CKelnPropertySheet(caption, parent, selectPage),
      track_(track),
      kind_(kind),
      mixedMode_(mixedMode),
      pages_(TrackPagesFor(kind, settingsPages)) {
  // Both information pages get the type name; pages are added in TrackPagesFor's order, which is
  // the tab order.
  dataInfo_.SetTrackType(typeName);
  audioInfo_.SetTrackType(typeName);
  for (TrackPage p : pages_)
    AddPage(&Page(p));
}

ui::PropertyPage& CTrackPropSheet::Page(TrackPage page) {
  switch (page) {
    case TrackPage::VolumeDescriptor:
      return pvd_;
    case TrackPage::Formatting:
      return formatting_;
    case TrackPage::AudioInfo:
      return audioInfo_;
    case TrackPage::AudioSettings:
      return audioSettings_;
    case TrackPage::DataInfo:
    // Any other value falls to the data information page.
    default:
      return dataInfo_;
  }
}

void CTrackPropSheet::ShowFailure(const std::string& text, const TKError_t* err) {
  std::string shown = text;
  // The engine's text follows after a blank line only when it is not empty; a missing caption
  // resource leaves the caption empty.
  if (err && err->ErrorText[0] != '\0')
    shown += std::string("\n\n") + err->ErrorText;
  ui::AfxMessageBox(shown, ui::MB_OK | ui::MB_ICONEXCLAMATION,
                    app::LoadStringResource(res::IDS_CAPTION_ERROR).value_or(""));
}

void CTrackPropSheet::OnDestroy() {
  pvdShown_ = pvd_.WasShown();
  formattingShown_ = formatting_.WasShown();
  audioShown_ = audioSettings_.WasShown();
  app::CKelnPropertySheet::OnDestroy();
}

bool CTrackPropSheet::Run() {
  if (!track_)
    return false;
  // Cleared so that fields the read leaves untouched never carry values from an earlier Run.
  std::memset(&params_, 0, sizeof params_);
  TKError_t err{};
  // Both reads are made whatever the first answers.
  const bool infoRead = track_->mf_GetInfo(&info_, &err, kOwnCommandMode) != 0;
  const bool paramsRead = track_->mf_GetParams(&params_, &err) != 0;
  if (!infoRead || !paramsRead) {
    ShowFailure(app::UiText(IDS_PROJECT_SETTINGS_UNREADABLE), nullptr);
    return false;
  }
  dataInfo_.SetTrackInfo(info_);
  audioInfo_.SetTrackInfo(info_);
  if (kind_ == 200) {
    CurVolumeParamsEx_t volume{};
    TKError_t volumeErr{};
    // Without a session set, or when its parameters can't be read, the pause is not editable.
    const bool volumeRead = session_ && session_->mf_GetParams(&volume, &volumeErr) != 0;
    audioSettings_.LoadParams(params_, info_.TrackNumber,
                              PauseEditable(volumeRead, volume.WriteMethod), !mixedMode_);
  }
  pvd_.LoadParams(params_, VolumeIdentifierOnly(kind_));
  formatting_.LoadParams(params_, UdfNames(kind_));

  // Reset before each modal run so that pages shown in an earlier Run don't cause a store now.
  pvdShown_ = formattingShown_ = audioShown_ = false;
  if (DoModal() != ui::IDOK)
    return false;

  // Pages never shown leave their fields as the engine gave them.
  if (formattingShown_)
    formatting_.StoreParams(params_);
  if (pvdShown_)
    pvd_.StoreParams(params_);
  if (audioShown_)
    audioSettings_.StoreParams(params_);
  // The ISRC sent is kept to compare with what the engine holds if the write is refused.
  const std::string isrc = isrcOf(params_);
  const std::string trackName = std::to_string(info_.TrackNumber);
  TKError_t writeErr{};
  const bool written = track_->mf_SetParams(params_, &writeErr) != 0;
  if (written)
    return true;
  // The engine takes the rest of the record and keeps its old value of
  // each field it refuses: read them back, so that every refused field is
  // named at once (an ISRC and a pause in the same OK), and add the
  // engine's own words.
  std::string refused;
  auto name = [&refused](const std::string& line) {
    refused += refused.empty() ? line : "\n" + line;
  };
  TrackParams_t stored{};
  TKError_t readErr{};
  // Only audio tracks are read back; a refused ISRC and pause give two lines joined by a newline,
  // and if the read fails or nothing differs, the generic message with the track number is shown.
  if (kind_ == 200 && track_->mf_GetParams(&stored, &readErr)) {
    if (isrcOf(stored) != isrc)
      name(app::FillNumber(app::UiText(IDS_ISRC_REFUSED), info_.TrackNumber));
    if (stored.PauseFrames != params_.PauseFrames)
      name(app::FillNumber(app::UiText(IDS_PAUSE_REFUSED), info_.TrackNumber));
  }
  if (refused.empty())
    refused = app::FillText(app::UiText(IDS_TRACK_SETTINGS_NOT_SAVED), trackName);
  ShowFailure(refused, &writeErr);
  return false;
}

}  // namespace project
