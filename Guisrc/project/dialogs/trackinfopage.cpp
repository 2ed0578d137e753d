/*
 * Builds the track information page's template and fills its controls from a track information
 * record. TrackInfoTemplate lays out one label and value line per figure, then the physical image
 * group. The page gets its control ids at construction and its record and type name through the
 * setters, then writes the figures once in OnInitDialog.
 */
#include <project/dialogs/trackinfopage.h>

#include <cstring>
#include <vector>

#include <app/common/apptexts.h>
#include <project/dialogs/projectdialogids.h>
#include <project/dialogs/volumesheetrules.h>

namespace project {

ui::DialogTemplate TrackInfoTemplate(int templateId, const TrackInfoControls& c) {
  using ui::Ctl;
  ui::DialogTemplate t{templateId, "Track information", 250, 170, ui::DS_CHILD, 8, {}};
  struct Line {
    int label, value, text;
    const char* english;
  };
  std::vector<Line> lines = {
      {c.numberLabel, c.number, IDS_TRKINFO_NUMBER, "Track number:"},
      {c.typeLabel, c.type, IDS_TRKINFO_TYPE, "Track type:"},
      {c.maxLabel, c.max, IDS_TRKINFO_MAX, "Maximum track size:"},
      {c.sizeLabel, c.size, IDS_TRKINFO_SIZE, "Track size:"},
      {c.freeLabel, c.free, IDS_TRKINFO_FREE, "Free space in track:"},
  };
  if (c.directories)
    lines.push_back({c.directoriesLabel, c.directories, IDS_TRKINFO_DIRECTORIES,
                     "Maximum number of directories:"});
  // Lines start at 8 and advance 14 each, so five lines end at 78 and the group box starts at 82;
  // with the folder count it starts at 96.
  int y = 8;
  for (const Line& l : lines) {
    t.controls.push_back({Ctl::Static, l.label, l.english, 8, y, 110, 10, 0, l.text});
    t.controls.push_back({Ctl::Static, l.value, "", 120, y, 122, 10, 0});
    y += 14;
  }
  y += 4;
  t.controls.push_back({Ctl::GroupBox, c.imageGroup, "Physical image information", 4, y, 242, 44, 0,
                        IDS_TRKINFO_IMAGE_GROUP});
  t.controls.push_back(
      {Ctl::Static, c.imageLabel, "Physical image:", 10, y + 12, 100, 10, 0, IDS_TRKINFO_IMAGE});
  t.controls.push_back(
      {Ctl::Edit, c.image, "", 120, y + 10, 120, 12, ui::WS_BORDER | ui::ES_READONLY});
  t.controls.push_back({Ctl::Static, c.sectorSizeLabel, "Physical image sector size:", 10, y + 28,
                        108, 10, 0, IDS_TRKINFO_SECTOR_SIZE});
  t.controls.push_back({Ctl::Static, c.sectorSize, "", 120, y + 28, 60, 10, 0});
  return t;
}

// The control ids are held by reference, so the struct passed in must outlive the page.
TrackInfoPage::TrackInfoPage(int templateId, const TrackInfoControls& controls)
    : ui::PropertyPage(templateId), controls_(controls) {
  SetTitle(app::UiText(IDS_TRACK_INFORMATION));
}

// Reads info_ and typeName_, so SetTrackInfo and SetTrackType must be called before the window is
// created; otherwise a zeroed record and an empty type are shown.
bool TrackInfoPage::OnInitDialog() {
  const TrackInfoControls& c = controls_;
  const CurTrackInfo_t& info = info_;
  ui::Dialog& page = *this;
  const std::string format = app::UiText(IDS_SECTOR_SIZE);
  page.SetDlgItemText(c.number, std::to_string(info.TrackNumber));
  page.SetDlgItemText(c.type, typeName_);
  page.SetDlgItemText(c.max, SectorSizeText(format, info.MaxSize));
  page.SetDlgItemText(c.size, SectorSizeText(format, info.TrackSize));
  page.SetDlgItemText(c.free, SectorSizeText(format, FreeSectors(info.MaxSize, info.TrackSize)));
  if (c.directories)
    page.SetDlgItemText(c.directories, std::to_string(info.MaxDirectories));
  // The image's name and sector size are filled only when the record has a file entry that is an
  // image file; otherwise their controls keep empty text and are disabled below.
  const bool image = info.HasFileEntry != 0 && info.ImageFileFlag != 0;
  if (image) {
    // strnlen bounds the name by the field's size, so a name filling the whole field without a
    // terminator is still read.
    page.SetDlgItemText(
        c.image, std::string(info.FileEntry, strnlen(info.FileEntry, sizeof info.FileEntry)));
    page.SetDlgItemText(c.sectorSize, std::to_string(info.PhysicalImageSectorSize));
  }
  for (int id : {c.imageGroup, c.imageLabel, c.sectorSize, c.sectorSizeLabel})
    page.EnableDlgItem(id, image);
  // The name only displays.
  page.EnableDlgItem(c.image, false);
  return true;
}

}  // namespace project
