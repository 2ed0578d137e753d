#pragma once
// Handlers of the disc command words. Each runs on the command's recorder
// (ParseCommandHandle's device, else the one INITCDR opened) and waits for
// its job; files and volumes are named as the engine's calls take them.
//   WRITECD SOURCE [TEST]   a volume, or an image: ".cue" Bin/Cue, ".tlf" a
//                           track-list file, ".iso"/".img" a data image, a
//                           folder a DDP image set
//   ESTIMATE VOLUME         the volume's sectors against the disc
//   READCD FILE [FOLDER]    the disc to a track list, or ".iso"/".img" one image
//   READTRACK N FILE [WAV]  one track, its sectors or (WAV) a WAV file
//   READSECTOR N [FILE]     one sector, to FILE or as hexadecimal to the log
//   COPYCD TARGET [TEST]    this recorder's disc to the disc in the recorder
//                           TARGET ("bus:target" or its drive text)
//   ERASECD [QUICK|FULL]    ERASESESSION  ERASETRACK  FORMAT  FIXATION
//   SESSION NAME [TYPE [SESSION TRACK]]   a volume for a new session

#include "commands/commandtable.h"

namespace keln::tk {

int commandWriteCd(const CommandCall& call, TKError_t* err);
int commandEstimate(const CommandCall& call, TKError_t* err);
int commandReadCd(const CommandCall& call, TKError_t* err);
int commandReadTrack(const CommandCall& call, TKError_t* err);
int commandReadSector(const CommandCall& call, TKError_t* err);
int commandCopyCd(const CommandCall& call, TKError_t* err);
int commandEraseCd(const CommandCall& call, TKError_t* err);
int commandEraseSession(const CommandCall& call, TKError_t* err);
int commandEraseTrack(const CommandCall& call, TKError_t* err);
int commandFormat(const CommandCall& call, TKError_t* err);
int commandFixation(const CommandCall& call, TKError_t* err);
int commandSession(const CommandCall& call, TKError_t* err);

}  // namespace keln::tk
