#pragma once
// The device table's rules that need no window: how a scanned device is
// classified and labelled, and the texts and images of a row's columns.
#include <cstdint>
#include <string>

#include <devices/deviceentry.h>

namespace devices {

// How the scan takes an engine device type.
struct DeviceTypeRule {
  bool skipped = false;  // type 15: not a device at all
  bool listed = false;   // gets a row
  uint8_t deviceClass = DEVCLASS_NONE;
  // The label format: a UI text number (0 = none), else the literal.
  int labelTextId = 0;
  const char* labelLiteral = "";
};

DeviceTypeRule ClassifyDeviceType(uint32_t engineType);

// The label with the drive text in its "%s"; `format` is the UI text or the
// literal of the rule.
std::string DeviceLabel(const std::string& format, const char* drive);

// "%s %s %s %s" of label, vendor, product and revision.
std::string DeviceDisplayName(const std::string& label, const char* vendor, const char* product,
                              const char* revision);

// The "Action" column of a row in this state.
std::string ActionText(int32_t state, int32_t speed, bool cancelling, bool jukeboxRow);

// The "Status" column of a locked row.
std::string ActivityText(int32_t activity);

// The result text a job's end leaves in the row, by the row's activity; the
// device name fills the text of an activity the table does not know. The
// success of a disc copy's reading side is the empty text: its writing side
// reports the copy.
std::string DeviceResultText(int32_t activity, bool success, const char* deviceName);
// The result text of a job the user stopped ("Recording was cancelled").
std::string DeviceCancelledText(int32_t activity, const char* deviceName);

// The log line of a device whose saved settings the engine refused as it
// was opened, with the engine's reason: the device works on the engine's
// own settings then.
std::string SettingsRefusedLine(const std::string& device, const TKError_t& err);

// Whether stopping the row's job now leaves its disc unusable, so that the
// user is asked first: the job writes, erases or formats a disc and the
// device is at it (a test write and reading leave the disc as it was).
bool CancelHarmsDisc(const DeviceEntry_t& row);

// Images of the device window's image list.
enum DeviceImage : int {
  IMG_DEVICE = 0,
  IMG_JUKEBOX = 7,
  IMG_RESULT_ERROR = 8,
  IMG_RESULT_STOPPED = 9,  // the user stopped the job
  IMG_RESULT_OK = 10,
  IMG_TAPE = 12,
  IMG_LOCKED = 13,
  IMG_AVAILABLE = 14,
};

// The icon of a row in column 0.
int DeviceIcon(uint8_t deviceClass, uint8_t engineType);

// What the refresh shows in one row, computed from the row alone.
struct RowView {
  std::string status;
  int statusImage = IMG_AVAILABLE;
  std::string action;
  std::string result;
  int resultImage = IMG_AVAILABLE;
  bool hasBars = false;         // rows without a recorder leave their bars alone
  int32_t bars[3] = {0, 0, 0};  // total, track, buffer; <= 0 hidden
};

RowView BuildRowView(const DeviceEntry_t& row);

// The texts a job's end leaves in the result column.
extern const char* const kExtraInfoSuffix;  // ", double click here for extra information"

}  // namespace devices
