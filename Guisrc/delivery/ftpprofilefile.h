#pragma once
// The profile file kelnftp.dat in the settings folder: a 6172-byte head
// (profile count, selected index, the proxy settings) and one 10260-byte
// record a profile, little-endian, text fields of 2048 bytes holding at most
// 2047 bytes of UTF-8 and a NUL. A profile's idle time-out is the first four
// of its twelve reserved bytes (at 10248), 0 (the default) as older files
// hold it. Passwords are stored protected
// (keln::win::UserDataProtector); a clear password of an older file still
// loads and is stored protected on the next save.

#include <delivery/ftpprofile.h>

#include <filesystem>
#include <string>
#include <vector>

namespace keln::win {
class UserDataProtector;
}

namespace delivery {

inline constexpr size_t kFtpHeadBytes = 6172;
inline constexpr size_t kFtpSettingsBytes = 6164;
inline constexpr size_t kFtpProfileBytes = 10260;

// The longest clear password whose protected form fits its field.
inline constexpr size_t kFtpMaxPasswordBytes = 1499;

enum class FtpLoadResult {
  Read = 0,     // the file was read whole
  Damaged = 1,  // shorter than its head or than a record it announces
  Missing = 2,  // not there, or not readable
};

struct FtpLoadOutcome {
  FtpLoadResult result = FtpLoadResult::Missing;
  // Protected passwords that could not be read back (another user's key, a
  // lost key file, altered bytes): each was loaded as an empty password.
  int unreadablePasswords = 0;
};

// "kelnftp.dat" in `settingsFolder`.
std::filesystem::path FtpProfileFilePath(const std::filesystem::path& settingsFolder);

// Reads the file. `selected` and `settings` are set once the head was read;
// the profiles read are appended to `profiles`, also those before damage.
// Records are read until the count is reached or the file ends; a negative
// count is damage.
FtpLoadOutcome LoadFTPSettings(const std::filesystem::path& file,
                               const keln::win::UserDataProtector& protector, int& selected,
                               FTPSettings_t& settings, std::vector<FTPProfile_t>& profiles);

enum class FtpSaveResult {
  Saved,
  PasswordTooLong,  // a password longer than kFtpMaxPasswordBytes; nothing written
  NotProtected,     // the key file could not be read or made; nothing written
  WriteFailed,      // the old file is kept as it was
};

struct FtpSaveOutcome {
  FtpSaveResult result = FtpSaveResult::WriteFailed;
  std::string reason;  // the system's reason of a failed write
};

// Writes the whole file (mode 0600) through a temporary file, fsync and
// rename, so that a failure keeps the old one.
[[nodiscard]] FtpSaveOutcome SaveFTPSettings(const std::filesystem::path& file,
                                             const keln::win::UserDataProtector& protector,
                                             int selected, const FTPSettings_t& settings,
                                             const std::vector<FTPProfile_t>& profiles);

}  // namespace delivery
