// The device table over the engine's simulated world: the scan, lazy
// opening, locking and releasing, drives by path and the double click.
#include <devices/devicetexts.h>
#include <devices/progresslistctrl.h>
#include <kelnapi/recorder.h>
#include <kelnaw32/kelnaw32.h>
#include <kelntk32/errors.h>
#include <kelnui/testing/scriptedui.h>

#include <functional>
#include <sstream>
#include <thread>

#include <devices/tests/devicefixture.h>

namespace devices::test {
namespace {

using devices::CDeviceManager;

TEST_F(DeviceTableTest, ListsEverySimulatedDeviceWithItsKind) {
  StartAndScan();
  devices::CProgressListCtrl* list = dlg_->List();
  // The built-in world: two recorders, a DVD-ROM reader, a removable disk
  // (not a disc device, so not listed), a jukebox and a tape unit.
  struct Expect {
    const char* name;
    uint8_t cls;
    int icon;
  } expected[] = {
      {"E: (DVD Recorder):  KELN DVD Writer 1.00", DEVCLASS_RECORDER, IMG_DEVICE},
      {"F: (Blu-ray Recorder):  KELN BD Writer 1.00", DEVCLASS_RECORDER, IMG_DEVICE},
      {"G: (DVD-ROM):  KELN DVD-ROM Reader 1.00", DEVCLASS_DVDROM, IMG_DEVICE},
      {"CD Jukebox:  KELN Disc Jukebox 1.00", DEVCLASS_JUKEBOX, IMG_JUKEBOX},
      {"Tape    :  KELN DDP Tape Unit 1.00", DEVCLASS_TAPE, IMG_TAPE},
  };
  ASSERT_EQ(table_->Count(), 5);
  ASSERT_EQ(list->GetItemCount(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_STREQ(table_->Row(i).displayName, expected[i].name);
    EXPECT_EQ(table_->Row(i).address.Kind, expected[i].cls);
    EXPECT_EQ(list->GetItemText(i, 0), expected[i].name);
    EXPECT_EQ(list->GetItemImage(i, 0), expected[i].icon);
  }
  EXPECT_EQ(table_->HasTapeDevice(), 1);
  EXPECT_GT(host_.jukeboxPresent, 0);
  // The recorders come before the jukebox: they must not hide its bar.
  EXPECT_EQ(host_.jukeboxBarHidden, 0);
  EXPECT_EQ(host_.noDeviceKind, 0);
  // The first row is focused and selected.
  EXPECT_EQ(table_->GetSelectedIndex(), 0);
  EXPECT_EQ(list->GetFocusedIndex(), 0);

  table_->UpdateDeviceRows();
  EXPECT_EQ(list->GetItemText(0, 1), "Available");
  EXPECT_EQ(list->GetItemText(0, 2), "Idle");
  EXPECT_EQ(list->GetItemText(3, 1), "Not Initialized");
  EXPECT_EQ(list->GetItemText(3, 2), "");
  EXPECT_TRUE(table_->AreAllDevicesIdle());
}

TEST_F(DeviceTableTest, AWorldWithoutDevicesLeavesNothingToSelect) {
  // The engine reports an empty bus as a failed scan: the table stays empty.
  UseWorld("[engine]\ntimescale = 0\n");
  StartAndScan();
  EXPECT_EQ(table_->Count(), 0);
  EXPECT_EQ(dlg_->List()->GetItemCount(), 0);
  EXPECT_EQ(table_->GetSelectedDeviceClass(), DEVCLASS_NONE);
  EXPECT_EQ(table_->GetSelectedDeviceInfo(), nullptr);
  EXPECT_TRUE(table_->AreAllDevicesIdle());
  EXPECT_EQ(host_.jukeboxBarHidden, 1);
  int reason = 7;
  EXPECT_EQ(table_->LockSelectedRecorder(&reason), nullptr);
  EXPECT_EQ(reason, 7);  // no selection leaves the reason alone
  table_->UpdateDeviceRows();
}

TEST_F(DeviceTableTest, NoJukeboxHidesTheJukeboxBar) {
  UseWorld(
      "[engine]\ntimescale = 0\n"
      "[device w]\nkind = 101\nvendor = V\nproduct = P\nrevision = 1\naddress = 0:1:0\n"
      "drive = E:\n");
  StartAndScan();
  EXPECT_EQ(table_->Count(), 1);
  EXPECT_EQ(host_.jukeboxPresent, 0);
  EXPECT_EQ(host_.jukeboxBarHidden, 1);
  EXPECT_EQ(table_->HasTapeDevice(), 0);
}

TEST_F(DeviceTableTest, AtMost32RowsFromALargerBus) {
  std::ostringstream world;
  world << "[engine]\ntimescale = 0\n";
  for (int i = 0; i < 34; ++i) {
    world << "[device w" << i << "]\nkind = 100\nvendor = V\nproduct = W" << i
          << "\nrevision = 1\naddress = 0:" << i << ":0\n";
  }
  UseWorld(world.str());
  StartAndScan();
  EXPECT_EQ(table_->Count(), CDeviceManager::kMaxRows);
  EXPECT_EQ(dlg_->List()->GetItemCount(), CDeviceManager::kMaxRows);
}

TEST_F(DeviceTableTest, LockingRefusesJukeboxTapeAndLockedRows) {
  StartAndScan();
  struct Case {
    const char* name;
    uint8_t cls;
    int reason;
  } refused[] = {{"jukebox", DEVCLASS_JUKEBOX, 1}, {"tape", DEVCLASS_TAPE, 1}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    const int row = RowOfClass(c.cls);
    Select(row);
    int reason = -1;
    EXPECT_EQ(table_->LockSelectedRecorder(&reason), nullptr);
    EXPECT_EQ(reason, c.reason);
    // A refusal changes nothing.
    EXPECT_EQ(table_->Row(row).locked, 0);
    EXPECT_EQ(table_->Row(row).recorder, nullptr);
  }

  Select(0);
  int reason = -1;
  CRecorder* recorder = table_->LockSelectedRecorder(&reason);
  ASSERT_NE(recorder, nullptr);
  EXPECT_EQ(reason, 0);
  EXPECT_TRUE(recorder->mf_IsOpen());  // opened on first use
  EXPECT_EQ(table_->IsSelectedLocked(), 1);
  EXPECT_TRUE(table_->IsSelectedRecorder(recorder));
  EXPECT_EQ(table_->GetEntry(recorder), &table_->Row(0));

  reason = -1;
  EXPECT_EQ(table_->LockSelectedRecorder(&reason), nullptr);
  EXPECT_EQ(reason, 98);

  table_->UpdateDeviceRows();
  EXPECT_EQ(dlg_->List()->GetItemText(0, 1), "Locked");
  EXPECT_EQ(dlg_->List()->GetItemImage(0, 1), IMG_LOCKED);

  // Given back without closing: the same recorder serves the next lock.
  EXPECT_TRUE(table_->ReleaseRecorder(recorder, false));
  EXPECT_EQ(table_->Row(0).locked, 0);
  EXPECT_EQ(table_->LockSelectedRecorder(nullptr), recorder);
  // Given back with closing: the next lock opens a new one.
  EXPECT_TRUE(table_->ReleaseRecorder(recorder, true));
  EXPECT_EQ(table_->Row(0).recorder, nullptr);
  CRecorder* again = table_->LockSelectedRecorder(nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->mf_IsOpen());
  EXPECT_TRUE(table_->ReleaseRecorder(again, true));
}

TEST_F(DeviceTableTest, LockFreeRecordersTakesOnlyFreeDiscDevices) {
  StartAndScan();
  Select(1);
  CRecorder* busy = table_->LockSelectedRecorder(nullptr);
  ASSERT_NE(busy, nullptr);

  std::vector<CRecorder*> locked;
  table_->LockFreeRecorders(locked, true, false, true);
  ASSERT_EQ(locked.size(), 1u);  // the other recorder; not the reader, not the locked one
  EXPECT_EQ(locked[0], table_->Row(0).recorder.get());
  EXPECT_NE(table_->Row(0).savedParams, nullptr);

  std::vector<CRecorder*> readers;
  table_->LockFreeRecorders(readers, false, true, false);
  EXPECT_TRUE(readers.empty());  // the reader has no recorder yet and may not open one

  EXPECT_EQ(table_->ReleaseRecorders(locked, false), 1);
  EXPECT_EQ(table_->Row(0).savedParams, nullptr);  // restored and freed
  EXPECT_EQ(table_->Row(0).locked, 0);
  EXPECT_TRUE(table_->ReleaseRecorder(busy, false));
}

// A recorder that refuses its saved parameters back at its release keeps
// other ones than the user's: the log window names it with the reason.
TEST_F(DeviceTableTest, ARefusedRestoreOfSavedParametersIsLogged) {
  StartAndScan();
  std::vector<CRecorder*> locked;
  table_->LockFreeRecorders(locked, true, false, true);
  ASSERT_FALSE(locked.empty());
  ASSERT_NE(table_->Row(0).savedParams, nullptr);
  // A record without its interface block: the engine refuses it with a reason.
  table_->Row(0).savedParams->head.Interface = nullptr;
  host_.logLines.clear();
  EXPECT_EQ(table_->ReleaseRecorders(locked, false), static_cast<int>(locked.size()));
  ASSERT_EQ(host_.logLines.size(), 1u);
  const std::string& line = host_.logLines[0];
  const std::string named =
      std::string("The saved settings were not taken on ") + table_->Row(0).displayName + ": ";
  EXPECT_EQ(line.rfind(named, 0), 0u) << line;
  EXPECT_GT(line.size(), named.size()) << "the engine's reason follows: " << line;
  EXPECT_EQ(table_->Row(0).savedParams, nullptr);
  EXPECT_EQ(table_->Row(0).locked, 0);
}

// Parameters that cannot be read are not kept as the ones to put back.
TEST_F(DeviceTableTest, UnreadableParametersAreNotSaved) {
  StartAndScan();
  Select(0);
  CRecorder* r = table_->LockSelectedRecorder(nullptr);
  ASSERT_NE(r, nullptr);
  TKError_t err{};
  ASSERT_TRUE(r->mf_CloseDrive(&err, KELN_MODE_OWN)) << err.ErrorText;
  EXPECT_FALSE(table_->SaveRecorderParams(r));
  EXPECT_EQ(table_->Row(0).savedParams, nullptr);
  host_.logLines.clear();
  EXPECT_TRUE(table_->ReleaseRecorder(r, false));
  EXPECT_TRUE(host_.logLines.empty()) << "nothing was there to put back";
}

TEST_F(DeviceTableTest, FreeRecorderByDriveMatchesOnlyTheDriveItself) {
  StartAndScan();
  CRecorder* e = table_->GetFreeRecorderByDrive("e:\\\\");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(table_->Row(0).recorder.get(), e);
  EXPECT_EQ(table_->Row(0).locked, 0);  // found, not locked
  EXPECT_EQ(table_->GetFreeRecorderByDrive("E:\\folder"), nullptr);
  EXPECT_STREQ(table_->GetDeviceNameByDrive("f:"), table_->Row(1).displayName);
  EXPECT_EQ(table_->GetDeviceNameByDrive("Z:"), nullptr);

  Select(0);
  ASSERT_EQ(table_->LockSelectedRecorder(nullptr), e);
  EXPECT_EQ(table_->GetFreeRecorderByDrive("E:"), nullptr);  // a locked row gives nothing
  EXPECT_TRUE(table_->ReleaseRecorder(e, false));
}

TEST_F(DeviceTableTest, TapeRowLocksEvenWhenLockedAndIsGivenBack) {
  StartAndScan();
  const int row = RowOfClass(DEVCLASS_TAPE);
  Select(row);
  CTape* tape = table_->LockSelectedTape();
  ASSERT_NE(tape, nullptr);
  EXPECT_EQ(table_->Row(row).locked, 1);
  EXPECT_EQ(table_->LockSelectedTape(), tape);
  EXPECT_TRUE(table_->ReleaseTape(tape));
  EXPECT_EQ(table_->Row(row).tape, nullptr);
  EXPECT_EQ(table_->Row(row).locked, 0);
}

// A row's last result is the last action's: every lock of the row (and the
// drive lookup that hands its recorder out) clears it, the error copy
// behind it stays for the double-click. A refused lock leaves it.
TEST_F(DeviceTableTest, EveryLockClearsTheRowsLastResult) {
  StartAndScan();
  const int recorderRow = 0, tapeRow = RowOfClass(DEVCLASS_TAPE);
  struct Case {
    const char* name;
    int row;
    std::function<void()> lockAndRelease;
    const char* left;  // the result text afterwards
  };
  const Case cases[] = {
      {"LockSelectedRecorder", recorderRow,
       [&] {
         Select(recorderRow);
         EXPECT_TRUE(table_->ReleaseRecorder(table_->LockSelectedRecorder(nullptr), false));
       },
       ""},
      {"LockFreeRecorders", recorderRow,
       [&] {
         std::vector<CRecorder*> all;
         table_->LockFreeRecorders(all, false, false, false);
         table_->ReleaseRecorders(all, false);
       },
       ""},
      {"GetFreeRecorderByDrive", recorderRow,
       [&] { EXPECT_NE(table_->GetFreeRecorderByDrive(table_->Row(recorderRow).drive), nullptr); },
       ""},
      {"LockSelectedTape", tapeRow,
       [&] {
         Select(tapeRow);
         EXPECT_TRUE(table_->ReleaseTape(table_->LockSelectedTape()));
       },
       ""},
      {"a refused lock", tapeRow,
       [&] {
         Select(tapeRow);
         EXPECT_EQ(table_->LockSelectedRecorder(nullptr), nullptr);
       },
       "Recording failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKError_t err{};
    err.ErrorCode = 2020;
    st_strcpy(err.ErrorText, "No disc in the recorder", sizeof err.ErrorText - 1);
    table_->Row(c.row).SetOutcome(err, "Recording failed");
    c.lockAndRelease();
    EXPECT_EQ(table_->Row(c.row).ResultText(), c.left);
    EXPECT_EQ(table_->Row(c.row).ErrorCode(), 2020u);
    EXPECT_EQ(table_->Row(c.row).locked, 0);
  }
}

// Features a later build adds (jukebox control, the disc information
// window) once wrote a placeholder over the row's last result, which a row
// keeps until its next job.
TEST_F(DeviceTableTest, JukeboxControlOpensNothingAndKeepsTheLastResult) {
  StartAndScan();
  const int row = RowOfClass(DEVCLASS_JUKEBOX);
  table_->Row(row).SetResultText("Recording was successful");
  Select(row);
  EXPECT_EQ(table_->GetSelectedJukebox(), nullptr);
  EXPECT_EQ(table_->Row(row).ResultText(), "Recording was successful");
}

TEST_F(DeviceTableTest, DoubleClickOnTheDeviceColumn) {
  StartAndScan();
  table_->Row(0).SetResultText("Recording was successful");
  Select(0);
  table_->OnDeviceRowDblClk(0, 0);
  EXPECT_EQ(host_.discInfo, 1);
  EXPECT_EQ(table_->Row(0).ResultText(), "Recording was successful");

  // Jukebox and tape rows: nothing happens.
  for (uint8_t cls : {DEVCLASS_JUKEBOX, DEVCLASS_TAPE}) {
    const int row = RowOfClass(cls);
    Select(row);
    table_->OnDeviceRowDblClk(row, 0);
  }
  EXPECT_EQ(host_.discInfo, 1);

  host_.discInfoAvailable = true;
  Select(1);
  table_->OnDeviceRowDblClk(1, 0);
  EXPECT_EQ(host_.discInfo, 2);
  EXPECT_EQ(table_->Row(1).ResultText(), "");
}

// The device list holds one selection: selecting a recorder's row moves it
// there instead of adding a second one.
TEST_F(DeviceTableTest, SelectingARecordersRowMovesTheSelection) {
  StartAndScan();
  Select(0);
  CRecorder* second = table_->GetFreeRecorderByDrive("F:");
  ASSERT_NE(second, nullptr);
  table_->SelectRecorderRow(second);
  CProgressListCtrl* list = dlg_->List();
  EXPECT_EQ(list->GetNextItem(-1, ui::LVNI_SELECTED), 1);
  EXPECT_EQ(list->GetNextItem(1, ui::LVNI_SELECTED), -1) << "a second row stays selected";
  EXPECT_EQ(table_->GetSelectedIndex(), 1);
}

TEST_F(DeviceTableTest, DoubleClickOnTheResultColumnShowsTheError) {
  StartAndScan();
  table_->Row(0).SetResultText("Recording was successful");
  table_->OnDeviceRowDblClk(0, 6);
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  // An empty error text means no extra information, whatever the result says.
  EXPECT_EQ(services_.boxes.shown[0].text, "No extra information available");
  EXPECT_EQ(services_.boxes.shown[0].caption, table_->Row(0).displayName);
  EXPECT_EQ(services_.boxes.shown[0].type & ui::MB_ICONMASK, ui::MB_ICONINFORMATION);

  TKError_t err{};
  err.ErrorCode = 2020;
  std::snprintf(err.ErrorText, sizeof err.ErrorText, "No disc");
  table_->Row(0).SetOutcome(err, "Recording failed");
  table_->OnDeviceRowDblClk(0, 6);
  ASSERT_EQ(services_.boxes.shown.size(), 2u);
  EXPECT_EQ(services_.boxes.shown[1].text, "Recording failed\n\nNo disc");
  EXPECT_EQ(services_.boxes.shown[1].type & ui::MB_ICONMASK, ui::MB_ICONERROR);

  // A stop the user asked for is no error: what it left is a warning.
  err.ErrorCode = TK_ERR_INTERRUPTED;
  std::snprintf(err.ErrorText, sizeof err.ErrorText, "stopped by the user");
  table_->Row(0).SetOutcome(err, "Recording was cancelled");
  table_->OnDeviceRowDblClk(0, 6);
  ASSERT_EQ(services_.boxes.shown.size(), 3u);
  EXPECT_EQ(services_.boxes.shown[2].type & ui::MB_ICONMASK, ui::MB_ICONWARNING);
}

TEST_F(DeviceTableTest, CancelGoesToTheSelectedRow) {
  StartAndScan();
  // Jobs that run until they are cancelled; the table stops the other one.
  const auto untilCancelled = [](const DeviceEntry_t&, app::JobContext& context) {
    while (!context.CancelRequested())
      std::this_thread::yield();
    return app::JobOutcome::Cancelled();
  };
  ASSERT_TRUE(table_->StartWorker(0, untilCancelled));
  ASSERT_TRUE(table_->StartWorker(1, untilCancelled));
  Select(1);
  EXPECT_TRUE(table_->CancelSelectedAction());
  EXPECT_TRUE(table_->Row(1).worker->Status().cancelRequested);
  EXPECT_FALSE(table_->Row(0).worker->Status().cancelRequested);
}

}  // namespace
}  // namespace devices::test
