#pragma once
// The event log that tests use in place of the system's: it keeps every
// event it is given, in order.
#include <win/eventlog.h>

#include <cstdint>
#include <string>
#include <vector>

namespace keln::win::testing {

struct RecordedEvent {
  std::string source;
  uint32_t id = 0;
  std::string text;
};

class RecordingEventLog : public EventLog {
 public:
  void reportInformation(const std::string& source, uint32_t eventId,
                         const std::string& text) override {
    events.push_back({source, eventId, text});
  }

  std::vector<RecordedEvent> events;
};

}  // namespace keln::win::testing
