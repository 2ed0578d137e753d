#pragma once
// Starting work on a recorder's row: a job of the program (its DeviceJob_t
// and DeviceJobThreadProc) or the watch over an engine operation the caller
// has started (DeviceMonitorThreadProc), each as the row's background job.
// The caller has locked the row; the refresh frees it when the job has
// ended, and then tells the listener. Each answers true when the job was
// started.
#include <kelntk32/records.h>

#include <cstdint>
#include <memory>
#include <string>

#include <devices/devicejob.h>

class CRecorder;

namespace devices {

class CDeviceManager;
class DeviceJobListener;

// The row gets the activity, the listener, the recorder's display name as
// its device name copy and, when given, the source name; then the job.
[[nodiscard]] bool StartDeviceJob(CDeviceManager& table, CRecorder* recorder, int32_t activity,
                                  std::unique_ptr<DeviceJob_t> job, DeviceJobListener* listener,
                                  const char* sourceName = nullptr);
// The same for the watch; `deviceName` (null: the recorder's display name)
// is the row's device name copy.
[[nodiscard]] bool StartDeviceMonitor(CDeviceManager& table, CRecorder* recorder, int32_t activity,
                                      DeviceJobListener* listener, const char* deviceName = nullptr,
                                      const char* sourceName = nullptr);

// The job starters: "Write Volume", "Disc Copy write" or "Write TLF", "DDP to
// Disc"; each job erases a rewritable disc that is not blank first and
// writes (flags 16).
[[nodiscard]] bool StartWriteVolumeJob(CDeviceManager& table, const std::string& volumePath,
                                       CRecorder* recorder, DeviceJobListener* listener);
// `keepAlive` (DeviceJob_t) holds the track list's files until the job ends.
[[nodiscard]] bool StartWriteTrackListJob(CDeviceManager& table, TKCDDescr_t* trackList,
                                          CRecorder* recorder, bool discCopy,
                                          const char* sourceName, DeviceJobListener* listener,
                                          std::shared_ptr<const void> keepAlive = nullptr);
[[nodiscard]] bool StartWriteDDPJob(CDeviceManager& table, const std::string& ddpFolder,
                                    const std::string& secondPath, CRecorder* recorder,
                                    DeviceJobListener* listener);

}  // namespace devices
