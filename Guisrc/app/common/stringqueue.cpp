/*
 * Holds copies of strings in a deque, pushed at the back and popped from the front; the buffer
 * form of Pop is built on the optional one.
 */
#include <app/common/stringqueue.h>
#include <kelnaw32/utf8.h>

#include <cstring>

namespace app {

std::optional<std::string> CStringQueue::Pop() {
  if (items_.empty())
    return std::nullopt;
  std::string first = std::move(items_.front());
  items_.pop_front();
  return first;
}

bool CStringQueue::Pop(char* buffer, size_t size) {
  if (!buffer || size == 0)
    return false;
  std::optional<std::string> first = Pop();
  // An empty queue still writes an empty string into the buffer.
  if (!first) {
    buffer[0] = '\0';
    return false;
  }
  keln::copyField(buffer, size, *first);
  return true;
}

}  // namespace app
