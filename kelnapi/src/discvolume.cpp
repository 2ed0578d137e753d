/*
 * Holds reserved fields only; both lifecycle calls return 0 without any engine call.
 */
#include <kelnapi/discvolume.h>

CDiscVolume::CDiscVolume() : m_Reserved1(1), m_Reserved2(0), m_Reserved3(0), m_Reserved4(0) {}

CDiscVolume::~CDiscVolume() = default;

int CDiscVolume::mf_Initialize() {
  return 0;
}
int CDiscVolume::mf_DeInitialize() {
  return 0;
}
