#pragma once
// The document's dialog factories over the project's real dialogs.
#include <functional>

#include <project/dialogs/newprjdlg.h>
#include <project/model/documentdialogs.h>

namespace project {

// `wizardContext` gives the wizard the settings, the settings file and the
// toolkit session each time it opens. The property sheets stay unset.
DocumentDialogs MakeDocumentDialogs(std::function<NewProjectContext()> wizardContext);

}  // namespace project
