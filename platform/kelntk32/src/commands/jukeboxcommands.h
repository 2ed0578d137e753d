#pragma once
// Handlers of the jukebox command words; both reach the jukebox through the
// command's recorder, a drive of it.
//   JUKEINFO            writes one line per element: its number and whether
//                       it holds a medium.
//   MOVEMEDIUM FROM TO  moves a medium between two elements (slot i is
//                       i + 1, drive i is 1001 + i, the mailbox 2001).

#include "commands/commandtable.h"

namespace keln::tk {

int commandJukeInfo(const CommandCall& call, TKError_t* err);
int commandMoveMedium(const CommandCall& call, TKError_t* err);

}  // namespace keln::tk
