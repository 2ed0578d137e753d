/*
 * Turns engine device data into the device table's labels, texts and images. ClassifyDeviceType
 * and DeviceLabel decide at scan time whether a device gets a row and how it is named. On each
 * refresh, BuildRowView derives a row's status, action and result columns and its bars from the
 * DeviceEntry_t alone, calling ActionText and ActivityText. The job-end texts come from constant
 * tables indexed by activity minus ACT_WRITE_VOLUME, so no state changes between calls.
 */
#include <devices/devicetexts.h>

#include <kelntk32/errors.h>

#include <cstdio>
#include <cstring>

#include <app/common/apptexts.h>
#include <app/common/textformat.h>
#include <devices/deviceids.h>

namespace devices {

namespace {

// Engine device states in which the device changes its disc.
constexpr int32_t kStateErasing = 5;
constexpr int32_t kStateFormatting = 6;
constexpr int32_t kStateWriting = 8;
constexpr int32_t kStateFinalizing = 9;

}  // namespace

// The engine's error text is cut at its first NUL or at the buffer's size, whichever comes first,
// so a reason that fills the whole buffer without a terminator is still read within it.
std::string SettingsRefusedLine(const std::string& device, const TKError_t& err) {
  return app::FormatText(
      app::UiText(IDS_DEVICE_JOB_ENDED_REASON_LINE),
      {app::UiText(IDS_DEVICE_SETTINGS_REFUSED), device,
       std::string(err.ErrorText, strnlen(err.ErrorText, sizeof err.ErrorText))});
}

// BuildRowView appends this to a result only when the row carries a nonzero error code.
const char* const kExtraInfoSuffix = ", double click here for extra information";

// A type not in the switch keeps the default rule: not listed, not skipped, DEVCLASS_NONE. A case
// whose text id is 0 is labelled from its literal only; for example, type 101 gives a recorder
// labelled from "%s (CD Recorder): ".
DeviceTypeRule ClassifyDeviceType(uint32_t t) {
  DeviceTypeRule r;
  auto listed = [&r](uint8_t cls, int textId, const char* literal) {
    r.listed = true;
    r.deviceClass = cls;
    r.labelTextId = textId;
    r.labelLiteral = literal;
  };
  switch (t) {
    case 0:
      listed(DEVCLASS_CDROM, IDS_DEVICE_CDROM, "%s (CD-ROM): ");
      break;
    case 3:
      listed(DEVCLASS_JUKEBOX, IDS_DEVICE_JUKEBOX, "CD Jukebox: ");
      break;
    case 10:
      listed(DEVCLASS_TAPE, IDS_DEVICE_TAPE, "Tape    : ");
      break;
    case 20:
      listed(DEVCLASS_DVDROM, IDS_DEVICE_DVDROM, "%s (DVD-ROM): ");
      break;
    case 100:
    case 101:
      listed(DEVCLASS_RECORDER, 0, "%s (CD Recorder): ");
      break;
    case 102:
    case 103:
    case 105:
    case 106:
    case 107:
    case 108:
    case 109:
      listed(DEVCLASS_RECORDER, 0, "%s (DVD Recorder): ");
      break;
    case 104:
      listed(DEVCLASS_RECORDER, IDS_DEVICE_DVDRAM, "%s (DVD-RAM): ");
      break;
    case 110:
    case 111:
    case 112:
      listed(DEVCLASS_RECORDER, 0, "%s (DVD-DL Recorder): ");
      break;
    case 130:
      listed(DEVCLASS_RECORDER, 0, "%s (HD DVD Recorder): ");
      break;
    case 140:
      listed(DEVCLASS_RECORDER, 0, "%s (Blu-ray Recorder): ");
      break;
    case 200:
      listed(DEVCLASS_RECORDER, IDS_DEVICE_REMOVABLE_HDD, "%s Removable HDD (Iomega REV): ");
      break;
    case 201:
      listed(DEVCLASS_RECORDER, 0, "%s (Optical Memory): ");
      break;
    // Skipped but not listed, unlike the default case, which is neither.
    case 15:
      r.skipped = true;
      break;
    default:
      break;  // readers of other kinds and unknown types are not listed
  }
  return r;
}

// For example, "%s (CD-ROM): " with drive "D:" gives "D: (CD-ROM): ". A null drive leaves nothing
// in the place of "%s". A format without "%s" comes back unchanged, and any later "%s" stays as
// literal text.
std::string DeviceLabel(const std::string& format, const char* drive) {
  // Only the first "%s" is filled: a label from a language module cannot
  // make the program read arguments that are not there.
  const size_t at = format.find("%s");
  if (at == std::string::npos)
    return format;
  return format.substr(0, at) + (drive ? drive : "") + format.substr(at + 2);
}

// Vendor, product and revision must each point to NUL-terminated text.
std::string DeviceDisplayName(const std::string& label, const char* vendor, const char* product,
                              const char* revision) {
  return label + " " + vendor + " " + product + " " + revision;
}

// For example, state 8 with speed 16 gives "Writing 16x", and with cancelling set it gives
// "Cancelling Writing", with no speed. States without a case, such as 2 or 11, give an empty
// action, and so does every jukebox row.
std::string ActionText(int32_t state, int32_t speed, bool cancelling, bool jukeboxRow) {
  if (jukeboxRow)
    return {};
  // Stays empty when speed is 0 or less, so a verb then ends in a trailing space, as in "Writing
  // ".
  char speedText[16] = "";
  if (speed > 0)
    std::snprintf(speedText, sizeof speedText, "%dx", speed);
  auto verb = [&](const char* word) {
    if (cancelling)
      return std::string("Cancelling ") + word;
    return std::string(word) + " " + speedText;
  };
  switch (state) {
    case 0:
      return "Idle";
    case 1:
      return "Busy";
    case 3:
      return "Checking device";
    case 4:
      return "Getting disc info";
    case 5:
      return verb("Erasing");
    case 6:
      return verb("Formatting");
    case 7:
      return verb("Reading");
    case 8:
      return verb("Writing");
    case 9:
      return verb("Finalizing");
    case 10:
      return "Verifying";
    case 14:
      return "Verifying volume";
    case 15:
      return "Converting to physical";
    case 99:
      return "??";
    default:
      return {};
  }
}

// Any activity outside the nine listed ones shows as "Locked".
std::string ActivityText(int32_t activity) {
  switch (activity) {
    case ACT_WRITE_VOLUME:
      return "Write Volume";
    case ACT_TEST_WRITE:
      return "Test Write";
    case ACT_DISC_COPY_READ:
      return "Disc Copy read";
    case ACT_DISC_COPY_WRITE:
      return "Disc Copy write";
    case ACT_FORMAT_DISC:
      return "Format Disc";
    case ACT_ERASE_DISC:
      return "Erase Disc";
    case ACT_WRITE_TLF:
      return "Write TLF";
    case ACT_WRITE_BINCUE:
      return "Write Bin/Cue";
    case ACT_DDP_TO_DISC:
      return "DDP to Disc";
    default:
      return "Locked";
  }
}

std::string DeviceResultText(int32_t activity, bool success, const char* deviceName) {
  struct Texts {
    const char* success;
    const char* failure;
  };
  static const Texts kTexts[] = {
      {"Recording was successful", "Recording failed"},
      {"Recording test was successful", "Recording test failed"},
      {"", "Disc copy reading failed"},
      {"Disc copy was successful", "Disc copy writing failed"},
      {"Disc format was successful", "Disc format disc failed"},
      {"Erase disc was successful", "Erase disc failed"},
      {"Tracklist successfully written", "Writing tracklist failed"},
      {"Bin/Cue image successfully written", "Writing Bin/Cue image failed"},
      {"DDP to Disc was successful", "DDP to Disc failed"},
  };
  // The index assumes that the nine ACT_ values from ACT_WRITE_VOLUME to ACT_DDP_TO_DISC are
  // consecutive and in the table's order. For example, a successful ACT_WRITE_VOLUME + 2 (disc
  // copy read) gives the empty text.
  if (activity >= ACT_WRITE_VOLUME && activity <= ACT_DDP_TO_DISC) {
    const Texts& t = kTexts[activity - ACT_WRITE_VOLUME];
    return success ? t.success : t.failure;
  }
  // Only an unknown activity's failure names the device; a null name leaves the name empty.
  if (success)
    return "Unknown action was successful";
  return std::string("Unknown action failed on device: ") + (deviceName ? deviceName : "");
}

std::string DeviceCancelledText(int32_t activity, const char* deviceName) {
  static const char* const kTexts[] = {
      "Recording was cancelled",         "Recording test was cancelled",
      "Disc copy reading was cancelled", "Disc copy was cancelled",
      "Disc format was cancelled",       "Erase disc was cancelled",
      "Writing tracklist was cancelled", "Writing Bin/Cue image was cancelled",
      "DDP to Disc was cancelled",
  };
  if (activity >= ACT_WRITE_VOLUME && activity <= ACT_DDP_TO_DISC)
    return kTexts[activity - ACT_WRITE_VOLUME];
  return std::string("Unknown action was cancelled on device: ") + (deviceName ? deviceName : "");
}

// A row with no worker, or whose live state has ended, never counts as harmful. For other
// activities, only phases 5, 6, 8 and 9 count; a recording job in phase 7 (reading), for example,
// can be stopped without a question.
bool CancelHarmsDisc(const DeviceEntry_t& row) {
  if (!row.worker || row.live.Ended())
    return false;
  switch (row.activity) {
    case ACT_TEST_WRITE:
    case ACT_DISC_COPY_READ:
      return false;
    default:
      break;
  }
  switch (row.live.phase) {
    case kStateErasing:
    case kStateFormatting:
    case kStateWriting:
    case kStateFinalizing:
      return true;
    default:
      return false;
  }
}

// The jukebox class is checked first. Engine type 200, which ClassifyDeviceType makes a recorder,
// still gets the tape image.
int DeviceIcon(uint8_t deviceClass, uint8_t engineType) {
  if (deviceClass == DEVCLASS_JUKEBOX)
    return IMG_JUKEBOX;
  if (deviceClass == DEVCLASS_TAPE || engineType == 200)
    return IMG_TAPE;
  return IMG_DEVICE;
}

RowView BuildRowView(const DeviceEntry_t& row) {
  RowView v;
  // The row's kind decides whether it is a jukebox row, not its pointers.
  const bool jukebox = row.address.Kind == DEVCLASS_JUKEBOX;
  v.action = ActionText(row.live.phase, row.live.speed, row.live.stopping, jukebox);

  v.result = row.ResultText();
  // An empty result shows the available image with no suffix. A result with an error code gets the
  // suffix and the stopped image for TK_ERR_INTERRUPTED, otherwise the error image. A result
  // without an error code shows the OK image.
  if (v.result.empty()) {
    v.resultImage = IMG_AVAILABLE;
  } else if (row.ErrorCode() != 0) {
    v.result += kExtraInfoSuffix;
    v.resultImage = row.ErrorCode() == TK_ERR_INTERRUPTED ? IMG_RESULT_STOPPED : IMG_RESULT_ERROR;
  } else {
    v.resultImage = IMG_RESULT_OK;
  }

  // A jukebox row ignores locking. It reads "Initialized" only when both its jukebox and its
  // recorder pointers are set.
  if (jukebox) {
    v.status = row.jukebox && row.recorder ? "Initialized" : "Not Initialized";
    v.statusImage = IMG_AVAILABLE;
  } else if (row.locked) {
    v.status = ActivityText(row.activity);
    v.statusImage = IMG_LOCKED;
  } else {
    v.status = "Available";
    v.statusImage = IMG_AVAILABLE;
  }

  // The three bar values are copied for every row, but only rows with a recorder set hasBars.
  v.hasBars = row.recorder != nullptr;
  v.bars[0] = row.live.totalPercent;
  v.bars[1] = row.live.itemPercent;
  v.bars[2] = row.live.bufferFill;
  return v;
}

}  // namespace devices
