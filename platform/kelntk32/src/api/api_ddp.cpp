// Entry points: DDP image sets. They are written from volumes, external
// images, track lists and discs into folders, written to discs, read back and
// checked against their checksum files.

#include "core/calltrace.h"
#include "core/enginecore.h"
#include "core/errorrecord.h"
#include "jobs/ddpjobs.h"
#include "jobs/tracklists.h"

#include <kelntk32/engine.h>

using namespace keln::tk;

namespace {

// Null texts become empty strings, so the jobs always receive a std::string.
std::string text(const char* s) {
  return s ? s : "";
}

}  // namespace

extern "C" {

int tk_writeddpdir_handle(uint16_t mode, TKError_t* err, TKHandle volume, const char* destination,
                          const char* setName, uint32_t reserved) {
  TK_TRACE(TA(mode), TA(volume), TA(destination), TA(setName), TA(reserved));
  // A zero handle is refused before the job is reached, with a bad-handle error.
  if (!volume)
    return EngineCore::instance().run(__func__, err, [&](EngineState&) {
      return fail(err, TK_CLASS_ENGINE, TK_ERR_BAD_HANDLE,
                  "tk_writeddpdir_handle: needs an open volume: none was given");
    });
  // The two writeddpdir volume calls pick the source in opposite ways. Here the name is empty and
  // the handle is given; tk_writeddpdir_vol passes its name with handle 0.
  return jobs::writeSetFromVolume(__func__, err, "", volume, text(destination), text(setName));
}

int tk_writeddpdir_vol(uint16_t mode, TKError_t* err, const char* name, const char* destination,
                       const char* setName, uint32_t reserved) {
  TK_TRACE(TA(mode), TA(name), TA(destination), TA(setName), TA(reserved));
  return jobs::writeSetFromVolume(__func__, err, text(name), 0, text(destination), text(setName));
}

int tk_writeddpdir_ext(uint16_t mode, TKError_t* err, const char* file, uint16_t kind,
                       const char* destination, const char* setName, uint32_t reserved) {
  TK_TRACE(TA(mode), TA(file), TA(kind), TA(destination), TA(setName), TA(reserved));
  // An image file comes with no description flags, hence nullopt.
  return jobs::writeSetFromImage(__func__, err, text(file), kind, std::nullopt, text(destination),
                                 text(setName));
}

int tk_writeddpdir_descr(uint16_t mode, TKError_t* err, TKCDDescr_t* descr, const char* destination,
                         const char* setName, uint32_t reserved) {
  TK_TRACE(TA(mode), TA(descr), TA(destination), TA(setName), TA(reserved));
  // describedFile yields a path only for description records of the engine's own track lists; any
  // other record gets nullopt and is refused below.
  const std::optional<std::filesystem::path> sheet = jobs::describedFile(descr);
  if (!sheet)
    return EngineCore::instance().run(__func__, err, [&](EngineState&) {
      return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                  "tk_writeddpdir_descr: the record is not a track-list description of the "
                  "engine's");
    });
  // Unlike tk_writeddpdir_ext, the call passes on the record's DescrFlags together with the
  // track-list file.
  return jobs::writeSetFromImage(__func__, err, sheet->string(), 12, uint32_t{descr->DescrFlags},
                                 text(destination), text(setName));
}

int tk_cdtoddpdir(uint16_t mode, TKError_t* err, const char* destination, const char* setName,
                  int reserved, int rwSubcode, TKHandle source) {
  TK_TRACE(TA(mode), TA(destination), TA(setName), TA(reserved), TA(rwSubcode), TA(source));
  return jobs::writeSetFromDisc(__func__, err, source, text(destination), text(setName), rwSubcode);
}

int tk_writecd_ddp(uint16_t mode, TKError_t* err, int reserved1, const char* folder,
                   const char* file, uint32_t flags, TKHandle device, int nw, int reserved2) {
  TK_TRACE(TA(mode), TA(reserved1), TA(folder), TA(file), TA(flags), TA(device), TA(nw),
           TA(reserved2));
  // `nw` is passed on as a bool; neither reserved value reaches the job.
  return jobs::writeSetToDisc(__func__, err, device, text(folder), text(file), flags, nw != 0);
}

int tk_getddpinfo(uint16_t mode, TKError_t* err, uint32_t* flags, const char* folder,
                  const char* file) {
  TK_TRACE(TA(mode), TA(flags), TA(folder), TA(file));
  return jobs::readSetInfo(__func__, err, flags, text(folder), text(file));
}

int tk_verifyfilecrc(uint16_t mode, TKError_t* err, int kind, const char* file, const char* extra) {
  TK_TRACE(TA(mode), TA(kind), TA(file), TA(extra));
  // Only kind 1, a DDP image set, is accepted; every other kind fails before any file is read.
  if (kind != 1)
    return EngineCore::instance().run(__func__, err, [&](EngineState&) {
      return fail(
          err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
          format("tk_verifyfilecrc: kind %d is not a checksum kind (1: a DDP image set)", kind));
    });
  return jobs::verifyChecksums(__func__, err, text(file));
}

}  // extern "C"
