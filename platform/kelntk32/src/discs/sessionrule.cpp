/*
 * Each check returns true when the write may go on; otherwise it returns what refuse gives back
 * after filling `f` with a code and a text. refusalOf ranks the reasons a disc takes no session:
 * pressed, then unfinished, then closed. A disc with several of these is therefore reported by the
 * first. takesSession, checkTakesSession and checkClosable share refusalOf, so the plain answer
 * and the texts agree. The start, room and audio checks take their sector numbers from the caller.
 */
#include "discs/sessionrule.h"

#include <kelntk32/errors.h>

namespace keln::tk::discs {

uint32_t sessionStart(const DiscLayout& disc) {
  // A blank disc starts at 0 whatever `next` holds.
  return disc.state == DiscState::Blank ? 0 : disc.next;
}

namespace {

// Why a disc takes no further session.
enum class Refusal { None, Pressed, Unfinished, Closed };

Refusal refusalOf(const DiscLayout& disc) {
  // Tested first, so a pressed disc is never reported as unfinished or closed.
  if (disc.material == DiscMaterial::ROM)
    return Refusal::Pressed;
  // A session left half-written closes the disc whatever its state says.
  if (disc.unfinished)
    return Refusal::Unfinished;
  return disc.state == DiscState::Closed ? Refusal::Closed : Refusal::None;
}

}  // namespace

bool takesSession(const DiscLayout& disc) {
  return refusalOf(disc) == Refusal::None;
}

bool checkTakesSession(const DiscLayout& disc, const std::string& discName, Failure& f) {
  switch (refusalOf(disc)) {
    case Refusal::Pressed:
      return refuse(f, TK_ERR_DISC_NOT_WRITABLE, discName + " is a pressed disc");
    case Refusal::Unfinished:
      // Whether the disc is rewritable decides the hint: erase it, or it is lost for writing.
      return refuse(f, TK_ERR_DISC_NOT_WRITABLE,
                    discName + " holds an unfinished session" +
                        (disc.rewritable() ? "; erase it first" : " and cannot be written again"));
    case Refusal::Closed:
      return refuse(f, TK_ERR_DISC_NOT_WRITABLE, discName + " is closed");
    case Refusal::None:
      break;
  }
  return true;
}

bool checkSessionStart(uint32_t first, uint32_t start, SessionPlacement placement,
                       const std::string& what, const std::string& discName, Failure& f) {
  // With first 31400, start 31400 always passes, 32000 passes only for AtNextOrLater, and 31000
  // never passes.
  const bool exact = placement == SessionPlacement::AtNext;
  if (start == first || (start > first && !exact))
    return true;
  return refuse(f, TK_ERR_DISC_NOT_WRITABLE,
                what + " starts at sector " + std::to_string(start) + "; " + discName +
                    " takes a session at sector " + std::to_string(first) +
                    (exact ? " only" : " or later"));
}

bool checkSessionRoom(const DiscLayout& disc, uint32_t start, uint64_t sectors,
                      const std::string& what, const std::string& discName, Failure& f) {
  // Summed in 64 bits, so a start near UINT32_MAX plus many sectors cannot wrap. Capacity 359847,
  // start 300000 and 70000 sectors give 370000, which is refused with 59847 free.
  if (uint64_t{start} + sectors <= disc.capacity)
    return true;
  // A start past the capacity reports 0 free rather than a wrapped value.
  const uint64_t free = disc.capacity > start ? disc.capacity - start : 0;
  return refuse(f, TK_ERR_DISC_FULL,
                what + " takes " + std::to_string(sectors) + " sectors; " + discName + " has " +
                    std::to_string(free) + " free");
}

bool checkAudioGoesFirst(const DiscLayout& disc, bool audio, const std::string& what,
                         const std::string& discName, Failure& f) {
  // A write without audio always passes; audio passes only while the disc holds no session.
  if (!audio || disc.sessions.empty())
    return true;
  const std::size_t held = disc.sessions.size();
  return refuse(f, TK_ERR_AUDIO_AFTER_SESSION,
                what + " holds audio tracks and " + discName + " holds " + std::to_string(held) +
                    (held == 1 ? " session" : " sessions") +
                    " already: CD players play audio only from a disc's first session, so it "
                    "goes to a blank disc" +
                    (disc.rewritable() ? " (or to this one once erased)" : ""));
}

bool checkClosable(const DiscLayout& disc, const std::string& discName, Failure& f) {
  switch (refusalOf(disc)) {
    case Refusal::None:
      // Closable only when appendable. Any other state not refused by refusalOf gets the blank
      // text.
      if (disc.state == DiscState::Appendable)
        return true;
      return refuse(f, TK_ERR_DISC_NOT_WRITABLE, discName + " is blank; there is nothing to close");
    case Refusal::Closed:
      return refuse(f, TK_ERR_DISC_NOT_WRITABLE, discName + " is closed already");
    // Delegating gives the pressed and unfinished texts exactly as a session check gives them.
    default:
      // Pressed, or left unfinished: refused as for a session.
      return checkTakesSession(disc, discName, f);
  }
}

}  // namespace keln::tk::discs
