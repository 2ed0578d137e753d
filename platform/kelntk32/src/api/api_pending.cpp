// Entry points whose simulation is not built yet: the picture and
// multimedia conversions. Each fails with a text that names it, so no caller
// mistakes it for work done.

#include "core/calltrace.h"
#include "core/enginecore.h"
#include "core/errorrecord.h"

#include <kelntk32/engine.h>

using namespace keln::tk;

namespace {

// Each unbuilt entry point fails through run with TK_ERR_NOT_SIMULATED and its own name in the
// text. The call returns what fail returns.
int pending(TKError_t* err, const char* function) {
  return EngineCore::instance().run(function, err, [&](EngineState&) {
    return fail(err, TK_CLASS_ENGINE, TK_ERR_NOT_SIMULATED,
                format("%s: not simulated yet", function));
  });
}

}  // namespace

extern "C" {

int tk_ConvertMpegtoBmp(uint16_t mode, TKError_t* err, const char* src, const char* dst) {
  TK_TRACE(TA(mode), TA(src), TA(dst));
  // All the arguments are only traced, and none of them is checked.
  return pending(err, __func__);
}

int tk_ConvertBmptoMpeg(uint16_t mode, TKError_t* err, const char* src, const char* dst, uint32_t a,
                        int b, uint32_t c, int d) {
  TK_TRACE(TA(mode), TA(src), TA(dst), TA(a), TA(b), TA(c), TA(d));
  // The numeric arguments are traced and ignored.
  return pending(err, __func__);
}

int tk_ConvertJpegtoMpeg(uint16_t mode, TKError_t* err, const char* src, const char* dst,
                         uint32_t a, int b, uint32_t c, int d) {
  TK_TRACE(TA(mode), TA(src), TA(dst), TA(a), TA(b), TA(c), TA(d));
  // The numeric arguments are traced and ignored.
  return pending(err, __func__);
}

int tk_ConvertJpegToVCDPic(uint16_t mode, TKError_t* err, const char* src, const char* dst, int a,
                           int b, int c) {
  TK_TRACE(TA(mode), TA(src), TA(dst), TA(a), TA(b), TA(c));
  // The numeric arguments are traced and ignored.
  return pending(err, __func__);
}

int tk_ConvertBmpToVCDPic(uint16_t mode, TKError_t* err, const char* src, const char* dst, int a,
                          int b, int c) {
  TK_TRACE(TA(mode), TA(src), TA(dst), TA(a), TA(b), TA(c));
  // The numeric arguments are traced and ignored.
  return pending(err, __func__);
}

int tk_getmmfileinfo(uint16_t mode, TKError_t* err, const char* file, TKVideoDiscType discType,
                     TKVideoStandard standard, TKMMFileInfo* info) {
  TK_TRACE(TA(mode), TA(file), TA(discType), TA(standard), TA(info));
  // The disc type, standard and info record are traced only, so `info` is never written.
  return pending(err, __func__);
}

}  // extern "C"
