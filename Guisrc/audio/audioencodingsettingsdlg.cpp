/*
 * Edits an audio encoding preset in a dialog built from kTemplate: one radio button per format,
 * plus either a WMA profile list or channel, frequency and bitrate lists in the same area. The
 * dialog edits copy_ only. Each format switch refills the lists from copy_, each list change is
 * stored back into copy_, and each change is checked against the codec checks taken at
 * construction; an unsupported combination disables OK. The format first selected is applied when
 * the window is first shown, and OK writes the selected format from copy_ into record_.
 */
#include <audio/audioencodingsettingsdlg.h>

#include <kelnaw32/utf8.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/services.h>

#include <cstdio>
#include <utility>
#include <vector>

#include <app/common/apptexts.h>
#include <app/progress/waitcursor.h>
#include <app/shellutil/dirselectiondlg.h>
#include <app/shellutil/shellutilids.h>
#include <audio/audiofileconverter.h>
#include <audio/audioids.h>

namespace audio {

const int CAudioEncodingSettingsDlg::IDD = IDD_AUDIO_ENCODING_SETTINGS;

namespace {

using ui::Ctl;
// The style shared by all four drop-down lists.
constexpr ui::Style kCombo = ui::WS_TABSTOP | ui::WS_VSCROLL;

// Sizes and positions are in dialog units. The WMA label and profile list overlap the channel,
// frequency and bitrate rows, and SwitchToFormat shows only one of the two sets. The folder group,
// edit and browse button start hidden.
const ui::DialogTemplate kTemplate{
    CAudioEncodingSettingsDlg::IDD,
    "Audio Encoding Settings",
    282,
    154,
    ui::DS_CENTER,
    8,
    {
        // The WMA list is as wide as its longest profile ("21: WMA 2,
        // 112 kbit/s, 44.1 kHz, stereo") at the dialog font.
        {Ctl::GroupBox, IDC_AUDENC_GROUP, "Encoding Settings", 7, 7, 268, 96, 0},
        {Ctl::RadioButton, IDC_AUDENC_MP3, "MP&3", 14, 20, 56, 10, ui::WS_GROUP | ui::WS_TABSTOP},
        {Ctl::RadioButton, IDC_AUDENC_WMA, "&WMA", 14, 34, 56, 10, 0},
        {Ctl::RadioButton, IDC_AUDENC_OGG, "&OGG", 14, 48, 56, 10, 0},
        {Ctl::RadioButton, IDC_AUDENC_PCM, "&PCM (WAV)", 14, 62, 56, 10, 0},
        {Ctl::RadioButton, IDC_AUDENC_MP2, "MP&2", 14, 76, 56, 10, 0},
        {Ctl::RadioButton, IDC_AUDENC_FLAC, "F&LAC", 14, 90, 56, 10, 0},
        {Ctl::Static, IDC_AUDENC_WMA_LABEL, "WMA &Settings:", 78, 20, 190, 10, ui::WS_GROUP},
        {Ctl::ComboBox, IDC_AUDENC_WMA_PROFILE, "", 78, 32, 190, 120, kCombo},
        {Ctl::Static, IDC_AUDENC_CHANNELS_LABEL, "&Channels:", 78, 22, 60, 10, 0},
        {Ctl::ComboBox, IDC_AUDENC_CHANNELS, "", 142, 20, 126, 80, kCombo},
        {Ctl::Static, IDC_AUDENC_FREQUENCY_LABEL, "Fre&quency:", 78, 40, 60, 10, 0},
        {Ctl::ComboBox, IDC_AUDENC_FREQUENCY, "", 142, 38, 126, 120, kCombo},
        {Ctl::Static, IDC_AUDENC_BITRATE_LABEL, "&Bitrate:", 78, 58, 60, 10, 0},
        {Ctl::ComboBox, IDC_AUDENC_BITRATE, "", 142, 56, 126, 120, kCombo},
        {Ctl::GroupBox, IDC_AUDENC_FOLDER_GROUP, "&File Settings", 7, 106, 268, 26, ui::WS_HIDDEN},
        {Ctl::Edit, IDC_AUDENC_FOLDER, "", 14, 116, 230, 12,
         ui::WS_BORDER | ui::ES_READONLY | ui::ES_AUTOHSCROLL | ui::WS_HIDDEN},
        {Ctl::Button, IDC_AUDENC_BROWSE, "..", 248, 116, 20, 12, ui::WS_TABSTOP | ui::WS_HIDDEN},
        {Ctl::Button, ui::IDOK, "OK", 168, 134, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON},
        {Ctl::Button, ui::IDCANCEL, "Cancel", 225, 134, 50, 14, ui::WS_TABSTOP},
    }};
// Constructed during static initialization with kTemplate, before any dialog of IDD is created.
const ui::TemplateRegistration kRegistration(kTemplate);

// A list entry: `text` is shown, and `value` is stored as the item's data and read back by
// GetItemData.
struct Item {
  const char* text;
  int value;
};
const std::vector<Item> kChannels = {{"Mono", 1}, {"Stereo", 2}};
// MP2 is the only format offered Joint Stereo, as value 3.
const std::vector<Item> kMp2Channels = {{"Mono", 1}, {"Stereo", 2}, {"Joint Stereo", 3}};
const std::vector<Item> kMp2Rates = {
    {"44100 Hz", 44100}, {"32000 Hz", 32000}, {"24000 Hz", 24000}, {"22050 Hz", 22050}};
const std::vector<Item> kRates = {{"48000 Hz", 48000}, {"44100 Hz", 44100}, {"32000 Hz", 32000},
                                  {"24000 Hz", 24000}, {"22050 Hz", 22050}, {"16000 Hz", 16000},
                                  {"12000 Hz", 12000}, {"11025 Hz", 11025}, {" 8000 Hz", 8000}};
const std::vector<Item> kBitRates = {{"320 kbit/s", 320}, {"256 kbit/s", 256}, {"192 kbit/s", 192},
                                     {"160 kbit/s", 160}, {"128 kbit/s", 128}, {" 96 kbit/s", 96},
                                     {" 64 kbit/s", 64},  {" 48 kbit/s", 48},  {" 32 kbit/s", 32}};
// Used in the bitrate list for PCM, which has no bitrate.
const std::vector<Item> kBitsPerSample = {{"16 bit/sample", 16}, {" 8 bit/sample", 8}};

// Radio button id to format code. It wires the click handlers and finds the button of the first
// format.
const std::pair<int, int32_t> kFormatButtons[] = {
    {IDC_AUDENC_MP3, AUDIO_FORMAT_MP3}, {IDC_AUDENC_WMA, AUDIO_FORMAT_WMA},
    {IDC_AUDENC_OGG, AUDIO_FORMAT_OGG}, {IDC_AUDENC_PCM, AUDIO_FORMAT_PCM},
    {IDC_AUDENC_MP2, AUDIO_FORMAT_MP2}, {IDC_AUDENC_FLAC, AUDIO_FORMAT_FLAC}};

void Fill(ui::ComboBox combo, const std::vector<Item>& items) {
  // Clears the list first, so refilling on every format switch does not duplicate entries.
  combo.ResetContent();
  for (const Item& item : items)
    combo.SetItemData(combo.AddString(item.text), item.value);
}

// Selects the item of that value; no match leaves the selection as it is.
void SelectValue(ui::ComboBox combo, int value) {
  // FindItemData answers a negative index when no item has that value.
  const int index = combo.FindItemData(value);
  if (index >= 0)
    combo.SetCurSel(index);
}

}  // namespace

CAudioEncodingSettingsDlg::CAudioEncodingSettingsDlg(app::AudioEncoderPresets_t& presets,
                                                     const std::string& outputFolder,
                                                     ui::Wnd* parent)
    : app::CKelnDialog(IDD, parent),
      record_(presets),
      copy_(presets),
      firstFormat_(presets.AudioEncFormatSel),
      checks_(LibraryCodecChecks()) {
  // A non-empty outputFolder replaces the preset's output folder in the working copy only.
  if (!outputFolder.empty())
    keln::copyField(copy_.AudioEncOutputDir, outputFolder);
  for (const auto& [id, code] : kFormatButtons)
    On(ui::BN_CLICKED, id, [this, code = code] { SwitchToFormat(code); });
  for (int id : {IDC_AUDENC_CHANNELS, IDC_AUDENC_FREQUENCY, IDC_AUDENC_BITRATE})
    On(ui::CBN_SELCHANGE, id, [this, id] { OnListChanged(id); });
  On(ui::CBN_SELCHANGE, IDC_AUDENC_WMA_PROFILE, [this] { OnProfileChanged(); });
  On(ui::BN_CLICKED, IDC_AUDENC_BROWSE, [this] { OnBrowse(); });
}

bool CAudioEncodingSettingsDlg::OnInitDialog() {
  // The lists are not filled here. OnShowWindow fills them on the first show.
  app::CKelnDialog::OnInitDialog();
  SetDlgItemText(IDC_AUDENC_FOLDER, copy_.AudioEncOutputDir);
  return true;
}

void CAudioEncodingSettingsDlg::OnShowWindow(bool show) {
  // firstFormat_ is set to -1 on the first show, so later shows do nothing; a negative initial
  // format is never applied.
  if (!show || firstFormat_ < 0)
    return;
  const int32_t format = std::exchange(firstFormat_, -1);
  for (const auto& [id, code] : kFormatButtons) {
    if (code != format)
      continue;
    // Checks the button of the first format, then shows and fills the controls that format uses.
    CheckRadioButton(IDC_AUDENC_MP2, IDC_AUDENC_WMA, id);
    SwitchToFormat(code);
  }
}

void CAudioEncodingSettingsDlg::SwitchToFormat(int32_t formatCode) {
  // The format goes into the working copy at once, so list changes and GetSelectedSettings use it.
  copy_.AudioEncFormatSel = formatCode;
  const bool wma = formatCode == AUDIO_FORMAT_WMA;
  // FLAC keeps the disc's own format and has nothing to choose.
  const bool flac = formatCode == AUDIO_FORMAT_FLAC;
  for (int id : {IDC_AUDENC_WMA_LABEL, IDC_AUDENC_WMA_PROFILE})
    ShowDlgItem(id, wma);
  for (int id : {IDC_AUDENC_CHANNELS_LABEL, IDC_AUDENC_CHANNELS, IDC_AUDENC_FREQUENCY_LABEL,
                 IDC_AUDENC_FREQUENCY, IDC_AUDENC_BITRATE_LABEL, IDC_AUDENC_BITRATE})
    ShowDlgItem(id, !wma && !flac);
  // FLAC fills no lists but is still checked, so OK is enabled or disabled for it as well.
  if (flac) {
    CheckCombination();
    return;
  }
  FillLists(formatCode);
  CheckCombination();
}

void CAudioEncodingSettingsDlg::FillLists(int32_t formatCode) {
  AudioEncodingSettings_t s{};
  // Reads the working copy's stored values for this format, which the lists then select.
  MakeEncodingSettings(s, copy_, formatCode);
  if (formatCode == AUDIO_FORMAT_WMA) {
    ui::ComboBox profiles = Combo(IDC_AUDENC_WMA_PROFILE);
    // WMA profiles are loaded only while the list is empty, so the converter is asked once per
    // dialog; the wait cursor covers that call.
    if (profiles.GetCount() == 0) {
      app::WaitCursor wait;
      std::vector<std::string> names;
      CAudioFileConverter::GetWMAProfiles(names);
      for (size_t i = 0; i < names.size(); ++i) {
        char text[320];
        // Numbers the profiles from 1 with two digits ("01: ..."); the item data is that same
        // number. A name too long for the buffer is cut short.
        std::snprintf(text, sizeof text, "%02d: %s", static_cast<int>(i + 1), names[i].c_str());
        profiles.SetItemData(profiles.AddString(text), static_cast<int>(i + 1));
      }
    }
    // Selects the stored profile; an unknown number leaves no selection or the previous one.
    SelectValue(profiles, s.wmaProfile);
    return;
  }
  const bool mp2 = IsDlgButtonChecked(IDC_AUDENC_MP2) != 0;
  Fill(Combo(IDC_AUDENC_CHANNELS), formatCode == AUDIO_FORMAT_MP2 ? kMp2Channels : kChannels);
  Fill(Combo(IDC_AUDENC_FREQUENCY), mp2 ? kMp2Rates : kRates);
  const bool pcm = formatCode == AUDIO_FORMAT_PCM;
  // For PCM, the bitrate list holds bits per sample, and the matching stored value is selected.
  Fill(Combo(IDC_AUDENC_BITRATE), pcm ? kBitsPerSample : kBitRates);
  SelectValue(Combo(IDC_AUDENC_CHANNELS), s.channels);
  SelectValue(Combo(IDC_AUDENC_FREQUENCY), s.sampleRate);
  SelectValue(Combo(IDC_AUDENC_BITRATE), pcm ? s.bitsPerSample : s.bitRate);
}

void CAudioEncodingSettingsDlg::OnListChanged(int ctrlId) {
  ui::ComboBox combo = Combo(ctrlId);
  const int index = combo.GetCurSel();
  // No selection means nothing to store.
  if (index < 0)
    return;
  // Any control other than channels and frequency maps to BitRate; only the three lists are wired
  // to this handler.
  const PresetField field = ctrlId == IDC_AUDENC_CHANNELS    ? PresetField::Channels
                            : ctrlId == IDC_AUDENC_FREQUENCY ? PresetField::SampleRate
                                                             : PresetField::BitRate;
  // Stored under the current format, so each format keeps its own values in the copy.
  StorePresetValue(copy_, copy_.AudioEncFormatSel, field,
                   static_cast<int32_t>(combo.GetItemData(index)));
  CheckCombination();
}

void CAudioEncodingSettingsDlg::OnProfileChanged() {
  ui::ComboBox profiles = Combo(IDC_AUDENC_WMA_PROFILE);
  const int index = profiles.GetCurSel();
  if (index >= 0)
    copy_.AudioEncWMAProf = static_cast<int32_t>(profiles.GetItemData(index));
}

void CAudioEncodingSettingsDlg::CheckCombination() {
  // Checks the settings the working copy now gives for the current format.
  const bool supported = IsCombinationSupported(GetSelectedSettings(), checks_);
  if (!supported) {
    // The warning appears on every change that leaves an unsupported combination, not just the
    // first.
    ui::MessageBoxRequest box;
    box.text = "This combination of frequency, bitrate and channels is not supported by the codec";
    box.caption = "Encoding Format Check";
    box.type = ui::MB_OK | ui::MB_ICONWARNING;
    ui::Services().messageBoxes->Show(GetSafeHwnd(), box);
  }
  // OK stays disabled until a change gives a supported combination, so OnOK only runs with one.
  EnableDlgItem(ui::IDOK, supported);
}

void CAudioEncodingSettingsDlg::OnOK() {
  // Only here does anything reach record_; Cancel leaves it as it was.
  StoreSelectedFormat(copy_, record_);
  EndDialog(ui::IDOK);
}

AudioEncodingSettings_t CAudioEncodingSettingsDlg::GetSelectedSettings() const {
  AudioEncodingSettings_t s{};
  MakeEncodingSettings(s, copy_, copy_.AudioEncFormatSel);
  return s;
}

std::string CAudioEncodingSettingsDlg::DescribeSelectedSettings() const {
  return DescribeEncodingSettings(GetSelectedSettings());
}

void CAudioEncodingSettingsDlg::OnBrowse() {
  app::CDirSelectionDlg chooser(app::UiText(app::IDS_DIR_SELECTION),
                                app::UiText(app::IDS_DIR_SELECTION_PROMPT), true, false, this);
  chooser.SetInitialDir(copy_.AudioEncOutputDir);
  // A cancelled chooser, or an empty choice, keeps the current folder.
  if (chooser.DoModal() != ui::IDOK || chooser.GetSelectedDir().empty())
    return;
  // The new folder goes into the copy and the read-only edit box; it reaches record_ only as far
  // as StoreSelectedFormat carries it.
  keln::copyField(copy_.AudioEncOutputDir, chooser.GetSelectedDir());
  SetDlgItemText(IDC_AUDENC_FOLDER, copy_.AudioEncOutputDir);
}

}  // namespace audio
