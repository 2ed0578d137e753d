#pragma once
// The lines both track information pages show (the data track's and the
// audio track's, each in controls of its own): number, type, sizes in
// megabytes and sectors, free space clamped at 0, and the physical image's
// name and sector size, whose controls are enabled only for a track made
// of one image file.
#include <kelntk32/records.h>
#include <kelnui/dialog.h>
#include <kelnui/dlgtemplate.h>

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

void ShowTrackInfo(ui::Dialog& page, const TrackInfoControls& c, const CurTrackInfo_t& info,
                   const std::string& typeName);

}  // namespace project
