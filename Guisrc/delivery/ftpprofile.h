#pragma once
// The FTP servers a DDP set is delivered to, and the proxy settings all of
// them share, as the program holds them in memory: passwords in clear text.
// Their stored form is the profile file's (ftpprofilefile.h).

#include <chrono>
#include <cstdint>
#include <string>

namespace delivery {

// The text fields of the profile file hold at most this many bytes.
inline constexpr size_t kFtpTextBytes = 2047;

struct FTPSettings_t {
  int32_t useProxy = 0;
  std::string proxyAddress;
  int32_t proxyPort = 1080;
  std::string proxyLogin;
  std::string proxyPassword;
  int32_t proxyKind = 0;  // 0 SOCKS version 4, 1 SOCKS version 5
  int32_t reserved1 = 5;
  int32_t reserved2 = 10;

  bool operator==(const FTPSettings_t&) const = default;
};

struct FTPProfile_t {
  std::string name;
  std::string host;
  int32_t port = 21;
  int32_t passive = 1;
  std::string login;
  std::string password;
  std::string initialPath = "/";
  // The longest silence of the server before the transfer window gives up,
  // in milliseconds; 0 or less takes the default of 100000.
  int32_t idleTimeoutMs = 0;

  bool operator==(const FTPProfile_t&) const = default;
};

// The idle time-out a profile asks for.
std::chrono::milliseconds IdleTimeoutOf(const FTPProfile_t& profile);

// A new profile named `name` (the UI text "New Profile").
FTPProfile_t NewFTPProfile(const std::string& name);

// The initial path as a profile stores it: every backslash becomes a slash
// and every run of slashes one slash.
std::string NormaliseInitialPath(const std::string& path);

// `text` cut to at most `maxBytes` bytes, never inside a UTF-8 character.
std::string CutUtf8(const std::string& text, size_t maxBytes);

}  // namespace delivery
