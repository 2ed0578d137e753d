#pragma once
// The engine with a world of one jukebox (its writer, a second recorder, a
// disc in slot 1 and one in the mailbox), the device table scanned into a
// device window offscreen, and the Jukebox bar's control dialog that the
// table's host fills when the jukebox is opened, as the main frame does.
#include <devices/devicedlg.h>
#include <devices/devicehost.h>
#include <devices/devicemanager.h>
#include <kelnapi/kelnapi.h>
#include <kelnui/testing/scriptedui.h>

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <string>

#include <app/testing/englishtexts.h>
#include <jukebox/jukeboxctrldlg.h>

namespace jukebox::test {

// Slots 1 to 4 (a disc in slot 1), one drive (the writer "w", empty) and
// a disc in the mailbox; "r" is a second recorder.
extern const char* const kJukeboxWorld;

struct JukeboxHost : devices::DeviceHost {
  void SetJukeboxPresent() override {}
  void HideJukeboxBar() override {}
  void SetNoDeviceKind() override {}
  bool ShowDiscInformation() override { return false; }
  CRecorder* ChooseJukeboxWriter() override;
  void JukeboxOpened(CJukebox* jukebox) override;
  devices::CDeviceManager* table = nullptr;
  CJukeboxCtrlDlg* bar = nullptr;
};

class JukeboxTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Opens the jukebox row, choosing its writer "w" in the writer selection.
  CJukebox* OpenJukebox();
  int RowOfProduct(const char* product) const;
  // The engine's element information now, read through its own jukebox
  // object over the writer.
  JukeInfo_t EngineInfo();
  CRecorder* Writer();

  ui::testing::ScopedServices services_;
  apptest::EnglishTexts texts_;
  std::unique_ptr<CKELNApi> api_;
  std::unique_ptr<QWidget> hostWidget_;
  std::unique_ptr<devices::CDeviceDlg> deviceDlg_;
  std::unique_ptr<devices::CDeviceManager> table_;
  std::unique_ptr<CJukeboxCtrlDlg> bar_;
  JukeboxHost host_;
};

}  // namespace jukebox::test
