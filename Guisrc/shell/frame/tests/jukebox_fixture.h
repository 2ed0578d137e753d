#pragma once
// A jukebox as a user sets it up in the main frame: a world of one DVD
// writer E: that a jukebox of four slots uses as its writer, the jukebox
// opened with that writer by Jukebox > Settings, and slot 1's disc dragged
// into its drive in the Jukebox bar.
#include <gtest/gtest.h>
#include <kelnui/testing/scriptedui.h>
#include <resource/commands.h>
#include <testsupport/hermetic.h>
#include <testsupport/scopedenv.h>

#include <QCoreApplication>
#include <QMainWindow>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <devices/devicejobthreads.h>
#include <devices/devicemanager.h>
#include <devices/progresslistctrl.h>
#include <jukebox/jukeboxctrldlg.h>
#include <jukebox/jukeboxids.h>
#include <shell/frame/mainframe.h>

namespace shell::test {

// The world file, in a fresh folder named `name`, whose jukebox holds in
// slot 1 the disc d1 of `discLines` (its keys, a line each).
inline std::filesystem::path JukeboxWorld(const std::string& name, const std::string& discLines) {
  const std::filesystem::path world = keln::test::freshFolder(name) / "world.ini";
  std::ofstream(world)
      << "[engine]\ntimescale = 0\n"
         "[device w]\nkind = 102\nvendor = KELN\nproduct = DVD Writer\nrevision = 1.00\n"
         "drive = E:\naddress = 0:1:0\nwritemethods = 0x7b11007f\nmediacapacity = 0x7b11007f\n"
         "tao = 7\ndao = 7\nmultisession = 0xf1d\nfixation = 0x303\nerase = 0xf\n"
         "[device jukebox]\nkind = 3\nvendor = KELN\nproduct = Disc Jukebox\nrevision = 1.00\n"
         "address = 1:0:0\nwriter = w\ndrives = w\nslots = 4\nslot.1 = d1\n"
         "[disc d1]\n"
      << discLines;
  return world;
}

// The engine runs `world` from a fresh state folder, and the device table
// polls its jobs without waiting, while this lives.
class WorldUnderTest {
 public:
  explicit WorldUnderTest(const std::filesystem::path& world)
      : state(keln::test::freshFolder("worldstate")),
        worldEnv_("KELN_ENGINE_WORLD", world.c_str()),
        stateEnv_("KELN_ENGINE_STATE", state.c_str()) {
    devices::SetDevicePollWait([] { std::this_thread::yield(); });
  }
  ~WorldUnderTest() { devices::SetDevicePollWait(nullptr); }
  WorldUnderTest(const WorldUnderTest&) = delete;
  WorldUnderTest& operator=(const WorldUnderTest&) = delete;

  const std::filesystem::path state;

 private:
  ScopedEnv worldEnv_;
  ScopedEnv stateEnv_;
};

// The device table's row of the device whose name holds `product`; -1
// when there is none.
inline int RowOfProduct(devices::CDeviceManager& table, const char* product) {
  for (int i = 0; i < table.Count(); ++i)
    if (std::strstr(table.Row(i).displayName, product))
      return i;
  return -1;
}

// Selects the device table's row `row` and no other.
inline void SelectRow(CMainFrame& frame, int row) {
  devices::CProgressListCtrl* list = frame.DeviceBar().GetDeviceList();
  for (int i = 0; i < list->GetItemCount(); ++i)
    list->SetSelected(i, i == row);
}

// Jukebox > Settings on the jukebox's row, its one recorder chosen as its
// writer, and slot 1's disc dragged into the drive in the Jukebox bar.
inline void OpenJukeboxWithSlotOneInItsDrive(CMainFrame& frame, ui::testing::ScopedServices& ui) {
  devices::CDeviceManager* table = frame.DeviceTable();
  const int jukeboxRow = RowOfProduct(*table, "Disc Jukebox");
  ASSERT_GE(jukeboxRow, 0);
  SelectRow(frame, jukeboxRow);
  ui.modal.byTemplate[jukebox::IDD_JUKEBOX_WRITER_SELECTION] = [](ui::Dialog& d) {
    d.Combo(jukebox::IDC_JUKESELECT_DEVICES).SetCurSel(0);  // the one recorder
    d.ClickDlgButton(ui::IDOK);
  };
  ui.modal.byTemplate[jukebox::IDD_JUKEBOX_SETTINGS] = [](ui::Dialog& d) {
    d.ClickDlgButton(ui::IDOK);
  };
  ASSERT_TRUE(frame.Router().Dispatch(res::ID_JUKEBOX_SETTINGS));
  jukebox::CJukeboxCtrlDlg& bar = frame.GetJukeboxCtrlDlg();
  ASSERT_NE(bar.Current(), nullptr);
  CRecorder* writer = table->GetJukeboxWriter(bar.Current());
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(table->Row(RowOfProduct(*table, "DVD Writer")).recorder.get(), writer);
  EXPECT_TRUE(table->IsJukeboxWriter(writer));
  if (!frame.JukeboxBar().IsVisible()) {
    ASSERT_TRUE(frame.Router().Dispatch(res::ID_JUKEBOX_CONTROL));
  }
  frame.MainWindow()->show();
  QCoreApplication::processEvents();
  jukebox::JukeboxTree& tree = bar.TreeView();
  ASSERT_TRUE(tree.BeginDrag(tree.Find(1)));
  tree.DragTo(tree.Ctrl().GetItemRect(tree.Find(1001), true).center());
  tree.Drop();
  ASSERT_EQ(bar.Info().DriveFlags[0] & 1, 1);
  ASSERT_EQ(bar.Info().SlotFlags[0] & 1, 0);
}

}  // namespace shell::test
