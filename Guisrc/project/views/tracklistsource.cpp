/*
 * Serves the track list's cells from a snapshot of tracks that SetTracks replaces whole, together
 * with the layout flag, the medium flag and the unit word. Text and Image reach a row through At,
 * which returns null outside 0 to RowCount() - 1, and format cells with the track-list rules. The
 * first four columns fill for every track. The pause, title, artist and ISRC cells stay empty
 * unless the audio layout is on and the track's type is 200.
 */
#include <project/views/tracklistsource.h>

#include <project/views/filelistrules.h>
#include <project/views/tracklistrules.h>
#include <project/views/treerules.h>

namespace project {

void TrackListSource::SetTracks(std::vector<Track> tracks, bool audioLayout, std::string megabytes,
                                bool cdMedium) {
  tracks_ = std::move(tracks);
  audioLayout_ = audioLayout;
  cdMedium_ = cdMedium;
  megabytes_ = std::move(megabytes);
}

const TrackListSource::Track* TrackListSource::At(int row) const {
  if (row < 0 || row >= RowCount())
    return nullptr;
  return &tracks_[static_cast<std::size_t>(row)];
}

TrackListSource::Track* TrackListSource::At(int row) {
  if (row < 0 || row >= RowCount())
    return nullptr;
  return &tracks_[static_cast<std::size_t>(row)];
}

int TrackListSource::RowCount() const {
  return static_cast<int>(tracks_.size());
}

std::string TrackListSource::Text(int row, int column) const {
  const Track* t = At(row);
  if (!t)
    return {};
  const bool audio = t->type == 200;
  switch (column) {
    case TCOL_TRACK:
      // The number comes from the row, not from the track's data: row 0 reads "1".
      return std::to_string(row + 1);
    case TCOL_TYPE:
      return t->typeName;
    case TCOL_LENGTH:
      return TrackLengthText(audio, t->sectors, megabytes_);
    case TCOL_TIME:
      // With CdMedium false the cell holds the raw sector count, such as "4500", instead of a
      // time.
      return cdMedium_ ? FormatSectorsAsTime(t->sectors) : std::to_string(t->sectors);
    default:
      break;
  }
  // A non-audio track in an audio project leaves these four cells empty.
  if (!audioLayout_ || !audio)
    return {};
  switch (column) {
    case TCOL_PAUSE:
      return PauseText(t->pauseFrames);
    case TCOL_TITLE:
      return t->title;
    case TCOL_ARTIST:
      return t->performer;
    case TCOL_ISRC:
      return t->isrc;
    default:
      return {};
  }
}

int TrackListSource::Image(int row, int column) const {
  const Track* t = At(row);
  // Only column 0 carries a picture; -1 means none, and that includes a row out of range.
  if (!t || column != 0)
    return -1;
  if (t->type == 200)
    return kNodeAudioTrack;
  return t->type == 25 ? kNodeVideoTrack : kNodeDataTrack;
}

}  // namespace project
