#pragma once
// What the device commands reach in the main frame and the application:
// the engine session, the device table, the status targets, the open
// project and the Jukebox bar. The main frame gives the real one; tests
// give their own over a real engine.
#include <kelntk32/records.h>

#include <cstdint>
#include <string>

class CKELNApi;
class CRecorder;
class CTape;
class QWidget;

namespace keln::win {
class ProfileFile;
}
namespace app {
struct SGuiSettings;
}  // namespace app

namespace devices {
class CDeviceManager;
class DeviceJobListener;
}  // namespace devices

namespace shell {

class DeviceCommandHost {
 public:
  virtual ~DeviceCommandHost() = default;
  virtual CKELNApi* Api() = 0;
  virtual devices::CDeviceManager* Devices() = 0;
  // Told when a job the commands started has ended; null: nobody.
  virtual devices::DeviceJobListener* JobListener() = 0;
  // The status-bar panes show the engine's status again.
  virtual void ResetStatusTargets() = 0;
  // The disc information of `recorder` read with its own command mode under
  // the wait cursor (the main frame's disc read); the engine's answer.
  virtual int GetDiscInfo(CRecorder* recorder, TKDiscInfoEx_t* info, uint32_t flags,
                          TKError_t* err) = 0;
  // The tape unit of the selected device row, opened and locked; null when
  // the row is no free tape unit.
  virtual CTape* LockCurrentTape() = 0;
  // The owner of the commands' message boxes.
  virtual QWidget* MainWidget() = 0;
  // The program's settings record; null when there is none (the copy of
  // disc tracks then takes the defaults).
  virtual const app::SGuiSettings* Settings() const { return nullptr; }
  // The setting Recording/ConfirmRealWrite.
  virtual bool ConfirmRealWrite() const = 0;

  // ---- the open project
  virtual bool IsProjectOpen() const = 0;
  virtual int32_t ProjectType() const = 0;
  // The image of an external-image (100) or track-list-file (250) project.
  virtual std::string ExtImagePath() const = 0;
  virtual int32_t ExtImageType() const = 0;
  // The open project's volume path (working folder and name, no extension);
  // empty when no project is open.
  virtual std::string ProjectVolumePath() const = 0;
  // The sectors the open project's volume takes now, as the document counts
  // them (its file holds what was saved last); 0 without a project.
  virtual uint32_t ProjectVolumeSectors() const = 0;
  // Closes the open project, saving its volume, as its write starts: the
  // engine writes the volume file. Answers the volume path as
  // ProjectVolumePath did; empty when no project was open.
  virtual std::string CloseProjectForWrite() = 0;
  // Opens the project of `volumePath` (as CloseProjectForWrite answered it)
  // again after its write was refused; false when it did not open, the
  // document having said why.
  [[nodiscard]] virtual bool ReopenProject(const std::string& volumePath) = 0;
  // Opens an append project on the disc in `recorder`, which the project
  // then holds; false when none was opened (the recorder is then free).
  // `session` and `track` are the track the Disc Information dialog chose.
  [[nodiscard]] virtual bool AppendToDisc(int session, int track, CRecorder* recorder) {
    (void)session, (void)track, (void)recorder;
    return false;
  }

  // ---- the disc copy
  // While set, the application refuses to close.
  virtual void SetBusy(bool busy) { (void)busy; }
  // A line in the log window.
  virtual void WriteLogLine(const std::string& line) { (void)line; }
  // Opens a disc image the user chooses as a temporary volume: its path,
  // the image file and the image's description; false when none was opened.
  [[nodiscard]] virtual bool PrepareImageCopy(std::string& volumePath, std::string& imagePath,
                                              std::string& description) {
    (void)volumePath, (void)imagePath, (void)description;
    return false;
  }

  // ---- the device settings sheets
  // The settings file they store into; null: none.
  virtual keln::win::ProfileFile* SettingsProfile() { return nullptr; }
  // The start-up device scan has ended.
  virtual bool DevicesReady() const { return true; }
  // The write kind of the open project's current track; 0 without one.
  virtual int TrackWriteKind() { return 0; }
  virtual void SetConfirmRealWrite(bool on) { (void)on; }

  // ---- the Jukebox bar
  virtual bool IsJukeboxBarVisible() const = 0;
  virtual void ShowJukeboxBar(bool show) = 0;
};

}  // namespace shell
