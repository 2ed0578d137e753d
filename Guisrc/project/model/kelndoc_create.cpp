// Creating volumes: a new project from the wizard, a video project without
// it, and a fixed-packet volume.
#include <project/model/kelndoc.h>

#include <app/common/apptexts.h>
#include <kelnapi/kelnapi.h>

#include <cstdlib>
#include <limits>
#include <optional>

#include <app/common/commonids.h>
#include <project/model/documentmessages.h>
#include <project/model/filedialogs.h>
#include <project/model/projectmodelids.h>
#include <project/model/projectrules.h>
#include <project/model/volumenames.h>

namespace project {

namespace {

bool isAudioOrMixed(int32_t type) {
  return type == 20 || IsMixedModeType(type);
}

}  // namespace

bool CKelnDoc::NewProject(std::string& volumePath) {
  CloseCurrentVolume();
  const bool made = NewVolume(GetProjectType(), volumePath);
  m_nProjectType = GetProjectType();
  return made;
}

bool CKelnDoc::NewVolume(int32_t projectType, std::string& volumePath) {
  if (IsProjectOpen()) {
    const int answer = ui_.ShowMessage(
        {GetUIText(IDS_ASK_CLOSE_PROJECT),
         app::FillText(GetUIText(app::IDS_TITLE_QUESTION), ui_.AppName()), ui::MB_YESNO});
    if (answer != ui::IDYES) {
      SetProjectOpen(true);
      m_nProjectType = projectType;
      return false;
    }
    CloseVolume(projectType);
    SetProjectOpen(false);
  }

  EnsureToolkitObjects();
  std::optional<NewProjectChoices> wizard;
  if (dialogs_.newProject)
    wizard = dialogs_.newProject(projectType);
  if (!wizard) {
    volumePath.clear();
    m_nProjectType = projectType;
    return false;
  }
  const NewProjectChoices& c = *wizard;
  const int32_t type = c.projectType;
  m_bOfflineFormatting = c.offlineFormatting;
  m_nMediumCapacity = c.mediumCapacity;
  const std::string fileName = c.name + ".VOL";
  // The path is handed out only once this attempt has made the volume: a
  // caller deletes what it names when the project does not open, and an
  // existing project of the same name is never that.
  volumePath.clear();

  if (c.trackMethod == 1 || c.trackMethod == 2) {
    m_pLockedRecorder = host_.LockSelectedRecorder();
    if (!m_pLockedRecorder) {
      ui_.ShowMessage({"Recorder is locked, cannot create a new image", "New Volume",
                       ui::MB_OK | ui::MB_ICONWARNING});
      return false;
    }
  }

  bool made = false;
  {
    // Fixed packets are formatted while the volume is made.
    const std::unique_ptr<UiScope> window =
        c.trackMethod == 2 ? ui_.ShowProgressWindow(21, GetUIText(IDS_PREPARING_PACKETS))
                           : ui_.ShowBusyWindow({"Newvol.avi", GetUIText(IDS_CREATE_VOLUME),
                                                 GetUIText(IDS_CREATING_VOLUME)});
    WaitCursor wait(ui_);
    TKError_t err{};
    // The engine makes the volume in its working folder: in another folder
    // than the one chosen it would not be where the project says it is.
    EngineFailureReport folderReport(ui_);
    const bool inFolder = m_pApi->mf_SetCurrentWorkingDirectory(c.folder.c_str(), &err) != 0;
    if (!inFolder)
      folderReport.Show(err, GetUIText(IDS_CREATE_VOLUME));
    SetProjectType(type);
    SetDefaultTrackType(type);
    if (m_pSession && inFolder) {
      EngineFailureReport report(ui_);
      made = m_pSession->mf_New(fileName.c_str(), c.mediumCapacity,
                                NewVolumeFlags(type, c.mediumCapacity), &err) != 0;
      if (made)
        volumePath = JoinFolder(c.folder, fileName);
      else
        report.Show(err, GetUIText(IDS_CREATE_VOLUME));
    }
    if (made) {
      if (isAudioOrMixed(type)) {
        CurVolumeParamsEx_t params{};
        EngineFailureReport report(ui_);
        if (m_pSession->mf_GetParams(&params, &err)) {
          params.WriteMethod = c.discAtOnce ? 1 : 0;
          // The project is made all the same; the user learns that its
          // write method is not the one chosen.
          if (!m_pSession->mf_SetParams(params, &err))
            report.Show(err, GetUIText(IDS_CREATE_VOLUME));
        }
      }
      if (type != 0 && type != 20 && type != 70 && m_pTrackImage) {
        TrackOptionChoices options{c.offlineFormatting, c.css, c.optimizeForAdding, c.padTo1GB};
        EngineFailureReport report(ui_);
        made = m_pTrackImage->mf_NewVirt(static_cast<TKTrackType>(m_nDefaultTrackType), 1,
                                         c.trackMethod, FirstTrackOptions(options),
                                         m_pLockedRecorder, &err) != 0;
        // A first track the engine refuses is said, and so is a name it
        // does not give that track.
        if (!made || !SetTrackVolumeIdentifier(c.name, &err))
          report.Show(err, GetUIText(IDS_CREATE_VOLUME));
      }
      // A mixed-mode project without its audio track is still a project.
      if (IsMixedModeType(type)) {
        EngineFailureReport report(ui_);
        if (!NewVirtualAudioTrack(2, 150, err))
          report.Show(err, GetUIText(IDS_CREATE_VOLUME));
      }
      SetProjectOpen(true);
    }
  }
  ui_.ClearStopRequest();

  if (c.bootable && m_pTrackImage) {
    TKError_t err{};
    if (!m_pTrackImage->mf_ImportBootImage(m_pTrackImage->mf_GetCommandMode(), &err,
                                           host_.BootImagePath().c_str(),
                                           static_cast<TKBootCDMediaType_t>(host_.BootMediaType())))
      ui_.ShowMessage(
          {"Import boot image failed", "Import Boot Image", ui::MB_OK | ui::MB_ICONWARNING});
  }
  m_nProjectType = type;
  return made;
}

// The empty audio track of a mixed-mode project, with its pause.
bool CKelnDoc::NewVirtualAudioTrack(uint16_t position, uint16_t pauseFrames, TKError_t& err) {
  if (!m_pTrackImage)
    return false;
  if (!m_pTrackImage->mf_NewVirt(TK_TRACK_AUDIO, position, 0, 0, m_pLockedRecorder, &err))
    return false;
  TrackParams_t params{};
  if (!m_pTrackImage->mf_GetParams(&params, &err))
    return false;
  params.PauseFrames = pauseFrames;
  const bool set = m_pTrackImage->mf_SetParams(params, &err) != 0;
  RefreshProject(true);
  return set;
}

bool CKelnDoc::NewVideoProject(bool dvd, const std::string& folder, const std::string& volumePath,
                               const std::string& capacity) {
  WaitCursor wait(ui_);
  EnsureToolkitObjects();
  m_bVideoTSImportArmed = !dvd;
  TKError_t err{};
  EngineFailureReport report(ui_);
  if (!m_pApi->mf_SetCurrentWorkingDirectory(folder.c_str(), &err)) {
    report.Show(err, GetUIText(IDS_CREATE_VOLUME));
    return false;
  }
  SetProjectType(dvd ? 6 : 70);
  SetDefaultTrackType(GetProjectType());
  if (!m_pSession)
    return false;
  const uint32_t sectors = static_cast<uint32_t>(std::strtoul(capacity.c_str(), nullptr, 10));
  if (!m_pSession->mf_New(volumePath.c_str(), sectors, dvd ? 1 : 0, &err)) {
    report.Show(err, GetUIText(IDS_CREATE_VOLUME));
    return false;
  }
  SetProjectOpen(true);
  bool made = true;
  if (dvd && m_pTrackImage) {
    made =
        m_pTrackImage->mf_NewVirt(TK_TRACK_VIDEO_ISO_UDF, 1, 0, 0x4, m_pLockedRecorder, &err) != 0;
    if (!made || !SetTrackVolumeIdentifier(volumePath, &err))
      report.Show(err, GetUIText(IDS_CREATE_VOLUME));
  }
  return made;
}

bool CKelnDoc::OpenFixedPacketVolume(CRecorder* lockedRecorder) {
  m_pLockedRecorder = lockedRecorder;
  return NewFixedPacketVolume();
}

bool CKelnDoc::NewFixedPacketVolume() {
  if (IsProjectOpen())
    return false;
  EnsureToolkitObjects();
  bool made = false;
  {
    std::string title = GetUIText(IDS_MENU_FILE_ADD_TO_FPW_DISC);
    std::erase(title, '&');
    const auto busy = ui_.ShowBusyWindow({"Newvol.avi", title, GetUIText(IDS_CREATING_VOLUME)});
    const std::string folder = WorkingDirectory();
    // No upper bound: the first free number from 001 on.
    const std::optional<int> number =
        FindFreeVolumeNumber(folder, FixedPacketName, 1, std::numeric_limits<int>::max() - 1);
    TKError_t err{};
    EngineFailureReport report(ui_);
    if (number && m_pSession && m_pSession->mf_New(FixedPacketName(*number).c_str(), 74, 1, &err)) {
      if (m_pTrackImage) {
        made = m_pTrackImage->mf_NewVirt(TK_TRACK_DATA_UDF, 1, 3, 0, m_pLockedRecorder, &err) != 0;
        if (!made || !SetTrackVolumeIdentifier("", &err))
          report.Show(err, title);
      }
      SetProjectOpen(true);
    } else if (number && m_pSession) {
      report.Show(err, title);
    }
  }
  ui_.ClearStopRequest();
  return made;
}

}  // namespace project
