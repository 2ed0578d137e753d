// Opening volumes: a volume file, a foreign image wrapped in a volume, and
// a session appended to the disc in a recorder.
#include <project/model/kelndoc.h>

#include <app/common/apptexts.h>
#include <app/common/filedialogflags.h>
#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>

#include <filesystem>
#include <optional>

#include <project/model/documentmessages.h>
#include <project/model/externalimage.h>
#include <project/model/filedialogs.h>
#include <project/model/projectmodelids.h>
#include <project/model/projectrules.h>
#include <project/model/volumedirinfo.h>
#include <project/model/volumenames.h>

namespace project {

namespace {

constexpr int kWrapperProbeLimit = 1000000;

}  // namespace

bool CKelnDoc::OpenProjectFile(const std::string& volumePath) {
  CloseCurrentVolume();
  SetDefaultTrackType(GetProjectType());
  const bool opened = OpenVolume(GetProjectType(), volumePath);
  m_nProjectType = GetProjectType();
  return opened;
}

bool CKelnDoc::OpenVolume(int32_t projectType, const std::string& volumePath) {
  if (IsProjectOpen() && !ConfirmCloseProject(projectType))
    return false;

  std::string path = volumePath;
  if (path.empty()) {
    std::string filter, text;
    std::vector<std::string> paths;
    int index = 0;
    BuildFileDialogFilter(
        projectType == kProjectExternalImage ? FILTER_EXTERNAL_IMAGE : FILTER_PROJECT, filter,
        index);
    if (!ShowFileOpenDialog(ui_, OPEN_PROJECT, WorkingDirectory(), filter, index, path, text,
                            paths)) {
      SetProjectOpen(false);
      return false;
    }
  }

  EnsureToolkitObjects();
  const auto busy =
      ui_.ShowBusyWindow({"Openvol.avi", GetUIText(IDS_OPEN), GetUIText(IDS_OPENING_VOLUME)});
  if (projectType == kProjectExternalImage) {
    std::string description, wrapper;
    const bool opened = OpenExternalImage(path, description, wrapper);
    if (opened)
      SetProjectOpen(true);
    return opened;
  }

  // The type while the file is opened, which a failed open takes back: it
  // is kept in the settings and would be the next project's type.
  const int32_t previousType = GetProjectType();
  SetProjectType(kProjectOpeningVolume);
  std::string folder, name;
  // A path without a folder or an extension still gives its name; an empty
  // folder leaves the engine's working one.
  (void)SplitVolumePath(path, folder, name);
  TKError_t err{};
  // The engine opens volumes of its working folder: in another one it
  // would find another volume of the same name, or none.
  if (!folder.empty()) {
    EngineFailureReport folderReport(ui_);
    if (!m_pApi->mf_SetCurrentWorkingDirectory(folder.c_str(), &err)) {
      folderReport.Show(err, GetUIText(IDS_OPEN));
      SetProjectType(previousType);
      return false;
    }
  }
  if (!m_pSession) {
    SetProjectType(previousType);
    return false;
  }
  _TKVDirVolumeInfo_t entry{};
  const std::string fileName = std::filesystem::path(path).filename().string();
  VolumeLookup lookup = VolumeLookup::NotFound;
  if (!FindVolumeDirInfo(ui_, *m_pApi, entry, JoinFolder(WorkingDirectory(), fileName), &lookup)) {
    // The engine leaves a file it cannot read as a volume out of its list
    // (its log says why): a damaged volume, or a file that is none.
    if (lookup == VolumeLookup::NotFound)
      ui_.ShowMessage({app::FillText(GetUIText(IDS_NOT_A_VOLUME), path), GetUIText(IDS_OPEN),
                       ui::MB_OK | ui::MB_ICONEXCLAMATION});
    SetProjectType(previousType);
    return false;
  }
  m_pLockedRecorder = NeedsLockedRecorder(entry) ? host_.LockSelectedRecorder() : nullptr;

  EngineFailureReport report(ui_);
  bool opened = m_pSession->mf_Open(name.c_str(), nullptr, &err) != 0;
  SetProjectOpen(opened);
  if (!opened) {
    report.Show(err, GetUIText(IDS_OPEN));
    SetProjectType(previousType);
    return false;
  }
  CurVolumeInfo_t info{};
  // The volume is open either way; one the engine cannot describe keeps
  // the type it has until the next refresh reads it.
  const bool described = m_pSession->mf_GetInfo(&info, &err, KELN_MODE_OWN) != 0;
  if (!described)
    report.Show(err, GetUIText(IDS_OPEN));
  if (info.TrackCount >= 1 && m_pTrackImage) {
    // A volume whose first track the engine does not select is closed
    // again by the caller: the user learns why it did not open.
    opened = m_pTrackImage->mf_Open(1, &err) != 0;
    if (!opened) {
      report.Show(err, GetUIText(IDS_OPEN));
      SetProjectType(previousType);
    }
  } else if (described && info.TrackCount == 0) {
    SetProjectType(0);
  }
  return opened;
}

bool CKelnDoc::OpenExternalImageWithDialog(std::string& wrapperPath, std::string& imagePath,
                                           std::string& description) {
  CloseCurrentVolume();
  SetDefaultTrackType(kProjectExternalImage);
  FileChoice choice;
  choice.filter = GetUIText(IDS_FILTER_EXTERNAL_IMAGE);
  choice.initialDir = WorkingDirectory();
  choice.flags = app::OFN_HIDEREADONLY | app::OFN_FILEMUSTEXIST | app::OFN_EXPLORER;
  const FileAnswer answer = ui_.ChooseFiles(choice);
  if (answer.paths.empty() || answer.paths.front().empty())
    return false;
  const std::string chosen = answer.paths.front();
  const bool opened = OpenExternalImage(chosen, description, wrapperPath);
  if (opened)
    SetProjectOpen(true);
  imagePath = chosen;
  return opened;
}

bool CKelnDoc::OpenExternalImage(const std::string& imagePath, std::string& description,
                                 std::string& wrapperPath) {
  // A CUE sheet taken as an image was written as a track of its own text.
  // It describes a Bin/Cue image, which the Bin/Cue write takes as a whole.
  if (IsCueSheetName(imagePath)) {
    ui_.ShowMessage({app::FillText(GetUIText(IDS_CUE_SHEET_NOT_IMAGE), imagePath),
                     GetUIText(IDS_OPEN_IMAGE_TITLE), ui::MB_OK | ui::MB_ICONEXCLAMATION});
    SetExtImageType(-1);
    return false;
  }
  ExtImageGuess guess;
  TKTrackType type = TK_TRACK_DATA;
  guess.detected = CKELNApi::mf_AutoDetectForeignTrackImageFile(
                       imagePath.c_str(), &type, &guess.sectorSize, &guess.mediaFlags) != 0;
  guess.trackType = type;
  ExtVolInfo answer = PresetExtVolInfo(imagePath, guess);
  if (!dialogs_.externalImage || !dialogs_.externalImage(answer)) {
    SetExtImageType(-1);
    return false;
  }
  if (!CreateWrapperVolume(imagePath, answer, description, wrapperPath)) {
    SetExtImageType(-1);
    return false;
  }
  return true;
}

bool CKelnDoc::CreateWrapperVolume(const std::string& imagePath, ExtVolInfo& answer,
                                   std::string& description, std::string& wrapperPath) {
  EnsureToolkitObjects();
  const ExtWrapperPlan plan = PlanExternalWrapper(answer);
  const std::string folder = WorkingDirectory();
  const std::optional<int> number =
      FindFreeVolumeNumber(folder, ExternalWrapperName, 0, kWrapperProbeLimit);
  if (!number || !m_pSession)
    return false;
  const std::string name = ExternalWrapperName(*number);
  wrapperPath = JoinFolder(folder, name + ".vol");

  TKError_t err{};
  EngineFailureReport report(ui_);
  const std::string caption = GetUIText(IDS_OPEN_IMAGE_TITLE);
  if (!m_pSession->mf_New(name.c_str(), plan.capacity, plan.volumeFlags, &err)) {
    report.Show(err, caption);
    return false;
  }
  if (!m_pTrackImage ||
      !m_pTrackImage->mf_NewExt(imagePath.c_str(), static_cast<TKTrackType>(plan.trackType), 1,
                                plan.sectorSize, plan.pregap, 0, 0, plan.trackMode, &err)) {
    report.Show(err, caption);
    TKError_t ignored{};
    // The failure shown is the one that counts; a wrapper that cannot be
    // deleted stays in the working folder under its own name.
    (void)m_pSession->mf_Delete(&ignored);
    return false;
  }
  if (plan.dualLayer) {
    CurVolumeParamsEx_t params{};
    // The image opens either way; the user learns the layer break was not
    // taken.
    if (m_pSession->mf_GetParams(&params, &err) && ApplyLayerBreak(answer, params) &&
        !m_pSession->mf_SetParams(params, &err))
      report.Show(err, caption);
  }
  description = ExternalImageDescription(plan);
  return true;
}

bool CKelnDoc::AppendToVolume(CRecorder* recorder) {
  WaitCursor wait(ui_);
  EnsureToolkitObjects();
  m_pLockedRecorder = recorder ? recorder : host_.LockSelectedRecorder();
  if (!m_pLockedRecorder) {
    ui_.ShowMessage(
        {"Recorder is locked, cannot append", "Append to Volume", ui::MB_OK | ui::MB_ICONWARNING});
    return false;
  }
  bool appended = false;
  TKDiscInfoEx_t disc{};
  TKError_t err{};
  std::optional<AppendTarget> target;
  {
    // No disc, or one that cannot be read: nothing to append to, and the
    // engine says why.
    EngineFailureReport report(ui_);
    if (!m_pLockedRecorder->mf_DiscInfo(&disc, &err, 0, KELN_MODE_OWN))
      report.Show(err, "Append to Volume");
    else if (dialogs_.append)
      target = dialogs_.append(m_pLockedRecorder);
  }
  if (target) {
    const auto busy = ui_.ShowBusyWindow(
        {"Append.avi", GetUIText(IDS_READ_CONTENTS), GetUIText(IDS_READING_CONTENTS)});
    GenParams_t gen{};
    // Parameters that were not read are not handed back as zeros below.
    const bool genRead = m_pApi->mf_GetGenParams(&gen, &err) != 0;
    // Settings the host cannot give keep the engine's: the append goes on.
    if (genRead)
      (void)host_.LoadGenParams(&gen);
    EngineFailureReport report(ui_);
    appended =
        m_pSession && m_pSession->mf_AppendCustom(target->sessionValue, target->trackValue,
                                                  target->volumeName.c_str(), target->trackType,
                                                  m_pLockedRecorder, &err) != 0;
    if (!appended)
      report.Show(err, "Append to Volume");
    RefreshProject(false);
    if (m_TrackInfo.TrackType == TK_TRACK_DATA_UDF) {
      gen.AddRockRidgeInfo = 0;
      gen.DefaultUID = 0;
      gen.DefaultGID = 0;
      gen.DefaultFileMode = 365;
      gen.DefaultDirMode = 365;
    }
    // The session is appended either way; files added to it would take
    // other defaults than the settings give, and the user is told.
    if (genRead && !m_pApi->mf_SetGenParams(&gen, &err))
      report.Show(err, "Append to Volume");
    RefreshProject(false);
  }
  ReleaseLockedRecorder();
  return appended;
}

bool CKelnDoc::AppendSession() {
  CloseCurrentVolume();
  const bool appended = AppendToVolume(nullptr);
  SetProjectOpen(appended);
  return appended;
}

}  // namespace project
