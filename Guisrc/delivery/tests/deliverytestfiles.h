#pragma once
// Files and the server profile the delivery tests share.
#include <controls/ftp/testing/localftpserver.h>
#include <testsupport/hermetic.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <delivery/ftpprofile.h>

namespace delivery::test {

// A file's bytes; empty when it cannot be read.
inline std::string ReadAll(const std::filesystem::path& file) {
  return keln::test::readFile(file);
}

// Writes `bytes` to `file`, making its folder.
inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// A profile that logs in to the test server.
inline FTPProfile_t ServerProfile(const keln::controls::test::LocalFtpServer& server) {
  FTPProfile_t profile = NewFTPProfile("Plant");
  profile.host = "127.0.0.1";
  profile.port = server.Port();
  profile.login = keln::controls::test::LocalFtpServer::kUser;
  profile.password = keln::controls::test::LocalFtpServer::kPassword;
  return profile;
}

}  // namespace delivery::test
