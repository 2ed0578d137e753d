#include <project/dialogs/projectdialogs.h>

#include <project/dialogs/appenddlg.h>
#include <project/dialogs/createnewtrackdlg.h>
#include <project/dialogs/extvolinfodlg.h>
#include <project/dialogs/isrceditdlg.h>
#include <project/dialogs/pauseeditdlg.h>

namespace project {

DocumentDialogs MakeDocumentDialogs(std::function<NewProjectContext()> wizardContext) {
  DocumentDialogs d;
  d.newProject = [wizardContext](int32_t type) -> std::optional<NewProjectChoices> {
    CNewPrjDlg dlg(type, wizardContext ? wizardContext() : NewProjectContext{});
    if (dlg.DoModal() != ui::IDOK || !dlg.Result())
      return std::nullopt;
    return dlg.Result()->choices;
  };
  d.append = [](CRecorder* recorder) -> std::optional<AppendTarget> {
    CAppendDlg dlg(recorder);
    if (dlg.DoModal() != ui::IDOK)
      return std::nullopt;
    return dlg.GetAppendTarget();
  };
  d.externalImage = [](ExtVolInfo& info) {
    CExtVolInfoDlg dlg(info);
    if (dlg.DoModal() != ui::IDOK)
      return false;
    info = dlg.Info();
    return true;
  };
  d.createNewTrack = [](bool cdOnlyKindsHidden, int initialChoice) -> std::optional<int> {
    CCreateNewTrackDlg dlg(cdOnlyKindsHidden, initialChoice);
    if (dlg.DoModal() != ui::IDOK)
      return std::nullopt;
    return dlg.Choice();
  };
  d.isrc = [](int trackNumber, const std::string& current) -> std::optional<std::string> {
    CISRCEditDlg dlg(trackNumber, current);
    if (dlg.DoModal() != ui::IDOK)
      return std::nullopt;
    return dlg.GetISRC();
  };
  d.pause = [](int trackNumber, int pauseFrames, int minimum, int maximum) -> std::optional<int> {
    auto frames = [](int v) { return static_cast<uint32_t>(v < 0 ? 0 : v); };
    CPauseEditDlg dlg(trackNumber, frames(pauseFrames), frames(minimum), frames(maximum));
    if (dlg.DoModal() != ui::IDOK)
      return std::nullopt;
    return static_cast<int>(dlg.GetPause());
  };
  return d;
}

}  // namespace project
