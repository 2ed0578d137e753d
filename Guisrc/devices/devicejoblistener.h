#pragma once
// What the device table tells the window that started a job on a recorder
// (the main frame): the job has ended and the recorder's row is free again.
class CRecorder;

namespace devices {

class DeviceJobListener {
 public:
  virtual ~DeviceJobListener() = default;
  // Called on the GUI thread from the refresh, while the row is being reset:
  // a listener that starts the next job on this recorder posts itself a
  // message first (the main frame's WM_DEVICE_JOB_DONE), so the reset cannot
  // wipe that job.
  virtual void OnDeviceJobDone(CRecorder* recorder) = 0;
};

}  // namespace devices
