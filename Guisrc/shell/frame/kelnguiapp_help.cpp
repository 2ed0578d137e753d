// The application's help commands (the user guide, the note on context
// help) and Delete Project.
#include <kelnapi/kelnapi.h>
#include <kelnui/services.h>
#include <project/model/filedialogs.h>

#include <QCoreApplication>

#include <chrono>
#include <filesystem>

#include <app/common/apptexts.h>
#include <app/common/product.h>
#include <app/common/textformat.h>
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
  return programFolder_ / "DOCS" / (std::string(app::kProductName) + " - User Guide.pdf");
}

void CKelnGuiApp::OnManual() {
  const std::string path = UserGuidePath().string();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    callbacks_.MessageDialog(app::FillText(app::UiText(IDS_GUIDE_MISSING), path).c_str(), 3, 2,
                             nullptr);
    return;
  }
  // The desktop's opener says by its end whether it found a program; one
  // that neither ends nor brings a window forward has shown nothing either.
  app::OpenWithDesktop(path, [path](app::DesktopOpen outcome) {
    CKelnGuiApp* keln = GetKelnApp();
    if (!keln || outcome == app::DesktopOpen::Shown)
      return;
    const auto waited = std::chrono::ceil<std::chrono::seconds>(app::DesktopOpenWait());
    const std::string text = outcome == app::DesktopOpen::Failed
                                 ? app::FillText(app::UiText(IDS_GUIDE_OPENER_FAILED), path)
                                 : app::FormatText(app::UiText(IDS_GUIDE_NOT_SHOWN),
                                                   {path, static_cast<int>(waited.count())});
    keln->Callbacks().MessageDialog(text.c_str(), 3, 2, nullptr);
  });
}

void CKelnGuiApp::OnContextSensitiveHelp() {
  ui::AfxMessageBox(app::UiText(IDS_CONTEXT_HELP_NOTE), ui::MB_OK | ui::MB_ICONINFORMATION,
                    app::UiText(IDS_CONTEXT_HELP));
}

void CKelnGuiApp::OnDeleteProject() {
  std::string filter = app::UiText(project::IDS_FILTER_PROJECT) + "|";
  int filterIndex = 1;
  std::string folder, path, text;
  (void)GetWorkingDirectory(folder);  // none: the dialog starts in its own folder
  std::vector<std::string> chosen;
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
  (void)SetInterruptRequest(false);  // clearing; the previous value is not needed
  if (mainFrame_)
    mainFrame_->ResetStatusTargets();
  if (const std::string message =
          DeleteProjectsMessage(result, app::UiText(IDS_PROJECT_FILES_KEPT));
      !message.empty())
    ui::AfxMessageBox(message, ui::MB_OK | ui::MB_ICONWARNING,
                      project::GetUIText(IDS_DELETE_PROJECT_FILES));
}

}  // namespace shell
