// Finishing and closing volumes: ending incremental writing, verifying,
// converting to physical images, the layer-break reminder, the property
// sheets and closing.
#include <project/model/kelndoc.h>

#include <app/common/apptexts.h>
#include <kelnapi/kelnapi.h>
#include <kelntk32/engine.h>

#include <app/common/commonids.h>
#include <project/model/documentmessages.h>
#include <project/model/filedialogs.h>
#include <project/model/projectmodelids.h>
#include <project/model/projectrules.h>
#include <project/model/shortenednames.h>

namespace project {

namespace {

bool isFileSelection(int32_t type) {
  return type == kProjectExternalImage || type == kProjectAudioDocument || type == kProjectOpening;
}

// A busy window whose progress bar and second line follow the engine.
BusyRequest followingBusy(const char* clip, const std::string& title, const std::string& line) {
  return {clip, title, line, true, false, kFollowTrackProgress | kFollowAction};
}

}  // namespace

void CKelnDoc::CloseCurrentVolume() {
  WaitCursor wait(ui_);
  CloseVolume(GetProjectType());
}

void CKelnDoc::CloseVolume(int32_t projectType) {
  if (IsProjectOpen() && m_pSession) {
    if (GetTrackCount() > 0 && GetCurrentTrackWriteKind() == 4) {
      const int answer = ui_.ShowMessage(
          {"Do you want to close the incrementally written track and session for the disc to be "
           "readable in a ROM device?\nWhen it is closed no additional data can be added anymore.",
           "Variable Packets Project", ui::MB_YESNO | ui::MB_ICONQUESTION});
      // A track that is not closed is said; the volume is saved either way.
      if (answer == ui::IDYES)
        (void)EndIncrementalWriting();
    }
    TKError_t err{};
    EngineFailureReport report(ui_);
    bool saved;
    {
      const std::string saving = app::FillText(GetUIText(IDS_SAVING_PROJECT), GetVolumeName());
      const auto busy = ui_.ShowBusyWindow(
          {"Openvol.avi", GetUIText(IDS_SAVE_PROJECT), saving, false, false, kFollowAction});
      saved = m_pSession->mf_Close(&err) != 0;
    }
    // The engine keeps a volume it could not save open and saves it again
    // when the engine stops; the user has to know that this save failed.
    if (!saved)
      report.Show(err, GetUIText(IDS_SAVE_PROJECT));
  } else if (HasVolumeOperations(projectType) && m_pSession && m_pSession->mf_GetHandle()) {
    TKError_t err{};
    EngineFailureReport report(ui_);
    if (!m_pSession->mf_Close(&err))
      report.Show(err, GetUIText(IDS_SAVE_PROJECT));
  }
  m_pTrackImage.reset();
  m_pSession.reset();
  m_bOverfull = false;
  SetProjectOpen(false);
  // The status bar's free space was the closed volume's.
  ui_.EngineStatus({}, kFreeSpaceStatusItem);
  RefreshProjectBar();
}

bool CKelnDoc::ConfirmCloseProject(int32_t projectType) {
  const int text = isFileSelection(projectType) ? IDS_ASK_DESELECT_FILE : IDS_ASK_CLOSE_SELECTED;
  const int answer = ui_.ShowMessage(
      {GetUIText(text), app::FillText(GetUIText(app::IDS_TITLE_QUESTION), ui_.AppName()),
       ui::MB_YESNO | ui::MB_ICONQUESTION});
  if (answer != ui::IDYES)
    return false;
  if (isFileSelection(projectType)) {
    ui_.EngineStatus({}, 1);
    return true;
  }
  if (!m_pSession)
    return false;
  WaitCursor wait(ui_);
  TKError_t err{};
  EngineFailureReport report(ui_);
  const bool closed = m_pSession->mf_Close(&err) != 0;
  if (!closed)
    report.Show(err, GetUIText(IDS_SAVE_PROJECT));
  return closed;
}

bool CKelnDoc::EndIncrementalWriting() {
  if (!m_pSession)
    return false;
  TKError_t err{};
  EngineFailureReport report(ui_);
  bool ended;
  {
    const auto progress = ui_.ShowProgressWindow(0, {});
    ended = m_pSession->mf_EndIPW(&err) != 0;
  }
  if (!ended)
    report.Show(err, GetUIText(app::IDS_PROGRESS_CLOSING_SESSION));
  return ended;
}

bool CKelnDoc::VerifyVolume() {
  if (!m_pSession)
    return false;
  TKError_t err{};
  EngineFailureReport report(ui_);
  bool verified;
  {
    const auto busy = ui_.ShowBusyWindow(followingBusy(
        "Verifyimage.avi", GetUIText(IDS_VERIFY_VOLUME), GetUIText(IDS_VERIFYING_VOLUME)));
    verified = m_pSession->mf_Verify(&err) != 0;
  }
  if (verified) {
    ui_.ShowMessage(
        {"The volume was verified: every source file is present, readable and of the "
         "size and modification time it had when it was added.",
         GetUIText(IDS_VERIFY_VOLUME),
         ui::MB_OK | ui::MB_ICONINFORMATION,
         {Owner::MainWindow}});
  } else {
    report.Show(err, GetUIText(IDS_VERIFY_VOLUME));
  }
  return verified;
}

bool CKelnDoc::ConvertVolumeToPhysical() {
  if (!m_pSession || !m_pTrackImage)
    return false;
  if (GetTrackCount() > 0) {
    const uint16_t current = GetCurrentTrack();
    TKError_t err{};
    CurTrackInfo_t first{};
    const bool firstVirtual = m_pTrackImage->mf_Open(1, &err) &&
                              m_pTrackImage->mf_GetInfo(&first, &err, KELN_MODE_OWN) &&
                              (first.TrackFlags & 1u) != 0;
    // A track that cannot be selected again leaves track 1 current: the
    // caches follow the engine, so nothing acts on the wrong track.
    if (current >= 1 && !m_pTrackImage->mf_Open(current, &err))
      RefreshTrackInfo();
    if (!firstVirtual) {
      ui_.ShowMessage(
          {"This type of volume cannot be converted to a physical image, it already "
           "contains a physical track",
           "Convert Volume To Physical Image",
           ui::MB_OK | ui::MB_ICONINFORMATION,
           {Owner::MainWindow}});
      return false;
    }
  }
  if (m_pApi && !ConfirmShortenedNames(ui_, *m_pApi, GetVolumeName(), NamesWrite::Images))
    return false;
  TKError_t err{};
  EngineFailureReport report(ui_);
  bool converted;
  {
    const auto busy = ui_.ShowBusyWindow(followingBusy(
        "Filecopy.avi", GetUIText(IDS_CONVERT_PROJECT), GetUIText(IDS_BUILDING_PHYSICAL)));
    // The images go to the project's own folder NAME.images under the
    // project's names, where they take the place of an earlier conversion's.
    converted = m_pSession->mf_ConvertToPhysical(&err, TK_WRITE_REPLACE) != 0;
  }
  if (!converted)
    report.Show(err, GetUIText(IDS_CONVERT_PROJECT));
  return converted;
}

bool CKelnDoc::RemindLayerBreak() {
  const uint32_t size = m_VolumeInfo.MaxSize;
  const int32_t type = GetProjectType();
  if (IsVirtualTrack() && (size == 4148992 || size == 4171712) &&
      (type == 5 || type == 6 || type == 9)) {
    const int answer = ui_.ShowMessage(
        {"For multi-layer DVD projects it is important that the layer break setting is "
         "correct.\nDo you want to verify the layer break setting before closing the project?",
         "Layer Break",
         ui::MB_YESNO,
         {Owner::MainWindow}});
    if (answer == ui::IDYES)
      (void)ShowVolumeProperties(true);  // always true: the sheet tells its own failures
  }
  return true;
}

bool CKelnDoc::ShowVolumeProperties(bool layerBreakFirst) {
  if (dialogs_.volumeProperties)
    dialogs_.volumeProperties(m_pSession.get(), layerBreakFirst);
  return true;
}

bool CKelnDoc::ShowTrackProperties(int32_t trackType, bool settingsPages) {
  if (dialogs_.trackProperties)
    dialogs_.trackProperties(m_pTrackImage.get(), m_pSession.get(), trackType, settingsPages,
                             IsMixedModeProject());
  return true;
}

}  // namespace project
