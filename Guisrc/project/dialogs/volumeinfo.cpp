/*
 * Builds the information page's dialog template in code and registers it, then fills the page's
 * read-only value fields from the volume record and the type name. SetVolumeInfo and SetVolumeType
 * must be called before the page's window is created, because OnInitDialog reads info_ and
 * volumeType_ once and never refreshes them.
 */
#include <project/dialogs/volumeinfo.h>

#include <kelnui/dlgtemplate.h>

#include <cstring>

#include <app/common/apptexts.h>
#include <project/dialogs/projectdialogids.h>
#include <project/dialogs/volumesheetrules.h>

namespace project {

const int CVolumeInfo::IDD = IDD_VOLUME_INFO;

namespace {

using ui::Ctl;

ui::DialogTemplate makeTemplate() {
  ui::DialogTemplate t{CVolumeInfo::IDD, "Volume information", 250, 130, ui::DS_CHILD, 8, {}};
  const struct Line {
    int label, value, text;
    const char* english;
  } lines[] = {
      {IDC_VOLINFO_NAME_LABEL, IDC_VOLINFO_NAME, IDS_VOLINFO_NAME, "Volume name:"},
      {IDC_VOLINFO_SESSION_LABEL, IDC_VOLINFO_SESSION, IDS_VOLINFO_SESSION, "Session number:"},
      {IDC_VOLINFO_TRACKS_LABEL, IDC_VOLINFO_TRACKS, IDS_VOLINFO_TRACKS, "Number of tracks:"},
      {IDC_VOLINFO_TYPE_LABEL, IDC_VOLINFO_TYPE, IDS_VOLINFO_TYPE, "Volume type:"},
      {IDC_VOLINFO_MAX_LABEL, IDC_VOLINFO_MAX, IDS_VOLINFO_MAX, "Maximum volume size:"},
      {IDC_VOLINFO_SIZE_LABEL, IDC_VOLINFO_SIZE, IDS_VOLINFO_SIZE, "Volume size:"},
      {IDC_VOLINFO_FREE_LABEL, IDC_VOLINFO_FREE, IDS_VOLINFO_FREE, "Free space in volume:"},
  };
  // Each row sits 16 units below the one before it. The seven rows start at y 10, 26 and so on up
  // to 106, and the last one ends at 116, inside the page's height of 130.
  int y = 10;
  for (const Line& l : lines) {
    t.controls.push_back({Ctl::Static, l.label, l.english, 8, y, 90, 10, 0, l.text});
    // The value field starts empty and gets its text in OnInitDialog. SS_NOPREFIX shows an
    // ampersand in a volume name as written.
    t.controls.push_back({Ctl::Static, l.value, "", 100, y, 142, 10, ui::SS_NOPREFIX});
    y += 16;
  }
  return t;
}

// The template is built once, during static initialisation, and registered under the page's IDD.
const ui::DialogTemplate kTemplate = makeTemplate();
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CVolumeInfo::CVolumeInfo() : ui::PropertyPage(IDD) {
  SetTitle(app::UiText(IDS_VOLUME_INFORMATION));
}

bool CVolumeInfo::OnInitDialog() {
  const std::string format = app::UiText(IDS_SECTOR_SIZE);
  SetDlgItemText(IDC_VOLINFO_NAME,
                 std::string(info_.VolumeName, strnlen(info_.VolumeName, sizeof info_.VolumeName)));
  // A session number of 0 is shown as 1.
  SetDlgItemText(IDC_VOLINFO_SESSION, std::to_string(ShownSessionNumber(info_.SessionNumber)));
  SetDlgItemText(IDC_VOLINFO_TRACKS, std::to_string(info_.TrackCount));
  SetDlgItemText(IDC_VOLINFO_TYPE, volumeType_);
  SetDlgItemText(IDC_VOLINFO_MAX, SectorSizeText(format, info_.MaxSize));
  SetDlgItemText(IDC_VOLINFO_SIZE, SectorSizeText(format, info_.VolumeSize));
  // The free space comes from FreeSectors over the maximum and current sizes. It is shown in the
  // same megabytes-and-sectors form as the other two sizes.
  SetDlgItemText(IDC_VOLINFO_FREE,
                 SectorSizeText(format, FreeSectors(info_.MaxSize, info_.VolumeSize)));
  return true;
}

}  // namespace project
