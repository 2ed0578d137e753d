#pragma once
// Another writer in a process of its own, as another instance of the
// program, one in another PID namespace or on another machine sharing the
// home would be: it runs `work`, which makes what the test needs (a file
// being saved, a noted part) and returns a text for the test (a path; empty
// when it failed), then holds on until end() when `holds`, else leaves at
// once. It leaves as a kill would, without running a destructor: what it
// holds (a lock, a note's lock) is let go and what it made stays, so `work`
// keeps what must outlive it on the heap. Pipes carry the words, so nothing
// waits on time.

#include <sys/types.h>

#include <functional>
#include <string>

namespace keln::test {

class OtherWriter {
 public:
  explicit OtherWriter(const std::function<std::string()>& work, bool holds = true);
  ~OtherWriter();
  OtherWriter(const OtherWriter&) = delete;
  OtherWriter& operator=(const OtherWriter&) = delete;

  // What `work` returned.
  const std::string& said() const { return said_; }
  // Makes the writer leave, as a kill would, and waits for it.
  void end();

 private:
  pid_t pid_ = -1;
  int go_ = -1;
  std::string said_;
};

}  // namespace keln::test
