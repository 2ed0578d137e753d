#pragma once
// Handlers of the recorder command words.
//   INITCDR      [RECORDER]: opens the recorder RECORDER names (bus:target
//                or its drive text); without it the one the context record's
//                interface block names (ParseCommand with a RecParamsEx_t),
//                else the one the host chose (tk_setcommandrecorder, which
//                may be none), else the one at the recorder defaults' address.
//                It becomes the recorder of the device commands that come
//                without a handle (batches).
//   EXITCDR      closes that recorder.
//   SETCDRPARMS  KEY VALUE: one parameter of the recorder; booleans take
//                TRUE or FALSE, numbers a decimal value.

#include "commands/commandtable.h"

namespace keln::tk {

int commandInitCdr(const CommandCall& call, TKError_t* err);
int commandExitCdr(const CommandCall& call, TKError_t* err);
int commandSetCdrParms(const CommandCall& call, TKError_t* err);

}  // namespace keln::tk
