#pragma once
// The runtime's temporary folder (kelnaw32/temporaryfolder.h) with the
// engine's failure when it cannot be made.

#include "core/errorrecord.h"

#include <kelnaw32/temporaryfolder.h>
#include <sys/types.h>

#include <filesystem>

namespace keln::tk::ddp {

class TemporaryFolder : public keln::TemporaryFolder {
 public:
  using keln::TemporaryFolder::make;
  // TK_ERR_FILE_IO naming `under` when it cannot be made.
  [[nodiscard]] bool make(const std::filesystem::path& under, const char* prefix, Failure& f,
                          mode_t mode = 0700);
};

}  // namespace keln::tk::ddp
