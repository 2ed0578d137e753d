#pragma once
// TrackListSource: the rows of the project's track list over a snapshot of
// the volume's tracks, read once per fill. Row r is track r + 1; the rows
// are never reordered.
#include <kelnui/listrowsource.h>

#include <cstdint>
#include <string>
#include <vector>

namespace project {

class TrackListSource : public ui::ListRowSource {
 public:
  struct Track {
    int32_t type = 0;
    std::string typeName;
    uint32_t sectors = 0;
    uint32_t pauseFrames = 0;
    std::string title;      // CD-Text
    std::string performer;  // CD-Text
    std::string isrc;
  };

  // `megabytes` is the unit's word of the Length column. The time column
  // holds a CD's playing time; on other media, where 75 sectors a second
  // mean nothing, the sectors (`cdMedium` false).
  void SetTracks(std::vector<Track> tracks, bool audioLayout, std::string megabytes,
                 bool cdMedium = true);
  const Track* At(int row) const;
  Track* At(int row);
  bool AudioLayout() const { return audioLayout_; }
  [[nodiscard]] bool CdMedium() const { return cdMedium_; }

  int RowCount() const override;
  std::string Text(int row, int column) const override;
  int Image(int row, int column) const override;

 private:
  std::vector<Track> tracks_;
  bool audioLayout_ = false;
  bool cdMedium_ = true;
  std::string megabytes_;
};

}  // namespace project
