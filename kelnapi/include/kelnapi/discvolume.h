#pragma once
// A disc volume of the toolkit: data only. Part of the exported interface;
// the program does not use it.

#include <kelnapi/toolkitobject.h>

#include <cstdint>

class KELNAPI_EXPORT CDiscVolume : public CToolkitObject {
 public:
  CDiscVolume();
  ~CDiscVolume();
  CDiscVolume(const CDiscVolume&) = default;
  CDiscVolume& operator=(const CDiscVolume&) = default;

 private:
  int mf_Initialize();
  int mf_DeInitialize();

  [[maybe_unused]] uint16_t m_Reserved1;
  [[maybe_unused]] int32_t m_Reserved2;
  [[maybe_unused]] uint16_t m_Reserved3;
  [[maybe_unused]] int32_t m_Reserved4;
};
