// The connection over ftplib. The library is used for the control
// connection, the commands and the data connection only: the put loop, the
// byte counts, the progress calls and the SIZE answer are ours, because the
// library's counts are 32 bits wide, it never reports the end of a file, it
// ignores a callback's request to stop and truncates sizes over 4 GiB.
// Its debug output (which prints the password) is never switched on.

#include <controls/ftp/ftpconnection.h>
#include <ftplib.h>
#include <kelnaw32/plainfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace keln::controls {

namespace {

constexpr size_t kBlockBytes = 256 * 1024;

// A peer that closes a data or control connection would otherwise end the
// process with SIGPIPE at the next write; the write's error is what counts.
void ignoreBrokenPipes() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
      std::signal(SIGPIPE, SIG_IGN);
  });
}

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

class FtplibConnection final : public FtpConnection {
 public:
  FtplibConnection() {
    static std::once_flag once;
    std::call_once(once, [] { FtpInit(); });
    ignoreBrokenPipes();
  }
  ~FtplibConnection() override { Quit(); }

  FtpStatus Connect(const std::string& host, uint16_t port) override {
    Quit();
    m_lastResponse.clear();
    if (!IsSafeFtpName(host))
      return FtpStatus::BadName;
    const std::string address = host + ":" + std::to_string(port);
    netbuf* control = nullptr;
    if (!FtpConnect(address.c_str(), &control) || !control)
      return FtpStatus::ConnectFailed;
    m_control = control;
    keepResponse();
    if (!FtpOptions(FTPLIB_CONNMODE, FTPLIB_PASSIVE, m_control))
      return FtpStatus::Refused;
    return FtpStatus::Ok;
  }

  FtpStatus Login(const std::string& user, const std::string& password) override {
    if (!m_control)
      return FtpStatus::NotConnected;
    if (user.size() > kFtpMaxCredentialBytes || password.size() > kFtpMaxCredentialBytes)
      return FtpStatus::CredentialsTooLong;
    if (!IsSafeFtpName(user) || !IsSafeFtpName(password))
      return FtpStatus::BadName;
    return done(FtpLogin(user.c_str(), password.c_str(), m_control));
  }

  void Quit() override {
    if (!m_control)
      return;
    FtpQuit(m_control);
    m_control = nullptr;
  }

  bool Connected() const override { return m_control != nullptr; }
  std::string LastResponse() const override { return m_lastResponse; }

  FtpStatus ChangeDir(const std::string& path) override {
    return command(path, [&](netbuf* c) { return FtpChdir(path.c_str(), c); });
  }
  FtpStatus ChangeDirUp() override {
    if (!m_control)
      return FtpStatus::NotConnected;
    return done(FtpCDUp(m_control));
  }
  FtpStatus CurrentDir(std::string& path) override {
    if (!m_control)
      return FtpStatus::NotConnected;
    std::vector<char> buffer(4096, '\0');
    const FtpStatus status =
        done(FtpPwd(buffer.data(), static_cast<int>(buffer.size()), m_control));
    if (status == FtpStatus::Ok)
      path = buffer.data();
    return status;
  }
  FtpStatus MakeDir(const std::string& path) override {
    return command(path, [&](netbuf* c) { return FtpMkdir(path.c_str(), c); });
  }
  FtpStatus RemoveDir(const std::string& path) override {
    return command(path, [&](netbuf* c) { return FtpRmdir(path.c_str(), c); });
  }
  FtpStatus Delete(const std::string& name) override {
    return command(name, [&](netbuf* c) { return FtpDelete(name.c_str(), c); });
  }
  FtpStatus Rename(const std::string& from, const std::string& to) override {
    if (!IsSafeFtpName(to))
      return FtpStatus::BadName;
    return command(from, [&](netbuf* c) { return FtpRename(from.c_str(), to.c_str(), c); });
  }

