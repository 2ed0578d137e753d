#pragma once
// The attributes of a WMA (ASF) file, every one a text as the file holds it.
#include <memory>
#include <string>

namespace keln::controls {

struct WmaAttributes {
  std::string title;
  std::string artist;
  std::string album;
  std::string genre;
  std::string yearText;
  std::string trackText;
  std::string description;
  // The further texts, as the other tag families carry them.
  std::string composer;
  std::string publisher;
  std::string copyright;
  std::string encodedBy;
  std::string url;
};

class WmaTagFile {
 public:
  explicit WmaTagFile(const std::string& path);
  ~WmaTagFile();
  WmaTagFile(const WmaTagFile&) = delete;
  WmaTagFile& operator=(const WmaTagFile&) = delete;

  bool IsValid() const;
  // A missing attribute reads as an empty text.
  WmaAttributes Read() const;
  // An empty text removes its attribute.
  void Set(const WmaAttributes& attributes);
  [[nodiscard]] bool Save();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace keln::controls
