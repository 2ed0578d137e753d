// Bringing a host folder of DVD-Video or DVD-Audio files into the VIDEO_TS
// or AUDIO_TS folder of the current video track.
#include <project/model/kelndoc.h>

#include <app/callbacks/enginecallbacks.h>
#include <app/common/apptexts.h>
#include <app/progress/operationscope.h>
#include <app/shellutil/dirselectiondlg.h>
#include <kelnui/mainwnd.h>
#include <kelnui/services.h>
#include <kelnui/wnd.h>

#include <project/model/documentmessages.h>
#include <project/model/filedialogs.h>
#include <project/model/projectmodelids.h>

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

int ask(ui::Wnd* owner, int textId, ui::UINT icon) {
  ui::MessageBoxRequest request{GetUIText(textId), GetUIText(IDS_IMPORT_VIDEO_TS_FILES),
                                ui::MB_YESNO | icon};
  return ui::Services().messageBoxes->Show(owner ? owner->GetSafeHwnd() : nullptr, request);
}

}  // namespace

bool CKelnDoc::ImportVideoTS(const std::string& folder, ui::Wnd* owner, bool clear) {
  // Made right after a new DVD-Video project, the first request comes from
  // the project tree filling for the first time: it only arms the next.
  if (!m_bVideoTSImportArmed) {
    m_bVideoTSImportArmed = true;
    return true;
  }
  return ImportTS(true, folder, owner, clear);
}

bool CKelnDoc::ImportAudioTS(const std::string& folder, ui::Wnd* owner) {
  return ImportTS(false, folder, owner, true);
}

bool CKelnDoc::ImportTS(bool video, const std::string& givenFolder, ui::Wnd* owner, bool clear) {
  const ImportTexts& t = video ? kVideo : kAudio;
  if (!IsVideoTrack(GetCurrentTrack()))
    return false;
  std::string folder = givenFolder;
  const bool chosen = folder.empty();
  if (chosen) {
    app::CDirSelectionDlg chooser(GetUIText(t.chooserCaption), GetUIText(t.chooserPrompt), false,
                                  false, owner);
    if (chooser.DoModal() != ui::IDOK || chooser.GetSelectedDir().empty())
      return false;
    folder = chooser.GetSelectedDir();
  }

  bool import = true;
  bool clearFirst = false;
  if (IsImageDirectoryEmpty(t.folder)) {
    if (chosen) {
      // Clearing makes the whole track again; files of the track outside
      // the empty target folder (an earlier VIDEO_TS import) are kept.
      clearFirst = video ? clear : IsImageDirectoryEmpty("\\");
    } else {
      import = ask(owner, t.importQuestion, ui::MB_ICONQUESTION) == ui::IDYES;
    }
  } else {
    if (ask(owner, t.notEmpty, ui::MB_ICONWARNING) != ui::IDYES)
      return false;
    clearFirst = true;
  }

  bool imported = false;
  if (import) {
    TKError_t err{};
    {
      app::BusyWindowScope busy("Filecopy.avi", GetUIText(t.busyTitle), GetUIText(t.busyLine),
                                false, true, {}, owner);
      if (clearFirst) {
        busy.Window().SetText(GetUIText(IDS_CLEARING_CONTENTS), 0);
        if (!ClearTrackContents(GetCurrentTrack()))
          return false;
      }
      busy.Window().SetText(GetUIText(t.busyLine), 0);
      imported = ImportTSDirectory(folder, video, &err);
      busy.Window().SetText(GetUIText(t.lastLine), 0);
      ChangeDirectory(t.folder);
    }
    if (video && GetProjectType() == 9)
      SetActiveFileSystems(0, 0, 1);
    if (!imported)
      DocMessageBox(Owner::None, app::FillText(t.failureText, EngineErrorText(err)),
                    t.failureCaption, ui::MB_OK | ui::MB_ICONWARNING);
  }
  RefreshProject(false);
  RefreshListView();
  return imported;
}

bool CKelnDoc::ImportTSDirectory(const std::string& folder, bool video, TKError_t* err) {
  ChangeDirectory("\\");
  if (!m_pTrackImage || !m_pTrackImage->mf_IsValid())
    return false;
  return m_pTrackImage->mf_ImportTSDir(folder.c_str(), video ? 1 : 0, err) != 0;
}

void CKelnDoc::OnImportVideoTS() {
  ImportVideoTS({}, nullptr, true);
}

void CKelnDoc::OnImportAudioTS() {
  ui::Wnd* main = ui::GetMainWnd();
  if (!ImportAudioTS({}, main))
    return;
  app::EngineCallbacks* c = app::EngineCallbacks::Current();
  const std::string question = GetUIText(IDS_ASK_IMPORT_VIDEO_TOO);
  if (c && c->QuestionDialog(question.c_str(), 1, 0, nullptr) == 1)
    ImportVideoTS({}, main, false);
}

void CKelnDoc::OnUpdateImportVideoTS(ui::CmdUI& cmd) {
  const int32_t type = GetProjectType();
  cmd.Enable(IsVirtualTrack() && (type == 5 || type == 6 || type == 9));
}

void CKelnDoc::OnUpdateImportAudioTS(ui::CmdUI& cmd) {
  cmd.Enable(IsVirtualTrack() && GetProjectType() == 7);
}

}  // namespace project
