// Adding an audio file as an audio track: copied as it is when the engine
// takes it, else converted into a CD WAV file in the working folder first.
#include <project/model/kelndoc.h>

#include <audio/audiofileconverter.h>
#include <kelnaw32/kelnaw32.h>

#include <filesystem>
#include <memory>

#include <app/common/wavenames.h>
#include <project/model/documentmessages.h>
#include <project/model/filedialogs.h>
#include <project/model/projectmodelids.h>
#include <project/model/trackrules.h>

namespace project {

namespace {

// The busy window's bar and Cancel button as a conversion sees them;
// without a window the conversion runs to its end unseen.
class BusyConversionProgress : public audio::ConversionProgress {
 public:
  explicit BusyConversionProgress(BusyWindow* window) : window_(window) {}
  void SetPercent(int32_t percent) override {
    if (window_)
      window_->SetPercent(percent);
  }
  bool CancelRequested() const override { return window_ && window_->CancelRequested(); }

 private:
  BusyWindow* window_;
};

void setLines(BusyWindow* w, const std::string& first, const std::string& second,
              const std::string& third, const char* clip) {
  if (!w)
    return;
  w->SetLine(0, first);
  w->SetLine(1, second);
  w->SetLine(2, third);
  w->SetAnimation(clip);
}

void copyText(char* to, std::size_t size, const char* from) {
  st_strcpy(to, from, size - 1);
}

}  // namespace

std::string CKelnDoc::MakeWaveFileName(bool unique, const std::string& source,
                                       const std::string& extension,
                                       const std::string& folder) const {
  return app::UniqueWaveFileName(unique, source, extension, folder);
}

CKelnDoc::AudioTrackTarget CKelnDoc::TrackForAudioFile(uint16_t pauseFrames, TKError_t& err) {
  if (GetTrackCount() == 2 && IsAudioTrack(2) && OpenTrack(2)) {
    FileInfo_t entry{};
    if (!GetFirstFile(entry)) {
      ui_.ShowMessage({GetUIText(IDS_TRACK2_EMPTY_AUDIO), GetUIText(IDS_EMPTY_AUDIO_TRACK),
                       ui::MB_OK | ui::MB_ICONINFORMATION});
      return {2, false};
    }
  }
  const int position = GetTrackCount() + 1;
  if (!NewVirtualTrack(TK_TRACK_AUDIO, static_cast<uint16_t>(position), false, pauseFrames, 0,
                       &err))
    return {};
  return {position, true};
}

bool CKelnDoc::AddAudioTrackFromFile(const std::string& file, BusyWindow* busy, bool convert,
                                     bool keepCurrentTrack, bool ask) {
  const DocumentSettings settings = host_.Settings();
  const uint16_t pause = static_cast<uint16_t>(GetVolumeWriteMethod() == 1 ? settings.audioPregap
                                                                           : kDefaultPauseFrames);
  const bool unique = !settings.overwriteWaveFiles;
  const std::string folder = WorkingDirectory();
  RefreshProject(false);

  // Asked by name: opening a FIFO named as an audio file waits for a writer
  // for ever (the converter below refuses it).
  std::error_code ec;
  const std::string defaultTitle =
      std::filesystem::is_regular_file(file, ec) ? app::AudioFileTitle(file) : std::string();
  if (convert && folder.empty())
    return false;
  if (ask) {
    if (const int question = AudioTrackQuestion(GetProjectType())) {
      if (ui_.ShowMessage({GetUIText(question), GetUIText(IDS_LOADING_FILES),
                           ui::MB_YESNO | ui::MB_ICONWARNING}) != ui::IDYES)
        return false;
    }
  }

  // What failed is shown with the engine's reason: the file goes into its
  // track or nowhere.
  EngineFailureReport report(ui_);
  const std::string caption = GetUIText(IDS_LOADING_FILES);
  // Only a track this call made is removed again when its file cannot go in.
  AudioTrackTarget target{GetCurrentTrack(), false};
  auto makeTrack = [&] {
    if (!keepCurrentTrack) {
      TKError_t err{};
      target = TrackForAudioFile(pause, err);
      if (target.track == 0)
        report.Show(err, caption);
    }
    return target.track != 0 && (target.track == GetCurrentTrack() || OpenTrack(target.track));
  };
  // A track this call made goes again when its file cannot go in; one that
  // cannot be removed stays, empty, where the views show it.
  auto removeMadeTrack = [&] {
    if (target.created)
      (void)RemoveTrack(target.track);
    return false;
  };
  auto copyFailed = [&] {
    report.Show(LastFileError(), caption);
    return removeMadeTrack();
  };

  if (!convert) {
    setLines(busy, GetUIText(IDS_LOADING_FILES_BUSY), file, "", "Filecopy.avi");
    if (!makeTrack())
      return false;
    return CopyFileToImage(file) || copyFailed();
  }

  const std::string wave = MakeWaveFileName(unique, file, "wav", folder);
  if (!makeTrack())
    return false;
  setLines(busy, GetUIText(IDS_CONVERTING_TO_WAV), file, wave, "MP3ToWav.avi");
  if (busy)
    busy->ShowProgressBar(true);
  audio::CAudioFileConverter converter;
  // A unique name is free; with OverwriteWaveFiles on, the setting is the
  // user's word to replace a file of the name.
  converter.SetExisting(unique ? keln::Existing::Keep : keln::Existing::Replace);
  BusyConversionProgress progress(busy);
  const bool converted = converter.ConvertToCDWave(progress, file, wave) != 0;
  if (busy)
    busy->ShowProgressBar(false);
  if (!converted) {
    // A file the converter refuses would otherwise just not become a track.
    if (converter.LastStatus() != audio::AudioStatus::Cancelled)
      ui_.ShowMessage(
          {file + ":\n" +
               audio::ConversionFailureText(static_cast<int32_t>(converter.LastStatus())),
           GetUIText(IDS_LOADING_FILES), ui::MB_OK | ui::MB_ICONWARNING});
    return removeMadeTrack();
  }

  audio::AudioFileInfo_t info{};
  converter.ReadFileInfo(file, info);
  auto cdText = std::make_unique<TKCDTextDiscInfo_t>();
  if (GetCDText(*cdText)) {
    cdText->Enabled = 1;
    cdText->LastTrack = static_cast<uint8_t>(GetTrackCount());
    TKCDTextEntry_t& entry = cdText->Entries[target.track];
    copyText(entry.Title, sizeof entry.Title, info.title[0] ? info.title : defaultTitle.c_str());
    copyText(entry.Performer, sizeof entry.Performer, info.artist);
    // The file goes in all the same; the user learns its texts did not.
    TKError_t err{};
    if (!AddCDText(*cdText, &err))
      report.Show(err, caption);
  }
  setLines(busy, GetUIText(IDS_LOADING_FILES_BUSY), wave, "", "Filecopy.avi");
  return CopyFileToImage(wave) || copyFailed();
}

}  // namespace project
