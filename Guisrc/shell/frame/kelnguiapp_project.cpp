// The application's project commands: new, open, open image, append,
// fixed-packet append, close and the project window that shows the open
// project. One project at a time: a document that did not open a project
// is closed at once, so no empty project window remains.
#include <kelnui/doctemplate.h>
#include <kelnui/mdichildwnd.h>
#include <kelnui/services.h>
#include <project/model/kelndoc.h>
#include <project/model/projectrules.h>
#include <project/print/printframe.h>
#include <project/views/datachildframe.h>
#include <resource/commands.h>

#include <QWidget>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/dialogs/messagetitle.h>
#include <project/model/projectmodelids.h>
#include <shell/frame/kelnguiapp.h>
#include <shell/frame/mainframe.h>

namespace shell {

void CKelnGuiApp::BuildProjectCommandMap() {
  OnCommand(res::ID_FILE_NEW_PROJECT, &CKelnGuiApp::OnNewProject);
  OnCommand(res::ID_FILE_OPEN_PROJECT, &CKelnGuiApp::OnOpenProject);
  OnCommand(res::ID_FILE_OPEN_DISC_IMAGE, &CKelnGuiApp::OnOpenImage);
  OnCommand(res::ID_FILE_APPEND_SESSION, &CKelnGuiApp::OnAppendSession);
  OnCommand(res::ID_FILE_CLOSE_PROJECT, &CKelnGuiApp::OnCloseProject);
  OnCommand(res::ID_FILE_DELETE_PROJECT, &CKelnGuiApp::OnDeleteProject);
  OnCommand(res::ID_FILE_ADD_TO_FPW_DISC, &CKelnGuiApp::OnAppendFPW);
  OnCommand(res::ID_HELP_UPDATES, &CKelnGuiApp::OnUpdates);
  OnCommand(res::ID_HELP_MANUAL, &CKelnGuiApp::OnManual);
  OnCommand(ui::ID_HELP, &CKelnGuiApp::OnManual);
  OnCommand(res::ID_HELP_CONTEXT_HELP, &CKelnGuiApp::OnContextSensitiveHelp);
}

project::CKelnDoc* CKelnGuiApp::CreateProjectDocument() {
  if (!docTemplate_)
    return nullptr;
  ui::Document* made = docTemplate_->CreateNewDocument();
  auto* doc = dynamic_cast<project::CKelnDoc*>(made);
  if (!doc || !doc->OnNewDocument()) {
    if (made)
      docTemplate_->CloseDocument(made);
    return nullptr;
  }
  if (documentDialogs_)
    doc->Dialogs() = *documentDialogs_;
  return doc;
}

void CKelnGuiApp::GiveUpProject(project::CKelnDoc* doc) {
  if (doc && docTemplate_)
    docTemplate_->CloseDocument(doc);
}

bool CKelnGuiApp::ShowProject(project::CKelnDoc* doc) {
  if (!doc || !docTemplate_ || !mainFrame_)
    return false;
  QWidget* main = mainFrame_->GetSafeHwnd();
  if (main)
    main->setUpdatesEnabled(false);
  ui::MDIChildWnd* frame = docTemplate_->CreateNewFrame(doc);
  if (main)
    main->setUpdatesEnabled(true);
  if (!frame) {
    GiveUpProject(doc);
    return false;
  }
  mainFrame_->RelabelMenus(mainFrame_->MenuBar());
  if (main)
    main->repaint();
  docTemplate_->InitialUpdateFrame(frame, doc, false);
  frame->ActivateFrame(3);
  // The panes split the frame as it now stands, and the file list takes the keys.
  if (auto* data = dynamic_cast<project::CDataChildFrame*>(frame)) {
    data->SplitColumnsEvenly();
    data->SetActiveView(data->ListPaneView(), true);
  }
  doc->RefreshProject(true);
  SetProjectWindowTitle(frame, doc);
  return true;
}

void CKelnGuiApp::SetProjectWindowTitle(ui::MDIChildWnd* frame, project::CKelnDoc* doc) {
  if (!frame || !doc)
    return;
  frame->SetWindowText(app::FillText("Volume: %s", doc->GetVolumeName()));
}

// The menu commands: the document and the wizard tell each failure
// themselves, and a cancelled choice needs no word.
void CKelnGuiApp::OnNewProject() {
  (void)NewProject(GetProjectType());
}

bool CKelnGuiApp::NewProject(int32_t projectType) {
  SetProjectType(projectType);
  project::CKelnDoc* doc = CreateProjectDocument();
  if (!doc)
    return false;
  // The document names a volume here only when this attempt created it, so
  // a failed create never takes an existing project of the same name.
  std::string made;
  const bool ok = doc->NewProject(made);
  if (IsProjectOpen() && ok)
    return ShowProject(doc);
  GiveUpProject(doc);
  if (!made.empty() && api_) {
    TKError_t err{};
    // A volume that cannot be deleted stays in the working folder under its
    // own name, where the user finds it among the projects.
    (void)api_->mf_DeleteVolPath(made.c_str(), &err);
  }
  return false;
}

bool CKelnGuiApp::OpenProjectOfType(int32_t projectType) {
  return OpenProjectOfType(projectType, commandLine_.path);
}

bool CKelnGuiApp::OpenProjectOfType(int32_t projectType, const std::string& path) {
  project::CKelnDoc* doc = CreateProjectDocument();
  if (!doc)
    return false;
  SetProjectType(projectType);
  doc->RefreshProject(true);
  const bool ok = doc->OpenProjectFile(path);
  if (IsProjectOpen() && ok)
    return ShowProject(doc);
  GiveUpProject(doc);
  return false;
}

bool CKelnGuiApp::ReopenProject(const std::string& volumePath) {
  if (IsProjectOpen())
    return true;
  return !volumePath.empty() && OpenProjectOfType(project::kProjectOpening, volumePath + ".vol");
}

void CKelnGuiApp::OnOpenProject() {
  (void)OpenProjectOfType(project::kProjectOpening);  // as OnNewProject
}

void CKelnGuiApp::OnOpenImage() {
  (void)OpenPhysicalImage();  // as OnNewProject
}

bool CKelnGuiApp::OpenPhysicalImage() {
  return OpenProjectOfType(project::kProjectExternalImage);
}

bool CKelnGuiApp::OpenProjectOrImage(bool image) {
  return image ? OpenPhysicalImage() : OpenProjectOfType(project::kProjectOpening);
}

void CKelnGuiApp::OnAppendSession() {
  (void)AppendToDisc(0, 0, nullptr);  // as OnNewProject
}

bool CKelnGuiApp::AppendToDisc(int, int, CRecorder* recorder) {
  project::CKelnDoc* doc = CreateProjectDocument();
  if (!doc)
    return false;
  SetProjectOpen(doc->AppendToVolume(recorder));
  if (IsProjectOpen())
    return ShowProject(doc);
  GiveUpProject(doc);
  return false;
}

void CKelnGuiApp::OnAppendFPW() {
  if (IsProjectOpen()) {
    const int answer = ui::AfxMessageBox(app::UiText(project::IDS_ASK_CLOSE_PROJECT), ui::MB_YESNO,
                                         app::MessageTitle(app::IDS_TITLE_QUESTION));
    if (answer != ui::IDYES)
      return;
    // The open project goes with its window: its volume is closed first.
    if (docTemplate_)
      if (auto* open = dynamic_cast<project::CKelnDoc*>(docTemplate_->GetFirstDocument()))
        GiveUpProject(open);
  }
  devices::CDeviceManager* table = mainFrame_ ? mainFrame_->DeviceTable() : nullptr;
  int reason = 0;
  CRecorder* recorder = table ? table->LockSelectedRecorder(&reason) : nullptr;
  if (!recorder) {
    ui::AfxMessageBox("Recorder is locked, cannot create a new image",
                      ui::MB_OK | ui::MB_ICONWARNING, "New Volume");
    return;
  }
  project::CKelnDoc* doc = CreateProjectDocument();
  if (!doc) {
    (void)table->ReleaseRecorder(recorder, false);  // locked just now: it runs no job
    return;
  }
  SetProjectType(project::kProjectOpening);
  doc->RefreshProject(true);
  const bool ok = doc->OpenFixedPacketVolume(recorder);
  // The document holds the recorder from here and gives it back, without
  // closing it, when it goes: at once when the volume did not open.
  // A project whose window cannot be made is given up inside ShowProject.
  if (IsProjectOpen() && ok)
    (void)ShowProject(doc);
  else
    GiveUpProject(doc);
}

void CKelnGuiApp::OnCloseProject() {
  if (!docTemplate_)
    return;
  // The project's window is the active one: the one project's document
  // closes with it.
  if (ui::Document* doc = docTemplate_->GetFirstDocument())
    docTemplate_->CloseDocument(doc);
}

void CKelnGuiApp::CloseCurrentProject() {
  auto* doc =
      docTemplate_ ? dynamic_cast<project::CKelnDoc*>(docTemplate_->GetFirstDocument()) : nullptr;
  if (doc && !doc->RemindLayerBreak())
    return;
  OnCloseProject();
}

bool CKelnGuiApp::PrepareImageCopy(std::string& volumePath, std::string& imagePath,
                                   std::string& description) {
  if (IsProjectOpen())
    return false;
  project::CKelnDoc* doc = CreateProjectDocument();
  if (!doc)
    return false;
  SetProjectType(project::kProjectExternalImage);
  doc->RefreshProject(true);
  const bool ok = doc->OpenExternalImageWithDialog(volumePath, imagePath, description);
  const bool open = IsProjectOpen();
  GiveUpProject(doc);
  return ok && open;
}

void CKelnGuiApp::OpenPrintWindow(const std::string& folder, const std::string& name,
                                  const std::string& trackText, const std::string& secondText) {
  printFrame_ = project::OpenPrintWindow(folder, name, trackText, secondText,
                                         mainFrame_ ? mainFrame_->MainWindow() : nullptr);
  printWindow_ = printFrame_ ? printFrame_->Window() : nullptr;
}

}  // namespace shell
