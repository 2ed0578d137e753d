#pragma once
// The first step of start-up: only one instance of the program runs on the
// machine. A second start of the same user brings the running window to
// the front, or is told so when that window is out of its reach (another
// network namespace sharing the user's settings folder); a start of another
// user is told so and leaves an information event in the system log.
// Either way the second process ends: with 0 when the running window took
// what it was started for, else with 1 and the reason.
//
// The running window takes one thing from a second start: a batch file
// opened from the desktop, which it asks about as a first start would.

#include <app/startup/commandline.h>
#include <win/eventlog.h>
#include <win/singleinstance.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
// The running instance did not take the file of this start; its reason
// follows.
inline constexpr char kHandOverRefusedText[] = "KELN is already running: ";

// Shows a warning: caption, text.
using WarningFn = std::function<void(const std::string&, const std::string&)>;

enum class StartClaim {
  First,    // this process holds the instance name: start-up goes on
  Taken,    // the running window came forward and took what was handed over
  Refused,  // the running instance refused this start, or cannot be asked: warned
};

// Claims the instance name, or hands `instance`'s arguments (setHandOver)
// to the running instance. When the name can be neither taken nor asked,
// or the arguments are refused, the warning says why; it never claims that
// another user runs the program.
[[nodiscard]] StartClaim ClaimSingleInstance(keln::win::SingleInstance& instance,
                                             keln::win::EventLog& log, const WarningFn& warn);

// What a second start hands the running window: a batch opened from the
// desktop ("/B /D", "/A" kept) that does not end the program ("/X", whose
// caller waits for the batch's own exit code); nothing for any other
// command line. The path is already a full one.
std::vector<std::string> HandOverArguments(const CommandLineSwitches& switches);

// Standard error's words for a second start whose file the running window
// was not given or did not take; empty when it names no file.
std::string NotHandedOverText(const CommandLineSwitches& switches);

// The running instance's answer to arguments a second start handed over:
// empty when it takes them (`taken` then holds them), else why not. It takes
// only a batch opened from the desktop, and only where it can ask the user
// about it: not without a display (`unattended`), nor when it ends after a
// batch of its own (`endsAfterBatch`).
std::string HandOverRefusal(const std::vector<std::string>& arguments, bool unattended,
                            bool endsAfterBatch, CommandLineSwitches* taken);

}  // namespace app
