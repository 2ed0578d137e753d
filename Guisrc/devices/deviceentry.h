#pragma once
// DeviceEntry_t: one row of the device table.
//
// Threads: a row's worker thread writes the live fields (state, progress,
// buffer, speed, cancelling) as atomics and the result text and error copy
// under the row's lock; the table stores `finished` with release when the
// worker's work has returned. The GUI thread writes `cancelRequest` and
// reads everything in its refresh, taking `finished` with acquire. Every other field belongs to the
// GUI thread: it is written before the worker starts or after the worker has finished and been
// joined.
#include <kelntk32/records.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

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
  // --- live fields, written by the worker
  std::atomic<int32_t> state{0};           // engine device state; 0 idle
  std::atomic<int32_t> trackProgress{-1};  // percent; -1 none
  std::atomic<int32_t> totalProgress{-1};
  std::atomic<int32_t> bufferFill{-1};
  std::atomic<int32_t> speed{0};          // 0 not reported
  std::atomic<int32_t> cancelRequest{0};  // GUI sets, worker takes (exchange)
  std::atomic<int32_t> cancelling{0};
  std::atomic<int32_t> finished{0};  // release store, acquire load

  // --- GUI thread
  // The class-layer objects are held with their deleters, so the row and the
  // rules over it need none of the class layer's code.
  std::shared_ptr<CRecorder> recorder;  // for a jukebox row: its writer
  std::unique_ptr<DeviceJob_t> job;
  std::thread worker;  // joined before the row is reset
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

  // --- shared texts: the worker writes them, the refresh reads them
  std::string ResultText() const;
  void SetResultText(const std::string& text);
  TKError_t Error() const;
  // The error and the result text together, as a job's end stores them.
  void SetOutcome(const TKError_t& error, const std::string& text);
  // Error code and text only (the refresh needs no more).
  uint32_t ErrorCode() const;

  DeviceEntry_t();
  ~DeviceEntry_t();
  DeviceEntry_t(const DeviceEntry_t&) = delete;
  DeviceEntry_t& operator=(const DeviceEntry_t&) = delete;

 private:
  mutable std::mutex textLock_;
  char resultText_[1027] = {};
  TKError_t error_{};
};

}  // namespace devices
