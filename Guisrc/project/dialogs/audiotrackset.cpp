/*
 * Edits the audio settings of one track record: LoadParams copies the control bits, ISRC and pause
 * in, DoDataExchange moves them to and from the controls, and StoreParams writes them back.
 * LoadParams must run before the page window is created, because OnInitDialog sets the spin range
 * and hides or locks controls from what LoadParams stored.
 */
#include <project/dialogs/audiotrackset.h>

#include <kelnaw32/kelnaw32.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/editctrl.h>

#include <cstring>

#include <app/common/apptexts.h>
#include <project/dialogs/projectdialogids.h>
#include <project/dialogs/smalldialogrules.h>

namespace project {

const int CAudioTrackSet::IDD = IDD_AUDIO_TRACK_SET;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CAudioTrackSet::IDD,
    "Audio settings",
    250,
    130,
    ui::DS_CHILD,
    8,
    {
        {Ctl::CheckBox, IDC_AUDSET_COPY_PROTECTION, "&Copy protection", 8, 8, 150, 10,
         ui::WS_TABSTOP, IDS_AUDSET_COPY_PROTECTION},
        {Ctl::CheckBox, IDC_AUDSET_PRE_EMPHASIS, "Pre-&emphasis", 8, 22, 150, 10, ui::WS_TABSTOP,
         IDS_AUDSET_PRE_EMPHASIS},
        {Ctl::CheckBox, IDC_AUDSET_FOUR_CHANNELS, "&4 Channel audio", 8, 36, 150, 10,
         ui::WS_TABSTOP | ui::WS_HIDDEN, IDS_AUDSET_FOUR_CHANNELS},
        {Ctl::Static, IDC_AUDSET_ISRC_LABEL, "&International Standard Recording Code (ISRC)", 8, 52,
         200, 10, 0, IDS_AUDSET_ISRC},
        {Ctl::Edit, IDC_AUDSET_ISRC, "", 8, 64, 80, 12, ui::WS_BORDER | ui::WS_TABSTOP},
        {Ctl::Static, IDC_AUDSET_PAUSE_LABEL, "&Pause in frames (75 frames is 1 second)", 8, 84,
         200, 10, 0, IDS_AUDSET_PAUSE},
        {Ctl::Static, IDC_AUDSET_SECTORS_LABEL, "Sectors:", 8, 98, 40, 10, 0, IDS_AUDSET_SECTORS},
        {Ctl::Edit, IDC_AUDSET_PAUSE, "", 50, 96, 50, 12,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_NUMBER},
        {Ctl::UpDown, IDC_AUDSET_PAUSE_SPIN, "", 100, 96, 11, 12,
         ui::UDS_ALIGNRIGHT | ui::UDS_AUTOBUDDY | ui::UDS_ARROWKEYS},
        {Ctl::Static, IDC_AUDSET_SECONDS_LABEL, "Seconds:", 120, 98, 40, 10, ui::WS_HIDDEN,
         IDS_PAUSE_SECONDS},
        {Ctl::Edit, IDC_AUDSET_SECONDS, "", 160, 96, 40, 12, ui::WS_BORDER | ui::WS_HIDDEN},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

// The largest pause the record holds.
constexpr uint32_t kMaxStoredPause = 0xFFFF;

}  // namespace

CAudioTrackSet::CAudioTrackSet() : ui::PropertyPage(IDD) {
  SetTitle(app::UiText(IDS_AUDIO_SETTINGS));
}

void CAudioTrackSet::LoadParams(const TrackParams_t& params, uint16_t trackNumber,
                                bool pauseEditable, bool showIsrc) {
  pauseEditable_ = pauseEditable;
  // The range depends on the track number; only the spin's arrows use it.
  range_ = PauseRangeFor(trackNumber);
  control_ = AudioControlOf(params.TrackControl);
  // The field need not end in a zero byte, so its length is bounded by the field's size.
  isrc_.assign(params.ISRC, strnlen(params.ISRC, sizeof params.ISRC));
  pause_ = params.PauseFrames;
  showIsrc_ = showIsrc;
}

void CAudioTrackSet::StoreParams(TrackParams_t& params) const {
  params.TrackControl = WithAudioControl(params.TrackControl, control_);
  // The field is rewritten only when the text changed, so an untouched ISRC keeps its stored bytes
  // exactly; the copy leaves at least the last byte zero.
  if (isrc_ != std::string(params.ISRC, strnlen(params.ISRC, sizeof params.ISRC))) {
    std::memset(params.ISRC, 0, sizeof params.ISRC);
    st_strcpy(params.ISRC, isrc_.c_str(), sizeof params.ISRC - 1);
  }
  params.PauseFrames = static_cast<uint16_t>(pause_ > kMaxStoredPause ? kMaxStoredPause : pause_);
}

bool CAudioTrackSet::OnInitDialog() {
  ui::UpDownCtrl spin = Spin(IDC_AUDSET_PAUSE_SPIN);
  spin.SetBase(10);
  spin.SetRange(static_cast<int>(range_.minimum), static_cast<int>(range_.maximum));
  if (!pauseEditable_) {
    EnableDlgItem(IDC_AUDSET_PAUSE_SPIN, false);
    // The edit is made read-only rather than disabled, so the pause stays readable.
    ui::EditCtrl(*this, IDC_AUDSET_PAUSE).SetReadOnly(true);
  }
  ShowDlgItem(IDC_AUDSET_ISRC, showIsrc_);
  ShowDlgItem(IDC_AUDSET_ISRC_LABEL, showIsrc_);
  return ui::PropertyPage::OnInitDialog();
}

void CAudioTrackSet::DoDataExchange(ui::DataExchange& dx) {
  // DDX_Check exchanges ints, so the two flags go through locals and reach control_ only after a
  // save without failure.
  int copy = control_.copyProtection, emphasis = control_.preEmphasis;
  ui::DDX_Check(dx, IDC_AUDSET_COPY_PROTECTION, copy);
  ui::DDX_Check(dx, IDC_AUDSET_PRE_EMPHASIS, emphasis);
  // A hidden ISRC is not exchanged, so isrc_ keeps its loaded value and StoreParams leaves the
  // field as it was.
  if (showIsrc_) {
    ui::DDX_Text(dx, IDC_AUDSET_ISRC, isrc_);
    ui::DDV_MaxChars(dx, isrc_, kIsrcLength);
  }
  // A pause the user cannot change is shown, never read back or checked.
  if (!dx.save || pauseEditable_) {
    ui::DDX_Text(dx, IDC_AUDSET_PAUSE, pause_);
    // Typed pauses are checked against the widest range, also before track
    // 1, whose arrows offer less; the engine refuses what track 1 cannot
    // take, and the sheet says so.
    if (pauseEditable_)
      ui::DDV_MinMaxUInt(dx, pause_, 0, kMaxPauseFrames);
  }
  if (dx.save && !dx.Failed()) {
    control_.copyProtection = copy != 0;
    control_.preEmphasis = emphasis != 0;
  }
}

}  // namespace project
