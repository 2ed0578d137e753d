// Any bytes as the FTP profile file: it loads without a crash and without
// memory sized from its counts; whatever loaded saves and loads back the
// same.
#include <delivery/ftpprofilefile.h>
#include <win/userdataprotection.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path root = fuzz::ScratchFolder("ftpprofiles");
  static const keln::win::UserDataProtector protector(root / "key" / "user.key");
  const std::filesystem::path file = root / "kelnftp.dat";
  fuzz::WriteInput(file, data, size);
  int selected = -1;
  delivery::FTPSettings_t settings;
  std::vector<delivery::FTPProfile_t> profiles;
  delivery::LoadFTPSettings(file, protector, selected, settings, profiles);
  if (delivery::SaveFTPSettings(file, protector, selected, settings, profiles).result !=
      delivery::FtpSaveResult::Saved)
    return 0;
  int again = -1;
  delivery::FTPSettings_t settingsAgain;
  std::vector<delivery::FTPProfile_t> profilesAgain;
  delivery::LoadFTPSettings(file, protector, again, settingsAgain, profilesAgain);
  if (again != selected || !(settingsAgain == settings) || profilesAgain != profiles)
    std::abort();
  return 0;
}
