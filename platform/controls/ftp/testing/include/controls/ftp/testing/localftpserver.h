#pragma once
// A real FTP server for tests: Debian's python3 with pyftpdlib on
// 127.0.0.1, a port chosen at run time, a home folder of the test's own, and
// faults steered by logins and file names (testing/ftpserver.py). Started by
// the constructor, stopped by its process id in the destructor.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace keln::controls::test {

// A TCP socket bound to 127.0.0.1 at a port the system chose, listening
// when `listening`; the port in `port`. -1 on failure; the caller closes it.
int BindLoopback(uint16_t& port, bool listening);

class LocalFtpServer {
 public:
  static constexpr const char* kUser = "deliver";
  static constexpr const char* kPassword = "ddp-set";
  // Logins with the same password and home and a fault of their own.
  static constexpr const char* kPassiveElsewhereUser = "elsewhere";  // 227 names 127.0.0.2
  static constexpr const char* kPassiveShortUser = "pasv-short";     // 227 (1,2)
  static constexpr const char* kPassiveBigUser = "pasv-big";         // 227 (999,...)
  static constexpr const char* kNoRenameUser = "norename";
  static constexpr const char* kNoMlsdUser = "nomlsd";
  static constexpr const char* kNoSizeUser = "nosize";

  explicit LocalFtpServer(std::filesystem::path home);
  ~LocalFtpServer();
  LocalFtpServer(const LocalFtpServer&) = delete;
  LocalFtpServer& operator=(const LocalFtpServer&) = delete;

  // False when the server did not start (the reason in Error()).
  bool Running() const { return m_port != 0; }
  const std::string& Error() const { return m_error; }
  uint16_t Port() const { return m_port; }
  const std::filesystem::path& Home() const { return m_home; }

 private:
  std::filesystem::path m_home;
  pid_t m_pid = -1;
  uint16_t m_port = 0;
  std::string m_error;
};

}  // namespace keln::controls::test
