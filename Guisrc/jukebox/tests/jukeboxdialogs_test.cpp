// The writer selection and the jukebox settings over the engine.
#include <devices/devicemanager.h>
#include <kelnapi/jukebox.h>
#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>
#include <testsupport/hermetic.h>
#include <win/profilefile.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <jukebox/jukeboxids.h>
#include <jukebox/jukeboxrecorderselectiondlg.h>
#include <jukebox/jukeboxsettingsdlg.h>
#include <jukebox/tests/jukeboxfixture.h>

namespace jukebox::test {
namespace {

// Counts locked rows in the table; the selection tests compare this count while the dialog is open
// and after it is gone to see what it locked and released.
int LockedRows(const devices::CDeviceManager& table) {
  int n = 0;
  for (int i = 0; i < table.Count(); ++i)
    n += table.Row(i).locked ? 1 : 0;
  return n;
}

// Every way out of the selection gives back what it locked, except the
// recorder chosen with OK.
TEST_F(JukeboxTest, TheWriterSelectionReleasesWhatItLockedOnEveryWayOut) {
  // Only the OK case expects a recorder back and one row still locked; Cancel and a plain close
  // expect nothing chosen and no rows locked.
  const struct {
    const char* name;
    int button;  // 0: the script ends nothing and the window is closed
    bool chooses;
  } cases[] = {{"Cancel", ui::IDCANCEL, false}, {"closed", 0, false}, {"OK", ui::IDOK, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> offered;
    int lockedWhileOpen = 0;
    // Runs when the selection is shown modal: it records how many rows are locked at that moment
    // and which names are offered, checks that the first entry is preselected and that the
    // constructor's caption and prompt are shown, then presses the case's button if it has one.
    services_.modal.byTemplate[IDD_JUKEBOX_WRITER_SELECTION] = [&](ui::Dialog& d) {
      lockedWhileOpen = LockedRows(*table_);
      ui::ComboBox devices = d.Combo(IDC_JUKESELECT_DEVICES);
      for (int i = 0; i < devices.GetCount(); ++i)
        offered.push_back(devices.GetLBText(i));
      EXPECT_EQ(devices.GetCurSel(), 0);
      EXPECT_EQ(d.GetDlgItemText(IDC_JUKESELECT_PROMPT), "Select a device");
      EXPECT_EQ(d.GetWindowText(), "Device Selection");
      if (c.button)
        d.ClickDlgButton(c.button);
    };
    // The dialog lives in its own scope so its destructor has run before the lock counts below are
    // checked; Chosen is read while it still exists.
    CRecorder* chosen = nullptr;
    {
      CJukeboxRecorderSelectionDlg dlg(*table_, "Device Selection", "Select a device", true, false);
      dlg.DoModal();
      chosen = dlg.Chosen();
    }
    // Both recorders of the world are locked and offered while the dialog is open, not just the
    // one that ends up chosen.
    EXPECT_EQ(lockedWhileOpen, 2);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(chosen != nullptr, c.chooses);
    EXPECT_EQ(LockedRows(*table_), c.chooses ? 1 : 0);
    if (chosen) {
      EXPECT_EQ(table_->GetEntry(chosen)->locked, 1);
      // The default selection is entry 0, so OK chooses that recorder, whose name must contain the
      // first 10 characters of the offered text.
      EXPECT_NE(std::string(table_->GetRecorderName(chosen)).find(offered[0].substr(0, 10)),
                std::string::npos);
      // Released here so the next case starts with no row locked.
      EXPECT_TRUE(table_->ReleaseRecorder(chosen, false));
    }
  }
}

// A dialog that never ran still gives back nothing it did not lock, and a
// busy row is not offered.
TEST_F(JukeboxTest, TheWriterSelectionLeavesLockedRowsAlone) {
  int reason = 0;
  // Selecting only the Second Writer row and then locking the selected recorder makes that row
  // busy before the dialog opens.
  const int row = RowOfProduct("Second Writer");
  devices::CProgressListCtrl* list = deviceDlg_->List();
  for (int i = 0; i < list->GetItemCount(); ++i)
    list->SetSelected(i, i == row);
  CRecorder* busy = table_->LockSelectedRecorder(&reason);
  ASSERT_NE(busy, nullptr);
  std::vector<std::string> offered;
  services_.modal.byTemplate[IDD_JUKEBOX_WRITER_SELECTION] = [&](ui::Dialog& d) {
    ui::ComboBox devices = d.Combo(IDC_JUKESELECT_DEVICES);
    for (int i = 0; i < devices.GetCount(); ++i)
      offered.push_back(devices.GetLBText(i));
    d.ClickDlgButton(ui::IDCANCEL);
  };
  {
    // Built with the same trailing flags as the fixture host's ChooseJukeboxWriter.
    CJukeboxRecorderSelectionDlg dlg(*table_, "c", "p", false, true);
    dlg.DoModal();
  }
  // Only the free DVD Writer is offered; after the dialog is destroyed the busy row is still
  // locked once, so it released nothing it had not locked itself.
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_NE(offered[0].find("DVD Writer"), std::string::npos);
  EXPECT_EQ(table_->GetEntry(busy)->locked, 1);
  EXPECT_TRUE(table_->ReleaseRecorder(busy, false));
}

// Opens the jukebox before each test and gives each test a profile file in a fresh folder, so
// settings saved by one test cannot reach another.
class JukeboxSettingsTest : public JukeboxTest {
 protected:
  void SetUp() override {
    JukeboxTest::SetUp();
    jukebox_ = OpenJukebox();
    ASSERT_NE(jukebox_, nullptr);
    profile_ =
        std::make_unique<keln::win::ProfileFile>(keln::test::freshFolder("profile") / "KELN.INI");
  }
  // Puts the writer's stored medium-changer values.
  void Store(uint16_t position, uint16_t first, uint16_t count) {
    // The writer's whole parameter block is read first, so writing it back changes only the three
    // medium-changer fields.
    RecParamsEx_t* params = nullptr;
    ASSERT_TRUE(api_->mf_AllocateRecParams(&params));
    TKError_t err{};
    ASSERT_TRUE(Writer()->mf_GetParams(params, &err, 0x1000));
    params->MediumChanger->DriveNrInMediumChanger = position;
    params->MediumChanger->FirstSlotNumber = first;
    params->MediumChanger->NrOfSlotsInitialized = count;
    ASSERT_TRUE(Writer()->mf_SetParams(params, &err, 0x1000));
    api_->mf_DeAllocateRecParams(params);
  }
  // EXPECT is used instead of ASSERT because gtest's ASSERT macros only work in functions
  // returning void; the medium-changer part is copied out before the block is freed.
  MediumChangerParams_t Stored() {
    RecParamsEx_t* params = nullptr;
    EXPECT_TRUE(api_->mf_AllocateRecParams(&params));
    TKError_t err{};
    EXPECT_TRUE(Writer()->mf_GetParams(params, &err, 0x1000));
    const MediumChangerParams_t out = *params->MediumChanger;
    api_->mf_DeAllocateRecParams(params);
    return out;
  }
  // Installs the script for the settings template and runs a settings dialog for the opened
  // jukebox and its writer; the result is DoModal's return value.
  int Run(const std::function<void(ui::Dialog&)>& script) {
    services_.modal.byTemplate[IDD_JUKEBOX_SETTINGS] = script;
    CJukeboxSettingsDlg dlg(api_.get(), jukebox_, Writer(), table_->GetRecorderName(Writer()),
                            profile_.get());
    return dlg.DoModal();
  }

  CJukebox* jukebox_ = nullptr;
  std::unique_ptr<keln::win::ProfileFile> profile_;
};

// A position past the jukebox's one drive shows 1; a first slot equal to
// the 4 slots shows 1; the number of slots follows the first slot.
TEST_F(JukeboxSettingsTest, StoredValuesAreClampedAndTheRangeFollowsTheFirstSlot) {
  // The world's jukebox has one drive and 4 slots: stored position 3 shows as 1, first slot 4
  // shows as 1, and count 3 fits within the 4 slots from slot 1.
  Store(3, 4, 3);
  const int result = Run([](ui::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), "Jukebox Settings");
    EXPECT_EQ(d.GetDlgItemText(IDC_JUKESET_POSITION), "1");
    EXPECT_EQ(d.GetDlgItemText(IDC_JUKESET_FIRST_SLOT), "1");
    EXPECT_EQ(d.GetDlgItemText(IDC_JUKESET_SLOT_COUNT), "3");
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_JUKESET_USE_CHANGER));
    EXPECT_TRUE(d.IsDlgItemEnabled(IDC_JUKESET_SLOTS_CHECK_INIT));
    // From slot 3 on only 2 slots remain: the number follows.
    d.SetDlgItemText(IDC_JUKESET_FIRST_SLOT, "3");
    // From first slot 3 of 4 slots, 4 - 3 + 1 = 2 slots remain, so the spin's top becomes 2 and
    // the shown count of 3 drops to 2.
    int lo = 0, hi = 0;
    d.Spin(IDC_JUKESET_SLOT_COUNT_SPIN).GetRange(&lo, &hi);
    EXPECT_EQ(hi, 2);
    EXPECT_EQ(d.GetDlgItemText(IDC_JUKESET_SLOT_COUNT), "2");
    d.ClickDlgButton(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  const MediumChangerParams_t stored = Stored();
  // OK stores the clamped position 1 and the edited range of 3 and 2.
  EXPECT_EQ(stored.DriveNrInMediumChanger, 1);
  EXPECT_EQ(stored.FirstSlotNumber, 3);
  EXPECT_EQ(stored.NrOfSlotsInitialized, 2);
  // Stored in section Recording, beside the writer's own section.
  keln::win::ProfileFile saved(profile_->path());
  ASSERT_TRUE(saved.load());
  EXPECT_EQ(saved.getInt("Recording", "FirstSlotNumber", 0), 3);
  EXPECT_EQ(saved.getInt("Recording", "NrOfSlotsInitialized", 0), 2);
  // The writer's own section is named "Recording_" plus its recorder name and must still hold its
  // CDRInterface key.
  const std::string own = "Recording_" + std::string(table_->GetRecorderName(Writer()));
  EXPECT_TRUE(saved.find(own, "CDRInterface").has_value()) << own;
}

// Without the medium changer the initialisation controls are disabled but
// keep their values, which OK still stores.
TEST_F(JukeboxSettingsTest, UncheckingTheChangerDisablesButKeepsTheRange) {
  // Stores a range of slot 2 with 2 slots, so the test can check that the range survives with the
  // changer switched off.
  Store(1, 2, 2);
  Run([](ui::Dialog& d) {
    // The init box is forced checked around a click on it, so it is set when the changer is turned
    // off.
    d.CheckDlgButton(IDC_JUKESET_SLOTS_CHECK_INIT, 1);
    d.ClickDlgButton(IDC_JUKESET_SLOTS_CHECK_INIT);
    d.CheckDlgButton(IDC_JUKESET_SLOTS_CHECK_INIT, 1);
    // CheckDlgButton alone sends no notification, so the BN_CLICKED command is what makes the
    // dialog update which controls are enabled.
    d.CheckDlgButton(IDC_JUKESET_USE_CHANGER, 0);
    d.Command(IDC_JUKESET_USE_CHANGER, ui::BN_CLICKED);
    for (int id : {IDC_JUKESET_SLOTS_CHECK_INIT, IDC_JUKESET_FIRST_SLOT, IDC_JUKESET_SLOT_COUNT,
                   IDC_JUKESET_RANGE_GROUP})
      EXPECT_FALSE(d.IsDlgItemEnabled(id)) << id;
    // The drive position is not part of the initialisation controls and stays enabled.
    EXPECT_TRUE(d.IsDlgItemEnabled(IDC_JUKESET_POSITION));
    d.ClickDlgButton(ui::IDOK);
  });
  const MediumChangerParams_t stored = Stored();
  EXPECT_EQ(stored.UseMediumChanger, 0u);
  EXPECT_EQ(stored.FirstSlotNumber, 2);
  EXPECT_EQ(stored.NrOfSlotsInitialized, 2);
}

// A value out of its range keeps the dialog open with the range message.
TEST_F(JukeboxSettingsTest, AValueOutOfRangeIsRefused) {
  // With one drive the position range is 1 to 1, so typing 2 fails when OK is pressed.
  Store(1, 1, 1);
  const int result = Run([this](ui::Dialog& d) {
    d.SetDlgItemText(IDC_JUKESET_POSITION, "2");
    d.ClickDlgButton(ui::IDOK);
    // A refused OK leaves the dialog running with a message box recorded; the script then has to
    // end it with Cancel.
    EXPECT_FALSE(d.IsEnded());
    ASSERT_FALSE(services_.boxes.shown.empty());
    EXPECT_NE(services_.boxes.shown.back().text.find("1 to 1"), std::string::npos)
        << services_.boxes.shown.back().text;
    d.ClickDlgButton(ui::IDCANCEL);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  // Cancel stores nothing, so the position is still 1.
  EXPECT_EQ(Stored().DriveNrInMediumChanger, 1);
}

// A jukebox whose information cannot be read: the message, and the dialog
// ends at once with nothing changed.
TEST_F(JukeboxSettingsTest, WithoutJukeboxInformationTheDialogEndsAtOnce) {
  const int row = RowOfProduct("Second Writer");
  CRecorder* other = nullptr;
  std::vector<CRecorder*> locked;
  // Locks every free recorder and keeps the one in the Second Writer row, which belongs to no
  // jukebox in this world.
  table_->LockFreeRecorders(locked, true, false, false);
  for (CRecorder* r : locked)
    if (table_->GetRowIndex(r) == row)
      other = r;
  ASSERT_NE(other, nullptr);
  CJukebox notAJukebox(other);  // this recorder sits in no jukebox
  bool ran = false;
  // The script only notes whether the dialog was shown at all; ran staying false means it ended
  // before its template ran.
  services_.modal.byTemplate[IDD_JUKEBOX_SETTINGS] = [&](ui::Dialog&) { ran = true; };
  CJukeboxSettingsDlg dlg(api_.get(), &notAJukebox, other, "Second", profile_.get());
  EXPECT_EQ(dlg.DoModal(), CJukeboxSettingsDlg::kNoInformation);
  EXPECT_FALSE(ran);
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_EQ(services_.boxes.shown[0].text,
            "Could not obtain jukebox information. Is a jukebox present and online?");
  EXPECT_EQ(services_.boxes.shown[0].caption, "Error");
  // Releases every recorder this test locked, including the ones it did not use.
  table_->ReleaseRecorders(locked, false);
}

}  // namespace
}  // namespace jukebox::test
