#pragma once
// How the project's views report a change the engine refused: the
// program's sentence about the entry or track, then the engine's own text,
// unless the engine already showed a message of its own meanwhile.
#include <kelntk32/records.h>
#include <kelnui/wintypes.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ui {
class Wnd;
}

namespace project {

class CKelnDoc;

// `sentence` is a UI text with one %s, filled with `subject`; `shownBefore`
// is the count of engine messages shown before the change was tried;
// `icon` the box's icon (an MB_ICON... flag).
void ReportEngineFailure(CKelnDoc& doc, ui::Wnd* owner, int sentence, const std::string& subject,
                         const std::string& caption, const TKError_t& err, uint64_t shownBefore,
                         unsigned icon = ui::MB_ICONEXCLAMATION);

// After files of a track were copied again from their sources: names those
// kept as they were (CKelnDoc::ReloadDirectoryFiles), once; nothing when
// every one was copied.
void ReportNotReloaded(CKelnDoc& doc, ui::Wnd* owner, const std::vector<std::string>& kept);

}  // namespace project
