#pragma once
// CAudioDoc: a document of an audio track list, with the writer of its
// track list file "tracklist.tlf" in the engine's working folder. While it
// exists the program has a project open of type 250 (audio document);
// closing it puts back no project (type -1). What it reads of the program
// goes through the AudioDocHost it is given.
#include <kelnaw32/userfile.h>
#include <kelnui/document.h>

#include <cstdint>
#include <string>

namespace ui {
class ListCtrl;
}

namespace audio {

class AudioDocHost {
 public:
  virtual ~AudioDocHost() = default;
  virtual void SetProjectOpen(bool open) = 0;
  virtual void SetProjectType(int32_t type) = 0;
  // The engine's working folder; false when there is none.
  [[nodiscard]] virtual bool GetWorkingDirectory(std::string& folder) const = 0;
};

class CAudioDoc : public ui::Document {
 public:
  static constexpr int32_t kProjectType = 250;

  explicit CAudioDoc(AudioDocHost& host);

  void OnCloseDocument() override;

  // The list whose rows are the tracks (not owned; null: none).
  void SetListCtrl(const ui::ListCtrl* list) { list_ = list; }
  void SetName(const std::string& name) { name_ = name; }
  const std::string& GetName() const { return name_; }

  // Writes one line per row of the list, its fifth column followed by
  // " DA -P:150 OB:44", into "tracklist.tlf" in the working folder, whole
  // or not at all. A file of that name there is the user's and is replaced
  // only with the caller's word (`existing`, once the user agreed). False
  // without a list or a working folder, or when the file cannot be written
  // or is kept.
  [[nodiscard]] bool WriteTrackList(keln::Existing existing) const;
  // The file's text for the list's rows.
  static std::string TrackListText(const ui::ListCtrl& list);

 private:
  AudioDocHost& host_;
  const ui::ListCtrl* list_ = nullptr;
  std::string name_;
};

}  // namespace audio
