#pragma once
// The system's event log: on Linux, syslog. An interface, so tests record
// the events instead of writing to the machine's log
// (win/testing/recordingeventlog.h).

#include <cstdint>
#include <memory>
#include <string>

namespace keln::win {

class EventLog {
 public:
  virtual ~EventLog() = default;
  // Writes one information event of `source` (the program's registered
  // event-source name) with its event id and message text.
  virtual void reportInformation(const std::string& source, uint32_t eventId,
                                 const std::string& text) = 0;
};

// The log of this machine: syslog(3) at LOG_INFO with the source as the
// ident, the event id in hexadecimal before the text.
std::unique_ptr<EventLog> makeSystemEventLog();

}  // namespace keln::win
