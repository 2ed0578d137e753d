#pragma once
// What is checked before the first byte of a write: the device can write the
// disc's medium and is allowed to, the disc takes a session where it is to go
// and has room for it (the disc's session rule, discs/sessionrule.h), and it
// is of the medium the data is for. Each check fails with the engine's text
// and code, so a refused write changes nothing.

#include "devices/devicebackend.h"
#include "discs/disclayout.h"
#include "discs/sessionrule.h"
#include "jobs/jobrun.h"

#include <optional>

namespace keln::tk::jobs {

// The device writes discs of the disc's medium, and writing is enabled.
[[nodiscard]] bool checkWriter(const JobDevice& device, const discs::DiscLayout& disc, Failure& f);
// The disc takes another session (discs::checkTakesSession).
[[nodiscard]] bool checkSessionWritable(const JobDevice& device, const discs::DiscLayout& disc,
                                        Failure& f);
// A session of `sectors` sectors may start at `start` on the disc in
// `device`, where the first sector one may start at is `first`: placed as
// the device's drive places sessions, and within the capacity.
[[nodiscard]] bool checkSessionSpace(const JobDevice& device, const discs::DiscLayout& disc,
                                     uint32_t first, uint32_t start, uint64_t sectors,
                                     const std::string& what, Failure& f);
// The disc is of `medium`; `what` names the data ("the volume").
[[nodiscard]] bool checkMedium(const JobDevice& device, const discs::DiscLayout& disc,
                               discs::Medium medium, const std::string& what, Failure& f);
// Whether a write with these parameters closes the disc: fixation on and no
// further session asked for on the medium.
[[nodiscard]] bool closesDisc(const RecParamsEx_t& params, discs::Medium medium);
// The medium of a volume's flags.
discs::Medium mediumOfVolumeFlags(uint32_t flags);
// A disc's medium as a text for the engine's texts ("the disc in E: (a CD-R)").
std::string discText(const JobDevice& device, const discs::DiscLayout& disc);

}  // namespace keln::tk::jobs
