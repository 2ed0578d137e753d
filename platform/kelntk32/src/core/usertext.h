#pragma once
// The texts a user reads in an error record say what failed in words and
// the file or device concerned. The engine's code names its failures by the
// entry point ("tk_writecd_vol: no disc in E:"); those names are kept for
// the engine log, and the record gets the operation in words instead.

#include <cstdint>
#include <string>
#include <string_view>

namespace keln::tk {

// The operation of an entry point in words ("Writing the volume to the
// disc"); null for a name the engine does not export. Allocates nothing.
const char* operationWords(std::string_view function);

// The text for the error record: a leading entry-point name becomes its
// operation in words, names of entry points further in are dropped, and a
// stop the user asked for (TK_ERR_INTERRUPTED) says so.
std::string userText(const std::string& text, uint32_t code);

}  // namespace keln::tk
