#pragma once
// Drives of the engine's world for the explorer panes' tests: recorders
// opened as the device table opens them, each shown in the mount folder the
// engine reports for its drive text, with a lock of the test's own and the
// settings the disc-information list reads.
#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>

#include <gtest/gtest.h>
#include <testsupport/hermetic.h>
#include <testsupport/scopedenv.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <project/views/explorerdrives.h>

namespace project::test {

class EngineDrives : public ExplorerDrives {
 public:
  void Add(CKELNApi* api, const char* drive, uint8_t target, const std::string& name) {
    char folder[4096] = {};
    TKError_t err{};
    ASSERT_TRUE(api->mf_GetMountFolder(drive, folder, sizeof folder, &err, KELN_MODE_OWN))
        << err.ErrorText;
    Row row;
    row.drive = {folder, name};
    row.api = api;
    row.driveText = drive;
    row.recorder = std::make_unique<CRecorder>(api, 1);
    const tagKelnDeviceInfo_t at{11, 0, target, 0};
    ASSERT_TRUE(row.recorder->mf_OpenDrive(&at, &err, KELN_MODE_OWN)) << err.ErrorText;
    rows.push_back(std::move(row));
  }
  std::vector<ExplorerDrive> Drives() const override {
    std::vector<ExplorerDrive> out;
    for (const Row& r : rows)
      out.push_back(r.drive);
    return out;
  }
  bool IsLocked(const std::string& folder) const override {
    const Row* r = Find(folder);
    return r && r->locked;
  }
  CRecorder* TakeFreeRecorder(const std::string& folder) override {
    Row* r = const_cast<Row*>(Find(folder));
    if (!r || r->locked)
      return nullptr;
    ++taken;
    return r->recorder.get();
  }
  void GiveBack(CRecorder*) override { ++givenBack; }
  void Mount(const std::string& folder) override {
    const Row* r = Find(folder);
    char mounted[4096] = {};
    TKError_t err{};
    if (r) {
      EXPECT_TRUE(r->api->mf_GetMountFolder(r->driveText.c_str(), mounted, sizeof mounted, &err,
                                            KELN_MODE_OWN))
          << err.ErrorText;
    }
    ++mounts;
  }
  DiscInfoListSettings DiscInfoSettings() const override { return settings; }

  struct Row {
    ExplorerDrive drive;
    std::unique_ptr<CRecorder> recorder;
    bool locked = false;
    CKELNApi* api = nullptr;
    std::string driveText;
  };
  const Row* Find(const std::string& folder) const {
    for (const Row& r : rows)
      if (r.drive.folder == folder)
        return &r;
    return nullptr;
  }
  std::vector<Row> rows;
  int taken = 0;
  int givenBack = 0;
  int mounts = 0;
  DiscInfoListSettings settings;
};

// A world of its own for the life of a test: one recorder, a CD writer
// ("E:", target 1) with the further keys `device`, holding a CD-R described
// by `disc` (the keys of its section past medium, type and capacity; none: a
// blank disc); jobs end at once. A base listed before the engine's fixture, so that the engine
// starts in it.
class OneWriterWorld {
 protected:
  explicit OneWriterWorld(const std::string& disc, const std::string& device = "")
      : worldFile_(WorldFile(disc, device)) {}

 private:
  static std::string WorldFile(const std::string& disc, const std::string& device) {
    const std::filesystem::path world = keln::test::freshFolder("discworld") / "world.ini";
    std::ofstream(world) << "[engine]\ntimescale = 0\nrealdrives = 0\n\n"
                            "[device writer]\nkind = 102\nvendor = KELN\nproduct = CD Writer\n"
                            "revision = 1.00\ndrive = E:\naddress = 0:1:0\ndisc = cd\n"
                         << device << "\n[disc cd]\nmedium = cd\ntype = r\ncapacity = 359847\n"
                         << disc;
    return world.string();
  }

  std::string worldFile_;
  std::string stateFolder_ = keln::test::freshFolder("discstate").string();
  ScopedEnv world_{"KELN_ENGINE_WORLD", worldFile_.c_str()};
  ScopedEnv state_{"KELN_ENGINE_STATE", stateFolder_.c_str()};
};

// A closed mixed CD of a data track and two audio tracks, 1500 sectors each.
class MixedDiscWorld : public OneWriterWorld {
 protected:
  MixedDiscWorld() : OneWriterWorld("state = closed\ncontent = mixed\nused = 4500\ntracks = 3\n") {}
};

}  // namespace project::test
