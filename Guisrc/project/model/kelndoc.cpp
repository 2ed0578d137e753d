// The document's life, its framework overrides and its command map.
#include <project/model/kelndoc.h>

#include <kelnapi/kelnapi.h>
#include <resource/commands.h>
#include <win/knownfolders.h>

#include <project/model/projectrules.h>

namespace project {

std::string DocumentHost::ProgramFolder() const {
  const auto folder = keln::win::programFolder();
  return folder ? folder->string() : std::string();
}

CKelnDoc::CKelnDoc(DocumentHost& host, DocumentUI& ui, DocumentDialogs dialogs)
    : host_(host), ui_(ui), dialogs_(std::move(dialogs)), m_pApi(host.Api()) {
  ClearVolumeInfo();
  ClearTrackInfo();
  ClearTrackParams();
  EnsureToolkitObjects();
  BuildCommandMap();
  RefreshProject(false);
}

// The volume is not closed here: the application closes it first.
CKelnDoc::~CKelnDoc() {
  m_pTrackImage.reset();
  m_pSession.reset();
  ReleaseLockedRecorder();
}

bool CKelnDoc::OnNewDocument() {
  return ui::Document::OnNewDocument();
}

void CKelnDoc::OnCloseDocument() {
  CloseVolume(GetProjectType());
  ui::Document::OnCloseDocument();
}

void CKelnDoc::EnsureToolkitObjects() {
  if (!m_pSession) {
    m_pSession = std::make_unique<CDiscSession>(m_pApi);
    m_pTrackImage.reset();
  }
  if (!m_pTrackImage)
    m_pTrackImage = std::make_unique<CDiscTrackImage>(m_pSession.get());
}

void CKelnDoc::ReleaseLockedRecorder() {
  if (m_pLockedRecorder) {
    host_.ReleaseRecorder(m_pLockedRecorder);
    m_pLockedRecorder = nullptr;
  }
}

void CKelnDoc::BuildCommandMap() {
  OnCommand(res::ID_PROJECT_CONVERT_TO_PHYSICAL, &CKelnDoc::OnConvertVolumeToPhysical);
  OnUpdateCommandUI(res::ID_PROJECT_CONVERT_TO_PHYSICAL, &CKelnDoc::OnUpdateVolumeOperation);
  OnCommand(res::ID_PROJECT_VERIFY, &CKelnDoc::OnVerifyVolume);
  OnUpdateCommandUI(res::ID_PROJECT_VERIFY, &CKelnDoc::OnUpdateVolumeOperation);
  OnUpdateCommandUI(res::ID_FILE_RUN_COMMAND, &CKelnDoc::OnUpdateRun);
  OnCommand(res::ID_VIEW_IMPORT_VIDEO_TS, &CKelnDoc::OnImportVideoTS);
  OnUpdateCommandUI(res::ID_VIEW_IMPORT_VIDEO_TS, &CKelnDoc::OnUpdateImportVideoTS);
  OnCommand(res::ID_VIEW_IMPORT_AUDIO_TS, &CKelnDoc::OnImportAudioTS);
  OnUpdateCommandUI(res::ID_VIEW_IMPORT_AUDIO_TS, &CKelnDoc::OnUpdateImportAudioTS);
  // ShowVolumeProperties answers true always: the sheet tells its own failures.
  OnCommand(res::ID_PROJECT_VOLUME_PROPERTIES, [this] { (void)ShowVolumeProperties(false); });
  OnUpdateCommandUI(res::ID_PROJECT_VOLUME_PROPERTIES,
                    [this](ui::CmdUI& cmd) { cmd.Enable(IsProjectOpen()); });
  OnCommand(res::ID_PROJECT_SETTINGS, [this] { (void)ShowVolumeProperties(false); });
  OnUpdateCommandUI(res::ID_PROJECT_SETTINGS, &CKelnDoc::OnUpdateProjectSettings);
}

// A disc image opened as a project (types 100 and 250) has no volume
// settings to show.
void CKelnDoc::OnUpdateProjectSettings(ui::CmdUI& cmd) {
  const int32_t type = GetProjectType();
  cmd.Enable(IsProjectOpen() && type != 100 && type != 250);
}

void CKelnDoc::OnUpdateVolumeOperation(ui::CmdUI& cmd) {
  cmd.Enable(IsProjectOpen() && HasVolumeOperations(GetProjectType()) && !IsPacketWrittenTrack());
}

// A Video CD project is not run as a batch of commands.
void CKelnDoc::OnUpdateRun(ui::CmdUI& cmd) {
  cmd.Enable(m_nProjectType != 70);
}

// Both say how they ended themselves.
void CKelnDoc::OnVerifyVolume() {
  if (IsProjectOpen())
    (void)VerifyVolume();
}

void CKelnDoc::OnConvertVolumeToPhysical() {
  if (IsProjectOpen())
    (void)ConvertVolumeToPhysical();
}

}  // namespace project
