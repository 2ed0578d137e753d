/*
 * Each starter resets the record to its defaults and then sets its kind and turns erase-first on.
 */
#include <devices/devicejob.h>

namespace devices {

namespace {

void initJob(DeviceJob_t& job, int32_t kind) {
  job = DeviceJob_t{};
  job.kind = kind;
  job.eraseFirst = 1;
}

}  // namespace

void InitWriteVolumeJob(DeviceJob_t& job) {
  initJob(job, DEVJOB_WRITE_VOLUME);
}
void InitWriteTrackListJob(DeviceJob_t& job) {
  initJob(job, DEVJOB_WRITE_TRACKLIST);
}
void InitWriteDDPJob(DeviceJob_t& job) {
  initJob(job, DEVJOB_WRITE_DDP);
}

}  // namespace devices
