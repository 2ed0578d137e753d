#pragma once
// The write of the open project closes the project as it starts: the engine
// writes the volume file. A write the engine then refuses (the recorder or
// the disc does not take it, so it wrote nothing) gives the project back:
// it is opened again and the user is told why, where the device row alone
// said "Recording failed". A device job's refusal is taken when the device
// table tells of the job's end; a write the caller waited for, at once.
#include <kelntk32/records.h>

#include <QObject>

#include <map>
#include <string>

#include <devices/devicejoblistener.h>

class CRecorder;

namespace shell {

class DeviceCommandHost;

// Whether `error` is the engine's refusal of a write before its first byte:
// no disc, a disc or recorder that does not take what is to be written, a
// device that is busy or held elsewhere.
bool IsRefusedWrite(const TKError_t& error);

class RefusedWriteWatch : public devices::DeviceJobListener {
 public:
  explicit RefusedWriteWatch(DeviceCommandHost& host);
  ~RefusedWriteWatch() override;
  RefusedWriteWatch(const RefusedWriteWatch&) = delete;
  RefusedWriteWatch& operator=(const RefusedWriteWatch&) = delete;

  // The job about to start on `recorder` writes the project `closedProject`
  // (its volume path, as the project's close answered it); `next` is told
  // of the job's end as well (null: nobody).
  void Watch(const CRecorder* recorder, const std::string& closedProject,
             devices::DeviceJobListener* next);
  // The job was not started after all.
  void Forget(const CRecorder* recorder);
  void OnDeviceJobDone(CRecorder* recorder) override;

  // After a write of `closedProject` on `device` that ended with `error`:
  // when the engine refused it, the project is opened again and the user
  // is told the engine's reason.
  void GiveBack(const std::string& closedProject, const std::string& device,
                const TKError_t& error);

 private:
  struct Watched {
    std::string project;
    devices::DeviceJobListener* next = nullptr;
  };
  DeviceCommandHost& host_;
  std::map<const CRecorder*, Watched> watched_;
  // What a job's end hands on comes once the device table has freed the
  // row (an append project locks its recorder again as it opens); it goes
  // with this object when it has not come by then.
  QObject posted_;
};

}  // namespace shell
