// Bringing a host folder of DVD-Video or DVD-Audio files into the VIDEO_TS
// or AUDIO_TS folder of the current video track.
#include <project/model/kelndoc.h>

#include <strings.h>

#include <string>
#include <vector>

#include <app/common/apptexts.h>

#include <project/model/documentmessages.h>
#include <project/model/filedialogs.h>
#include <project/model/projectmodelids.h>
#include <project/model/treeextractor.h>

namespace project {

namespace {

struct ImportTexts {
  int chooserCaption, chooserPrompt, notEmpty, importQuestion, busyTitle, busyLine, lastLine;
  const char* folder;
  const char* failureCaption;
  const char* failureText;
};

const ImportTexts kVideo{IDS_VIDEO_TS_SELECTION,       IDS_CHOOSE_VIDEO_TS, IDS_VIDEO_TS_NOT_EMPTY,
                         IDS_ASK_IMPORT_VIDEO_TS,      IDS_IMPORT_VIDEO_TS, IDS_IMPORTING_VIDEO_TS,
                         IDS_SELECTING_VIDEO_TS,       "\\VIDEO_TS",        "Import VIDEO_TS",
                         "Import VIDEO_TS failed.\n%s"};
const ImportTexts kAudio{IDS_AUDIO_TS_SELECTION,       IDS_CHOOSE_AUDIO_TS, IDS_AUDIO_TS_NOT_EMPTY,
                         IDS_ASK_IMPORT_AUDIO_TS,      IDS_IMPORT_AUDIO_TS, IDS_IMPORTING_AUDIO_TS,
                         IDS_SELECTING_AUDIO_TS,       "\\AUDIO_TS",        "Import AUDIO_TS",
                         "Import AUDIO_TS failed.\n%s"};

int ask(DocumentUI& documentUi, const Owner& owner, int textId, ui::UINT icon) {
  return documentUi.ShowMessage(
      {GetUIText(textId), GetUIText(IDS_IMPORT_VIDEO_TS_FILES), ui::MB_YESNO | icon, owner});
}

}  // namespace

bool CKelnDoc::ImportVideoTS(const std::string& folder, const Owner& owner, bool clear) {
  // Made right after a new DVD-Video project, the first request comes from
  // the project tree filling for the first time: it only arms the next.
  if (!m_bVideoTSImportArmed) {
    m_bVideoTSImportArmed = true;
    return true;
  }
  return ImportTS(true, folder, owner, clear);
}

bool CKelnDoc::ImportAudioTS(const std::string& folder, const Owner& owner) {
  return ImportTS(false, folder, owner, true);
}

bool CKelnDoc::ImportTS(bool video, const std::string& givenFolder, const Owner& owner,
                        bool clear) {
  const ImportTexts& t = video ? kVideo : kAudio;
  if (!IsVideoTrack(GetCurrentTrack()))
    return false;
  std::string folder = givenFolder;
  const bool chosen = folder.empty();
  if (chosen) {
    folder = ui_.ChooseFolder({GetUIText(t.chooserCaption), GetUIText(t.chooserPrompt), owner});
    if (folder.empty())
      return false;
  }

  bool import = true;
  bool clearFirst = false;
  if (IsImageDirectoryEmpty(t.folder)) {
    if (chosen) {
      // Clearing makes the whole track again; files of the track outside
      // the empty target folder (an earlier VIDEO_TS import) are kept.
      clearFirst = video ? clear : IsImageDirectoryEmpty("\\");
      // Files the user put into the track besides the empty DVD folders
      // leave it only with the user's word.
      if (clearFirst && !HoldsOnlyEmptyDvdFolders()) {
        const int answer = ui_.ShowMessage({GetUIText(IDS_CLEAR_TRACK_WITH_FILES),
                                            GetUIText(IDS_IMPORT_VIDEO_TS_FILES),
                                            ui::MB_YESNOCANCEL | ui::MB_ICONWARNING, owner});
        if (answer != ui::IDYES && answer != ui::IDNO)
          return false;
        clearFirst = answer == ui::IDYES;
      }
    } else {
      import = ask(ui_, owner, t.importQuestion, ui::MB_ICONQUESTION) == ui::IDYES;
    }
  } else {
    if (ask(ui_, owner, t.notEmpty, ui::MB_ICONWARNING) != ui::IDYES)
      return false;
    clearFirst = true;
  }

  bool imported = false;
  if (import) {
    TKError_t err{};
    // Clearing is for the import's sake: a folder the import cannot take
    // (no DVD files, one unreadable) fails it with the track left as it was.
    const bool ready =
        !clearFirst || (m_pTrackImage && m_pTrackImage->mf_IsValid() &&
                        m_pTrackImage->mf_CheckTSDir(folder.c_str(), video ? 1 : 0, &err) != 0);
    if (ready) {
      const auto busy = ui_.ShowBusyWindow(
          {"Filecopy.avi", GetUIText(t.busyTitle), GetUIText(t.busyLine), false, true, 0, owner});
      if (clearFirst) {
        busy->SetLine(0, GetUIText(IDS_CLEARING_CONTENTS));
        if (!ClearTrackContents(GetCurrentTrack()))
          return false;
      }
      busy->SetLine(0, GetUIText(t.busyLine));
      imported = ImportTSDirectory(folder, video, &err);
      busy->SetLine(0, GetUIText(t.lastLine));
      // An import that failed may have made no folder: the track then
      // stays in its root, and the failure is said below.
      (void)ChangeDirectory(t.folder);
      // The tree goes to the imported folder, also from the track list, on
      // the track the files went into: a video track after the first
      // shows its own folder, never the first track's.
      ShowTrack(GetCurrentTrack(), t.folder + 1);
    }
    // A track that keeps its other file systems as well still holds every
    // file imported.
    if (ready && video && GetProjectType() == 9)
      (void)SetActiveFileSystems(0, 0, 1);
    if (!imported)
      ui_.ShowMessage({app::FillText(t.failureText, EngineErrorText(err)), t.failureCaption,
                       ui::MB_OK | ui::MB_ICONWARNING});
  }
  RefreshProject(false);
  RefreshListView();
  return imported;
}

bool CKelnDoc::HoldsOnlyEmptyDvdFolders() {
  const std::string current = GetCurrentDirectory();
  if (!ChangeDirectory("\\"))
    return false;
  // The listing first: looking into a folder moves the one listing position.
  std::vector<std::string> folders;
  bool onlyDvdFolders = true;
  FileInfo_t info{};
  for (bool more = GetFirstFile(info); more && onlyDvdFolders; more = GetNextFile(info)) {
    const std::string name = EntryName(info);
    onlyDvdFolders = info.IsDirectory && (strcasecmp(name.c_str(), "VIDEO_TS") == 0 ||
                                          strcasecmp(name.c_str(), "AUDIO_TS") == 0);
    folders.push_back("\\" + name);
  }
  for (std::size_t i = 0; onlyDvdFolders && i < folders.size(); ++i)
    onlyDvdFolders = IsImageDirectoryEmpty(folders[i]);
  // Back to the folder we came from, which is still there.
  (void)ChangeDirectory(current);
  return onlyDvdFolders;
}

bool CKelnDoc::ImportTSDirectory(const std::string& folder, bool video, TKError_t* err) {
  // A valid track always has its root; an invalid one is refused below.
  (void)ChangeDirectory("\\");
  if (!m_pTrackImage || !m_pTrackImage->mf_IsValid())
    return false;
  return m_pTrackImage->mf_ImportTSDir(folder.c_str(), video ? 1 : 0, err) != 0;
}

// The imports say how they ended themselves.
void CKelnDoc::OnImportVideoTS() {
  (void)ImportVideoTS({}, {}, true);
}

void CKelnDoc::OnImportAudioTS() {
  const Owner main{Owner::MainWindow};
  if (!ImportAudioTS({}, main))
    return;
  if (ui_.EngineQuestion(GetUIText(IDS_ASK_IMPORT_VIDEO_TOO), 1, 0) == 1)
    (void)ImportVideoTS({}, main, false);
}

void CKelnDoc::OnUpdateImportVideoTS(ui::CmdUI& cmd) {
  const int32_t type = GetProjectType();
  cmd.Enable(IsVirtualTrack() && (type == 5 || type == 6 || type == 9));
}

void CKelnDoc::OnUpdateImportAudioTS(ui::CmdUI& cmd) {
  cmd.Enable(IsVirtualTrack() && GetProjectType() == 7);
}

}  // namespace project
