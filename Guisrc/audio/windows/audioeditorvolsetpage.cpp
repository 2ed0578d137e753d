/*
 * Builds the "Device Volume Settings" page, whose playback and recording groups each drive their
 * own SoundMixer, and the "Audio Editor Settings" sheet that holds it. The page's controls come
 * from a registered dialog template keyed by IDD. The constructor wires each group's combo boxes
 * to the device and line handlers. OnInitDialog fills each group in order: devices, then the
 * current device's lines, then the line's values. From then on, slider scrolls write volume and
 * balance straight to the mixer.
 */
#include <audio/windows/audioeditorvolsetpage.h>

#include <audio/audioids.h>
#include <kelnui/dlgtemplate.h>

#include <QSlider>

namespace audio {

namespace controls = keln::controls;

const int CAudioEditorVolSetPage::IDD = IDD_AUDIO_EDITOR_VOLUME_PAGE;

namespace {

// Six steps over the volume's range, and the balance's ends and centre.
constexpr int kVolumeTicks = 10922;
constexpr int kBalanceTicks = 50;

// A tick mark every `every` steps; the layer's slider has no word for them.
void showTicks(QWidget* control, int every) {
  // qobject_cast yields null for any widget that is not a QSlider, so other controls are left as
  // they are.
  if (auto* slider = qobject_cast<QSlider*>(control)) {
    slider->setTickInterval(every);
    slider->setTickPosition(QSlider::TicksBelow);
  }
}

// Sizes are in dialog units. Every recording control and the playback Advanced button start
// hidden; ShowLine only ever toggles the recording Advanced button.
const ui::DialogTemplate kTemplate{
    CAudioEditorVolSetPage::IDD,
    "Device Volume Settings",
    302,
    244,
    ui::DS_CHILD,
    8,
    {
        {ui::Ctl::GroupBox, -1, "&Playback settings:", 7, 7, 140, 230, 0},
        {ui::Ctl::Static, -1, "&Mixer device:", 14, 20, 120, 10, 0},
        {ui::Ctl::ComboBox, IDC_VOLSET_PLAY_DEVICE, "", 14, 31, 126, 80, ui::WS_TABSTOP},
        {ui::Ctl::Static, -1, "Playback &control:", 14, 50, 120, 10, 0},
        {ui::Ctl::ComboBox, IDC_VOLSET_PLAY_CONTROL, "", 14, 61, 126, 80, ui::WS_TABSTOP},
        {ui::Ctl::Static, -1, "&Balance", 14, 82, 60, 10, 0},
        {ui::Ctl::Slider, IDC_VOLSET_PLAY_BALANCE, "", 14, 93, 126, 14, ui::WS_TABSTOP},
        {ui::Ctl::Static, -1, "&Volume:", 14, 112, 60, 10, 0},
        {ui::Ctl::Slider, IDC_VOLSET_PLAY_VOLUME, "", 30, 123, 20, 90,
         ui::WS_TABSTOP | ui::TBS_VERT},
        {ui::Ctl::CheckBox, IDC_VOLSET_PLAY_SELECT, "&Select", 70, 150, 60, 12, ui::WS_TABSTOP},
        {ui::Ctl::Button, IDC_VOLSET_PLAY_ADVANCED, "&Advanced", 70, 215, 60, 14,
         ui::WS_TABSTOP | ui::WS_HIDDEN},
        {ui::Ctl::GroupBox, -1, "&Recording settings:", 155, 7, 140, 230, ui::WS_HIDDEN},
        {ui::Ctl::ComboBox, IDC_VOLSET_REC_DEVICE, "", 162, 31, 126, 80,
         ui::WS_TABSTOP | ui::WS_HIDDEN},
        {ui::Ctl::ComboBox, IDC_VOLSET_REC_CONTROL, "", 162, 61, 126, 80,
         ui::WS_TABSTOP | ui::WS_HIDDEN},
        {ui::Ctl::Slider, IDC_VOLSET_REC_BALANCE, "", 162, 93, 126, 14,
         ui::WS_TABSTOP | ui::WS_HIDDEN},
        {ui::Ctl::Slider, IDC_VOLSET_REC_VOLUME, "", 178, 123, 20, 90,
         ui::WS_TABSTOP | ui::TBS_VERT | ui::WS_HIDDEN},
        {ui::Ctl::CheckBox, IDC_VOLSET_REC_SELECT, "Selec&t", 218, 150, 60, 12,
         ui::WS_TABSTOP | ui::WS_HIDDEN},
        {ui::Ctl::Button, IDC_VOLSET_REC_ADVANCED, "A&dvanced", 218, 215, 60, 14,
         ui::WS_TABSTOP | ui::WS_HIDDEN},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

// Each device is selected in turn so that LineCount answers for it. For example, with three
// devices where device 1 has no lines and needLines is set, the rows are devices 0 and 2, each
// keeping its own index. When the mixer had no current device (negative), the last device tried
// stays selected.
std::vector<MixerDeviceRow> MixerDeviceRows(controls::SoundMixer& mixer, bool needLines) {
  std::vector<MixerDeviceRow> rows;
  const int32_t current = mixer.CurrentDevice();
  for (int32_t i = 0; i < mixer.DeviceCount(); ++i) {
    // A device that cannot be selected has no lines to offer.
    const bool selected = mixer.SelectDevice(i);
    // A device with a single line is listed too: what counts is that it
    // has one.
    if (!needLines || (selected && mixer.LineCount() > 0))
      rows.push_back({mixer.DeviceName(i), i});
  }
  if (current >= 0)
    (void)mixer.SelectDevice(current);  // it was selected before: the one it was stays
  return rows;
}

// Only the recording group leaves out devices without lines. The lambdas hold pointers to this
// page's own members, so they stay valid as long as the page does.
CAudioEditorVolSetPage::CAudioEditorVolSetPage(controls::SoundMixer& playback,
                                               controls::SoundMixer& recording)
    : ui::PropertyPage(IDD),
      playback_{playback,
                IDC_VOLSET_PLAY_DEVICE,
                IDC_VOLSET_PLAY_CONTROL,
                IDC_VOLSET_PLAY_VOLUME,
                IDC_VOLSET_PLAY_BALANCE,
                IDC_VOLSET_PLAY_SELECT,
                IDC_VOLSET_PLAY_ADVANCED,
                false},
      recording_{recording,
                 IDC_VOLSET_REC_DEVICE,
                 IDC_VOLSET_REC_CONTROL,
                 IDC_VOLSET_REC_VOLUME,
                 IDC_VOLSET_REC_BALANCE,
                 IDC_VOLSET_REC_SELECT,
                 IDC_VOLSET_REC_ADVANCED,
                 true} {
  for (Group* g : {&playback_, &recording_}) {
    On(ui::CBN_SELCHANGE, g->device, [this, g] { OnDeviceChosen(*g); });
    On(ui::CBN_SELCHANGE, g->control, [this, g] { OnLineChosen(*g); });
  }
}

// The base class runs first so that the controls exist. Ranges are set before any position. The
// centred balance set here is then replaced by the mixer's own balance in ShowLine.
bool CAudioEditorVolSetPage::OnInitDialog() {
  ui::PropertyPage::OnInitDialog();
  for (const Group* g : {&playback_, &recording_}) {
    Slider(g->volume).SetRange(0, controls::SoundMixer::kFullVolume);
    showTicks(GetDlgItem(g->volume), kVolumeTicks);
    Slider(g->balance).SetRange(0, 100);
    showTicks(GetDlgItem(g->balance), kBalanceTicks);
    Slider(g->balance).SetPos(controls::SoundMixer::kCentred);
    FillDevices(*g);
    FillLines(*g);
    ShowLine(*g);
  }
  return true;
}

// FindItemData maps the mixer's device index back to its row, which can differ from that index
// when rows were left out. An empty list is disabled.
void CAudioEditorVolSetPage::FillDevices(const Group& g) {
  ui::ComboBox list = Combo(g.device);
  list.ResetContent();
  for (const MixerDeviceRow& row : MixerDeviceRows(g.mixer, g.needLines)) {
    // The row keeps its device's index: a list that leaves devices out
    // still chooses the right one.
    int at = list.AddString(row.name);
    list.SetItemData(at, row.device);
  }
  list.SetCurSel(list.FindItemData(g.mixer.CurrentDevice()));
  EnableDlgItem(g.device, list.GetCount() > 0);
}

// Rows are added in line order, so a row number equals a line index; OnLineChosen relies on this
// when it passes the selected row to SelectLine.
void CAudioEditorVolSetPage::FillLines(const Group& g) {
  ui::ComboBox list = Combo(g.control);
  list.ResetContent();
  for (int32_t i = 0; i < g.mixer.LineCount(); ++i)
    list.AddString(g.mixer.LineName(i));
  list.SetCurSel(g.mixer.CurrentLine());
  EnableDlgItem(g.control, list.GetCount() > 0);
}

void CAudioEditorVolSetPage::ShowLine(const Group& g) {
  // The mapping is its own inverse: full volume minus (full volume minus v) is v, so OnVScroll
  // recovers the volume with the same function.
  Slider(g.volume).SetPos(VolumeSliderPosition(g.mixer.Volume()));
  Slider(g.balance).SetPos(g.mixer.Balance());
  CheckDlgButton(g.select, g.mixer.Selected() ? 1 : 0);
  if (&g == &recording_)
    ShowDlgItem(g.advanced, g.mixer.AdvancedCount() > 0);
}

void CAudioEditorVolSetPage::OnDeviceChosen(const Group& g) {
  ui::ComboBox list = Combo(g.device);
  // A device that cannot be selected leaves the line list and sliders showing the previous device.
  const std::intptr_t device = list.GetItemData(list.GetCurSel());
  if (device < 0 || !g.mixer.SelectDevice(static_cast<int32_t>(device)))
    return;
  FillLines(g);
  ShowLine(g);
}

void CAudioEditorVolSetPage::OnLineChosen(const Group& g) {
  // If SelectLine fails, the sliders keep the old line's values.
  if (g.mixer.SelectLine(Combo(g.control).GetCurSel()))
    ShowLine(g);
}

// Volume sliders are the only vertical ones, so only their ids can match here. The position is
// turned back into a volume before it is set.
void CAudioEditorVolSetPage::OnVScroll(int ctrlId, int pos) {
  for (const Group* g : {&playback_, &recording_}) {
    if (ctrlId == g->volume)
      g->mixer.SetVolume(VolumeSliderPosition(pos));
  }
}

// Balance positions pass through unchanged in the 0 to 100 range set in OnInitDialog.
void CAudioEditorVolSetPage::OnHScroll(int ctrlId, int pos) {
  for (const Group* g : {&playback_, &recording_}) {
    if (ctrlId == g->balance)
      g->mixer.SetBalance(pos);
  }
}

CAudioEditorPropSheet::CAudioEditorPropSheet(controls::SoundMixer& playback,
                                             controls::SoundMixer& recording, ui::Wnd* parent)
    : app::CKelnPropertySheet(std::string("Audio Editor Settings"), parent),
      page_(playback, recording) {
  // The page is a member of the sheet, so the pointer handed to AddPage lives exactly as long as
  // the sheet.
  AddPage(&page_);
}

}  // namespace audio
