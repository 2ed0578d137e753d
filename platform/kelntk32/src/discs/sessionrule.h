#pragma once
// Whether a disc takes a session, and where: the one rule of the engine. The
// jobs go by it before a job starts and every drive (simulated or real) again
// before it writes, so a write is refused the same way whoever refuses it.
// Each check fails with the engine's code and a text that names the disc as
// `discName` ("the CD-R in burner") and the data as `what` ("the volume
// Photos").

#include "core/errorrecord.h"
#include "discs/disclayout.h"

#include <cstdint>
#include <string>

namespace keln::tk::discs {

// Where a drive puts a session.
enum class SessionPlacement {
  AtNext,         // only at the disc's next writable sector (a recorder with a real disc)
  AtNextOrLater,  // there or at any later sector (a medium the engine lays out itself)
};

// The sector a new session starts at: 0 on a blank disc, the next writable
// sector on an appendable one.
uint32_t sessionStart(const DiscLayout& disc);

// The disc takes a further session: it is not pressed, holds no session left
// unfinished and is not closed. TK_ERR_DISC_NOT_WRITABLE otherwise.
[[nodiscard]] bool checkTakesSession(const DiscLayout& disc, const std::string& discName,
                                     Failure& f);
// The same answer without the failure (the disc information's first
// writable sector).
[[nodiscard]] bool takesSession(const DiscLayout& disc);

// A session may start at `start` when the first sector one may start at is
// `first` (sessionStart(disc), or later where sessions written before it in
// the same job leave room): from `first` on, or at `first` exactly for
// SessionPlacement::AtNext. TK_ERR_DISC_NOT_WRITABLE otherwise.
[[nodiscard]] bool checkSessionStart(uint32_t first, uint32_t start, SessionPlacement placement,
                                     const std::string& what, const std::string& discName,
                                     Failure& f);

// `sectors` sectors from `start` end within the disc's capacity.
// TK_ERR_DISC_FULL otherwise.
[[nodiscard]] bool checkSessionRoom(const DiscLayout& disc, uint32_t start, uint64_t sectors,
                                    const std::string& what, const std::string& discName,
                                    Failure& f);

// `audio` (whether the write holds audio tracks) may go to the disc: not to a
// disc that holds sessions already, whose audio no CD player would play
// (players read audio only from a disc's first session).
// TK_ERR_AUDIO_AFTER_SESSION otherwise.
[[nodiscard]] bool checkAudioGoesFirst(const DiscLayout& disc, bool audio, const std::string& what,
                                       const std::string& discName, Failure& f);

// The disc can be closed: it is appendable and holds nothing unfinished.
// TK_ERR_DISC_NOT_WRITABLE otherwise.
[[nodiscard]] bool checkClosable(const DiscLayout& disc, const std::string& discName, Failure& f);

}  // namespace keln::tk::discs
