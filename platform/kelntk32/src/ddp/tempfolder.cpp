/*
 * Makes the runtime's temporary folder and, when it cannot be made, turns the runtime's reason
 * into a TK_ERR_FILE_IO failure in `f`.
 */
#include "ddp/tempfolder.h"

#include <kelntk32/errors.h>

#include <string>

namespace keln::tk::ddp {

bool TemporaryFolder::make(const std::filesystem::path& under, const char* prefix, Failure& f,
                           mode_t mode) {
  std::string why;
  return keln::TemporaryFolder::make(under, prefix, why, mode) ||
         refuse(f, TK_ERR_FILE_IO, std::move(why));
}

}  // namespace keln::tk::ddp
