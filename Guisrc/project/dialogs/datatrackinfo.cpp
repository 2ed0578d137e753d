/*
 * Defines the data track's information page by naming its seventeen control ids in one
 * TrackInfoControls record. That record goes both to TrackInfoTemplate, which builds the
 * registered dialog template, and to the TrackInfoPage base, so the template and the page share
 * the same ids.
 */
#include <project/dialogs/datatrackinfo.h>

#include <project/dialogs/projectdialogids.h>
#include <project/dialogs/trackinfopage.h>

namespace project {

const int CDataTrackInfo::IDD = IDD_DATA_TRACK_INFO;

namespace {

// Aggregate initialization is positional, so these ids must stay in the order of
// TrackInfoControls' fields.
const TrackInfoControls kControls{IDC_DATINFO_NUMBER,
                                  IDC_DATINFO_NUMBER_LABEL,
                                  IDC_DATINFO_TYPE,
                                  IDC_DATINFO_TYPE_LABEL,
                                  IDC_DATINFO_MAX,
                                  IDC_DATINFO_MAX_LABEL,
                                  IDC_DATINFO_SIZE,
                                  IDC_DATINFO_SIZE_LABEL,
                                  IDC_DATINFO_FREE,
                                  IDC_DATINFO_FREE_LABEL,
                                  IDC_DATINFO_IMAGE_GROUP,
                                  IDC_DATINFO_IMAGE,
                                  IDC_DATINFO_IMAGE_LABEL,
                                  IDC_DATINFO_SECTOR_SIZE,
                                  IDC_DATINFO_SECTOR_SIZE_LABEL,
                                  IDC_DATINFO_DIRECTORIES,
                                  IDC_DATINFO_DIRECTORIES_LABEL};
// kControls is defined earlier in this file, so it is initialized before the template is built
// from it.
const ui::DialogTemplate kTemplate = TrackInfoTemplate(CDataTrackInfo::IDD, kControls);
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CDataTrackInfo::CDataTrackInfo() : TrackInfoPage(IDD, kControls) {}

}  // namespace project
