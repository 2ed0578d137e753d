// Moving an audio track to another place in the volume: the track is made
// again at its new place and takes its files, parameters and CD-Text along.
#include <project/model/kelndoc.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include <project/model/commandmode.h>
#include <project/model/documentmessages.h>
#include <project/model/projectmodelids.h>
#include <project/model/trackrules.h>

namespace project {

namespace {

std::string sourceOf(const FileInfo_t& info) {
  return std::string(info.SourcePath, strnlen(info.SourcePath, sizeof info.SourcePath));
}

}  // namespace

bool CKelnDoc::MoveAudioTrack(int from, int to, bool refresh) {
  if (!m_pTrackImage || from == to || from < 1 || from > GetTrackCount() || to < 1 ||
      to > GetTrackCount() || !IsAudioTrack(from))
    return false;
  const std::unique_ptr<TKCDTextDiscInfo_t> cdText = ReadSessionCDText();
  CommandModeBracket bracket(*m_pTrackImage, kModeChangeDir);
  // Whatever stops the move is said, with its reason.
  const uint64_t messagesBefore = ui_.EngineMessagesShown();
  auto refuse = [&](const std::string& reason) {
    ReportTrackFailure(IDS_TRACK_NOT_MOVED, from, reason, messagesBefore);
    return false;
  };

  if (!OpenTrack(from) || GetCurrentTrack() != from)
    return refuse({});
  std::vector<std::string> sources;
  FileInfo_t entry{};
  for (bool more = GetFirstFile(entry); more; more = GetNextFile(entry))
    sources.push_back(sourceOf(entry));
  TrackParams_t params{};
  TKError_t err{};
  if (!m_pTrackImage->mf_GetParams(&params, &err))
    return refuse(EngineErrorText(err));
  // The files are copied again from their sources after the track is gone,
  // so a source that is missing now would lose its file.
  for (const std::string& source : sources) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(source, ec))
      return refuse(
          source + ": " +
          (ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory)).message());
  }

  if (!RemoveTrack(from, false, &err))
    return refuse(EngineErrorText(err));
  const int target = from < to ? to - 1 : to;
  if (!NewVirtualTrack(TK_TRACK_AUDIO, static_cast<uint16_t>(target), false, kDefaultPauseFrames, 0,
                       &err))
    return refuse(EngineErrorText(err));
  // The new track is the engine's current one already; this reads it.
  (void)OpenTrack(target);

  // The engine moved the entries of the tracks between the old and the new
  // place with them; the moved track's own entry comes along here.
  bool copied = !cdText || RestoreCDTextEntry(*cdText, from, target);
  std::string reason;
  for (const std::string& source : sources) {
    if (!CopyFileToImage(source)) {
      copied = false;
      if (reason.empty())
        reason = EngineErrorText(LastFileError());
    }
  }
  // All of the moved track's parameters, its ISRC and pause among them: a
  // track without them is not the track that was moved.
  if (!m_pTrackImage->mf_SetParams(params, &err)) {
    copied = false;
    if (reason.empty())
      reason = EngineErrorText(err);
  }
  if (!copied)
    ReportTrackFailure(IDS_TRACK_NOT_MOVED, from, reason, messagesBefore);

  if (OpenTrack(1)) {
    TrackParams_t first{};
    if (m_pTrackImage->mf_GetParams(&first, &err) && first.PauseFrames > 225) {
      first.PauseFrames = kDefaultPauseFrames;
      // The standard pause suits every first track: only an engine that no
      // longer holds the volume refuses it, and the refresh shows that.
      (void)m_pTrackImage->mf_SetParams(first, &err);
    }
  }
  // A track that cannot be made current again leaves track 1 current,
  // which the views then show; the move itself is done.
  (void)OpenTrack(target);
  if (refresh)
    RefreshProject(false);
  return copied;
}

}  // namespace project
