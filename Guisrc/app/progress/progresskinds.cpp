#include <app/progress/progresskinds.h>

namespace app {

namespace {

constexpr unsigned kSpeedBuffer = kRowSpeed | kRowBuffer;

// Kinds 0 to 21, in order.
const ProgressKindLook kLooks[] = {
    {true, 337, "", 604, "", false, kRowBuffer},
    {true, 310, "", 604, "", false, kRowBuffer},
    {true, 311, "", 604, "", false, kRowBuffer},
    {true, 610, "", 603, "", false, 0},
    {true, 608, "", 603, "", true, 0},
    {true, 612, "", 603, "", false, 0},
    {true, 609, "", 603, "", true, 0},
    {true, 611, "", 603, "", false, 0},
    {true, 613, "", 603, "", true, kSpeedBuffer},
    {true, 607, "", 603, "", true, kSpeedBuffer},
    {true, 245, "", 603, "", true, kSpeedBuffer},
    {true, 243, "", 603, "", true, kSpeedBuffer},
    {true, 1334, "", 1333, "", true, kRowTrack | kSpeedBuffer},
    {true, 1329, "", 1330, "", true, kRowTotal | kRowTrack | kSpeedBuffer},
    {true, 1326, "", 1327, "", true, 0},
    {true, 1326, "", 1327, "", true, 0},
    {true, 0, "DDP to Disc", 0, "Copying DDP image to disc ...", true, 0},
    {true, 1332, "", 0, "", true, kRowTotal | kRowTrack | kSpeedBuffer},
    {true, 1332, "", 0, "", true, kSpeedBuffer},
    {true, 1332, "", 0, "", true, 0},
    {true, 1331, "", 0, "", true, 0},
    {true, 1328, "", 0, "", false, kRowBuffer},
};

bool readsTrackSkipped(std::uint32_t kind) {
  return kind == 11 || kind == 14 || kind == 15;
}

}  // namespace

ProgressKindLook LookOfProgressKind(std::uint32_t kind) {
  return kind < std::size(kLooks) ? kLooks[kind] : ProgressKindLook{};
}

std::optional<std::string> ClipForAnimationCode(std::uint32_t kind, int code) {
  switch (code) {
    case 5:
    case 15:
      if (readsTrackSkipped(kind))
        return std::nullopt;
      return "Readtrack.avi";
    case 6:
      return "Fixate.avi";
    case 7:
      return "Erasecd.avi";
    case 9:
      return "Packetformat.avi";
    case 10:
      return (kind >= 8 && kind <= 11) ? "Writetape.avi" : "Writecd.avi";
    case 11:
      return "Writecd.avi";
    case 12:
      return "Verifyimage.avi";
    case 13:
      return "Filecopy.avi";
    case 14:
      return (kind == 8 || kind == 10) ? "Verifytape.avi" : "Verifyrecording.avi";
    default:
      return std::nullopt;
  }
}

}  // namespace app
