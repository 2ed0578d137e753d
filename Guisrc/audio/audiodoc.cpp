#include <audio/audiodoc.h>

#include <kelnui/listctrl.h>
#include <win/atomicfile.h>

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

bool CAudioDoc::WriteTrackList() const {
  std::string folder;
  if (!list_ || !host_.GetWorkingDirectory(folder) || folder.empty())
    return false;
  const std::filesystem::path file = std::filesystem::path(folder) / "tracklist.tlf";
  return keln::win::WriteFileAtomically(file, TrackListText(*list_), 0644).ok;
}

}  // namespace audio
