// The event log of this machine: syslog.
#include <win/eventlog.h>

#include <syslog.h>

#include <cinttypes>

namespace keln::win {

namespace {

class SyslogEventLog : public EventLog {
 public:
  void reportInformation(const std::string& source, uint32_t eventId,
                         const std::string& text) override {
    // openlog keeps the ident pointer until closelog, so the call pairs them
    // around the one entry; the text goes in as an argument, never as the
    // format.
    openlog(source.c_str(), LOG_PID, LOG_USER);
    syslog(LOG_INFO, "[event 0x%08" PRIX32 "] %s", eventId, text.c_str());
    closelog();
  }
};

}  // namespace

std::unique_ptr<EventLog> makeSystemEventLog() {
  return std::make_unique<SyslogEventLog>();
}

}  // namespace keln::win
