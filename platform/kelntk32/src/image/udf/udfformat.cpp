/*
 * Maps each revision the engine writes to its tag version and entry features; for any other
 * revision it returns false and leaves `format` unchanged.
 */
#include "udfformat.h"

namespace keln::tk::image::udf {

bool udfFormatFor(uint16_t revision, UdfFormat& format) {
  switch (revision) {
    case 0x102:
    case 0x150:
      format = UdfFormat{revision, 2, false, false};
      return true;
    case 0x200:
    case 0x201:
      format = UdfFormat{revision, 3, true, true};
      return true;
    default:
      return false;
  }
}

}  // namespace keln::tk::image::udf
