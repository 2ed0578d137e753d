// Entry points: the DVD-Video and Video CD authoring calls. The engine does
// not make video streams; it takes each call into the volume, in order, so
// that the calls come back with the volume.

#include "api/volumecalls.h"

#include <cstring>

using namespace keln::tk;
using namespace keln::tk::api;

namespace {

// Keeps one authoring call in the open volume named by `volume`. The lambda runs on the volume
// that onVolume hands it and passes the call's name and `args` to recordAuthoring, which keeps
// them in the volume's authoring list in call order. The lambda itself cannot fail, so the result
// is 1 whenever onVolume runs it.
template <typename... Args>
int keep(const char* function, TKError_t* err, TKHandle volume,
         std::initializer_list<TraceArg> args) {
  return onVolume(function, err, volume, [&](OpenVolume& v, VolumeCall&) {
    recordAuthoring(v, function, args);
    return 1;
  });
}

}  // namespace

extern "C" {

// The char* arguments b, d and e are kept in the volume as texts: TK_TRACE records them as buffer
// pointers, while the const char* copies below make TA record their contents, quoted.
int tk_createvideotrack(uint16_t mode, TKError_t* err, TKHandle volume, int a, char* b, uint32_t c,
                        char* d, char* e, int f) {
  TK_TRACE(TA(mode), TA(volume), TA(a), TA(b), TA(c), TA(d), TA(e), TA(f));
  const char* bt = b;
  const char* dt = d;
  const char* et = e;
  return keep(__func__, err, volume, {TA(a), TA(bt), TA(c), TA(dt), TA(et), TA(f)});
}

int tk_closevideotrack(uint16_t mode, TKError_t* err, TKHandle volume) {
  TK_TRACE(TA(mode), TA(volume));
  return keep(__func__, err, volume, {});
}

int tk_addchapter(uint16_t mode, TKError_t* err, TKHandle volume, uint32_t a, uint32_t b,
                  int reserved, uint32_t c, uint32_t d) {
  // `reserved` goes into the trace only; the authoring record keeps the other four values.
  TK_TRACE(TA(mode), TA(volume), TA(a), TA(b), TA(reserved), TA(c), TA(d));
  return keep(__func__, err, volume, {TA(a), TA(b), TA(c), TA(d)});
}

int tk_addchapterex(uint16_t mode, TKError_t* err, TKHandle volume, uint32_t a, uint32_t b,
                    int reserved, TKDVDChapterInfo* info) {
  TK_TRACE(TA(mode), TA(volume), TA(a), TA(b), TA(reserved), TA(info));
  // With a null info record, the start time, the flags and the name are recorded as 0, 0 and an
  // empty text.
  const uint32_t start = info ? info->StartTime : 0;
  const uint32_t flags = info ? info->Flags : 0;
  // strnlen is bounded by the size of the Name array, so a name that fills the field without a
  // terminator is still read only within it.
  std::string nameText =
      info ? std::string(info->Name, strnlen(info->Name, sizeof info->Name)) : std::string();
  // `name` points into nameText, which lives until this function returns and so outlasts the call
  // to keep.
  const char* name = nameText.c_str();
  return keep(__func__, err, volume, {TA(a), TA(b), TA(start), TA(flags), TA(name)});
}

int tk_adddvdstill(uint16_t mode, TKError_t* err, TKHandle volume, const char* file, uint32_t a,
                   uint32_t b, uint32_t c) {
  TK_TRACE(TA(mode), TA(volume), TA(file), TA(a), TA(b), TA(c));
  return keep(__func__, err, volume, {TA(file), TA(a), TA(b), TA(c)});
}

int tk_adddvdfile(uint16_t mode, TKError_t* err, TKHandle volume, const char* file) {
  TK_TRACE(TA(mode), TA(volume), TA(file));
  return keep(__func__, err, volume, {TA(file)});
}

int tk_closevideosession(uint16_t mode, TKError_t* err, TKHandle volume) {
  TK_TRACE(TA(mode), TA(volume));
  return keep(__func__, err, volume, {});
}

int tk_denyregion(uint16_t mode, TKError_t* err, TKHandle volume, uint32_t regions) {
  TK_TRACE(TA(mode), TA(volume), TA(regions));
  return keep(__func__, err, volume, {TA(regions)});
}

int tk_AddStreamingDevice(uint16_t mode, TKError_t* err, TKHandle volume, uint32_t* out) {
  TK_TRACE(TA(mode), TA(volume), TA(out));
  return onVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall&) {
    uint32_t count = 0;
    // Counts the earlier entries whose text begins with this function's name (rfind at position 0
    // is a prefix test). With two devices added before, count is 2, this call is recorded, and
    // *out becomes 3.
    for (const std::string& call : v.vol.authoring)
      count += call.rfind("tk_AddStreamingDevice", 0) == 0 ? 1 : 0;
    // The call itself is recorded without arguments, so only the number of such entries carries
    // information.
    recordAuthoring(v, "tk_AddStreamingDevice", {});
    // The number of the device added, from 1.
    if (out)
      *out = count + 1;
    return 1;
  });
}

int tk_StartVCDCreation(uint16_t mode, TKError_t* err, TKHandle volume, const char* a,
                        const char* b, uint16_t c, uint16_t d, int e, int f, int g, int h,
                        const char* i) {
  TK_TRACE(TA(mode), TA(volume), TA(a), TA(b), TA(c), TA(d), TA(e), TA(f), TA(g), TA(h), TA(i));
  return keep(__func__, err, volume,
              {TA(a), TA(b), TA(c), TA(d), TA(e), TA(f), TA(g), TA(h), TA(i)});
}

int tk_AddVCDItem(uint16_t mode, TKError_t* err, TKHandle volume, uint32_t kind, char* file,
                  int reserved) {
  TK_TRACE(TA(mode), TA(volume), TA(kind), TA(file), TA(reserved));
  // As in tk_createvideotrack, the writable char* is recorded as a text; `reserved` is left out of
  // the record.
  const char* name = file;
  return keep(__func__, err, volume, {TA(kind), TA(name)});
}

int tk_SetVCDItemProp(uint16_t mode, TKError_t* err, TKHandle volume, uint32_t a, uint32_t b,
                      uint32_t c, uint32_t d, uint32_t e, uint32_t f, uint32_t g, uint8_t h,
                      uint8_t i) {
  TK_TRACE(TA(mode), TA(volume), TA(a), TA(b), TA(c), TA(d), TA(e), TA(f), TA(g), TA(h), TA(i));
  // All nine values are kept, including the two 8-bit ones.
  return keep(__func__, err, volume,
              {TA(a), TA(b), TA(c), TA(d), TA(e), TA(f), TA(g), TA(h), TA(i)});
}

int tk_StopVCDCreation(uint16_t mode, TKError_t* err, TKHandle volume) {
  TK_TRACE(TA(mode), TA(volume));
  return keep(__func__, err, volume, {});
}

int tk_ResetVCDEntries(uint16_t mode, TKError_t* err, TKHandle volume) {
  TK_TRACE(TA(mode), TA(volume));
  return keep(__func__, err, volume, {});
}

}  // extern "C"
