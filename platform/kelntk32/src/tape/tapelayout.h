#pragma once
// Which file of a set goes on which tape, in blocks of which length, as the
// mastering parameters ask: DDP format or the image files alone, a track a
// tape for the strategy "tracks on separate tapes", a tape for each layer of
// a DVD, IDENT.TXT first when asked, the checksum file last. Blocks of image
// files hold the blocking factor's number of sectors (audio always 6).

#include "core/errorrecord.h"
#include "ddp/ddpset.h"
#include "tape/tapefiles.h"

#include <kelntk32/records.h>

#include <string>

namespace keln::tk::tape {

// The tapes `plan` takes. `ident`, when not empty, is IDENT.TXT's text.
// False with `f` for a blocking factor the parameters cannot have.
[[nodiscard]] bool tapeLayout(const ddp::SetPlan& plan, const TKTapeParams_t& params, Medium medium,
                              const ddp::PlannedFile* ident, TapeLayout& out, Failure& f);

// IDENT.TXT: the customer's texts of the parameters and what the tape holds.
std::string identText(const TKTapeParams_t& params, const std::string& summary);

}  // namespace keln::tk::tape
