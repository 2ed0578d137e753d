#pragma once
// A server of a test's own on 127.0.0.1 (a port chosen at run time) that
// does what no real FTP server would: says nothing after the connection is
// made, sends the same text without end, or sends one text and then falls
// silent. It reads and drops whatever the client sends. Runs on a thread of
// its own that the destructor stops and joins; it never sleeps: it waits on
// its sockets and its stop signal only.

#include <cstdint>
#include <string>
#include <thread>

namespace keln::controls::test {

class ScriptedFtpPeer {
 public:
  enum class Kind {
    Silent,  // accepts and never answers
    Once,    // sends the text once, then nothing
    Repeat,  // sends the text again and again while the client takes it
  };

  ScriptedFtpPeer(Kind kind, std::string text = {});
  ~ScriptedFtpPeer();
  ScriptedFtpPeer(const ScriptedFtpPeer&) = delete;
  ScriptedFtpPeer& operator=(const ScriptedFtpPeer&) = delete;

  uint16_t Port() const { return m_port; }
  bool Running() const { return m_port != 0; }

 private:
  void Run();
  void Serve(int client);

  Kind m_kind;
  std::string m_text;
  int m_listen = -1;
  int m_stop[2] = {-1, -1};
  uint16_t m_port = 0;
  std::thread m_thread;
};

}  // namespace keln::controls::test
