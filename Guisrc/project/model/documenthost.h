#pragma once
// What the project document reaches outside itself, apart from windows: the
// toolkit session, the project values the application keeps, the device
// table's recorders, the project bar and the settings. The application
// gives the real one; tests give their own over a real engine.
#include <kelntk32/records.h>

#include <cstdint>
#include <string>

class CKELNApi;
class CRecorder;

namespace project {

// The settings (section Generic) that the document's track and file
// operations follow.
struct DocumentSettings {
  int32_t audioPregap = 150;  // frames, for disc-at-once volumes
  bool overwriteWaveFiles = false;
  std::string tempWaveDirectory;
};

class DocumentHost {
 public:
  virtual ~DocumentHost() = default;

  virtual CKELNApi* Api() = 0;

  // Project values of the application.
  virtual int32_t GetProjectType() const = 0;
  virtual void SetProjectType(int32_t type) = 0;
  virtual bool IsProjectOpen() const = 0;
  virtual void SetProjectOpen(bool open) = 0;
  virtual int32_t GetMediaClass() const = 0;
  virtual void SetMediaClass(int32_t mediaClass) = 0;
  virtual int32_t GetVolumeMinutes() const = 0;
  virtual void SetVolumeMinutes(int32_t minutes) = 0;
  virtual std::string GetExtImagePath() const = 0;
  virtual void SetExtImagePath(const std::string& path) = 0;
  virtual int32_t GetExtImageType() const = 0;
  virtual void SetExtImageType(int32_t type) = 0;

  // The device table: the selected recorder locked for the document (null
  // when it cannot be locked), and given back with its drive left open.
  virtual CRecorder* LockSelectedRecorder() = 0;
  virtual void ReleaseRecorder(const CRecorder* recorder) = 0;

  // The project bar: its type list shows `projectType` (the last row of that
  // type, else the first) and its project button follows the open state.
  virtual void RefreshProjectBar(int32_t projectType) = 0;

  // Settings: the generator defaults of the settings file over `params`,
  // and the boot image the wizard's option page left.
  [[nodiscard]] virtual bool LoadGenParams(GenParams_t* params) = 0;
  virtual std::string BootImagePath() const = 0;
  virtual int32_t BootMediaType() const = 0;

  virtual DocumentSettings Settings() const { return {}; }
  // The folder of the running program, where the outside audio tools are
  // looked for.
  virtual std::string ProgramFolder() const;
};

}  // namespace project
