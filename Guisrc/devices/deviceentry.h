#pragma once
// DeviceEntry_t: one row of the device table.
//
// Threads: every field belongs to the GUI thread. Work on the row runs as
// the row's one background job (`worker`), which reports only through its
// own status; the refresh copies that status into `live` and, once the job
// has ended, its outcome into the result text and error. The fields the
// work reads (the recorder, the job, the activity and the names) are set
// before it starts and stay until it has ended: the table refuses to reset
// or release a row whose job runs.
#include <kelntk32/records.h>

#include <cstdint>
#include <memory>
#include <string>

#include <app/jobs/backgroundjob.h>
#include <app/jobs/jobstatus.h>
#include <devices/devicejob.h>
#include <devices/savedrecorderparams.h>

class CRecorder;
class CJukebox;
class CTape;

namespace devices {

class DeviceJobListener;

// The first byte of a device address.
enum DeviceClass : uint8_t {
  DEVCLASS_CDROM = 0,
  DEVCLASS_JUKEBOX = 3,
  DEVCLASS_TAPE = 10,
  DEVCLASS_RECORDER = 11,
  DEVCLASS_NONE = 15,  // "no device" in answers about the selection
  DEVCLASS_DVDROM = 20,
};

// What a locked row does for the program (its Status text).
enum DeviceActivity : int32_t {
  ACT_NONE = 0,
  ACT_WRITE_VOLUME = 1,
  ACT_TEST_WRITE = 2,
  ACT_DISC_COPY_READ = 3,
  ACT_DISC_COPY_WRITE = 4,
  ACT_FORMAT_DISC = 5,
  ACT_ERASE_DISC = 6,
  ACT_WRITE_TLF = 7,
  ACT_WRITE_BINCUE = 8,
  ACT_DDP_TO_DISC = 9,
};

struct DeviceEntry_t {
  // The job running on the row, or ended and not yet taken by the refresh;
  // null otherwise.
  std::unique_ptr<app::BackgroundJob> worker;
  // What the refresh last read of the job (its phase is the engine's device
  // state, its item percent the track's); the defaults when the row is idle.
  app::JobStatus live;

  // The class-layer objects are held with their deleters, so the row and the
  // rules over it need none of the class layer's code.
  std::shared_ptr<CRecorder> recorder;  // for a jukebox row: its writer
  std::unique_ptr<DeviceJob_t> job;
  char volumePath[1025] = {};
  char sourceName[1024] = {};
  char deviceNameCopy[1024] = {};
  int32_t activity = ACT_NONE;
  DeviceJobListener* jobListener = nullptr;  // told when the job has ended
  std::shared_ptr<CJukebox> jukebox;
  std::shared_ptr<CTape> tape;
  char displayName[80] = {};
  char drive[3] = {};
  tagKelnDeviceInfo_t address{};
  uint8_t deviceType = 0;
  int32_t locked = 0;
  std::unique_ptr<SavedRecorderParams> savedParams;  // while a job has changed them

  // The last result: its text (column 6) and the engine's error behind it.
  std::string ResultText() const;
  void SetResultText(const std::string& text);
  TKError_t Error() const;
  // The error and the result text together, as a job's end stores them.
  void SetOutcome(const TKError_t& error, const std::string& text);
  uint32_t ErrorCode() const;

  DeviceEntry_t();
  ~DeviceEntry_t();
  DeviceEntry_t(const DeviceEntry_t&) = delete;
  DeviceEntry_t& operator=(const DeviceEntry_t&) = delete;

 private:
  char resultText_[1027] = {};
  TKError_t error_{};
};

}  // namespace devices
