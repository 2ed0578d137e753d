// The Audio menu: the audio file conversion window and the encoder
// settings, both over the settings record's encoder presets, which are
// saved when a window changed them.
#include <cstring>

#include <audio/audioencodingsettingsdlg.h>
#include <audio/audiofileconversiondlg.h>
#include <audio/windows/audioeditorframewnd.h>
#include <audio/windows/waveplayer.h>
#include <project/views/viewimagetracklist.h>
#include <shell/frame/kelnguiapp.h>
#include <shell/frame/mainframe.h>

namespace shell {

namespace {

// Saves the record when its presets changed; a failed save is said in words.
void saveIfChanged(CKelnGuiApp& app, const app::AudioEncoderPresets_t& before) {
  const app::AudioEncoderPresets_t& now = app.Settings().EncoderPresets;
  if (std::memcmp(&before, &now, sizeof now) == 0 || !app.Store().persistent())
    return;
  // Said once a session, as every failed write of the settings file.
  if (!app.Store().save())
    app.TellSettingsNotSaved(true);
}

}  // namespace

void CMainFrame::BuildAudioCommandMap() {
  OnCommand(res::ID_AUDIO_CONVERT_FILES, &CMainFrame::OnConvertAudioFiles);
  OnCommand(res::ID_AUDIO_ENCODER_SETTINGS, &CMainFrame::OnEncoderSettings);
  // The track list edits its tracks' files in the audio editor, and both
  // project lists play their audio files in the wave player; the main window is looked up at each
  // call, so a list never reaches a frame that has gone.
  project::CViewImageTrackList::SetAudioEditor(
      [](int track, const std::string& file, std::function<void(int)> closed) {
        CKelnGuiApp* app = GetKelnApp();
        std::string workingFolder;
        // Without the engine's folder the editor keeps its undo data in memory.
        if (app)
          (void)app->GetWorkingDirectory(workingFolder);
        CMainFrame* frame = app ? app->MainFrame() : nullptr;
        audio::CAudioEditorFrameWnd* editor = audio::OpenAudioEditor(
            file,
            [closed](int32_t value) {
              if (closed)
                closed(value);
            },
            track, frame ? frame->GetSafeHwnd() : nullptr, workingFolder);
        if (frame && editor)
          frame->SetTrackEditor(editor->Window(), track);
      });
  project::CKELNProjectListBase::SetPlayer([](const std::string& file) {
    CKelnGuiApp* app = GetKelnApp();
    audio::PlayWaveFile(file, app ? app->MainFrame() : nullptr);
  });
}

void CMainFrame::OnConvertAudioFiles() {
  CKelnGuiApp* app = GetKelnApp();
  if (!app)
    return;
  app::SGuiSettings& settings = app->Settings();
  const app::AudioEncoderPresets_t before = settings.EncoderPresets;
  audio::CAudioFileConversionDlg dlg(settings.EncoderPresets, settings.TempWaveDirectory, this);
  dlg.DoModal();
  saveIfChanged(*app, before);
}

void CMainFrame::OnEncoderSettings() {
  CKelnGuiApp* app = GetKelnApp();
  if (!app)
    return;
  app::AudioEncoderPresets_t& presets = app->Settings().EncoderPresets;
  const app::AudioEncoderPresets_t before = presets;
  audio::CAudioEncodingSettingsDlg dlg(presets, presets.AudioEncOutputDir, this);
  dlg.DoModal();
  saveIfChanged(*app, before);
}

}  // namespace shell
