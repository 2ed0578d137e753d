// The read settings dialog and the disk interface sheet offscreen over the
// real engine: the read settings go to the recorder's defaults alone; the
// disk sheet's ranges, its null device, its restart notice and a failed
// read.
#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>

#include <gtest/gtest.h>

#include <app/settings/devicesettings.h>
#include <devicesettings/cdromsettingsdlg.h>
#include <devicesettings/devicesettingsids.h>
#include <devicesettings/scsidiskset.h>
#include <devicesettings/tests/sheetfixture.h>

namespace devicesettings::test {
namespace {

using ReadSettingsTest = SheetTest;

TEST_F(ReadSettingsTest, ReadSettingsGoToTheRecordersDefaultsOnly) {
  StartAndScan();
  Select(RowOfProduct("DVD Writer"));
  int reason = -1;
  CRecorder* r = table_->LockSelectedRecorder(&reason);
  ASSERT_NE(r, nullptr);
  Params current;
  TKError_t err{};
  ASSERT_TRUE(r->mf_GetParams(&current.head, &err, 0x1000));
  services_.modal.any = [](ui::Dialog& d) {
    d.SetDlgItemText(IDC_CDROMSET_RETRIES, "1001");
    d.ClickDlgButton(ui::IDOK);
    EXPECT_FALSE(d.IsEnded());
    d.SetDlgItemText(IDC_CDROMSET_RETRIES, "77");
    d.CheckDlgButton(IDC_CDROMSET_SCAN, 1);
    d.CheckDlgButton(IDC_CDROMSET_POSTGAP, 1);
    d.ClickDlgButton(ui::IDOK);
    EXPECT_TRUE(d.IsEnded());
  };
  CCDROMSettingsDlg dlg(r);
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_EQ(services_.boxes.shown[0].text, "Please enter a number from 0 to 1000.");
  Params defaults, after;
  ASSERT_TRUE(r->mf_GetDefaults(&defaults.head, &err, 0x1000));
  EXPECT_EQ(+defaults.head.C2ReadErrorRetries, 77);
  EXPECT_EQ(+defaults.head.ScanIndexes, 1u);
  EXPECT_EQ(+defaults.head.CorrectPostgap, 1u);
  ASSERT_TRUE(r->mf_GetParams(&after.head, &err, 0x1000));
  EXPECT_EQ(+after.head.C2ReadErrorRetries, +current.head.C2ReadErrorRetries);
  EXPECT_EQ(IniBytes(), "");
}

class DiskSheetTest : public SheetTest {
 protected:
  SheetResult Run(std::function<void(CSCSIDiskSet&)> script, CKELNApi* api = nullptr) {
    services_.modal.any = [script](ui::Dialog& d) { script(dynamic_cast<CSCSIDiskSet&>(d)); };
    CSCSIDiskSet sheet(api ? api : api_.get(), "Settings", nullptr, profile_.get());
    return sheet.Run();
  }
  SCSIParams_t Defaults() {
    SCSIParams_t p{};
    TKError_t err{};
    EXPECT_TRUE(api_->mf_GetDiskDefaults(&p, &err));
    return p;
  }
};

TEST_F(DiskSheetTest, RangesKeepThePageOpen) {
  StartAndScan();
  const struct {
    int id;
    const char* bad;
  } cases[] = {{IDC_DISKDRV_BUFFER, "32767"},
               {IDC_DISKDRV_BUFFER, "65537"},
               {IDC_DISKDRV_TARGET, "16"},
               {IDC_DISKDRV_BUS, "16"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bad);
    services_.boxes.shown.clear();
    Run([&](CSCSIDiskSet& s) {
      s.Page().Combo(IDC_DISKDRV_DRIVER).SetCurSel(1);
      s.Page().Command(IDC_DISKDRV_DRIVER, ui::CBN_SELCHANGE);
      s.Page().SetDlgItemText(c.id, c.bad);
      s.ClickDlgButton(ui::IDOK);
      EXPECT_FALSE(s.IsEnded());
      s.ClickDlgButton(ui::IDCANCEL);
    });
    ASSERT_EQ(services_.boxes.shown.size(), 1u);
    EXPECT_NE(services_.boxes.shown[0].text.find("Please enter a number from"), std::string::npos);
  }
  EXPECT_EQ(IniBytes(), "");
}

// OK without changes says nothing; the null device has no buffer; a
// change brings the notice and reaches the engine and section HardDisk.
TEST_F(DiskSheetTest, NoticeOnlyAfterAChange) {
  StartAndScan();
  const SCSIParams_t before = Defaults();
  EXPECT_EQ(Run([](CSCSIDiskSet& s) { s.ClickDlgButton(ui::IDOK); }), SheetResult::Stored);
  EXPECT_TRUE(services_.boxes.shown.empty());
  bool bufferEnabled = true;
  EXPECT_EQ(Run([&](CSCSIDiskSet& s) {
              ui::ComboBox list = s.Page().Combo(IDC_DISKDRV_DRIVER);
              list.SetCurSel(list.FindItemData(0));
              s.Page().Command(IDC_DISKDRV_DRIVER, ui::CBN_SELCHANGE);
              bufferEnabled = s.Page().IsDlgItemEnabled(IDC_DISKDRV_BUFFER);
              s.Page().SetDlgItemText(IDC_DISKDRV_TARGET, "9");
              s.ClickDlgButton(ui::IDOK);
            }),
            SheetResult::Stored);
  EXPECT_FALSE(bufferEnabled);
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_EQ(services_.boxes.shown[0].text,
            "Changes to the driver settings will only take effect after a restart of Keln");
  EXPECT_EQ(services_.boxes.shown[0].caption, ui::AppName() + " MESSAGE");
  EXPECT_EQ(+Defaults().TargetID, 9);
  EXPECT_EQ(+Defaults().InterfaceKind, 0);
  EXPECT_EQ(+Defaults().SCSIBufferSize, +before.SCSIBufferSize);
  keln::win::ProfileFile reread(iniPath_);
  ASSERT_TRUE(reread.load());
  SCSIParams_t loaded{};
  ASSERT_TRUE(app::LoadDiskParams(reread, &loaded));
  EXPECT_EQ(+loaded.TargetID, 9);
  EXPECT_EQ(+loaded.InterfaceKind, 0);
}

// An engine that stopped while the sheet was up refuses the new defaults:
// the box gives its reason, no restart notice follows and the settings
// file keeps nothing of them.
TEST_F(DiskSheetTest, ARefusalShowsTheEnginesReasonAndStoresNothing) {
  StartAndScan();
  EXPECT_EQ(Run([&](CSCSIDiskSet& s) {
              s.Page().SetDlgItemText(IDC_DISKDRV_TARGET, "9");
              (void)api_->mf_DeInitialize();  // stopped for every holder; nothing to check
              s.ClickDlgButton(ui::IDOK);
            }),
            SheetResult::Refused);
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  const std::string& text = services_.boxes.shown[0].text;
  EXPECT_EQ(text.rfind("Unable to set the new disk parameters\n\n", 0), 0u) << text;
  EXPECT_NE(text.find("not started"), std::string::npos) << "the engine's reason: " << text;
  EXPECT_EQ(services_.boxes.shown[0].caption, ui::AppName() + " ERROR");
  EXPECT_EQ(IniBytes(), "");
}

// A settings file that cannot be written: the engine keeps what it took,
// the user is told which file failed and the sheet does not report the
// settings as stored.
TEST_F(DiskSheetTest, ASettingsFileThatCannotBeWrittenIsReported) {
  StartAndScan();
  UseUnwritableSettings();
  EXPECT_EQ(Run([](CSCSIDiskSet& s) { s.ClickDlgButton(ui::IDOK); }), SheetResult::NotSaved);
  ExpectNotSavedBox();
  EXPECT_EQ(services_.boxes.shown[0].caption, ui::AppName() + " ERROR");
}

TEST_F(DiskSheetTest, AFailedReadShowsTheErrorAndNoSheet) {
  CKELNApi notStarted;
  bool opened = false;
  EXPECT_EQ(Run([&](CSCSIDiskSet&) { opened = true; }, &notStarted), SheetResult::Unreadable);
  EXPECT_FALSE(opened);
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_EQ(services_.boxes.shown[0].text, "Unable to determine the current disk parameters");
  EXPECT_EQ(services_.boxes.shown[0].caption, ui::AppName() + " ERROR");
}

}  // namespace
}  // namespace devicesettings::test
