#pragma once
// A server of a test's own on 127.0.0.1 (a port chosen at run time) that
// does what no real FTP server would: says nothing after the connection is
// made, sends the same text without end, or sends one text and then falls
// silent; or follows a script of answers to the commands it gets, with
// passive data connections that take a file, give a listing, break it off
// with a reset or trickle it without end, and answers that come at once or
// late. It records the commands it got.
// Runs on a thread of its own that the destructor stops and joins; it waits
// on its sockets and its stop signal only (a pace is a wait on the stop
// signal).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace keln::controls::test {

class ScriptedFtpPeer {
 public:
  enum class Kind {
    Silent,  // accepts and never answers
    Once,    // sends the text once, then nothing
    Repeat,  // sends the text again and again while the client takes it
  };

  // What the data connection of a transfer does.
  enum class Data {
    None,           // none is used
    Take,           // reads what the client sends to its end
    Give,           // sends `bytes` and closes
    GiveThenReset,  // sends `bytes`, then breaks the connection off with a reset
    Trickle,        // sends `bytes` one byte each `pace`, over and over, without end
  };

  // The answer to a command of `verb`: `reply` at once (with `late`, after
  // one `pace`); for a transfer the data connection does `data`, and
  // `after` follows once it has ended. With `again`, `reply` is sent again
  // each `pace`, without end.
  struct Answer {
    std::string verb = {};
    std::string reply = {};
    Data data = Data::None;
    std::string bytes = {};
    std::string after = {};
    bool again = false;
    bool late = false;
  };

  // The greeting, then for each command the first of its verb's answers not
  // yet given (the last of them once all were); a command without an answer
  // gets none. PASV is answered by the peer itself, with a data port of its
  // own, and QUIT with a goodbye.
  struct Script {
    std::string greeting = {};
    bool greetAgain = false;  // the greeting each `pace`, without end
    std::vector<Answer> answers = {};
    std::chrono::milliseconds pace{0};  // 0: as fast as the client takes it
  };

  // USER, PASS and TYPE answered as a server that lets everyone in.
  static std::vector<Answer> LoggedIn();

  ScriptedFtpPeer(Kind kind, std::string text = {});
  explicit ScriptedFtpPeer(Script script);
  ~ScriptedFtpPeer();
  ScriptedFtpPeer(const ScriptedFtpPeer&) = delete;
  ScriptedFtpPeer& operator=(const ScriptedFtpPeer&) = delete;

  uint16_t Port() const { return m_port; }
  bool Running() const { return m_port != 0; }
  // The command lines got, without their line ends, once every client the
  // peer took has closed its connection and been served to its end (asked
  // sooner, it waits for that, up to half a minute).
  std::vector<std::string> Commands() const;

 private:
  enum class Wait { Ready, Later, Stop };

  void Run();
  void Serve(int client);
  bool Reply(int client, const std::string& line);
  bool Transfer(const Answer& answer);
  const Answer* Pick(const std::string& verb);
  Wait WaitFor(int fd, short events, int timeoutMs) const;
  bool Pace() const;
  bool SendAll(int fd, const std::string& bytes) const;

  Script m_script;
  std::vector<size_t> m_given;  // per answer: how often it was given
  int m_listen = -1;
  int m_data = -1;  // the listening data socket of the last PASV
  int m_stop[2] = {-1, -1};
  uint16_t m_port = 0;
  mutable std::mutex m_lock;
  mutable std::condition_variable m_servedChanged;
  std::vector<std::string> m_commands;  // under m_lock
  int m_serving = 0;                    // under m_lock
  std::thread m_thread;
};

}  // namespace keln::controls::test
