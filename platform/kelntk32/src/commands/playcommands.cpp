/*
 * Plays audio for the PLAYWAVE, PLAYMP3 and PLAYTRACK words. Both handlers end in play, which
 * hands a file path to the sound output together with a callback that checks the engine's user
 * interrupt. It then turns the way playback ended into a log line or an error code. PLAYTRACK
 * first reads the track into a WAV file in the state folder's jobs folder, plays that file, and
 * removes it when the handler returns.
 */
#include "commands/playcommands.h"

#include <kelnaw32/remover.h>

#include "audio/soundoutput.h"
#include "commands/commandargs.h"
#include "core/enginecore.h"

#include <kelntk32/engine.h>

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace keln::tk {

namespace fs = std::filesystem;

namespace {

int play(const CommandCall& call, const std::string& file, const std::string& what,
         TKError_t* err) {
  std::string error;
  const audio::PlayEnd end = audio::playAudioFile(
      file, audio::outputDeviceName(), [] { return EngineCore::instance().userInterrupt() != 0; },
      error);
  const std::string& word = call.words[0];
  switch (end) {
    case audio::PlayEnd::Done:
      EngineCore::instance().writeLine(word + ": played " + what);
      return 1;
    case audio::PlayEnd::Stopped:
      return fail(err, TK_CLASS_ENGINE, TK_ERR_INTERRUPTED,
                  format("%s: playing %s stopped on request", word.c_str(), what.c_str()));
    case audio::PlayEnd::BadFile:
      return fail(err, TK_CLASS_ENGINE, TK_ERR_AUDIO,
                  format("%s: %s", word.c_str(), error.c_str()));
    case audio::PlayEnd::NoOutput:
      // NoOutput leaves the switch and reaches the sound-output error below. So does any value the
      // switch does not name.
      break;
  }
  return fail(err, TK_CLASS_ENGINE, TK_ERR_SOUND_OUTPUT,
              format("%s: %s cannot be played: %s", word.c_str(), what.c_str(), error.c_str()));
}

}  // namespace

int commandPlayFile(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 1, 1))
    return syntax(err, call, call.words[0] == "PLAYMP3" ? "an MP3 file" : "a WAV file");
  fs::path file;
  if (!workingPath(call, call.words[1], file, err))
    return 0;
  return play(call, file.string(), file.string(), err);
}

int commandPlayTrack(const CommandCall& call, TKError_t* err) {
  uint16_t track = 0;
  if (!arguments(call, 1, 1) || !number(call.words[1], track) || track == 0)
    return syntax(err, call, "a track number");
  // The track is read as a WAV file of the job folder, played, and removed.
  fs::path jobs;
  // The state folder is read inside run, which hands the lambda the engine state. The track read
  // and the playback both happen after run returns.
  if (!EngineCore::instance().run(call.words[0].c_str(), err, [&](EngineState& s) {
        jobs = s.stateFolder / "jobs";
        return 1;
      }))
    return 0;
  std::error_code ec;
  // ec keeps create_directories from throwing, and its value is not checked. A folder that could
  // not be made shows up when tk_readtrack writes into it.
  fs::create_directories(jobs, ec);
  const fs::path wav =
      jobs / ("play-" + std::to_string(::getpid()) + "-" + std::to_string(call.handle) + ".wav");
  // The guard is built before tk_readtrack, so the file is removed on every return: a failed read,
  // a failed play, or success.
  struct Remove {
    fs::path file;
    // The job folder's own file; one that stays goes with the folder's sweep.
    ~Remove() { (void)keln::removeFile(file); }
  } remove{wav};
  if (!tk_readtrack(call.mode, err, wav.c_str(), track, 0, 3, 0, call.handle, 0, 0))
    return 0;
  return play(call, wav.string(), "track " + std::to_string(track), err);
}

}  // namespace keln::tk
