/*
 * Fills a DocumentDialogs with lambdas, each of which builds one dialog or property sheet, runs it
 * modally and turns the outcome into what the document expects. For anything but OK that is an
 * empty optional or false; otherwise it is the dialog's result. The two context functions are
 * called each time the wizard or a sheet opens, not once here, so they report the application as
 * it is at that moment. An empty function gives a default-built context instead.
 */
#include <project/dialogs/projectdialogs.h>

#include <app/common/apptexts.h>
#include <app/common/typenames.h>

#include <project/dialogs/appenddlg.h>
#include <project/dialogs/cdtextdlg.h>
#include <project/dialogs/createnewtrackdlg.h>
#include <project/dialogs/extvolinfodlg.h>
#include <project/dialogs/isrceditdlg.h>
#include <project/dialogs/pauseeditdlg.h>
#include <project/dialogs/projectdialogids.h>
#include <project/dialogs/trackpropsheet.h>
#include <project/dialogs/volumepropsheet.h>

namespace project {

DocumentDialogs MakeDocumentDialogs(std::function<NewProjectContext()> wizardContext,
                                    std::function<PropertySheetContext()> sheetContext) {
  DocumentDialogs d;
  // Even after OK the wizard's Result can be empty; the caller then gets nullopt, the same as for
  // a cancel.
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
  // The caller's record is overwritten only on OK, so a cancel leaves it exactly as it was passed
  // in.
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
  d.cdText = [](int track, const TKCDTextDiscInfo_t& block, int trackCount,
                CCDTextDlg::StoreFunction store) {
    CCDTextDlg dlg(track, block, trackCount, std::move(store));
    return dlg.DoModal() == ui::IDOK;
  };
  // Negative ints become 0 before they reach the dialog's unsigned fields; for example, a minimum
  // of -5 becomes 0. The pause that comes back is either the starting value or one clamped between
  // the other two, all of which came in as non-negative ints, so the cast back to int keeps its
  // value.
  d.pause = [](int trackNumber, int pauseFrames, int minimum, int maximum) -> std::optional<int> {
    auto frames = [](int v) { return static_cast<uint32_t>(v < 0 ? 0 : v); };
    CPauseEditDlg dlg(trackNumber, frames(pauseFrames), frames(minimum), frames(maximum));
    if (dlg.DoModal() != ui::IDOK)
      return std::nullopt;
    return static_cast<int>(dlg.GetPause());
  };
  // The context is read when the sheet opens, so the medium class and type name match the project
  // as it is at that moment.
  d.volumeProperties = [sheetContext](CDiscSession* session, bool layerBreakFirst) {
    const PropertySheetContext context = sheetContext ? sheetContext() : PropertySheetContext{};
    CVolumePropSheet sheet(app::UiText(IDS_VOLUME) + " " + app::UiText(IDS_PROPERTIES),
                           context.mediaClass, context.projectTypeName, nullptr,
                           layerBreakFirst ? 1 : 0);
    sheet.SetSession(session);
    (void)sheet.Run();  // the sheet tells each failure itself
  };
  d.trackProperties = [sheetContext](CDiscTrackImage* track, CDiscSession* session, int32_t kind,
                                     bool settingsPages, bool mixedMode) {
    const PropertySheetContext context = sheetContext ? sheetContext() : PropertySheetContext{};
    std::string typeName;
    // A type without a name leaves the name empty, as the sheet then shows it.
    (void)app::TrackTypeName(kind, context.projectType, app::UiTextFunction(), &typeName);
    CTrackPropSheet sheet(track, app::UiText(IDS_TRACK) + " " + app::UiText(IDS_PROPERTIES), kind,
                          settingsPages, mixedMode, typeName);
    sheet.SetSession(session);
    (void)sheet.Run();  // the sheet tells each failure itself
  };
  return d;
}

}  // namespace project
