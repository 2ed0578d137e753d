/*
 * Pure helpers for the write commands, with no shared state. VolumePathWithoutExtension accepts a
 * path ending in ".vol" and strips it. DiscPromptFor picks a reason from whether a disc was read
 * and the refusal code, optionally adding the needed and free sizes, then DiscRequestText appends
 * the insert request using MediaText. A non-blank disc that may not be reused returns early with
 * askOverwrite set and no text. NextTrayStep chooses whether the prompt's OK opens the tray and
 * the note explaining it.
 */
#include <shell/devicecommands/writerules.h>

#include <kelnaw32/kelnaw32.h>

#include <cstdio>

namespace shell {

bool VolumePathWithoutExtension(const std::string& chosen, std::string* path) {
  // Length of ".vol".
  constexpr size_t kExt = 4;
  // Requiring more than four characters rejects a bare ".vol"; the tests expect ".VOL" and ".Vol"
  // to match as well.
  if (chosen.size() <= kExt || st_stricmp(chosen.c_str() + chosen.size() - kExt, ".vol") != 0)
    return false;
  *path = chosen.substr(0, chosen.size() - kExt);
  return true;
}

std::string NotAVolumeFileText(const std::string& chosen) {
  return chosen + "\nis not a volume file (*.vol).";
}

// True for exactly the four codes DiscPromptFor gives a reason for.
bool IsDiscRefusal(uint32_t code) {
  return code == ERR_DISC_NOT_BLANK || code == ERR_DISC_NOT_WRITABLE ||
         code == ERR_DISC_TYPE_DIFFERS || code == ERR_DISC_TOO_SMALL;
}

std::string MediaText(PrjMediaType_t media, uint32_t extra) {
  // The dual layer bit only affects DVD, HD DVD and Blu-ray; a CD ignores it.
  const bool dual = (extra & kExtraDualLayer) != 0;
  switch (media) {
    case PRJ_MEDIA_CD:
      return "CD";
    case PRJ_MEDIA_DVD:
      return dual ? "DVD dual layer" : "DVD single layer";
    case PRJ_MEDIA_HDDVD:
      return dual ? "HD DVD dual layer" : "HD DVD single layer";
    case PRJ_MEDIA_BD:
      return dual ? "Blu-ray dual layer" : "Blu-ray single layer";
    default:
      return "Unknown";
  }
}

namespace {

// Sectors as megabytes, as the disc information texts give them.
std::string Megabytes(uint64_t sectors) {
  char text[32];
  // Each sector is 2048 bytes and a megabyte 1048576: 333000 sectors gives 650.390625, printed
  // "650.39 MB".
  std::snprintf(text, sizeof text, "%.2f MB", static_cast<double>(sectors) * 2048 / 1048576);
  return text;
}

}  // namespace

TrayStep NextTrayStep(bool discRead, bool openedByPrompt, bool lastStepClosed) {
  // A disc that was read must be swapped, and a close that was not prompted but still found no
  // disc means opening again.
  if (discRead || (!openedByPrompt && lastStepClosed))
    return {true, "\n\nOK opens the tray for another disc."};
  // The prompt opened the tray itself, so OK now closes it.
  if (openedByPrompt)
    return {false,
            "\n\nThe tray is open: put the disc in, then OK closes the tray and reads the disc."};
  // No disc and no prior step: the tray may have been opened by hand, so OK closes and rereads.
  return {false, "\n\nOK closes the tray and reads the disc again."};
}

DiscPrompt DiscPromptFor(bool discRead, uint32_t code, bool allowNotBlank, PrjMediaType_t media,
                         uint32_t extra, const std::string& recorderName, const DiscRoom* room) {
  DiscPrompt p;
  std::string reason;
  // Without a read disc the code is not consulted.
  if (!discRead) {
    reason = "No disc loaded.\n";
  } else {
    switch (code) {
      case ERR_DISC_NOT_WRITABLE:
        reason = "Loaded disc is not writable.\n";
        break;
      case ERR_DISC_TYPE_DIFFERS:
        reason = "The disc that is loaded does not match the disc type to be written.\n";
        break;
      case ERR_DISC_TOO_SMALL:
        reason = "The capacity of the loaded disc is not sufficient\n";
        // Sizes are only added when a room is given, and only for the too-small reason.
        if (room)
          reason += "The project takes " + Megabytes(room->needed) + "; the disc has " +
                    Megabytes(room->free) + " free.\n";
        break;
      case ERR_DISC_NOT_BLANK:
        // Returning here leaves text empty; the caller asks about overwriting instead of prompting
        // for a disc.
        if (!allowNotBlank) {
          p.askOverwrite = true;
          return p;
        }
        reason = "Disc is not blank or overwritable.\n";
        break;
      // Unknown codes give an empty reason, so the prompt starts with the insert request.
      default:
        break;
    }
  }
  p.text = DiscRequestText(reason, media, extra, recorderName);
  return p;
}

std::string DiscRequestText(const std::string& reason, PrjMediaType_t media, uint32_t extra,
                            const std::string& recorderName) {
  return reason + "Insert a blank or overwritable disc (type " + MediaText(media, extra) +
         ") in:\n" + recorderName;
}

}  // namespace shell
