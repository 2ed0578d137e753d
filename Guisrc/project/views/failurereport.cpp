/*
 * Builds the message boxes the project views show for changes the engine refused and for files
 * kept unreloaded, all through the document's UI.
 */
#include <project/views/failurereport.h>

#include <app/common/apptexts.h>
#include <project/model/kelndoc.h>
#include <project/views/projectviewids.h>

namespace project {

void ReportEngineFailure(CKelnDoc& doc, ui::Wnd* owner, int sentence, const std::string& subject,
                         const std::string& caption, const TKError_t& err, uint64_t shownBefore,
                         unsigned icon) {
  std::string text = app::FillText(app::UiText(sentence), subject);
  // The engine's text is appended only when the engine showed no message since shownBefore and its
  // error text is not empty. Example: a count of 5 before and 6 now means the engine already
  // spoke, so only the sentence shows.
  if (doc.UI().EngineMessagesShown() == shownBefore && err.ErrorText[0] != '\0')
    text += std::string("\n\n") + err.ErrorText;
  doc.UI().ShowMessage({text, caption, ui::MB_OK | icon, Owner::Of(owner)});
}

void ReportNotReloaded(CKelnDoc& doc, ui::Wnd* owner, const std::vector<std::string>& kept) {
  if (kept.empty())
    return;
  std::string names;
  // Joins the names one per line, with no leading newline. The box's caption is the application's
  // name.
  for (const std::string& name : kept)
    names += (names.empty() ? "" : "\n") + name;
  doc.UI().ShowMessage({app::FillText(app::UiText(IDS_NOT_RELOADED), names), doc.UI().AppName(),
                        ui::MB_OK | ui::MB_ICONWARNING, Owner::Of(owner)});
}

}  // namespace project
