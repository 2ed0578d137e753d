#pragma once
// An index of a track: data only, no operations. Part of the exported
// interface; the program does not use it.

#include <kelnapi/toolkitobject.h>

#include <cstdint>

class KELNAPI_EXPORT CTrackIndex : public CToolkitObject {
 public:
  CTrackIndex();
  ~CTrackIndex();
  CTrackIndex(const CTrackIndex&) = default;
  CTrackIndex& operator=(const CTrackIndex&) = default;

 private:
  [[maybe_unused]] uint16_t m_Reserved1;
  [[maybe_unused]] int32_t m_Reserved2;
  [[maybe_unused]] int32_t m_Reserved3;
};
