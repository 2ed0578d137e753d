#pragma once
// The first step of start-up: only one instance of the program runs on the
// machine. A second start of the same user brings the running window to
// the front, or is told so when that window is out of its reach (another
// network namespace sharing the user's settings folder); a start of another
// user is told so and leaves an information event in the system log.
// Either way the second process ends.

#include <win/eventlog.h>
#include <win/singleinstance.h>

#include <cstdint>
#include <functional>
#include <string>

namespace app {

inline constexpr uint32_t kEventAlreadyInUse = 0x40020100;
inline constexpr char kAnotherUserText[] =
    "Another user is using KELN.\nIt is not allowed to start multiple instances of KELN.";
inline constexpr char kAlreadyInUseEventText[] =
    "The application is already in use by a different user. ";
// The user's own instance runs where this start cannot bring it forward.
inline constexpr char kRunningElsewhereText[] =
    "KELN is already running for this user, in another sandbox or container that shares "
    "this user's settings.\nIt is not allowed to start multiple instances of KELN.";

// Shows a warning: caption, text.
using WarningFn = std::function<void(const std::string&, const std::string&)>;

// True when this process holds the instance name and start-up goes on.
// When the name can be neither taken nor asked, the warning says why; it
// never claims that another user runs the program.
[[nodiscard]] bool ClaimSingleInstance(keln::win::SingleInstance& instance,
                                       keln::win::EventLog& log, const WarningFn& warn);

}  // namespace app
