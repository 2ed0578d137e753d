// The application's help commands (the user guide, the note on context
// help) and Delete Project.
#include <kelnapi/kelnapi.h>
#include <kelnui/services.h>
#include <project/model/filedialogs.h>

#include <QCoreApplication>

#include <filesystem>

#include <app/common/apptexts.h>
#include <app/common/product.h>
#include <app/progress/operationscope.h>
#include <app/shellutil/desktopopen.h>
#include <project/model/projectmodelids.h>
#include <project/ui/windoweddocumentui.h>
#include <shell/frame/frameids.h>
#include <shell/frame/kelnguiapp.h>
#include <shell/frame/mainframe.h>
#include <shell/frame/projectfiles.h>

namespace shell {

std::filesystem::path CKelnGuiApp::UserGuidePath() const {
  // The guide is looked for as programFolder_/DOCS/"<product name> - User Guide.pdf".
  return programFolder_ / "DOCS" / (std::string(app::kProductName) + " - User Guide.pdf");
}

void CKelnGuiApp::OnManual() {
  const std::string path = UserGuidePath().string();
  std::error_code ec;
  // Zero means nothing to report; a string id is stored only when the guide is missing or cannot
  // be opened.
  int text = 0;
  // The error_code overload does not throw, so an unreadable folder counts as a missing guide.
  if (!std::filesystem::is_regular_file(path, ec))
    text = IDS_GUIDE_MISSING;
  else if (!app::OpenWithDesktop(path, "application/pdf"))
    text = IDS_GUIDE_NO_VIEWER;
  // The box shows the chosen text filled with the guide's path.
  if (text)
    callbacks_.MessageDialog(app::FillText(app::UiText(text), path).c_str(), 3, 2, nullptr);
}

void CKelnGuiApp::OnContextSensitiveHelp() {
  ui::AfxMessageBox(app::UiText(IDS_CONTEXT_HELP_NOTE), ui::MB_OK | ui::MB_ICONINFORMATION,
                    app::UiText(IDS_CONTEXT_HELP));
}

void CKelnGuiApp::OnDeleteProject() {
  std::string filter = app::UiText(project::IDS_FILTER_PROJECT) + "|";
  int filterIndex = 1;
  std::string folder, path, text;
  GetWorkingDirectory(folder);
  std::vector<std::string> chosen;
  // A cancelled dialog or an empty choice ends here, before any busy window opens.
  if (!project::ShowFileOpenDialog(project::ProgramDocumentUI(), project::OPEN_DELETE_PROJECT,
                                   folder, filter, filterIndex, path, text, chosen) ||
      chosen.empty())
    return;

  DeleteProjectsResult result;
  {
    app::BusyWindowScope busy("Filedel.avi", app::UiText(IDS_DELETE_PROJECT_FILES),
                              app::UiText(IDS_DELETING_PROJECT_FILES), false, true);
    app::CBusyDlg& window = busy.Window();
    result = DeleteProjectFiles(
        chosen,
        [this](const std::string& file, std::string& kept) {
          TKError_t err{};
          if (!api_ || !api_->mf_DeleteVolPath(file.c_str(), &err))
            return false;
          // A deleted volume's record names the image folder that stayed.
          kept = err.ErrorText;
          return true;
        },
        [this, &window] {
          // Between two projects the busy window's Cancel gets its turn.
          QCoreApplication::processEvents();
          return window.IsCancelled() || IsInterruptRequested();
        });
  }
  // A request set during deletion is cleared here so it does not stop the next command.
  SetInterruptRequest(false);
  if (mainFrame_)
    mainFrame_->ResetStatusTargets();
  // An empty message means nothing needs telling; otherwise one warning box sums up the result.
  if (const std::string message =
          DeleteProjectsMessage(result, app::UiText(IDS_PROJECT_FILES_KEPT));
      !message.empty())
    ui::AfxMessageBox(message, ui::MB_OK | ui::MB_ICONWARNING,
                      project::GetUIText(IDS_DELETE_PROJECT_FILES));
}

}  // namespace shell
