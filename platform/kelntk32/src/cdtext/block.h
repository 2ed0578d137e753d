#pragma once
// The toolkit block (TKCDTextDiscInfo_t) that volumes and callers hold, as
// the plain values of cdtext.h and back. The block's codes are the
// editor's: a Windows language id, a character code and a genre code that
// may be 255 for a list left without a choice; the values carry the codes
// packs are written with (codes.h).

#include "cdtext/cdtext.h"

#include <kelntk32/records.h>

namespace keln::tk::cdtext {

// The block's texts (each to its terminator, at most 160 bytes) and its
// codes as packs carry them. The Enabled byte is the caller's.
CdText fromBlock(const TKCDTextDiscInfo_t& block);
// Fills a zeroed block: texts cut at a character boundary, LastTrack the
// highest track with a text, Enabled 1 when there is any text, the
// language as the block's id.
void toBlock(const CdText& text, TKCDTextDiscInfo_t& block);

}  // namespace keln::tk::cdtext
