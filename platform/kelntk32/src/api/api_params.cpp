// Entry points: parameter records that the engine allocates, and the
// recorder and tape defaults.

#include "core/calltrace.h"
#include "core/enginecore.h"
#include "core/errorrecord.h"
#include "core/recordcalls.h"
#include "devices/recorderdevice.h"
#include "world/tapeparams.h"

#include <kelntk32/engine.h>

#include <map>
#include <memory>
#include <mutex>

using namespace keln::tk;

namespace {

// A record and the blocks it points to, allocated together. The records are
// the caller's until freed, so they outlive an engine stop.
struct RecParamsBlock {
  RecParamsEx_t rec{};
  SCSIParams_t interface {};
  MediumChangerParams_t changer{};
};
struct TapeParamsBlock {
  TKTapeParams_t rec{};
  SCSIParams_t interface {};
};

std::mutex g_allocMutex;
std::map<const void*, std::unique_ptr<RecParamsBlock>> g_recParams;
std::map<const void*, std::unique_ptr<TapeParamsBlock>> g_tapeParams;

}  // namespace

extern "C" {

int tk_allocate_recparams_ex(RecParamsEx_t** out) {
  TK_TRACE(TA(out));
  if (!out)
    return 0;
  auto block = std::make_unique<RecParamsBlock>();
  block->rec.Interface = &block->interface;
  block->rec.MediumChanger = &block->changer;
  RecParamsEx_t* rec = &block->rec;
  std::lock_guard lock(g_allocMutex);
  g_recParams.emplace(rec, std::move(block));
  *out = rec;
  return 1;
}

void tk_free_recparams_ex(RecParamsEx_t* rec) {
  TK_TRACE(TA(rec));
  std::lock_guard lock(g_allocMutex);
  // A pointer the engine did not hand out (or already took back) is ignored.
  g_recParams.erase(rec);
}

int tk_allocate_tapeparams(TKTapeParams_t** out) {
  TK_TRACE(TA(out));
  if (!out)
    return 0;
  auto block = std::make_unique<TapeParamsBlock>();
  block->rec.Interface = &block->interface;
  TKTapeParams_t* rec = &block->rec;
  std::lock_guard lock(g_allocMutex);
  g_tapeParams.emplace(rec, std::move(block));
  *out = rec;
  return 1;
}

void tk_free_tapeparams(TKTapeParams_t* rec) {
  TK_TRACE(TA(rec));
  std::lock_guard lock(g_allocMutex);
  g_tapeParams.erase(rec);
}

int tk_getcdrdefaults_ex(uint16_t mode, TKError_t* err, RecParamsEx_t* rec) {
  TK_TRACE(TA(mode), TA(rec));
  return readRecord(__func__, err, rec,
                    [](EngineState& s, RecParamsEx_t& r) { readRecParams(s.recorderDefaults, r); });
}

int tk_setcdrdefaults_ex(uint16_t mode, TKError_t* err, const RecParamsEx_t* rec) {
  TK_TRACE(TA(mode), TA(rec));
  return writeRecord(__func__, err, rec, [](EngineState& s, const RecParamsEx_t& r) {
    writeRecParams(r, s.recorderDefaults);
  });
}

int tk_gettapedefaults(uint16_t mode, TKError_t* err, TKTapeParams_t* rec) {
  TK_TRACE(TA(mode), TA(rec));
  return readRecord(__func__, err, rec,
                    [](EngineState& s, TKTapeParams_t& r) { readTapeParams(s.tapeDefaults, r); });
}

int tk_settapedefaults(uint16_t mode, TKError_t* err, const TKTapeParams_t* rec) {
  TK_TRACE(TA(mode), TA(rec));
  return writeRecord(__func__, err, rec, [](EngineState& s, const TKTapeParams_t& r) {
    writeTapeParams(r, s.tapeDefaults);
  });
}

}  // extern "C"
