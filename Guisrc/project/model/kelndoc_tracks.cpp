// Making, selecting, verifying, converting, deleting and clearing tracks,
// their ISRC and pause, and the session's CD-Text.
#include <project/model/kelndoc.h>

#include <app/common/apptexts.h>
#include <app/common/filedialogflags.h>
#include <app/common/textformat.h>
#include <audio/audiofileconverter.h>
#include <kelntk32/engine.h>

#include <algorithm>
#include <cstring>

#include <project/model/commandmode.h>
#include <project/model/documentmessages.h>
#include <project/model/filedialogs.h>
#include <project/model/projectmodelids.h>
#include <project/model/shortenednames.h>
#include <project/model/trackrules.h>

namespace project {

namespace {

// Every project type except 50, 51 and 60 counts here. For those three, GetCDText and AddCDText
// succeed without calling the engine.
bool isCDTextProject(int32_t type) {
  return type != 50 && type != 51 && type != 60;
}

}  // namespace

// Makes a virtual track at the given position, handing the engine the locked recorder if there is
// one. The project is refreshed whether or not the track was made, so the caches follow the
// engine; only the make result is returned.
bool CKelnDoc::NewVirtualTrack(int32_t trackType, uint16_t position, bool tree,
                               uint16_t pauseFrames, uint32_t options, TKError_t* error) {
  if (!m_pTrackImage)
    return false;
  WaitCursor wait(ui_);
  TKError_t err{};
  const bool made = m_pTrackImage->mf_NewVirt(static_cast<TKTrackType>(trackType), position, 0,
                                              options, m_pLockedRecorder, &err) != 0;
  if (!made && error)
    *error = err;
  // Only audio tracks get the requested pause; every other type keeps the parameters the engine
  // gave it.
  if (made && trackType == TK_TRACK_AUDIO) {
    TrackParams_t params{};
    if (m_pTrackImage->mf_GetParams(&params, &err)) {
      params.PauseFrames = pauseFrames;
      // A pause the engine refuses at this place (track 1 takes 150 to 225
      // frames) leaves the track its default pause, which suits every place.
      (void)m_pTrackImage->mf_SetParams(params, &err);
    }
  }
  RefreshProject(tree);
  return made;
}

// The remaining arguments go to the engine as given. The refresh happens either way, and only the
// make result is returned.
bool CKelnDoc::NewExternalTrack(const std::string& imageFile, int32_t trackType, int a, int unit,
                                int c, uint32_t d, uint32_t e, bool tree) {
  if (!m_pTrackImage)
    return false;
  TKError_t err{};
  const bool made = m_pTrackImage->mf_NewExt(imageFile.c_str(), static_cast<TKTrackType>(trackType),
                                             a, unit, c, d, e, 0, &err) != 0;
  RefreshProject(tree);
  return made;
}

// Asking for the track that is already current only refreshes the caches and reports success
// without an engine call. Otherwise the caches are refreshed whatever the engine did, and callers
// check GetCurrentTrack as well.
bool CKelnDoc::OpenTrack(int track) {
  WaitCursor wait(ui_);
  if (track == GetCurrentTrack()) {
    RefreshTrackInfo();
    return true;
  }
  TKError_t err{};
  const bool opened = m_pTrackImage && m_pTrackImage->mf_Open(track, &err) != 0;
  RefreshTrackInfo();
  return opened;
}

bool CKelnDoc::VerifyCurrentTrack() {
  if (!m_pTrackImage)
    return false;
  TKError_t err{};
  EngineFailureReport report(ui_);
  bool verified;
  {
    const auto busy =
        ui_.ShowBusyWindow({"Verifyimage.avi", GetUIText(IDS_VERIFY_TRACK),
                            GetUIText(IDS_VERIFYING_TRACK), true, false, kFollowTrackProgress});
    verified = m_pTrackImage->mf_Verify(&err) != 0;
  }
  ReportTrackOutcome(verified, IDS_TRACK_VERIFIED_LINE, IDS_TRACK_NOT_VERIFIED_LINE, err, report,
                     GetUIText(IDS_VERIFY_TRACK));
  return verified;
}

// Writes one log line for the current track: the done text with its number, or the failed text
// with its number and the engine's reason followed by the failure report.
void CKelnDoc::ReportTrackOutcome(bool done, int doneLine, int failedLine, const TKError_t& err,
                                  const EngineFailureReport& report, const std::string& caption) {
  const std::string track = std::to_string(GetCurrentTrack());
  if (done) {
    ui_.WriteLogLine(app::FillText(GetUIText(doneLine), track));
    return;
  }
  // One line of the log: the reason's own line breaks become blanks.
  std::string reason = EngineErrorText(err);
  // A reason such as "disc full\nretry" becomes "disc full retry".
  std::replace(reason.begin(), reason.end(), '\n', ' ');
  ui_.WriteLogLine(app::FormatText(GetUIText(failedLine), {track, reason}));
  report.Show(err, caption);
}

bool CKelnDoc::ConvertCurrentTrackToPhysical(const std::string& targetFile, int a, uint16_t b,
                                             uint16_t c, uint16_t d, int e, int f) {
  if (!m_pTrackImage)
    return false;
  // The shortened names must be confirmed first. A refusal stops before the engine is touched,
  // while a missing engine object skips the question.
  if (m_pApi && !ConfirmShortenedNames(ui_, *m_pApi, GetVolumeName(), NamesWrite::TrackImage,
                                       GetCurrentTrack()))
    return false;
  TKError_t err{};
  EngineFailureReport report(ui_);
  bool converted;
  {
    const auto busy =
        ui_.ShowBusyWindow({"Filecopy.avi", GetUIText(IDS_CONVERT_TRACK),
                            GetUIText(IDS_CONVERTING_TRACK), true, false, kFollowTrackProgress});
    // Without a file of the caller's the image goes to the project's own
    // folder NAME.images under the project's name for it, where it takes the
    // place of the one an earlier conversion made.
    const int flags = targetFile.empty() ? a | static_cast<int>(TK_WRITE_REPLACE) : a;
    converted =
        m_pTrackImage->mf_ConvertToPhysical(&err, targetFile.c_str(), flags, b, c, d, e, f) != 0;
  }
  ReportTrackOutcome(converted, IDS_TRACK_CONVERTED_LINE, IDS_TRACK_NOT_CONVERTED_LINE, err, report,
                     GetUIText(IDS_CONVERT_TRACK));
  return converted;
}

// The user is asked only when DeleteTrackQuestion gives a text for this track, count and type; a 0
// means the track is deleted without asking.
bool CKelnDoc::DeleteTrack(int track, bool tree) {
  WaitCursor wait(ui_);
  if (const int question = DeleteTrackQuestion(track, GetTrackCount(), GetProjectType())) {
    if (ui_.ShowMessage({GetUIText(question), GetUIText(IDS_VOLUME_TYPE_CHANGE),
                         ui::MB_YESNO | ui::MB_ICONWARNING}) != ui::IDYES)
      return false;
  }
  // The engine takes the track's CD-Text entry along and moves the later
  // ones down with their tracks, in every kind of volume.
  const uint64_t messagesBefore = ui_.EngineMessagesShown();
  TKError_t err{};
  // On failure the message is left out if the engine already showed its own after messagesBefore.
  if (RemoveTrack(track, tree, &err))
    return true;
  ReportTrackFailure(IDS_TRACK_NOT_DELETED, track, EngineErrorText(err), messagesBefore);
  return false;
}

// The project is refreshed whether or not the delete succeeded; the error reaches the caller only
// on failure.
bool CKelnDoc::RemoveTrack(int track, bool tree, TKError_t* error) {
  if (!m_pTrackImage)
    return false;
  TKError_t err{};
  const bool deleted = m_pTrackImage->mf_Delete(track, &err, IsVirtualTrack() ? 1 : 0) != 0;
  if (!deleted && error)
    *error = err;
  RefreshProject(tree);
  return deleted;
}

// Shows nothing if the engine's message count has moved since messagesBefore, so one failure never
// gets two boxes: a count of 4 before and 5 now means the engine already spoke.
void CKelnDoc::ReportTrackFailure(int textId, int track, const std::string& reason,
                                  uint64_t messagesBefore) {
  if (ui_.EngineMessagesShown() != messagesBefore)
    return;
  // With an empty reason, only the text with the track number is shown.
  std::string text = app::FillNumber(GetUIText(textId), track);
  if (!reason.empty())
    text += "\n\n" + reason;
  ui_.ShowMessage({text, {}, ui::MB_OK | ui::MB_ICONEXCLAMATION});
}

// Clears a track by deleting it, making a fresh virtual track of the same type in the same place,
// then restoring its parameters and its CD-Text entry. VCD tracks and tracks that are not virtual
// are left alone and give false.
bool CKelnDoc::ClearTrackContents(int track) {
  if (IsVCDTrack(track) || !m_pTrackImage)
    return false;
  if (!OpenTrack(track) || GetCurrentTrack() != track || !IsVirtualTrack())
    return false;
  CommandModeBracket bracket(*m_pTrackImage, kModeChangeDir);
  // Type and flags are taken before the delete, because the refresh inside RemoveTrack replaces
  // the cache.
  const int32_t type = m_TrackInfo.TrackType;
  const uint32_t flags = m_TrackInfo.TrackFlags;
  TrackParams_t params{};
  TKError_t err{};
  const bool haveParams = m_pTrackImage->mf_GetParams(&params, &err) != 0;
  const std::unique_ptr<TKCDTextDiscInfo_t> cdText = ReadSessionCDText();
  // What the engine refuses is said, with its reason.
  const uint64_t messagesBefore = ui_.EngineMessagesShown();
  // The track is made again in its place, so the volume keeps its type:
  // nothing to ask about.
  const bool made = RemoveTrack(track, false, &err) &&
                    NewVirtualTrack(type, static_cast<uint16_t>(track), true, kDefaultPauseFrames,
                                    RecreatedTrackOptions(flags), &err);
  // A track made again without its parameters or its texts is not the one
  // that was cleared: that is a failure too.
  bool kept = made;
  if (made && haveParams) {
    kept = m_pTrackImage->mf_SetParams(params, &err) != 0;
    // The refresh lets the caches show the restored parameters.
    RefreshTrackInfo();
  }
  // Its texts stay with it, as its parameters do.
  if (made && cdText && !RestoreCDTextEntry(*cdText, track, track)) {
    // When only the CD-Text step failed, err still holds a text from an earlier successful call,
    // so it is cleared and no unrelated reason is shown. A reason left by a parameter refusal is
    // kept.
    if (kept)
      err = TKError_t{};
    kept = false;
  }
  // An empty ErrorText leaves the message without a reason line.
  if (!kept)
    ReportTrackFailure(IDS_TRACK_NOT_CLEARED, track, err.ErrorText[0] ? EngineErrorText(err) : "",
                       messagesBefore);
  return kept;
}

// The user chooses the track type only for project types 20 and 0 or on a medium that is not a CD;
// otherwise the track is audio and goes at the end. A chosen type other than audio is placed at
// position 1.
void CKelnDoc::CreateTrack(const Owner& parent) {
  const int32_t projectType = GetProjectType();
  int32_t trackType = TK_TRACK_AUDIO;
  uint16_t position = static_cast<uint16_t>(GetTrackCount() + 1);
  if (projectType == 20 || projectType == 0 || !IsCDMedium()) {
    std::optional<int> choice;
    if (dialogs_.createNewTrack)
      choice = dialogs_.createNewTrack(!IsCDMedium(), 0);
    if (!choice)
      return;
    trackType = TrackTypeOfChoice(*choice);
    if (trackType != TK_TRACK_AUDIO)
      position = 1;
  }

  // An audio track asks the type's question if there is one, then adds a chosen file. A data track
  // asks for confirmation when tracks already exist, then makes a new virtual track.
  if (trackType == TK_TRACK_AUDIO) {
    if (const int question = AudioTrackQuestion(projectType)) {
      if (ui_.ShowMessage({GetUIText(question), GetUIText(IDS_CREATE_NEW_TRACK),
                           ui::MB_YESNO | ui::MB_ICONWARNING}) != ui::IDYES)
        return;
    }
    FileChoice choice;
    choice.title = GetUIText(IDS_SELECT_AUDIO_FILE);
    choice.locationLabel = app::FillText("%s:", GetUIText(IDS_DIRECTORY));
    choice.acceptLabel = GetUIText(IDS_OPEN);
    choice.filter = GetUIText(IDS_AUDIO_FILES) + " |*.WAV;*.MP3;*.WMA;*.OGG|";
    choice.initialDir = host_.Settings().tempWaveDirectory;
    choice.flags = app::OFN_EXPLORER | app::OFN_HIDEREADONLY | app::OFN_PATHMUSTEXIST;
    choice.filterIndex = 1;
    choice.owner = parent;
    const FileAnswer answer = ui_.ChooseFiles(choice);
    if (!answer.paths.empty()) {
      const std::string& file = answer.paths.front();
      int32_t convert = 0, isWma = 0;
      // CheckFileType fills convert and isWma; only convert is passed on, telling
      // AddAudioTrackFromFile whether to convert.
      audio::CAudioFileConverter().CheckFileType(file, convert, isWma);
      const auto busy = ui_.ShowBusyWindow({"MP3ToWav.avi", GetUIText(IDS_LOADING_FILES),
                                            GetUIText(IDS_CONVERTING_TO_WAV), true, true,
                                            kFollowSubAction | kFollowTrackProgress});
      // The busy window's three lines show the action, the file and a blank.
      busy->SetLine(0, GetUIText(IDS_CONVERTING_TO_WAV));
      busy->SetLine(1, file);
      busy->SetLine(2, "");
      // It shows what failed itself.
      (void)AddAudioTrackFromFile(file, busy.get(), convert != 0, false, false);
    }
  } else {
    if (GetTrackCount() > 0 &&
        ui_.ShowMessage({GetUIText(IDS_ASK_CREATE_DATA_TRACK), GetUIText(IDS_CREATE_NEW_TRACK),
                         ui::MB_YESNO | ui::MB_ICONWARNING}) != ui::IDYES)
      return;
    TKError_t err{};
    EngineFailureReport report(ui_);
    if (!NewVirtualTrack(trackType, position, true, kDefaultPauseFrames, 0, &err))
      report.Show(err, GetUIText(IDS_CREATE_NEW_TRACK));
  }
  // Reached after a file choice that returned no path, and after a failed make.
  RefreshTreeView();
}

// m_pTrackImage must be set, as it is used without a check. The result says only whether the read
// back worked.
bool CKelnDoc::WriteTrackParams(const TrackParams_t& params, TrackParams_t& kept) {
  TKError_t err{};
  // What the engine kept is read back, and the callers compare it with
  // what was asked: a refusal shows there, value by value.
  (void)m_pTrackImage->mf_SetParams(params, &err);
  return m_pTrackImage->mf_GetParams(&kept, &err) != 0;
}

// Opens the track, then checks that it is audio and current. NotAudio follows a message,
// Unreadable follows the engine report, and Opened comes with params filled.
CKelnDoc::AudioTrackOpening CKelnDoc::OpenAudioTrack(int track, int notAudioText, int caption,
                                                     TrackParams_t& params) {
  // Whether the track became current is asked next.
  (void)OpenTrack(track);
  if (!IsAudioTrack(track) || GetCurrentTrack() != track) {
    ui_.ShowMessage({app::FillNumber(GetUIText(notAudioText), track), GetUIText(caption)});
    return AudioTrackOpening::NotAudio;
  }
  TKError_t err{};
  EngineFailureReport report(ui_);
  if (m_pTrackImage->mf_GetParams(&params, &err))
    return AudioTrackOpening::Opened;
  report.Show(err, GetUIText(caption));
  return AudioTrackOpening::Unreadable;
}

// Return codes: 0 set, 1 refused by the engine, 2 not audio, 3 cancelled or empty, 4 parameters
// unreadable.
int CKelnDoc::SetTrackISRC(int track, bool refresh) {
  TrackParams_t params{};
  switch (OpenAudioTrack(track, IDS_ISRC_NOT_AUDIO, IDS_ISRC_WARNING, params)) {
    case AudioTrackOpening::NotAudio:
      return 2;
    case AudioTrackOpening::Unreadable:
      return 4;
    case AudioTrackOpening::Opened:
      break;
  }
  std::optional<std::string> entered;
  if (dialogs_.isrc)
    entered = dialogs_.isrc(track, std::string(params.ISRC, strnlen(params.ISRC, 12)));
  if (!entered || entered->empty())
    return 3;
  // Longer input is cut to 12 characters. Zeroing the field first means a shorter code leaves none
  // of the old characters behind.
  const std::string isrc = entered->substr(0, 12);
  std::memset(params.ISRC, 0, sizeof params.ISRC);
  std::memcpy(params.ISRC, isrc.data(), isrc.size());
  TrackParams_t kept{};
  // Success means the engine kept exactly what was written; asking for "ABCDE1234567" and reading
  // back an empty field counts as a refusal.
  if (!WriteTrackParams(params, kept) || std::string(kept.ISRC, strnlen(kept.ISRC, 12)) != isrc) {
    ui_.ShowMessage(
        {app::FillNumber(GetUIText(IDS_ISRC_REFUSED), track), GetUIText(IDS_ISRC_WARNING)});
    return 1;
  }
  RefreshTrackInfo();
  if (refresh)
    observers_.Notify({DocumentChange::Track, track});
  return 0;
}

// Return codes: 0 taken, 2 refused, 3 not audio, 4 cancelled, 5 parameters unreadable.
int CKelnDoc::SetTrackPause(int track, bool refresh) {
  TrackParams_t params{};
  switch (OpenAudioTrack(track, IDS_PAUSE_NOT_AUDIO, IDS_EDIT_PAUSE, params)) {
    case AudioTrackOpening::NotAudio:
      return 3;
    case AudioTrackOpening::Unreadable:
      return 5;
    case AudioTrackOpening::Opened:
      break;
  }
  // The pauses allowed at this track's place, offered to the dialog as its limits.
  const PauseRange range = PauseRangeOfTrack(track);
  std::optional<int> entered;
  if (dialogs_.pause)
    entered = dialogs_.pause(track, params.PauseFrames, range.minimum, range.maximum);
  if (!entered)
    return 4;
  params.PauseFrames = static_cast<uint16_t>(*entered);
  TrackParams_t kept{};
  // The pause counts as taken only when the value read back equals the entry.
  const bool taken = WriteTrackParams(params, kept) && kept.PauseFrames == *entered;
  // Runs whether or not the pause was taken, so the cache shows the pause the engine actually
  // holds.
  RefreshTrackInfo();
  if (!taken)
    ui_.ShowMessage(
        {app::FillNumber(GetUIText(IDS_PAUSE_REFUSED), track), GetUIText(IDS_EDIT_PAUSE)});
  if (refresh)
    observers_.Notify({DocumentChange::Track, track});
  return taken ? 0 : 2;
}

// A value of -1 asks the user through a dialog that runs from 0 to 4500 and starts at the default;
// any other value is used as given.
void CKelnDoc::SetPauseOfAllTracks(int pauseFrames) {
  if (pauseFrames == -1) {
    std::optional<int> entered;
    if (dialogs_.pause)
      entered = dialogs_.pause(0, kDefaultPauseFrames, 0, 4500);
    if (!entered)
      return;
    pauseFrames = *entered;
  }
  const PauseRange first = PauseRangeOfTrack(1);
  EngineFailureReport report(ui_);
  std::optional<TKError_t> refused;
  for (int track = 1; track <= GetTrackCount(); ++track) {
    // Tracks that cannot be opened and tracks that are not virtual are skipped without a word.
    if (!OpenTrack(track) || !IsVirtualTrack())
      continue;
    // Track 1 is skipped when the pause lies outside its own range; with limits of 150 to 225, a
    // pause of 300 reaches every other track but not track 1.
    if (track == 1 && (pauseFrames < first.minimum || pauseFrames > first.maximum))
      continue;
    TrackParams_t params{};
    TKError_t err{};
    if (!m_pTrackImage->mf_GetParams(&params, &err))
      continue;
    params.PauseFrames = static_cast<uint16_t>(pauseFrames);
    // Only the error of the first refusal is kept.
    if (!m_pTrackImage->mf_SetParams(params, &err) && !refused)
      refused = err;
  }
  // The last track opened in the loop stays current, and this refresh reads it.
  RefreshTrackInfo();
  // The other tracks take the pause; the first refusal says why one did not.
  if (refused)
    report.Show(*refused, GetUIText(IDS_EDIT_PAUSE));
}

// For a project type without CD-Text it returns true and leaves the block untouched.
bool CKelnDoc::GetCDText(TKCDTextDiscInfo_t& block, TKError_t* error) {
  if (!isCDTextProject(GetProjectType()))
    return true;
  TKError_t err{};
  if (m_pSession && m_pSession->mf_GetCDText(&err, &block))
    return true;
  if (error)
    *error = err;
  return false;
}

// Gives nullptr both for a failed read and for a block HoldsCDText finds empty, so callers treat
// no texts and no read alike.
std::unique_ptr<TKCDTextDiscInfo_t> CKelnDoc::ReadSessionCDText() {
  auto block = std::make_unique<TKCDTextDiscInfo_t>();
  TKError_t err{};
  if (!m_pSession || !m_pSession->mf_GetCDText(&err, block.get()) || !HoldsCDText(*block))
    return nullptr;
  return block;
}

// Reads the session's block as it is now, carries the entry numbered from in before into the slot
// numbered to, and writes the block back. The result is false when either the read or the write
// fails.
bool CKelnDoc::RestoreCDTextEntry(const TKCDTextDiscInfo_t& before, int from, int to) {
  auto now = std::make_unique<TKCDTextDiscInfo_t>();
  TKError_t err{};
  if (!m_pSession || !m_pSession->mf_GetCDText(&err, now.get()))
    return false;
  CarryCDTextEntry(before, from, *now, to);
  // The engine only reads the block.
  return m_pSession->mf_AddCDText(&err, now.get()) != 0;
}

bool CKelnDoc::AddCDText(const TKCDTextDiscInfo_t& block, TKError_t* error) {
  if (!isCDTextProject(GetProjectType()))
    return true;
  TKError_t err{};
  // The engine only reads the block.
  if (m_pSession && m_pSession->mf_AddCDText(&err, const_cast<TKCDTextDiscInfo_t*>(&block)))
    return true;
  if (error)
    *error = err;
  return false;
}

// For project types without CD-Text it shows a message and returns false. The store callback
// writes each edited block straight to the engine and hands back the engine's error text. Views
// are told of a volume change only when the dialog reports success.
bool CKelnDoc::EditCDText(int track) {
  if (!isCDTextProject(GetProjectType())) {
    ui_.ShowMessage({GetUIText(IDS_CDTEXT_NOT_KEPT), {}, ui::MB_OK | ui::MB_ICONINFORMATION});
    return false;
  }
  if (!dialogs_.cdText || !m_pSession)
    return false;
  auto block = std::make_unique<TKCDTextDiscInfo_t>();
  // A session that has no CD-Text yet opens on empty texts.
  if (!GetCDText(*block))
    *block = {};
  auto store = [this](const TKCDTextDiscInfo_t& edited, std::string& why) {
    TKError_t err{};
    if (m_pSession->mf_AddCDText(&err, const_cast<TKCDTextDiscInfo_t*>(&edited)) != 0)
      return true;
    // ErrorText may lack a terminator, so strnlen caps the copy at the field's size.
    why.assign(err.ErrorText, strnlen(err.ErrorText, sizeof err.ErrorText));
    return false;
  };
  if (!dialogs_.cdText(track, *block, GetTrackCount(), store))
    return false;
  observers_.Notify({DocumentChange::Volume, 0});
  return true;
}

}  // namespace project
