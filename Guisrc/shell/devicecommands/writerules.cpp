#include <shell/devicecommands/writerules.h>

#include <kelnaw32/kelnaw32.h>
#include <kelnaw32/utf8.h>

#include <cstdio>
#include <vector>

namespace shell {

bool VolumePathWithoutExtension(const std::string& chosen, std::string* path) {
  constexpr size_t kExt = 4;
  if (chosen.size() <= kExt || st_stricmp(chosen.c_str() + chosen.size() - kExt, ".vol") != 0)
    return false;
  *path = chosen.substr(0, chosen.size() - kExt);
  return true;
}

std::string NotAVolumeFileText(const std::string& chosen) {
  return chosen + "\nis not a volume file (*.vol).";
}

std::string MediaText(PrjMediaType_t media, uint32_t extra) {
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
  std::snprintf(text, sizeof text, "%.2f MB", static_cast<double>(sectors) * 2048 / 1048576);
  return text;
}

}  // namespace

namespace {

// Paths longer than this many characters are cut in their middle.
constexpr std::size_t kShownPathChars = 60;

// The first and last `keep` characters of `text` around an ellipsis.
std::string elided(const std::string& text, std::size_t keep) {
  std::vector<std::size_t> starts;
  for (std::size_t pos = 0; pos < text.size();) {
    starts.push_back(pos);
    keln::utf8Next(text, pos);
  }
  if (starts.size() <= 2 * keep + 1)
    return text;
  return text.substr(0, starts[keep]) + "\u2026" + text.substr(starts[starts.size() - keep]);
}

}  // namespace

std::string ShortenedNamesList(const std::string& lines, uint32_t count, const std::string& more,
                               std::size_t shown) {
  static const std::string kJoliet = " (Joliet: ";
  std::string out;
  std::size_t listed = 0;
  for (std::size_t pos = 0; pos < lines.size() && listed < shown;) {
    std::size_t end = lines.find('\n', pos);
    if (end == std::string::npos)
      end = lines.size();
    std::string line = lines.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty())
      continue;
    const std::size_t at = line.rfind(kJoliet);
    if (at != std::string::npos)
      line = elided(line.substr(0, at), kShownPathChars / 2) + line.substr(at);
    out += line + "\n";
    ++listed;
  }
  if (count > listed) {
    std::string rest = more;
    if (const std::size_t at = rest.find("%s"); at != std::string::npos)
      rest.replace(at, 2, std::to_string(count - listed));
    out += rest + "\n";
  }
  return out;
}

TrayStep NextTrayStep(bool discRead, bool openedByPrompt, bool lastStepClosed) {
  if (discRead || (!openedByPrompt && lastStepClosed))
    return {true, "\n\nOK opens the tray for another disc."};
  if (openedByPrompt)
    return {false,
            "\n\nThe tray is open: put the disc in, then OK closes the tray and reads the disc."};
  return {false, "\n\nOK closes the tray and reads the disc again."};
}

DiscPrompt DiscPromptFor(bool discRead, uint32_t code, bool allowNotBlank, PrjMediaType_t media,
                         uint32_t extra, const std::string& recorderName, const DiscRoom* room) {
  DiscPrompt p;
  std::string reason;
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
        if (room)
          reason += "The project takes " + Megabytes(room->needed) + "; the disc has " +
                    Megabytes(room->free) + " free.\n";
        break;
      case ERR_DISC_NOT_BLANK:
        if (!allowNotBlank) {
          p.askOverwrite = true;
          return p;
        }
        reason = "Disc is not blank or overwritable.\n";
        break;
      default:
        break;
    }
  }
  p.text = reason + "Insert a blank or overwritable disc (type " + MediaText(media, extra) +
           ") in:\n" + recorderName;
  return p;
}

}  // namespace shell
