/*
 * Checks the argument counts of the DDP and tape words and passes their words on to the engine.
 * The write words choose between the volume call and the image call by the source's extension.
 * VERIFYTP goes through the tape job code rather than a direct engine call.
 */
#include "commands/tapecommands.h"

#include "commands/commandargs.h"
#include "jobs/tapejobs.h"

#include <kelntk32/engine.h>

namespace keln::tk {

namespace {}  // namespace

int commandVerifyFileCrc(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 1, 1))
    return syntax(err, call, "the folder of a DDP image set");
  return tk_verifyfilecrc(call.mode, err, 1, call.words[1].c_str(), "");
}

int commandWriteDdpDir(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 3, 3))
    return syntax(err, call,
                  "a volume name or an image file (.cue, .tlf, .iso, .img), the destination "
                  "folder and the set's name");
  const std::string& source = call.words[1];
  // destination and name point into call.words, which lives until the engine call returns.
  const char* destination = call.words[2].c_str();
  const char* name = call.words[3].c_str();
  // imageKind gives zero for a name without a known image extension, and that name is then treated
  // as a volume. Any other kind selects the _ext call, so "album.cue" goes to tk_writeddpdir_ext.
  if (const uint16_t kind = imageKind(source))
    return tk_writeddpdir_ext(call.mode, err, source.c_str(), kind, destination, name, 0);
  return tk_writeddpdir_vol(call.mode, err, source.c_str(), destination, name, 0);
}

int commandWriteTp(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 1, 1))
    return syntax(err, call, "a volume name or an image file (.cue, .tlf, .iso, .img)");
  const std::string& source = call.words[1];
  if (const uint16_t kind = imageKind(source))
    return tk_writetape_ext(call.mode, err, source.c_str(), kind);
  return tk_writetape_vol(call.mode, err, source.c_str());
}

int commandVerifyTp(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 0, 0))
    return syntax(err, call, "no argument");
  // The command word itself, VERIFYTP, is handed to the job.
  return jobs::verifyTapeJob(call.words[0].c_str(), err);
}

int commandReadTape(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 1, 1))
    return syntax(err, call, "the folder the tape's files go to");
  return tk_readtape(call.mode, err, call.words[1].c_str());
}

}  // namespace keln::tk
