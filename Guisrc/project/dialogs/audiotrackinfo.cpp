/*
 * Declares the audio information page by feeding one table of control IDs both to the shared
 * track-information template and to TrackInfoPage, so the template's controls and the IDs the page
 * fills always match.
 */
#include <project/dialogs/audiotrackinfo.h>

#include <project/dialogs/projectdialogids.h>
#include <project/dialogs/trackinfopage.h>

namespace project {

const int CAudioTrackInfo::IDD = IDD_AUDIO_TRACK_INFO;

namespace {

const TrackInfoControls kControls{
    IDC_AUDINFO_NUMBER,      IDC_AUDINFO_NUMBER_LABEL, IDC_AUDINFO_TYPE,
    IDC_AUDINFO_TYPE_LABEL,  IDC_AUDINFO_MAX,          IDC_AUDINFO_MAX_LABEL,
    IDC_AUDINFO_SIZE,        IDC_AUDINFO_SIZE_LABEL,   IDC_AUDINFO_FREE,
    IDC_AUDINFO_FREE_LABEL,  IDC_AUDINFO_IMAGE_GROUP,  IDC_AUDINFO_IMAGE,
    IDC_AUDINFO_IMAGE_LABEL, IDC_AUDINFO_SECTOR_SIZE,  IDC_AUDINFO_SECTOR_SIZE_LABEL};
const ui::DialogTemplate kTemplate = TrackInfoTemplate(CAudioTrackInfo::IDD, kControls);
// Registers the template during static initialization.
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CAudioTrackInfo::CAudioTrackInfo() : TrackInfoPage(IDD, kControls) {}

}  // namespace project
