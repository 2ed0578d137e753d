#include "discs/sessionrule.h"

#include <kelntk32/errors.h>

namespace keln::tk::discs {

uint32_t sessionStart(const DiscLayout& disc) {
  return disc.state == DiscState::Blank ? 0 : disc.next;
}

bool checkTakesSession(const DiscLayout& disc, const std::string& discName, Failure& f) {
  if (disc.material == DiscMaterial::ROM)
    return refuse(f, TK_ERR_DISC_NOT_WRITABLE, discName + " is a pressed disc");
  // A session left half-written closes the disc whatever its state says.
  if (disc.unfinished)
    return refuse(f, TK_ERR_DISC_NOT_WRITABLE,
                  discName + " holds an unfinished session" +
                      (disc.rewritable() ? "; erase it first" : " and cannot be written again"));
  if (disc.state == DiscState::Closed)
    return refuse(f, TK_ERR_DISC_NOT_WRITABLE, discName + " is closed");
  return true;
}

bool checkSessionStart(uint32_t first, uint32_t start, SessionPlacement placement,
                       const std::string& what, const std::string& discName, Failure& f) {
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
  if (uint64_t{start} + sectors <= disc.capacity)
    return true;
  const uint64_t free = disc.capacity > start ? disc.capacity - start : 0;
  return refuse(f, TK_ERR_DISC_FULL,
                what + " takes " + std::to_string(sectors) + " sectors; " + discName + " has " +
                    std::to_string(free) + " free");
}

bool checkClosable(const DiscLayout& disc, const std::string& discName, Failure& f) {
  if (disc.material == DiscMaterial::ROM)
    return refuse(f, TK_ERR_DISC_NOT_WRITABLE, discName + " is a pressed disc");
  if (disc.unfinished)
    return refuse(f, TK_ERR_DISC_NOT_WRITABLE, discName + " holds an unfinished session");
  if (disc.state == DiscState::Blank)
    return refuse(f, TK_ERR_DISC_NOT_WRITABLE, discName + " is blank; there is nothing to close");
  if (disc.state == DiscState::Closed)
    return refuse(f, TK_ERR_DISC_NOT_WRITABLE, discName + " is closed already");
  return true;
}

}  // namespace keln::tk::discs
