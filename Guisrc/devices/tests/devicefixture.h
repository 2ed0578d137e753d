#pragma once
// A device table over the real engine and its device window offscreen:
// the engine starts with the built-in world (or a world of the test's own),
// the table scans it into a CDeviceDlg's list.
#include <devices/devicedlg.h>
#include <devices/devicehost.h>
#include <devices/devicejoblistener.h>
#include <devices/devicemanager.h>
#include <kelnapi/kelnapi.h>
#include <kelnui/testing/scriptedui.h>
#include <langmod/textfunc.h>

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace devices::test {

// Writes a world file and names it for the next engine start.
void UseWorld(const std::string& text);
// A data volume `name` in the engine's working folder that holds one file,
// "notes.txt", with `text` in it.
void MakeDataVolume(CKELNApi& api, const std::string& name, const std::string& text);

struct RecordingHost : devices::DeviceHost {
  void SetJukeboxPresent() override { ++jukeboxPresent; }
  void HideJukeboxBar() override { ++jukeboxBarHidden; }
  void SetNoDeviceKind() override { ++noDeviceKind; }
  bool ShowDiscInformation() override {
    ++discInfo;
    return discInfoAvailable;
  }
  void WriteLogLine(const std::string& line) override { logLines.push_back(line); }
  int jukeboxPresent = 0, jukeboxBarHidden = 0, noDeviceKind = 0, discInfo = 0;
  bool discInfoAvailable = false;
  std::vector<std::string> logLines;
};

// A window that counts the end-of-job messages it receives: it posts one to
// itself when the table tells it a job has ended, as the main frame does.
class NotifyWindow : public ui::Wnd, public devices::DeviceJobListener {
 public:
  NotifyWindow();
  void OnDeviceJobDone(CRecorder* recorder) override;
  std::vector<ui::LPARAM> received;
};

class DeviceTableTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Starts the engine with `callbacks` and scans; call after choosing a
  // world.
  void StartAndScan(const SUserFunc& callbacks = {});
  int RowOfClass(uint8_t cls) const;
  // The row whose display name holds `product`, or -1.
  int RowOfProduct(const char* product) const;
  void Select(int row);
  // Refreshes, as the device timer does, until the row is free again.
  void RefreshUntilFree(int row);
  // The row's "Last action result" as the device window shows it.
  std::string Result(int row) const;
  // The disc information the recorder reports now.
  static std::unique_ptr<TKDiscInfoEx_t> Disc(CRecorder* recorder);

  ui::testing::ScopedServices services_;
  std::unique_ptr<CKELNApi> api_;
  std::unique_ptr<QWidget> host_widget_;
  std::unique_ptr<devices::CDeviceDlg> dlg_;
  std::unique_ptr<devices::CDeviceManager> table_;
  RecordingHost host_;
  STextFunc texts_{};
};

}  // namespace devices::test
