// Entry points whose simulation is not built yet: DDP image sets written to
// discs, the tape and DDP writes, the picture conversions. Each fails with a
// text that names it, so no caller mistakes it for work done.

#include "core/calltrace.h"
#include "core/enginecore.h"
#include "core/errorrecord.h"

#include <kelntk32/engine.h>

using namespace keln::tk;

namespace {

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
  return pending(err, __func__);
}

int tk_ConvertBmptoMpeg(uint16_t mode, TKError_t* err, const char* src, const char* dst, uint32_t a,
                        int b, uint32_t c, int d) {
  TK_TRACE(TA(mode), TA(src), TA(dst), TA(a), TA(b), TA(c), TA(d));
  return pending(err, __func__);
}

int tk_ConvertJpegtoMpeg(uint16_t mode, TKError_t* err, const char* src, const char* dst,
                         uint32_t a, int b, uint32_t c, int d) {
  TK_TRACE(TA(mode), TA(src), TA(dst), TA(a), TA(b), TA(c), TA(d));
  return pending(err, __func__);
}

int tk_ConvertJpegToVCDPic(uint16_t mode, TKError_t* err, const char* src, const char* dst, int a,
                           int b, int c) {
  TK_TRACE(TA(mode), TA(src), TA(dst), TA(a), TA(b), TA(c));
  return pending(err, __func__);
}

int tk_ConvertBmpToVCDPic(uint16_t mode, TKError_t* err, const char* src, const char* dst, int a,
                          int b, int c) {
  TK_TRACE(TA(mode), TA(src), TA(dst), TA(a), TA(b), TA(c));
  return pending(err, __func__);
}

int tk_getmmfileinfo(uint16_t mode, TKError_t* err, const char* file, TKVideoDiscType discType,
                     TKVideoStandard standard, TKMMFileInfo* info) {
  TK_TRACE(TA(mode), TA(file), TA(discType), TA(standard), TA(info));
  return pending(err, __func__);
}

int tk_writetape_handle(uint16_t mode, TKError_t* err, TKHandle volume) {
  TK_TRACE(TA(mode), TA(volume));
  return pending(err, __func__);
}

int tk_writetape_vol(uint16_t mode, TKError_t* err, const char* name) {
  TK_TRACE(TA(mode), TA(name));
  return pending(err, __func__);
}

int tk_writetape_ext(uint16_t mode, TKError_t* err, const char* file, uint16_t kind) {
  TK_TRACE(TA(mode), TA(file), TA(kind));
  return pending(err, __func__);
}

int tk_writetape_descr(uint16_t mode, TKError_t* err, TKCDDescr_t* descr) {
  TK_TRACE(TA(mode), TA(descr));
  return pending(err, __func__);
}

int tk_cdtotape(uint16_t mode, TKError_t* err, int fromDrive, const char* name, int rwSubcode,
                TKHandle source) {
  TK_TRACE(TA(mode), TA(fromDrive), TA(name), TA(rwSubcode), TA(source));
  return pending(err, __func__);
}

int tk_readtape(uint16_t mode, TKError_t* err, const char* folder) {
  TK_TRACE(TA(mode), TA(folder));
  return pending(err, __func__);
}

}  // extern "C"
