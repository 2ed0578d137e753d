#pragma once
// The document's dialog factories over the project's real dialogs.
#include <cstdint>
#include <functional>
#include <string>

#include <project/dialogs/newprjdlg.h>
#include <project/model/documentdialogs.h>

namespace project {

// What the property sheets show of the application each time they open:
// its medium class (MEDIUM_...) and the display name of the project's type.
struct PropertySheetContext {
  int32_t mediaClass = 0;
  int32_t projectType = 0;
  std::string projectTypeName;
};

// `wizardContext` gives the wizard the settings, the settings file and the
// toolkit session each time it opens; `sheetContext` the property sheets
// what they show of the application.
DocumentDialogs MakeDocumentDialogs(std::function<NewProjectContext()> wizardContext,
                                    std::function<PropertySheetContext()> sheetContext = {});

}  // namespace project
