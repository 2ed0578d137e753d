#pragma once
// Base of every device, volume and track class of the toolkit class layer.

#include <kelnapi/export.h>
#include <kelntk32/records.h>

#include <cstdint>

class CKELNApi;

// A method's mode argument of this value means "use the object's own mode".
inline constexpr uint16_t KELN_MODE_OWN = 0x1000;

// Holds the owning session and the 16-bit command mode that the object passes
// to the engine. Plain class: no virtual functions; copies share the owner.
class KELNAPI_EXPORT CToolkitObject {
 public:
  CToolkitObject();
  ~CToolkitObject();
  CToolkitObject(const CToolkitObject&) = default;
  CToolkitObject& operator=(const CToolkitObject&) = default;

  // Sets the object's command mode; TRUE.
  int mf_SetCommandMode(uint16_t mode);
  uint16_t mf_GetCommandMode() const;

  // Fills err as an error raised by the class layer: class 3, the code and
  // extra value, and a short text for the code. Null err is ignored.
  static void mf_SetErrorInfo(TKError_t* err, uint32_t code, uint32_t extra);

 protected:
  // The mode a call passes on: the given one, or the object's own for
  // KELN_MODE_OWN.
  uint16_t mf_EffectiveMode(uint16_t mode) const;

  CKELNApi* m_pApi;  // set by the constructors of the derived classes
  uint16_t m_CommandMode;
};
