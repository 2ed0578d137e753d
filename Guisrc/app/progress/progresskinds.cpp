/*
 * Maps an operation kind to the look of the progress window, and an animation code to a clip file
 * name. LookOfProgressKind indexes a constant table by kind. Any kind past the table's end gets a
 * default look whose known flag is false. ClipForAnimationCode switches on the code; for some
 * codes the kind chooses between two clips or suppresses the clip entirely. Both are plain
 * functions over constant data, with no window involved.
 */
#include <app/progress/progresskinds.h>

#include <app/common/commonids.h>

#include <app/progress/progressids.h>

namespace app {

namespace {

// Speed and buffer rows hidden together, as used by the tape, DDP and command kinds.
constexpr unsigned kSpeedBuffer = kRowSpeed | kRowBuffer;

// Kinds 0 to 21, in order.
const ProgressKindLook kLooks[] = {
    {true, IDS_PROGRESS_CLOSING_SESSION, "", IDS_PROGRESS_NO_EXPLORER, "", false, kRowBuffer},
    {true, IDS_PROGRESS_FULL_ERASE, "", IDS_PROGRESS_NO_EXPLORER, "", false, kRowBuffer},
    {true, IDS_PROGRESS_QUICK_ERASE, "", IDS_PROGRESS_NO_EXPLORER, "", false, kRowBuffer},
    {true, IDS_PROGRESS_WRITE_CD, "", IDS_PROGRESS_KEEP_LOAD_LOW, "", false, 0},
    {true, IDS_PROGRESS_TEST_CD, "", IDS_PROGRESS_KEEP_LOAD_LOW, "", true, 0},
    {true, IDS_PROGRESS_WRITE_DVD, "", IDS_PROGRESS_KEEP_LOAD_LOW, "", false, 0},
    {true, IDS_PROGRESS_TEST_DVD, "", IDS_PROGRESS_KEEP_LOAD_LOW, "", true, 0},
    {true, IDS_PROGRESS_WRITE_DVDRAM, "", IDS_PROGRESS_KEEP_LOAD_LOW, "", false, 0},
    {true, IDS_PROGRESS_WRITE_TAPE, "", IDS_PROGRESS_KEEP_LOAD_LOW, "", true, kSpeedBuffer},
    {true, IDS_PROGRESS_DDP_FOLDER, "", IDS_PROGRESS_KEEP_LOAD_LOW, "", true, kSpeedBuffer},
    {true, IDS_PROGRESS_DISC_TO_TAPE, "", IDS_PROGRESS_KEEP_LOAD_LOW, "", true, kSpeedBuffer},
    {true, IDS_PROGRESS_DISC_TO_DDP, "", IDS_PROGRESS_KEEP_LOAD_LOW, "", true, kSpeedBuffer},
    {true, IDS_PROGRESS_VERIFY_DDP, "", IDS_PROGRESS_VERIFYING_DDP, "", true,
     kRowTrack | kSpeedBuffer},
    {true, IDS_PROGRESS_READ_TAPE, "", IDS_PROGRESS_RESTORING_TAPE, "", true,
     kRowTotal | kRowTrack | kSpeedBuffer},
    {true, IDS_PROGRESS_COPY_DISC, "", IDS_PROGRESS_COPYING_DISC, "", true, 0},
    {true, IDS_PROGRESS_COPY_DISC, "", IDS_PROGRESS_COPYING_DISC, "", true, 0},
    {true, 0, "DDP to Disc", 0, "Copying DDP image to disc ...", true, 0},
    {true, IDS_PROGRESS_COMMAND, "", 0, "", true, kRowTotal | kRowTrack | kSpeedBuffer},
    {true, IDS_PROGRESS_COMMAND, "", 0, "", true, kSpeedBuffer},
    {true, IDS_PROGRESS_COMMAND, "", 0, "", true, 0},
    {true, IDS_PROGRESS_BATCH_FILE, "", 0, "", true, 0},
    {true, IDS_PROGRESS_FORMAT_PACKETS, "", 0, "", false, kRowBuffer},
};

// For read-track codes 5 and 15, these three kinds keep whatever clip is already playing.
bool readsTrackSkipped(std::uint32_t kind) {
  return kind == 11 || kind == 14 || kind == 15;
}

}  // namespace

// Entry n of kLooks is kind n, so rows may only be appended. For example, kind 12 hides kRowTrack
// | kRowSpeed | kRowBuffer = 2 + 4 + 8 = 14, leaving only the total row shown. Kind 22 or higher
// returns ProgressKindLook{}. Kind 16 has no text ids and uses its literal strings.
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
      // Code 10 picks the tape clip for kinds 8 to 11; for example, kind 8 gives Writetape.avi and
      // kind 12 gives Writecd.avi.
      return (kind >= 8 && kind <= 11) ? "Writetape.avi" : "Writecd.avi";
    case 11:
      return "Writecd.avi";
    case 12:
      return "Verifyimage.avi";
    case 13:
      return "Filecopy.avi";
    case 14:
      // Only kinds 8 and 10 get the tape verify clip; kind 9, for example, gets
      // Verifyrecording.avi.
      return (kind == 8 || kind == 10) ? "Verifytape.avi" : "Verifyrecording.avi";
    // Codes with no case, such as 4, 8 and 16, return no clip, so the current one goes on playing.
    default:
      return std::nullopt;
  }
}

}  // namespace app
