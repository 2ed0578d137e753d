#pragma once
// What the disc copy dialog reaches in the main frame and the application:
// the engine session, the device table, the end-of-job listener, the
// settings, the status targets, the busy flag and the direct copy between
// two recorders. The main frame gives the real one; tests give their own
// over a real engine.
#include <string>

class CKELNApi;
class CRecorder;
class QWidget;
struct _TKVDirVolumeInfo_t;
struct TKCDDescr_t;

namespace keln::win {
class ProfileFile;
}
namespace app {
struct SGuiSettings;
}
namespace devices {
class CDeviceManager;
class DeviceJobListener;
}  // namespace devices

namespace discops {

// What a copy writes on a destination's disc: an image's volume, a disc
// read into a track list, or a DDP set (with its second layer's folder, or
// empty). One of the three is given.
struct CopySource {
  const _TKVDirVolumeInfo_t* volume = nullptr;
  const TKCDDescr_t* trackList = nullptr;
  const char* ddpFolder = nullptr;
  const char* ddpSecondFolder = nullptr;
};

class CopyDiscHost {
 public:
  virtual ~CopyDiscHost() = default;
  virtual CKELNApi* Api() = 0;
  virtual devices::CDeviceManager* Devices() = 0;
  // Told when a job the dialog started has ended; null: nobody.
  virtual devices::DeviceJobListener* JobListener() = 0;
  // The settings record (TempDirectory, WorkingDirectory); null: none.
  virtual const app::SGuiSettings* Settings() const = 0;
  // Where the recorder settings sheets store; null: nowhere.
  virtual keln::win::ProfileFile* SettingsProfile() = 0;
  virtual void ResetStatusTargets() = 0;
  // While set, the application refuses to close.
  virtual void SetBusy(bool busy) = 0;
  // A line in the log window: how a copy ended.
  virtual void WriteLogLine(const std::string& line) = 0;
  // Starts the engine's direct copy of the source's disc to the
  // destination's and watches both rows; false when it did not start, with
  // the engine's reason in `why` (the recorders stay locked for the caller
  // to give back).
  [[nodiscard]] virtual bool CopyDiscDirect(int testFirst, CRecorder* source,
                                            CRecorder* destination, std::string& why) = 0;
  // Checks the disc loaded in `recorder` before `source` is written to it
  // and, while the disc will not do, says why and asks for another: the
  // drive is told which disc the write needs, the disc that is there leaves
  // it only on the user's OK, and Cancel stops. A disc that is not blank is
  // asked to be swapped, never written over nor after its sessions. True
  // when a usable disc is loaded.
  [[nodiscard]] virtual bool CheckDiscForCopy(CRecorder* recorder, const CopySource& source) = 0;
};

}  // namespace discops
