/*
 * Starts work on a recorder's row through the device table. Each job starter builds a DeviceJob_t
 * with write flags 16 and its own paths or track list, then hands it to StartDeviceJob.
 * StartDeviceJob finds the recorder's row, gives up when the row is missing or its worker still
 * runs, fills the row's activity, listener and names, moves the job onto the row and asks the
 * table to run DeviceJobThreadProc. StartDeviceMonitor takes the same path with no job and runs
 * DeviceMonitorThreadProc. The row is filled before StartWorker, so the worker finds its fields
 * already set.
 */
#include <devices/devicejobstarters.h>

#include <kelnaw32/kelnaw32.h>

#include <devices/devicejobthreads.h>
#include <devices/devicemanager.h>

namespace devices {

namespace {

// The recorder's row, ready for new work; null when the recorder has no row
// or its last job still runs.
DeviceEntry_t* rowForWork(CDeviceManager& table, CRecorder* recorder, int* index) {
  *index = table.GetRowIndex(recorder);
  // A negative index means the recorder has no row. A row whose worker still runs is refused
  // because that worker still reads the fields that would be overwritten here.
  if (*index < 0 || table.IsWorkerRunning(*index))
    return nullptr;
  return &table.Row(*index);
}

void fillRow(DeviceEntry_t& row, int32_t activity, DeviceJobListener* listener,
             const char* deviceName, const char* sourceName) {
  row.activity = activity;
  row.jobListener = listener;
  // With no device name given, the row's display name becomes the copy. The length passed is one
  // less than the buffer's size.
  st_strcpy(row.deviceNameCopy, deviceName ? deviceName : row.displayName,
            sizeof row.deviceNameCopy - 1);
  // Without a source name the row keeps the source name it already held.
  if (sourceName)
    st_strcpy(row.sourceName, sourceName, sizeof row.sourceName - 1);
}

}  // namespace

bool StartDeviceJob(CDeviceManager& table, CRecorder* recorder, int32_t activity,
                    std::unique_ptr<DeviceJob_t> job, DeviceJobListener* listener,
                    const char* sourceName) {
  int index = -1;
  DeviceEntry_t* row = rowForWork(table, recorder, &index);
  // A missing job is refused before anything is written to the row, and the unique_ptr then
  // destroys that job.
  if (!row || !job)
    return false;
  fillRow(*row, activity, listener, nullptr, sourceName);
  // The row owns the job from here on; if StartWorker refuses, the job still stays on the row.
  row->job = std::move(job);
  return table.StartWorker(index, DeviceJobThreadProc);
}

bool StartDeviceMonitor(CDeviceManager& table, CRecorder* recorder, int32_t activity,
                        DeviceJobListener* listener, const char* deviceName,
                        const char* sourceName) {
  int index = -1;
  DeviceEntry_t* row = rowForWork(table, recorder, &index);
  if (!row)
    return false;
  fillRow(*row, activity, listener, deviceName, sourceName);
  return table.StartWorker(index, DeviceMonitorThreadProc);
}

bool StartWriteVolumeJob(CDeviceManager& table, const std::string& volumePath, CRecorder* recorder,
                         DeviceJobListener* listener) {
  auto job = std::make_unique<DeviceJob_t>();
  InitWriteVolumeJob(*job);
  job->writeFlags = DEVJOB_FLAGS_WRITE;
  st_strcpy(job->volumePath, volumePath.c_str(), sizeof job->volumePath - 1);
  return StartDeviceJob(table, recorder, ACT_WRITE_VOLUME, std::move(job), listener);
}

bool StartWriteTrackListJob(CDeviceManager& table, TKCDDescr_t* trackList, CRecorder* recorder,
                            bool discCopy, const char* sourceName, DeviceJobListener* listener,
                            std::shared_ptr<const void> keepAlive) {
  auto job = std::make_unique<DeviceJob_t>();
  InitWriteTrackListJob(*job);
  job->writeFlags = DEVJOB_FLAGS_WRITE;
  job->trackList = trackList;
  // The job holds the shared data as long as it exists, so the files stay until the row drops the
  // job.
  job->keepAlive = std::move(keepAlive);
  // A disc copy gets its own activity and the source name; a track-list write passes none, so its
  // row keeps any earlier source name.
  return StartDeviceJob(table, recorder, discCopy ? ACT_DISC_COPY_WRITE : ACT_WRITE_TLF,
                        std::move(job), listener, discCopy ? sourceName : nullptr);
}

bool StartWriteDDPJob(CDeviceManager& table, const std::string& ddpFolder,
                      const std::string& secondPath, CRecorder* recorder,
                      DeviceJobListener* listener) {
  auto job = std::make_unique<DeviceJob_t>();
  InitWriteDDPJob(*job);
  job->writeFlags = DEVJOB_FLAGS_WRITE;
  st_strcpy(job->ddpFolder, ddpFolder.c_str(), sizeof job->ddpFolder - 1);
  st_strcpy(job->ddpSecondPath, secondPath.c_str(), sizeof job->ddpSecondPath - 1);
  return StartDeviceJob(table, recorder, ACT_DDP_TO_DISC, std::move(job), listener);
}

}  // namespace devices
