#pragma once
// The command words of volumes, tracks and the files of a track. Each runs
// the engine's own volume calls on the command's volume handle: the one the
// caller passed, else the volume that NEWVOL, OPENVOL or SELVOL chose.

#include "commands/commandtable.h"

namespace keln::tk {

// One handler per word; the table in commandtable.cpp names them.
int commandNewVol(const CommandCall& call, TKError_t* err);
int commandOpenVol(const CommandCall& call, TKError_t* err);
int commandSelVol(const CommandCall& call, TKError_t* err);
int commandCloseVol(const CommandCall& call, TKError_t* err);
int commandDelVol(const CommandCall& call, TKError_t* err);
int commandVolInfo(const CommandCall& call, TKError_t* err);
int commandVolParm(const CommandCall& call, TKError_t* err);
int commandCdText(const CommandCall& call, TKError_t* err);
int commandEndIpw(const CommandCall& call, TKError_t* err);
int commandPhysVol(const CommandCall& call, TKError_t* err);
int commandVerVol(const CommandCall& call, TKError_t* err);
int commandNewTrk(const CommandCall& call, TKError_t* err);
int commandNewTrkExt(const CommandCall& call, TKError_t* err);
int commandSelTrk(const CommandCall& call, TKError_t* err);
int commandDelTrk(const CommandCall& call, TKError_t* err);
int commandTrkInfo(const CommandCall& call, TKError_t* err);
int commandTrkParm(const CommandCall& call, TKError_t* err);
int commandActiveFs(const CommandCall& call, TKError_t* err);
int commandBootImage(const CommandCall& call, TKError_t* err);
int commandImportVideoTs(const CommandCall& call, TKError_t* err);
int commandImportAudioTs(const CommandCall& call, TKError_t* err);
int commandPhysTrk(const CommandCall& call, TKError_t* err);
int commandVerTrk(const CommandCall& call, TKError_t* err);
int commandCd(const CommandCall& call, TKError_t* err);
int commandDir(const CommandCall& call, TKError_t* err);
int commandMkDir(const CommandCall& call, TKError_t* err);
int commandCopy(const CommandCall& call, TKError_t* err);
int commandCopyTree(const CommandCall& call, TKError_t* err);
int commandDelete(const CommandCall& call, TKError_t* err);
int commandDelTree(const CommandCall& call, TKError_t* err);
int commandRename(const CommandCall& call, TKError_t* err);
int commandChmod(const CommandCall& call, TKError_t* err);
int commandChown(const CommandCall& call, TKError_t* err);
int commandChgrp(const CommandCall& call, TKError_t* err);
int commandReadFile(const CommandCall& call, TKError_t* err);
int commandMp3ToWave(const CommandCall& call, TKError_t* err);

}  // namespace keln::tk
