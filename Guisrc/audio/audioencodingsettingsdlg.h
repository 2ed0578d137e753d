#pragma once
// CAudioEncodingSettingsDlg: "Audio Encoding Settings", where the user
// picks the output format of audio encoding (MP3, WMA, OGG, PCM in WAV,
// MP2, FLAC) and its values. It works on a copy of the encoder presets, so that
// switching formats brings back each format's last values; OK writes the
// chosen format and that format's values alone into the presets it was
// given, Cancel writes nothing. OK is enabled exactly while the chosen
// combination of rate, bit rate and channels can be encoded.
#include <cstdint>
#include <string>

#include <app/dialogs/kelndialog.h>
#include <app/settings/guisettings.h>
#include <audio/audiorecords.h>
#include <audio/encodingpresets.h>

namespace audio {

class CAudioEncodingSettingsDlg : public app::CKelnDialog {
 public:
  static const int IDD;  // IDD_AUDIO_ENCODING_SETTINGS

  // `presets`: the settings record's block, written on OK. A non-empty
  // `outputFolder` replaces the block's folder in the dialog's copy.
  CAudioEncodingSettingsDlg(app::AudioEncoderPresets_t& presets, const std::string& outputFolder,
                            ui::Wnd* parent = nullptr);

  // The settings of the chosen format, after OK.
  AudioEncodingSettings_t GetSelectedSettings() const;
  std::string GetOutputFolder() const { return copy_.AudioEncOutputDir; }
  std::string DescribeSelectedSettings() const;

  // The checks asked of the encoder libraries (tests put their own).
  void SetCodecChecks(CodecChecks checks) { checks_ = std::move(checks); }
  int32_t SelectedFormat() const { return copy_.AudioEncFormatSel; }

 protected:
  bool OnInitDialog() override;
  void OnShowWindow(bool show) override;
  void OnOK() override;

 private:
  void SwitchToFormat(int32_t formatCode);
  void FillLists(int32_t formatCode);
  void OnListChanged(int ctrlId);
  void OnProfileChanged();
  void CheckCombination();
  void OnBrowse();

  app::AudioEncoderPresets_t& record_;
  app::AudioEncoderPresets_t copy_;
  int32_t firstFormat_;  // selected at the first showing; -1 once done
  CodecChecks checks_;
};

}  // namespace audio
