#pragma once
// The project document's host in the program: the application's project
// values, its toolkit session and settings, and the main frame's device
// table and project bar.
#include <project/model/documentdialogs.h>
#include <project/model/documenthost.h>

namespace shell {

// The one host of the program's documents.
project::DocumentHost& AppDocumentHost();

// The program's dialogs for a document: the wizard over the application's
// settings, settings file and toolkit session.
project::DocumentDialogs AppDocumentDialogs();

}  // namespace shell
