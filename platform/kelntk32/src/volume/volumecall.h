#pragma once
// What a call on an open volume works with besides the volume itself: the
// engine values it took when it started (generator parameters, working
// folder), the lines it writes, and its progress, which also asks the user
// whether to stop.

#include "core/errorrecord.h"

#include <kelntk32/records.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace keln::tk::volume {

struct VolumeCall {
  const char* function = "";
  TKError_t* err = nullptr;
  GenParamsEx_t gen{};
  std::filesystem::path workingFolder;
  bool automatic = false;
  std::vector<std::string> lines;  // written through WriteLine when the call ends
  // Reports progress in percent (DisplayPercentage, track progress); false
  // when the user asked to stop (GetUserInterrupt).
  std::function<bool(int percent)> progress;

  // Fills the caller's error record, the text after the function's name.
  int fail(const Failure& f) const {
    return keln::tk::fail(err, f.errorClass, f.code, std::string(function) + ": " + f.text);
  }
  // A host path the caller gave, taken relative to the working folder.
  std::string hostPath(const char* path) const {
    std::filesystem::path p(path ? path : "");
    return (p.is_absolute() ? p : workingFolder / p).lexically_normal().string();
  }
};

}  // namespace keln::tk::volume