  FtpStatus ListNames(std::vector<std::string>& names) override {
    if (!m_control)
      return FtpStatus::NotConnected;
    netbuf* data = nullptr;
    // Binary type: the listing's bytes as the server sends them, split here.
    if (!FtpAccess(nullptr, FTPLIB_DIR, FTPLIB_IMAGE, m_control, &data) || !data)
      return done(0);
    std::string text;
    std::vector<char> buffer(64 * 1024);
    int n = 0;
    while ((n = FtpRead(buffer.data(), static_cast<int>(buffer.size()), data)) > 0)
      text.append(buffer.data(), static_cast<size_t>(n));
    const int closed = FtpClose(data);
    if (n < 0)
      return done(0);
    names.clear();
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos)
        end = text.size();
      std::string line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r')
        line.pop_back();
      if (!line.empty())
        names.push_back(std::move(line));
      start = end + 1;
    }
    return done(closed);
  }

  FtpStatus Size(const std::string& name, uint64_t& size) override {
    unsigned int truncated = 0;
    const FtpStatus status = command(
        name, [&](netbuf* c) { return FtpSize(name.c_str(), &truncated, FTPLIB_IMAGE, c); });
    if (status != FtpStatus::Ok)
      return status;
    // The library's number is cut to 32 bits; the reply holds all of it.
    return ParseFtpSizeReply(m_lastResponse, size) ? FtpStatus::Ok : FtpStatus::Refused;
  }

  FtpStatus Put(const std::filesystem::path& local, const std::string& remote,
                uint64_t callbackBytes, const FtpProgressFn& progress) override {
    if (!m_control)
      return FtpStatus::NotConnected;
    if (!IsSafeFtpName(remote))
      return FtpStatus::BadName;
    // Only the regular file itself is sent, never what a link there points
    // at, and its size is that of the file opened.
    const int fd = keln::openPlainFile(local);
    std::unique_ptr<FILE, FileCloser> in(fd >= 0 ? ::fdopen(fd, "rb") : nullptr);
    if (!in) {
      if (fd >= 0)
        ::close(fd);
      return FtpStatus::LocalFileError;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0)
      return FtpStatus::LocalFileError;
    const auto total = static_cast<uint64_t>(st.st_size);

    netbuf* data = nullptr;
    if (!FtpAccess(remote.c_str(), FTPLIB_FILE_WRITE, FTPLIB_IMAGE, m_control, &data) || !data)
      return done(0);
    keepResponse();

    std::vector<char> buffer(kBlockBytes);
    uint64_t sent = 0;
    uint64_t nextReport = callbackBytes ? callbackBytes : UINT64_MAX;
    FtpStatus status = FtpStatus::Ok;
    for (;;) {
      const size_t n = std::fread(buffer.data(), 1, buffer.size(), in.get());
      if (n == 0) {
        if (std::ferror(in.get()))
          status = FtpStatus::LocalFileError;
        break;
      }
      if (FtpWrite(buffer.data(), static_cast<int>(n), data) != static_cast<int>(n)) {
        status = FtpStatus::Refused;
        break;
      }
      sent += n;
      // The last step is reported as the end below, never twice.
      if (sent >= nextReport && sent < total) {
        nextReport = (sent / callbackBytes + 1) * callbackBytes;
        if (progress && !progress(sent, total)) {
          status = FtpStatus::Aborted;
          break;
        }
      }
    }
    const int closed = FtpClose(data);
    if (status == FtpStatus::Aborted || status == FtpStatus::LocalFileError) {
      keepResponse();
      return status;
    }
    if (status == FtpStatus::Refused || !closed)
      return done(0);
    keepResponse();
    if (progress && !progress(sent, total))
      return FtpStatus::Aborted;
    return FtpStatus::Ok;
  }

 private:
  void keepResponse() {
    if (!m_control)
      return;
    const char* reply = FtpLastResponse(m_control);
    m_lastResponse = reply ? reply : "";
    while (!m_lastResponse.empty() &&
           (m_lastResponse.back() == '\n' || m_lastResponse.back() == '\r'))
      m_lastResponse.pop_back();
  }

  FtpStatus done(int ok) {
    keepResponse();
    if (ok)
      return FtpStatus::Ok;
    // The library keeps the previous reply when the server closed the
    // connection without one: a failure needs a 4xx or 5xx reply to have one.
    if (m_lastResponse.empty() || (m_lastResponse[0] != '4' && m_lastResponse[0] != '5'))
      m_lastResponse.clear();
    return FtpStatus::Refused;
  }

  template <typename Command>
  FtpStatus command(const std::string& name, Command&& run) {
    if (!m_control)
      return FtpStatus::NotConnected;
    if (!IsSafeFtpName(name))
      return FtpStatus::BadName;
    return done(run(m_control));
  }

  netbuf* m_control = nullptr;
  std::string m_lastResponse;
};

}  // namespace

std::unique_ptr<FtpConnection> MakeFtpConnection() {
  return std::make_unique<FtplibConnection>();
}

}  // namespace keln::controls
