/*
 * Holds the state shared by the class objects. The command mode starts at 1 and is substituted
 * whenever a call passes KELN_MODE_OWN. Error reporting goes through the class-layer helper.
 */
#include <kelnapi/toolkitobject.h>

#include "errorinfo.h"

CToolkitObject::CToolkitObject() : m_pApi(nullptr), m_CommandMode(1) {}

CToolkitObject::~CToolkitObject() = default;

int CToolkitObject::mf_SetCommandMode(uint16_t mode) {
  m_CommandMode = mode;
  return 1;
}

uint16_t CToolkitObject::mf_GetCommandMode() const {
  return m_CommandMode;
}

void CToolkitObject::mf_SetErrorInfo(TKError_t* err, uint32_t code, uint32_t extra) {
  kelnapi::setClassLayerError(err, code, extra);
}

// With the mode set to 5, KELN_MODE_OWN becomes 5 while an explicit 0x14 passes through as 20.
uint16_t CToolkitObject::mf_EffectiveMode(uint16_t mode) const {
  return mode == KELN_MODE_OWN ? m_CommandMode : mode;
}
