#pragma once
// CTrackInfoDB: named pairs of texts in the track-information file beside
// a project or disc, "<folder>/<name>.wtt", one line a key:
// key "###" value 1 "###" value 2. The object holds the file's name and
// opens the file only inside each call. Every change replaces the file
// through a temporary file, so a crash never leaves a half-written file. A
// link at the name is neither read through nor replaced, and a file made
// read-only is not written over: the change then fails.
#include <string>

namespace audio {

class CTrackInfoDB {
 public:
  // The name is the folder, a separator when the folder lacks one, the
  // name and ".wtt". No file is touched.
  CTrackInfoDB(const std::string& directory, const std::string& name);
  virtual ~CTrackInfoDB() = default;

  const std::string& FileName() const { return fileName_; }

  // Found: true, and the key's values (values stay as they were when the
  // key's line holds fewer than two separators). Not found: adds the line
  // of the key with the values passed in, creating the file when there is
  // none, and gives false. Nothing is written when the file exists but
  // cannot be read, or when a text would break the line (see
  // IsStorableTrackInfo).
  [[nodiscard]] bool GetValues(const std::string& key, std::string& value1, std::string& value2);
  // Replaces the key's line, or adds one after the others; the other lines
  // keep their bytes and order. True when the file was written.
  [[nodiscard]] bool SetValues(const std::string& key, const std::string& value1,
                               const std::string& value2);

 private:
  // The file's text and mode; a missing file reads as empty, with the mode
  // a new file gets. False when it exists but cannot be read.
  [[nodiscard]] bool Load(std::string& text, unsigned& mode) const;
  [[nodiscard]] bool Store(const std::string& text, unsigned mode) const;

  std::string fileName_;
};

}  // namespace audio
