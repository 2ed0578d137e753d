#pragma once
// A document host over a running engine that keeps the application's
// project values in plain fields, counts the recorder locks and records
// the project bar's refreshes: what tests and benchmarks give a document
// that runs without the application.
#include <kelnapi/kelnapi.h>

#include <cstdint>
#include <string>
#include <vector>

#include <project/model/documenthost.h>

namespace project::testing {

struct TestHost : DocumentHost {
  CKELNApi* Api() override { return api; }
  int32_t GetProjectType() const override { return projectType; }
  void SetProjectType(int32_t t) override { projectType = t; }
  bool IsProjectOpen() const override { return open; }
  void SetProjectOpen(bool o) override { open = o; }
  int32_t GetMediaClass() const override { return mediaClass; }
  void SetMediaClass(int32_t m) override { mediaClass = m; }
  int32_t GetVolumeMinutes() const override { return minutes; }
  void SetVolumeMinutes(int32_t m) override { minutes = m; }
  std::string GetExtImagePath() const override { return extPath; }
  void SetExtImagePath(const std::string& p) override { extPath = p; }
  int32_t GetExtImageType() const override { return extType; }
  void SetExtImageType(int32_t t) override { extType = t; }
  CRecorder* LockSelectedRecorder() override {
    ++locks;
    return lockable;
  }
  void ReleaseRecorder(const CRecorder*) override { ++releases; }
  void RefreshProjectBar(int32_t type) override { barTypes.push_back(type); }
  bool LoadGenParams(GenParams_t*) override { return true; }
  std::string BootImagePath() const override { return bootImage; }
  int32_t BootMediaType() const override { return 0; }
  DocumentSettings Settings() const override { return settings; }
  std::string ProgramFolder() const override { return programFolder; }

  CKELNApi* api = nullptr;
  int32_t projectType = 12;
  bool open = false;
  int32_t mediaClass = 1;
  int32_t minutes = 0;
  std::string extPath;
  int32_t extType = 0;
  CRecorder* lockable = nullptr;
  int locks = 0, releases = 0;
  std::vector<int32_t> barTypes;
  std::string bootImage;
  DocumentSettings settings;
  std::string programFolder;
};

}  // namespace project::testing
