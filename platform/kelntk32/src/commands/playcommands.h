#pragma once
// The play words: a WAV or MP3 file, or an audio track of the recorder's
// disc, played through the engine's sound output (audio/soundoutput.h).

#include "commands/commandtable.h"

namespace keln::tk {

// PLAYWAVE FILE and PLAYMP3 FILE (a relative FILE in the working folder).
int commandPlayFile(const CommandCall& call, TKError_t* err);
// PLAYTRACK N: audio track N of the disc in the recorder.
int commandPlayTrack(const CommandCall& call, TKError_t* err);

}  // namespace keln::tk
