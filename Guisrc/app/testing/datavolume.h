#pragma once
// A data volume for tests that need one in the engine's working folder:
// made through the engine's command words, as a batch would make it.
#include <kelnapi/kelnapi.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace apptest {

// The volume `name` with one data track that holds the host file `file`
// in its root; the command that failed, with the engine's text, otherwise.
inline ::testing::AssertionResult MakeDataVolume(CKELNApi& api, const std::string& name,
                                                 const std::filesystem::path& file) {
  for (const std::string& line :
       {"NEWVOL " + name, std::string("NEWTRK 2"), "TRKPARM VOLUMEID " + name,
        "COPY \"" + file.string() + "\"", std::string("CLOSEVOL")}) {
    TKError_t err{};
    if (!api.mf_ParseCommand(line.c_str(), api.mf_GetCommandMode(), &err, nullptr))
      return ::testing::AssertionFailure() << line << ": " << err.ErrorText;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace apptest
