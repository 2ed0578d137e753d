#pragma once
// Secrets kept in the user's own files (the FTP passwords of the profile
// file): AES-256-GCM under a random key of the user's own, kept in a key file
// of mode 0600 in the user's data folder. Anyone who can read the user's
// files can read the key too; the protection keeps the secrets out of the
// data file itself (backups, copies sent along, a glance at its bytes).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace keln::win {

enum class UnprotectError {
  None,
  NotProtected,    // the text carries no marker: it is clear text
  Malformed,       // a marker with no valid encoding behind it
  KeyUnavailable,  // no key file, or one that is not a key
  Rejected,        // made with another key, or altered
};

class UserDataProtector {
 public:
  // The marker in front of every protected text.
  static constexpr std::string_view kMarker = "KELNPROT1:";

  // `keyFile` holds the 32-byte key; it is made (mode 0600, its folder
  // 0700) the first time something is protected.
  explicit UserDataProtector(std::filesystem::path keyFile);

  // $XDG_DATA_HOME/keln/userdata.key (~/.local/share without XDG_DATA_HOME).
  static std::filesystem::path DefaultKeyFile();

  // The marker and the Base64 of nonce, cipher text and tag; nothing when
  // the key file cannot be read or made.
  std::optional<std::string> Protect(std::string_view clear) const;

  // The clear text of a protected text; on failure nothing, with the reason.
  std::optional<std::string> Unprotect(std::string_view stored,
                                       UnprotectError* error = nullptr) const;

  const std::filesystem::path& KeyFile() const { return m_keyFile; }

  static bool IsProtected(std::string_view stored);

  // The length of the protected form of a clear text of `clearBytes` bytes.
  static size_t ProtectedSize(size_t clearBytes);

 private:
  std::optional<std::string> LoadKey(bool create) const;

  std::filesystem::path m_keyFile;
};

}  // namespace keln::win
