#pragma once
// The Tape and DDP commands over the real engine at time scale 0: a world
// with a recorder holding a blank CD, a spare one, and a tape unit; a host
// that records what the commands ask of the main frame; the UI texts the
// dialogs show; and the tests' DDP reader (ddpcheck.py), which reads sets
// and disc folders from the DDP 2.00 layout and the disc files on its own.
#include <kelnapi/recorder.h>
#include <kelntk32/engine.h>
#include <win/profilefile.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <app/settings/guisettings.h>
#include <app/testing/englishtexts.h>
#include <devices/tests/devicefixture.h>
#include <shell/mastering/masteringcommands.h>
#include <shell/mastering/masteringhost.h>

namespace shell::test {

class TestHost : public MasteringHost {
 public:
  CKELNApi* Api() override { return api; }
  devices::CDeviceManager* Devices() override { return table; }
  devices::DeviceJobListener* JobListener() override { return nullptr; }
  void ResetStatusTargets() override { ++resets; }
  int GetDiscInfo(CRecorder* recorder, TKDiscInfoEx_t* info, uint32_t flags,
                  TKError_t* err) override {
    return recorder->mf_DiscInfo(info, err, flags, KELN_MODE_OWN);
  }
  CTape* LockCurrentTape() override { return table->LockSelectedTape(); }
  QWidget* MainWidget() override { return nullptr; }
  bool ConfirmRealWrite() const override { return false; }
  bool IsProjectOpen() const override { return !volume.empty(); }
  int32_t ProjectType() const override { return projectType; }
  std::string ExtImagePath() const override { return extImage; }
  int32_t ExtImageType() const override { return extImageType; }
  std::string ProjectVolumePath() const override { return {}; }
  uint32_t ProjectVolumeSectors() const override { return 0; }
  std::string CloseProjectForWrite() override { return {}; }
  bool ReopenProject(const std::string&) override { return false; }
  const app::SGuiSettings* Settings() const override { return &settings; }
  keln::win::ProfileFile* SettingsProfile() override { return profile; }
  bool IsJukeboxBarVisible() const override { return false; }
  void ShowJukeboxBar(bool) override {}

  std::string VolumeName() const override { return volume; }
  bool IsCDMedium() const override { return cdMedium; }
  bool IsDDPWriterOpen() const override { return writerOpen; }
  void SetDDPWriterOpen(bool open) override {
    writerOpen = open;
    writerMarks.push_back(open);
  }
  void SetBusy(bool busy) override { busyMarks.push_back(busy); }
  bool CanSendDDP() const override { return canSend; }
  void SendDDPImage(const DdpDelivery& delivery) override { sent.push_back(delivery); }
  void WriteLogLine(const std::string& line) override { logLines.push_back(line); }
  bool IsLastUsedDevice(const tagKelnDeviceInfo_t& address) const override {
    return std::memcmp(&address, &lastUsed, sizeof address) == 0;
  }
  // The image the image copy "opens": volume, image file and description;
  // an empty volume opens none.
  bool PrepareImageCopy(std::string& volumePath, std::string& imagePath,
                        std::string& description) override {
    volumePath = imageCopy[0];
    imagePath = imageCopy[1];
    description = imageCopy[2];
    return !volumePath.empty();
  }

  CKELNApi* api = nullptr;
  devices::CDeviceManager* table = nullptr;
  keln::win::ProfileFile* profile = nullptr;
  app::SGuiSettings settings{};
  std::string volume;
  int32_t projectType = 1;
  std::string extImage;
  int32_t extImageType = 0;
  bool cdMedium = true;
  bool writerOpen = false;
  bool canSend = false;
  std::vector<bool> writerMarks;
  std::vector<bool> busyMarks;
  std::vector<DdpDelivery> sent;
  std::vector<std::string> logLines;
  std::array<std::string, 3> imageCopy;
  int resets = 0;
  tagKelnDeviceInfo_t lastUsed{255, 0, 0, 0};
};

class MasteringTest : public devices::test::DeviceTableTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // An audio CD project of three tracks with ISRCs, a pause, a catalogue
  // number and CD-Text; a data project of two files.
  void BuildAlbum(const std::string& name);
  void BuildData(const std::string& name);
  bool Run(const std::string& lines);
  // What the tests' reader prints for a set or a disc folder.
  std::string ReadSet(const std::filesystem::path& set);
  std::string ReadDisc(const std::string& discId);
  // The reader's lines of what a disc holds, without the set's own lines.
  static std::vector<std::string> DiscLines(const std::string& output);
  // Writes the set to the recorder `product`'s blank disc; the engine's answer.
  int WriteSetToDisc(const std::filesystem::path& set, const char* product);
  // The interface kind of the engine's tape defaults, and setting it.
  uint16_t TapeDefaultsKind();
  void SetTapeDefaultsKind(uint16_t kind);
  void SelectTape();
  // World lines added to the fixture's own (faults, more devices).
  virtual std::string ExtraWorld() const { return {}; }
  // The callbacks the engine starts with (none by default).
  virtual SUserFunc Callbacks() const { return {}; }
  // Makes the working folder (where the dialogs put new sets) a folder
  // under a regular file, which nobody can make, root included; its path.
  std::filesystem::path UnmakeableWorkingFolder();

  std::filesystem::path state_;
  std::filesystem::path out_;
  std::filesystem::path iniPath_;
  std::unique_ptr<keln::win::ProfileFile> profile_;
  TestHost host_;
  MasteringCommands commands_{host_};
  std::unique_ptr<apptest::EnglishTexts> texts_;
};

}  // namespace shell::test
