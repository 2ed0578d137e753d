#pragma once
// A real FTP connection that holds its first transfer after the first
// progress step until the test releases it: a Cancel given meanwhile is
// seen in the middle of the file, whatever the machine's speed. A step of
// its own (not 0) reports in smaller steps than the caller asks for, so
// that a file of less than one caller's step is still held in its middle.
#include <future>
#include <memory>

#include <controls/ftp/ftpconnection.h>

namespace delivery::test {

struct PausePoint {
  std::promise<void> reached;
  std::promise<void> release;
};

// Forwards everything to a connection of the system's FTP library.
class PausingConnection : public keln::controls::FtpConnection {
 public:
  explicit PausingConnection(std::shared_ptr<PausePoint> pause, uint64_t step = 0)
      : m_pause(std::move(pause)), m_step(step), m_real(keln::controls::MakeFtpConnection()) {}

  using Status = keln::controls::FtpStatus;
  void SetIdleTimeout(std::chrono::milliseconds idle) override { m_real->SetIdleTimeout(idle); }
  void SetInterrupt(std::shared_ptr<keln::controls::FtpInterrupt> interrupt) override {
    m_real->SetInterrupt(std::move(interrupt));
  }
  void SetProxy(const keln::controls::FtpProxy& proxy) override { m_real->SetProxy(proxy); }
  Status Connect(const std::string& host, uint16_t port) override {
    return m_real->Connect(host, port);
  }
  Status Login(const std::string& user, const std::string& password) override {
    return m_real->Login(user, password);
  }
  void Quit() override { m_real->Quit(); }
  bool Connected() const override { return m_real->Connected(); }
  std::string LastResponse() const override { return m_real->LastResponse(); }
  Status ChangeDir(const std::string& path) override { return m_real->ChangeDir(path); }
  Status ChangeDirUp() override { return m_real->ChangeDirUp(); }
  Status CurrentDir(std::string& path) override { return m_real->CurrentDir(path); }
  Status MakeDir(const std::string& path) override { return m_real->MakeDir(path); }
  Status RemoveDir(const std::string& path) override { return m_real->RemoveDir(path); }
  Status Delete(const std::string& name) override { return m_real->Delete(name); }
  Status Rename(const std::string& from, const std::string& to) override {
    return m_real->Rename(from, to);
  }
  Status ListNames(std::vector<std::string>& names) override { return m_real->ListNames(names); }
  Status ListEntries(std::vector<keln::controls::FtpListEntry>& entries) override {
    return m_real->ListEntries(entries);
  }
  Status Size(const std::string& name, uint64_t& size) override { return m_real->Size(name, size); }
  Status Put(const std::filesystem::path& local, const std::string& remote, uint64_t step,
             const keln::controls::FtpProgressFn& progress) override {
    return m_real->Put(local, remote, m_step ? m_step : step, [&](uint64_t sent, uint64_t total) {
      // The step is reported before the hold, so that the window can show
      // it meanwhile; a Cancel given in the hold is seen at the next step.
      const bool goOn = progress(sent, total);
      if (m_pause) {
        auto pause = std::move(m_pause);
        pause->reached.set_value();
        pause->release.get_future().wait();
      }
      return goOn;
    });
  }

 private:
  std::shared_ptr<PausePoint> m_pause;
  uint64_t m_step = 0;
  std::unique_ptr<keln::controls::FtpConnection> m_real;
};

}  // namespace delivery::test
