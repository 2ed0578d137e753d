#pragma once
// TrackInfoPage: what both track information pages are (the data track's
// and the audio track's, each with a template and controls of its own):
// number, type, sizes in megabytes and sectors, free space clamped at 0,
// and the physical image's name and sector size, whose controls are
// enabled only for a track made of one image file. It changes nothing.
#include <kelntk32/records.h>
#include <kelnui/dialog.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/propertysheet.h>

#include <string>

namespace project {

struct TrackInfoControls {
  int number, numberLabel, type, typeLabel, max, maxLabel, size, sizeLabel, free, freeLabel;
  int imageGroup, image, imageLabel, sectorSize, sectorSizeLabel;
  // The folder count's line; 0 for a page without one.
  int directories = 0, directoriesLabel = 0;
};

// The page's template: one line a value, the folder count's line when the
// page has one, the physical image's group below.
ui::DialogTemplate TrackInfoTemplate(int templateId, const TrackInfoControls& c);

// The page both information pages are: it shows the lines in its own
// controls and changes nothing.
class TrackInfoPage : public ui::PropertyPage {
 public:
  TrackInfoPage(int templateId, const TrackInfoControls& controls);

  void SetTrackInfo(const CurTrackInfo_t& info) { info_ = info; }
  void SetTrackType(const std::string& name) { typeName_ = name; }

  bool OnInitDialog() override;

 private:
  const TrackInfoControls& controls_;
  CurTrackInfo_t info_{};
  std::string typeName_;
};

}  // namespace project
