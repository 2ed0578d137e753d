#pragma once
// Handlers of the DDP and tape command words. Sources are named as WRITECD
// names them: a volume, or an image by its extension (".cue" Bin/Cue,
// ".tlf" a track-list file, ".iso"/".img" a data image).
//   VERIFYFILECRC FOLDER                  a DDP set against its checksum file
//   WRITEDDPDIR SOURCE DESTINATION NAME   a DDP set NAME in DESTINATION
//   WRITETP SOURCE                        the source to the open tape unit
//   VERIFYTP                              the tape against its checksums
//   READTAPE FOLDER                       the tape's files into FOLDER

#include "commands/commandtable.h"

namespace keln::tk {

int commandVerifyFileCrc(const CommandCall& call, TKError_t* err);
int commandWriteDdpDir(const CommandCall& call, TKError_t* err);
int commandWriteTp(const CommandCall& call, TKError_t* err);
int commandVerifyTp(const CommandCall& call, TKError_t* err);
int commandReadTape(const CommandCall& call, TKError_t* err);

}  // namespace keln::tk
