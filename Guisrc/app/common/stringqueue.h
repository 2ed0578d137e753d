#pragma once
// CStringQueue: a first-in first-out queue of copied strings, as the audio
// conversion's file list hands names from one step to the next.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace app {

class CStringQueue {
 public:
  void Push(const std::string& text) { items_.push_back(text); }
  // The first string, removed from the queue; nullopt when it is empty.
  std::optional<std::string> Pop();
  // The first string copied into a buffer of `size` bytes: at most size - 1
  // bytes, cut at a UTF-8 character boundary, and a terminating zero; the
  // string leaves the queue. An empty queue writes an empty string and
  // answers false; a null buffer or size 0 writes nothing, removes nothing
  // and answers false.
  [[nodiscard]] bool Pop(char* buffer, size_t size);
  void FreeAll() { items_.clear(); }
  bool IsEmpty() const { return items_.empty(); }

 private:
  std::deque<std::string> items_;
};

}  // namespace app
