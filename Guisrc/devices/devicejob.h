#pragma once
// DeviceJob_t: a job that the program starts itself on a device row (write
// a volume, a track list or a DDP folder). The row owns it from the job's
// start until the row is reset; the row's background job reads it.
#include <kelntk32/records.h>

#include <cstdint>
#include <memory>

namespace devices {

enum DeviceJobKind : int32_t {
  DEVJOB_WRITE_VOLUME = 1,
  DEVJOB_WRITE_TRACKLIST = 2,
  DEVJOB_WRITE_DDP = 3,
};

// Write flags the job starters pass to the engine.
inline constexpr uint32_t DEVJOB_FLAGS_WRITE = 16;
inline constexpr uint32_t DEVJOB_FLAGS_TEST_WRITE = 17;

struct DeviceJob_t {
  int32_t kind = 0;
  // 1: quick-erase a rewritable disc that is not blank before writing.
  uint8_t eraseFirst = 0;
  // 1: nobody agreed to that erase (a jukebox writer's disc, loaded by the
  // medium changer): the result text says the disc was erased.
  uint8_t eraseUnasked = 0;
  uint32_t writeFlags = 0;
  char volumePath[2048] = {};        // kind 1
  TKCDDescr_t* trackList = nullptr;  // kind 2; not owned by the job
  // What the job's engine work reads and its starter made for it alone (a
  // disc copy's track list in a temporary folder): held until the row is
  // reset after the job, so it goes when the last job that reads it ends.
  std::shared_ptr<const void> keepAlive;
  char ddpFolder[2048] = {};      // kind 3
  char ddpSecondPath[2048] = {};  // kind 3
};

// Each sets the kind, erase first = 1, empty texts and write flags 0.
void InitWriteVolumeJob(DeviceJob_t& job);
void InitWriteTrackListJob(DeviceJob_t& job);
void InitWriteDDPJob(DeviceJob_t& job);

}  // namespace devices
