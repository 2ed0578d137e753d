// The mastering settings sheet offscreen over the real engine's tape unit:
// pages by caller, what an untouched OK and Cancel leave, edits that reach
// the unit and the settings file, a unit that cannot be read and the
// engine's defaults edited without a unit.
#include <kelnapi/tape.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include <app/settings/tapesettings.h>
#include <devicesettings/devicesettingsids.h>
#include <devicesettings/tapeset.h>
#include <devicesettings/tests/sheetfixture.h>

namespace devicesettings::test {
namespace {

struct TapeParams {
  SCSIParams_t interface {};
  TKTapeParams_t head{};
  TapeParams() { head.Interface = &interface; }
};

bool SameFields(const TKTapeParams_t& a, const TKTapeParams_t& b) {
  const std::size_t from = offsetof(TKTapeParams_t, DDP1FormatTapeForCD);
  return std::memcmp(reinterpret_cast<const char*>(&a) + from,
                     reinterpret_cast<const char*>(&b) + from, sizeof a - from) == 0 &&
         std::memcmp(a.Interface, b.Interface, sizeof *a.Interface) == 0;
}

class TapeSheetTest : public SheetTest {
 protected:
  CTape* LockTape() {
    StartAndScan();
    Select(RowOfClass(devices::DEVCLASS_TAPE));
    return table_->LockSelectedTape();
  }
  static std::unique_ptr<TapeParams> Read(CTape* t) {
    auto p = std::make_unique<TapeParams>();
    TKError_t err{};
    EXPECT_TRUE(t->mf_GetParams(&p->head, &err, 0x1000)) << err.ErrorText;
    return p;
  }
  SheetResult Run(CTape* tape, std::function<void(CTapeSet&)> script,
                  TapeSheetOptions options = {}) {
    services_.modal.any = [script](ui::Dialog& d) { script(dynamic_cast<CTapeSet&>(d)); };
    CTapeSet sheet("Mastering Settings", tape, nullptr, 0, options, profile_.get());
    StartTrace();
    return sheet.Run();
  }
  static std::vector<std::string> Titles(CTapeSet& s) {
    std::vector<std::string> t;
    for (int i = 0; i < s.GetPageCount(); ++i)
      t.push_back(s.GetPage(i)->Title());
    return t;
  }
  static ui::PropertyPage* Show(CTapeSet& s, ui::PropertyPage* page) {
    for (int i = 0; i < s.GetPageCount(); ++i) {
      if (s.GetPage(i) == page) {
        EXPECT_TRUE(s.SetActivePage(i));
      }
    }
    return page;
  }
};

TEST_F(TapeSheetTest, PagesByCaller) {
  CTape* tape = LockTape();
  ASSERT_NE(tape, nullptr);
  const struct {
    const char* name;
    TapeSheetOptions options;
    std::vector<std::string> pages;
    bool tapeBoxesVisible;
  } cases[] = {
      {"tape settings command",
       {},
       {"CD mastering", "DVD mastering", "General", "Customer", "Driver"},
       true},
      {"project to DDP, DVD project",
       {true, false, true, false, false},
       {"DVD mastering", "General", "Customer"},
       false},
      {"no tape unit: the defaults' interface", {false, true, true, true, true}, {"Driver"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> pages;
    bool visible = !c.tapeBoxesVisible;
    Run(
        tape,
        [&](CTapeSet& s) {
          pages = Titles(s);
          if (c.options.useCurrentParams) {
            ui::PropertyPage* general = Show(s, &s.GeneralPage());
            visible = general->IsDlgItemVisible(IDC_TAPEGEN_VERIFY) &&
                      general->IsDlgItemVisible(IDC_TAPEGEN_UNLOAD) &&
                      general->IsDlgItemVisible(IDC_TAPEGEN_IDENT);
          } else {
            visible = true;
          }
          s.ClickDlgButton(ui::IDCANCEL);
        },
        c.options);
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(visible, c.tapeBoxesVisible);
  }
}

// OK without edits gives the unit back what it read but for the physical
// image files, which the General page always clears; Cancel writes nothing.
TEST_F(TapeSheetTest, UntouchedOkWritesWhatWasReadAndCancelWritesNothing) {
  CTape* tape = LockTape();
  ASSERT_NE(tape, nullptr);
  auto expected = Read(tape);
  expected->head.UsePhysicalImageFiles = 0;
  EXPECT_EQ(Run(tape, [](CTapeSet& s) { s.ClickDlgButton(ui::IDOK); }), SheetResult::Stored);
  EXPECT_TRUE(SameFields(Read(tape)->head, expected->head));
  const std::string first = IniBytes();
  EXPECT_NE(first.find("[Tape]"), std::string::npos);
  EXPECT_NE(first.find("CustomerName"), std::string::npos);
  EXPECT_EQ(Run(tape, [](CTapeSet& s) { s.ClickDlgButton(ui::IDOK); }), SheetResult::Stored);
  EXPECT_EQ(IniBytes(), first);

  EXPECT_EQ(Run(tape,
                [](CTapeSet& s) {
                  Show(s, &s.CustomerPage())->SetDlgItemText(IDC_TAPECUST_NAME, "Someone");
                  s.ClickDlgButton(ui::IDCANCEL);
                }),
            SheetResult::Cancelled);
  EXPECT_EQ(TraceCount("tk_settapeparms"), 0);
  EXPECT_EQ(TraceCount("tk_settapedefaults"), 0);
  EXPECT_EQ(IniBytes(), first);
}

// A settings file that cannot be written, for a unit and for the engine's
// defaults alone: the engine keeps what it took, the user is told which
// file failed and the sheet does not report the settings as stored.
TEST_F(TapeSheetTest, ASettingsFileThatCannotBeWrittenIsReported) {
  CTape* tape = LockTape();
  ASSERT_NE(tape, nullptr);
  CTape defaultsOnly(api_.get());
  const struct {
    const char* name;
    CTape* unit;
    TapeSheetOptions options;
  } cases[] = {{"unit", tape, {}}, {"defaults", &defaultsOnly, {false, true, true, true, true}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    services_.boxes.shown.clear();
    UseUnwritableSettings();
    EXPECT_EQ(Run(
                  c.unit,
                  [](CTapeSet& s) {
                    Show(s, &s.SCSIPage())->SetDlgItemText(IDC_TAPESCSI_TARGET, "6");
                    s.ClickDlgButton(ui::IDOK);
                  },
                  c.options),
              SheetResult::NotSaved);
    TapeParams now;
    TKError_t err{};
    ASSERT_TRUE(defaultsOnly.mf_GetDefaults(&now.head, &err)) << err.ErrorText;
    EXPECT_EQ(+now.interface.TargetID, 6);
    // The driver notice comes first; the failed save is the last word.
    ASSERT_FALSE(services_.boxes.shown.empty());
    services_.boxes.shown.erase(services_.boxes.shown.begin(), services_.boxes.shown.end() - 1);
    ExpectNotSavedBox();
    EXPECT_EQ(services_.boxes.shown[0].caption, "Mastering Settings");
  }
}

// The DDV-CMF box says the opposite of its field; a picked strategy, the
// SSCRST choice and the customer texts (cut to 99 bytes of UTF-8, line
// breaks gone) reach the unit and the settings file.
TEST_F(TapeSheetTest, EditsReachTheUnitAndTheSettingsFile) {
  CTape* tape = LockTape();
  ASSERT_NE(tape, nullptr);
  const bool noCmf = Read(tape)->head.NoCMFForDVDVideo != 0;
  std::string longName;
  for (int i = 0; i < 60; ++i)
    longName += "\xC3\xA9";  // 120 bytes
  bool cmfChecked = noCmf;
  EXPECT_EQ(Run(tape,
                [&](CTapeSet& s) {
                  ui::PropertyPage* dvd = Show(s, &s.DVDPage());
                  cmfChecked = dvd->IsDlgButtonChecked(IDC_TAPEDVD_CMF);
                  dvd->ClickDlgButton(IDC_TAPEDVD_CMF);
                  ui::ComboBox strategy = dvd->Combo(IDC_TAPEDVD_STRATEGY);
                  EXPECT_EQ(strategy.GetCount(), 4);
                  strategy.SetCurSel(strategy.FindItemData(2));
                  dvd->Command(IDC_TAPEDVD_STRATEGY, ui::CBN_SELCHANGE);
                  dvd->ClickDlgButton(IDC_TAPEDVD_SSCRST4);
                  ui::PropertyPage* customer = Show(s, &s.CustomerPage());
                  customer->SetDlgItemText(IDC_TAPECUST_NAME, longName);
                  customer->SetDlgItemText(IDC_TAPECUST_TITLE, "Two\r\nLines");
                  s.ClickDlgButton(ui::IDOK);
                }),
            SheetResult::Stored);
  EXPECT_EQ(cmfChecked, !noCmf);
  const auto after = Read(tape);
  EXPECT_EQ(+after->head.NoCMFForDVDVideo != 0, !noCmf);
  EXPECT_EQ(+after->head.FileOptionForDVD, 2u);
  EXPECT_EQ(+after->head.SSCRSTForCSS, 4u);
  EXPECT_LE(std::strlen(after->head.CustomerName), 99u);
  EXPECT_EQ(std::string(after->head.CustomerName), longName.substr(0, 98));
  EXPECT_STREQ(after->head.DiscTitle, "TwoLines");

  keln::win::ProfileFile reread(iniPath_);
  ASSERT_TRUE(reread.load());
  TapeParams loaded;
  ASSERT_TRUE(app::LoadTapeParams(reread, &loaded.head));
  EXPECT_EQ(+loaded.head.FileOptionForDVD, 2u);
  EXPECT_EQ(std::string(loaded.head.CustomerName), longName.substr(0, 98));
}

// A unit whose parameters cannot be read shows the defaults and says so;
// OK then stores the defaults as edited, never a zeroed record.
TEST_F(TapeSheetTest, AnUnreadableUnitFallsBackToTheDefaults) {
  StartAndScan();
  CTape closed(api_.get());
  TapeParams defaults;
  TKError_t err{};
  ASSERT_TRUE(closed.mf_GetDefaults(&defaults.head, &err));
  ASSERT_NE(defaults.head.CDMode1TrackSectorSize, 0);
  EXPECT_EQ(Run(&closed,
                [](CTapeSet& s) {
                  Show(s, &s.GeneralPage())->CheckDlgButton(IDC_TAPEGEN_LOG, 1);
                  s.ClickDlgButton(ui::IDOK);
                }),
            SheetResult::Stored);
  ASSERT_GE(services_.boxes.shown.size(), 1u);
  EXPECT_EQ(services_.boxes.shown[0].text.rfind("The tape unit's current settings", 0), 0u);
  keln::win::ProfileFile reread(iniPath_);
  ASSERT_TRUE(reread.load());
  TapeParams loaded;
  ASSERT_TRUE(app::LoadTapeParams(reread, &loaded.head));
  EXPECT_EQ(+loaded.head.CDMode1TrackSectorSize, +defaults.head.CDMode1TrackSectorSize);
  EXPECT_EQ(+loaded.head.FileOptionForCD, +defaults.head.FileOptionForCD);
  EXPECT_EQ(+loaded.head.GenerateLog, 1u);
}

// Without a unit only the interface of the engine's defaults is edited,
// and only the interface keys are written.
TEST_F(TapeSheetTest, WithoutAUnitOnlyTheInterfaceKeysAreWritten) {
  StartAndScan();
  CTape defaultsOnly(api_.get());
  EXPECT_EQ(Run(&defaultsOnly,
                [](CTapeSet& s) {
                  ui::PropertyPage* scsi = Show(s, &s.SCSIPage());
                  scsi->SetDlgItemText(IDC_TAPESCSI_TARGET, "16");
                  s.ClickDlgButton(ui::IDOK);
                  EXPECT_FALSE(s.IsEnded());
                  scsi->SetDlgItemText(IDC_TAPESCSI_TARGET, "5");
                  s.ClickDlgButton(ui::IDOK);
                },
                {false, true, true, true, true}),
            SheetResult::Stored);
  ASSERT_FALSE(services_.boxes.shown.empty());
  EXPECT_EQ(services_.boxes.shown.back().text,
            "Changes to the driver settings will only take effect after a restart of Keln");
  EXPECT_EQ(services_.boxes.shown.back().caption, ui::AppName() + " MESSAGE");
  const std::string ini = IniBytes();
  EXPECT_NE(ini.find("TapeInterface"), std::string::npos);
  EXPECT_EQ(ini.find("CustomerName"), std::string::npos);
  EXPECT_EQ(ini.find("FileOptionForCD"), std::string::npos);
  TapeParams now;
  TKError_t err{};
  ASSERT_TRUE(defaultsOnly.mf_GetDefaults(&now.head, &err));
  EXPECT_EQ(+now.interface.TargetID, 5);
}

// A unit that allows one strategy shows it in a fixed list.
TEST_F(TapeSheetTest, OneAllowedStrategyIsShownFixed) {
  devices::test::UseWorld(
      "[engine]\ntimescale = 0\n"
      "[device tape]\nkind = 10\nvendor = V\nproduct = Tape\nrevision = 1\naddress = 1:4:0\n"
      "capabilities = 0x10041\nsectorsizes = 0x30003\nblockfactors = 0xf000f\n");
  CTape* tape = LockTape();
  ASSERT_NE(tape, nullptr);
  int count = 0;
  bool enabled = true;
  Run(tape, [&](CTapeSet& s) {
    ui::PropertyPage* cd = Show(s, &s.CDPage());
    count = cd->Combo(IDC_TAPECD_STRATEGY).GetCount();
    enabled = cd->IsDlgItemEnabled(IDC_TAPECD_STRATEGY);
    s.ClickDlgButton(ui::IDCANCEL);
  });
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(enabled);
}

}  // namespace
}  // namespace devicesettings::test
