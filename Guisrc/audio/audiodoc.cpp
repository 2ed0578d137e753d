/*
 * Keeps the host's project state tied to the document's life and writes the track list through a
 * UserFile that is opened, written and committed in turn.
 */
#include <audio/audiodoc.h>

#include <kelnaw32/userfile.h>
#include <kelnui/listctrl.h>

#include <filesystem>

namespace audio {

CAudioDoc::CAudioDoc(AudioDocHost& host) : host_(host) {
  host_.SetProjectOpen(true);
  host_.SetProjectType(kProjectType);
}

void CAudioDoc::OnCloseDocument() {
  host_.SetProjectOpen(false);
  host_.SetProjectType(-1);
  ui::Document::OnCloseDocument();
}

std::string CAudioDoc::TrackListText(const ui::ListCtrl& list) {
  std::string text;
  for (int row = 0; row < list.GetItemCount(); ++row)
    text += list.GetItemText(row, 4) + " DA -P:150 OB:44\n";
  return text;
}

bool CAudioDoc::WriteTrackList(keln::Existing existing) const {
  std::string folder;
  // An empty folder counts as none, even when the host answers true.
  if (!list_ || !host_.GetWorkingDirectory(folder) || folder.empty())
    return false;
  const std::filesystem::path file = std::filesystem::path(folder) / "tracklist.tlf";
  keln::UserFile out;
  // && stops at the first failure, so commit is never reached after a failed open or write.
  return out.open(file, existing, 0644) && out.write(TrackListText(*list_)) && out.commit();
}

}  // namespace audio
