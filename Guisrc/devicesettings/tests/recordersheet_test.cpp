// The recorder settings sheet offscreen over the real engine: its pages by
// device and mode, what an untouched OK, Cancel and a refusing recorder
// leave in the engine and the settings file, edits that reach both, the
// pages' range checks and the driver notice.
#include <kelnapi/recorder.h>
#include <kelntk32/trace.h>

#include <gtest/gtest.h>

#include <QTabBar>

#include <cstddef>
#include <cstring>

#include <app/settings/devicesettings.h>
#include <devicesettings/cdrset.h>
#include <devicesettings/devicesettingsids.h>
#include <devicesettings/recsetrules.h>
#include <devicesettings/tests/sheetfixture.h>

namespace devicesettings::test {
namespace {

// The record's fields between its two pointers.
bool SameFields(const RecParamsEx_t& a, const RecParamsEx_t& b) {
  const std::size_t from = offsetof(RecParamsEx_t, WriteBufferSize);
  const std::size_t to = offsetof(RecParamsEx_t, MediumChanger);
  return std::memcmp(reinterpret_cast<const char*>(&a) + from,
                     reinterpret_cast<const char*>(&b) + from, to - from) == 0 &&
         std::memcmp(a.Interface, b.Interface, sizeof *a.Interface) == 0;
}

class RecorderSheetTest : public SheetTest {
 protected:
  // Locks the row of `product` as the Recorder Settings command does.
  CRecorder* Open(const char* product) {
    StartAndScan();
    row_ = RowOfProduct(product);
    EXPECT_GE(row_, 0) << product;
    Select(row_);
    int reason = -1;
    return table_->LockSelectedRecorder(&reason);
  }
  static std::unique_ptr<Params> Read(CRecorder* r) {
    auto p = std::make_unique<Params>();
    TKError_t err{};
    EXPECT_TRUE(r->mf_GetParams(&p->head, &err, 0x1000)) << err.ErrorText;
    return p;
  }
  SheetResult Run(CRecorder* r, std::function<void(CCDRSet&)> script,
                  RecorderSheetOptions options = {}) {
    services_.modal.any = [script](ui::Dialog& d) { script(dynamic_cast<CCDRSet&>(d)); };
    CCDRSet sheet(r, table_->Row(row_).displayName, nullptr, 0, options,
                  {profile_.get(), table_->Row(row_).displayName, &confirm_});
    StartTrace();
    return sheet.Run();
  }
  static std::vector<std::string> Titles(CCDRSet& s) {
    std::vector<std::string> t;
    for (int i = 0; i < s.GetPageCount(); ++i)
      t.push_back(s.GetPage(i)->Title());
    return t;
  }
  // Shows page i, as a click on its tab.
  static ui::PropertyPage* Show(CCDRSet& s, ui::PropertyPage* page) {
    for (int i = 0; i < s.GetPageCount(); ++i) {
      if (s.GetPage(i) == page) {
        EXPECT_TRUE(s.SetActivePage(i));
      }
    }
    return page;
  }

  int row_ = -1;
  bool confirm_ = true;
};

TEST_F(RecorderSheetTest, PagesByDeviceAndMode) {
  const struct {
    const char* name;
    const char* product;
    RecorderSheetOptions options;
    std::vector<std::string> pages;
    std::vector<std::string> mediaPages;  // the named DVD, HD DVD and BD pages
  } cases[] = {
      {"writer",
       "DVD Writer",
       {},
       {"CD Settings", "Adv. Read Settings", "DVD Settings", "Common", "Advanced", "Driver",
        "Capabilities"},
       {"CRecSetDVD"}},
      {"reader has no Common page",
       "DVD-ROM Reader",
       {},
       {"CD Settings", "Adv. Read Settings", "DVD Settings", "Advanced", "Driver", "Capabilities"},
       {"CRecSetDVD"}},
      {"Blu-ray writer",
       "BD Writer",
       {},
       {"CD Settings", "Adv. Read Settings", "DVD Settings", "Blu-ray Settings", "Common",
        "Advanced", "Driver", "Capabilities"},
       {"CRecSetDVD", "CRecSetBD"}},
      {"before the device scan", "DVD Writer", {false, 0, false, false}, {"Driver"}, {}},
      {"read settings only", "DVD Writer", {true, 0, true, true}, {"Adv. Read Settings"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CRecorder* r = Open(c.product);
    ASSERT_NE(r, nullptr);
    std::vector<std::string> pages, mediaPages;
    EXPECT_EQ(Run(
                  r,
                  [&](CCDRSet& s) {
                    pages = Titles(s);
                    // Each family's page is its own class, at its own tab.
                    const std::pair<const char*, ui::PropertyPage*> named[] = {
                        {"CRecSetDVD", s.DVDPage()},
                        {"CRecSetHDDVD", s.HDDVDPage()},
                        {"CRecSetBD", s.BDPage()}};
                    for (const auto& [cls, page] : named) {
                      if (!page)
                        continue;
                      mediaPages.push_back(cls);
                      bool inSheet = false;
                      for (int i = 0; i < s.GetPageCount(); ++i)
                        inSheet = inSheet || s.GetPage(i) == page;
                      EXPECT_TRUE(inSheet) << cls;
                    }
                    // Every tab shows whole in the dialog font ("Common"
                    // was cut off behind the tabs' scroll arrows).
                    QWidget* tabs = s.GetDlgItem(ui::PropertySheet::kTabId);
                    EXPECT_GE(tabs->width(), tabs->findChild<QTabBar*>()->sizeHint().width());
                    s.ClickDlgButton(ui::IDCANCEL);
                  },
                  c.options),
              SheetResult::Cancelled);
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(mediaPages, c.mediaPages);
    table_.reset();
    api_.reset();
  }
}

// OK without a visit writes back what was read (the CD-RW read speeds
// derived from the read speeds), twice the same bytes; Cancel after edits
// writes nothing at all.
TEST_F(RecorderSheetTest, UntouchedOkWritesWhatWasReadAndCancelWritesNothing) {
  CRecorder* r = Open("DVD Writer");
  ASSERT_NE(r, nullptr);
  const auto before = Read(r);
  RecorderInfoEx_t info{};
  ASSERT_TRUE(r->mf_GetInfo(&info, 0x1000));
  auto expected = std::make_unique<Params>(*before);
  expected->head.Interface = &expected->interface;
  expected->head.MediumChanger = &expected->changer;
  expected->head.ReadCDRWSpeedData =
      NearestSupportedSpeed(before->head.ReadCDSpeedData, info.SpeedLists[TK_SPEEDS_CDRW_READ]);
  expected->head.ReadCDRWSpeedAudio =
      NearestSupportedSpeed(before->head.ReadCDSpeedAudio, info.SpeedLists[TK_SPEEDS_CDRW_READ]);

  EXPECT_EQ(Run(r, [](CCDRSet& s) { s.ClickDlgButton(ui::IDOK); }), SheetResult::Stored);
  EXPECT_EQ(TraceCount("tk_setcdrparms_ex"), 1);
  EXPECT_TRUE(SameFields(Read(r)->head, expected->head));
  EXPECT_TRUE(services_.boxes.shown.empty());
  const std::string first = IniBytes();
  EXPECT_NE(first.find("[Recording_"), std::string::npos);
  EXPECT_EQ(Run(r, [](CCDRSet& s) { s.ClickDlgButton(ui::IDOK); }), SheetResult::Stored);
  EXPECT_EQ(IniBytes(), first);

  const auto stored = Read(r);
  EXPECT_EQ(Run(r,
                [](CCDRSet& s) {
                  Show(s, s.CommonPage())->CheckDlgButton(IDC_RECCOMMON_VERIFY, 1);
                  Show(s, s.AdvancedPage())->Scroll(IDC_RECADV_WRITE_BUFFER, 40000, false);
                  s.ClickDlgButton(ui::IDCANCEL);
                }),
            SheetResult::Cancelled);
  EXPECT_EQ(TraceCount("tk_setcdrparms_ex"), 0);
  EXPECT_TRUE(SameFields(Read(r)->head, stored->head));
  EXPECT_EQ(IniBytes(), first);
}

// What the user changes reaches the recorder and the device's section;
// a section read back gives the same values.
TEST_F(RecorderSheetTest, EditsReachTheRecorderAndTheSettingsFile) {
  CRecorder* r = Open("DVD Writer");
  ASSERT_NE(r, nullptr);
  std::string bufferText;
  EXPECT_EQ(Run(r,
                [&](CCDRSet& s) {
                  ui::PropertyPage* cd = Show(s, s.CDPage());
                  ui::ComboBox method = cd->Combo(IDC_RECCD_METHOD);
                  ASSERT_EQ(method.GetCount(), 3);  // DAO, raw DAO, TAO
                  EXPECT_EQ(method.GetLBText(1), "Raw disc at once");
                  method.SetCurSel(2);
                  cd->Command(IDC_RECCD_METHOD, ui::CBN_SELCHANGE);
                  ui::ComboBox speed = cd->Combo(IDC_RECCD_WRITE_R);
                  speed.SetCurSel(speed.FindStringExact("16"));
                  cd->Command(IDC_RECCD_WRITE_R, ui::CBN_SELCHANGE);
                  ui::PropertyPage* common = Show(s, s.CommonPage());
                  common->SetDlgItemText(IDC_RECCOMMON_COPIES, "3");
                  ui::PropertyPage* adv = Show(s, s.AdvancedPage());
                  adv->Scroll(IDC_RECADV_WRITE_BUFFER, 33554432, false);
                  bufferText = adv->GetDlgItemText(IDC_RECADV_WRITE_BUFFER_TEXT);
                  adv->CheckDlgButton(IDC_RECADV_WRITE_CONFIRM, 0);
                  s.ClickDlgButton(ui::IDOK);
                }),
            SheetResult::Stored);
  EXPECT_EQ(bufferText, "32768 KB");
  const auto after = Read(r);
  EXPECT_EQ(+after->head.WriteMethodCD, 2u);
  EXPECT_EQ(+after->head.WriteCDRSpeed, 16);
  EXPECT_EQ(+after->head.NrOfCopies, 3);
  EXPECT_EQ(+after->head.WriteBufferSize, 33554432u);
  EXPECT_FALSE(confirm_);

  keln::win::ProfileFile reread(iniPath_);
  ASSERT_TRUE(reread.load());
  Params loaded;
  ASSERT_TRUE(app::LoadRecorderParams(reread, table_->Row(row_).displayName, &loaded.head));
  EXPECT_EQ(+loaded.head.WriteMethodCD, 2u);
  EXPECT_EQ(+loaded.head.WriteCDRSpeed, 16);
  EXPECT_EQ(+loaded.head.WriteBufferSize, 33554432u);
}

// A recorder that refuses the parameters: its text is shown, the settings
// file stays as it was and the application's setting too.
TEST_F(RecorderSheetTest, RefusedParametersAreShownAndNotStored) {
  CRecorder* r = Open("DVD Writer");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Run(r,
                [r](CCDRSet& s) {
                  Show(s, s.AdvancedPage())->CheckDlgButton(IDC_RECADV_WRITE_CONFIRM, 0);
                  TKError_t err{};
                  ASSERT_TRUE(r->mf_CloseDrive(&err, KELN_MODE_OWN)) << err.ErrorText;
                  s.ClickDlgButton(ui::IDOK);
                }),
            SheetResult::Refused);
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_EQ(services_.boxes.shown[0].text.rfind("The recorder did not take the new settings", 0),
            0u);
  EXPECT_EQ(IniBytes(), "");
  EXPECT_TRUE(confirm_);
}

// A settings file that cannot be written: the recorder keeps what it
// took, the user is told which file failed and the sheet does not report
// the settings as stored.
TEST_F(RecorderSheetTest, ASettingsFileThatCannotBeWrittenIsReported) {
  CRecorder* r = Open("DVD Writer");
  ASSERT_NE(r, nullptr);
  UseUnwritableSettings();
  EXPECT_EQ(Run(r,
                [](CCDRSet& s) {
                  Show(s, s.CommonPage())->SetDlgItemText(IDC_RECCOMMON_COPIES, "3");
                  s.ClickDlgButton(ui::IDOK);
                }),
            SheetResult::NotSaved);
  EXPECT_EQ(+Read(r)->head.NrOfCopies, 3);
  ExpectNotSavedBox();
  EXPECT_EQ(services_.boxes.shown[0].caption, "Recorder Settings");
}

// Out-of-range entries keep the user on the page with the layer's range
// message; the spin of the retries goes further than the field takes.
TEST_F(RecorderSheetTest, RangesAreCheckedWhenAPageIsLeft) {
  CRecorder* r = Open("DVD Writer");
  ASSERT_NE(r, nullptr);
  struct Case {
    const char* name;
    ui::PropertyPage* (*page)(CCDRSet&);
    int id;
    const char* bad;
    const char* good;
  };
  const Case cases[] = {
      {"retries 31", [](CCDRSet& s) -> ui::PropertyPage* { return s.AdvancedPage(); },
       IDC_RECADV_RETRIES, "31", "30"},
      {"copies 0", [](CCDRSet& s) -> ui::PropertyPage* { return s.CommonPage(); },
       IDC_RECCOMMON_COPIES, "0", "9999"},
      {"copies 10000", [](CCDRSet& s) -> ui::PropertyPage* { return s.CommonPage(); },
       IDC_RECCOMMON_COPIES, "10000", "1"},
      {"C2 retries 1001", [](CCDRSet& s) -> ui::PropertyPage* { return s.AdvReadPage(); },
       IDC_RECREAD_RETRIES, "1001", "1000"},
      {"buffers 201", [](CCDRSet& s) -> ui::PropertyPage* { return s.DriverPage(); },
       IDC_RECDRV_BUFFERS, "201", "200"},
      {"buffers 15", [](CCDRSet& s) -> ui::PropertyPage* { return s.DriverPage(); },
       IDC_RECDRV_BUFFERS, "15", "16"},
      {"target 16", [](CCDRSet& s) -> ui::PropertyPage* { return s.DriverPage(); },
       IDC_RECDRV_TARGET, "16", "15"},
      {"driver buffer 32767", [](CCDRSet& s) -> ui::PropertyPage* { return s.DriverPage(); },
       IDC_RECDRV_BUFFER, "32767", "65536"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services_.boxes.shown.clear();
    EXPECT_EQ(Run(r,
                  [&](CCDRSet& s) {
                    ui::PropertyPage* page = Show(s, c.page(s));
                    if (page == s.DriverPage()) {
                      // The number of buffers counts with cyclic buffering.
                      page->Combo(IDC_RECDRV_DRIVER).SetCurSel(1);
                      page->Command(IDC_RECDRV_DRIVER, ui::CBN_SELCHANGE);
                      page->Command(IDC_RECDRV_DRIVER, ui::CBN_CLOSEUP);
                    }
                    page->SetDlgItemText(c.id, c.bad);
                    s.ClickDlgButton(ui::IDOK);
                    EXPECT_FALSE(s.IsEnded());
                    EXPECT_EQ(s.GetActivePage(), page);
                    page->SetDlgItemText(c.id, c.good);
                    s.ClickDlgButton(ui::IDOK);
                    EXPECT_TRUE(s.IsEnded());
                  }),
              SheetResult::Stored);
    ASSERT_GE(services_.boxes.shown.size(), 1u);
    EXPECT_NE(services_.boxes.shown[0].text.find("Please enter a number from"), std::string::npos);
  }
  const auto after = Read(r);
  EXPECT_EQ(+after->head.DiscInfoRetries, 30);
  EXPECT_EQ(+after->head.C2ReadErrorRetries, 1000);
  EXPECT_EQ(+after->interface.NrOfCyclicBuffers, 16);
  EXPECT_EQ(+after->interface.InterfaceKind, 2);
}

// Double buffering has no number of buffers: the field is disabled when
// the list closes, and what it held is given back unchecked.
TEST_F(RecorderSheetTest, DoubleBufferingDisablesTheNumberOfBuffers) {
  CRecorder* r = Open("DVD Writer");
  ASSERT_NE(r, nullptr);
  const uint16_t buffers = Read(r)->interface.NrOfCyclicBuffers;
  bool cyclicEnabled = false, doubleEnabled = true;
  Run(r, [&](CCDRSet& s) {
    ui::PropertyPage* page = Show(s, s.DriverPage());
    ui::ComboBox list = page->Combo(IDC_RECDRV_DRIVER);
    list.SetCurSel(1);
    page->Command(IDC_RECDRV_DRIVER, ui::CBN_CLOSEUP);
    cyclicEnabled = page->IsDlgItemEnabled(IDC_RECDRV_BUFFERS);
    list.SetCurSel(0);
    page->Command(IDC_RECDRV_DRIVER, ui::CBN_SELCHANGE);
    page->Command(IDC_RECDRV_DRIVER, ui::CBN_CLOSEUP);
    doubleEnabled = page->IsDlgItemEnabled(IDC_RECDRV_BUFFERS);
    s.ClickDlgButton(ui::IDOK);
  });
  EXPECT_TRUE(cyclicEnabled);
  EXPECT_FALSE(doubleEnabled);
  EXPECT_EQ(+Read(r)->interface.InterfaceKind, 1);
  EXPECT_EQ(+Read(r)->interface.NrOfCyclicBuffers, buffers);
}

// The driver notice follows a visit to the Driver page, changed or not.
TEST_F(RecorderSheetTest, RestartNoticeAfterTheDriverPageOnly) {
  CRecorder* r = Open("DVD Writer");
  ASSERT_NE(r, nullptr);
  Run(r, [](CCDRSet& s) { s.ClickDlgButton(ui::IDOK); });
  EXPECT_TRUE(services_.boxes.shown.empty());
  Run(r, [](CCDRSet& s) {
    Show(s, s.DriverPage());
    s.ClickDlgButton(ui::IDOK);
  });
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_EQ(services_.boxes.shown[0].text,
            "Changes to the driver settings will only take effect after a restart of Keln");
  EXPECT_EQ(services_.boxes.shown[0].caption, ui::AppName() + " MESSAGE");
}

// A packet-writing track fixes the method: offered, selected and fixed,
// and the recorder's own CD method stays.
TEST_F(RecorderSheetTest, ATracksPacketMethodIsShownButNotStored) {
  CRecorder* r = Open("DVD Writer");
  ASSERT_NE(r, nullptr);
  const uint32_t method = Read(r)->head.WriteMethodCD;
  std::string shown;
  bool enabled = true, ejectEnabled = true, eraseEnabled = false;
  Run(r,
      [&](CCDRSet& s) {
        ui::PropertyPage* cd = Show(s, s.CDPage());
        ui::ComboBox list = cd->Combo(IDC_RECCD_METHOD);
        shown = list.GetLBText(list.GetCurSel());
        enabled = cd->IsDlgItemEnabled(IDC_RECCD_METHOD);
        ui::PropertyPage* adv = Show(s, s.AdvancedPage());
        ejectEnabled = adv->IsDlgItemEnabled(IDC_RECADV_EJECT);
        eraseEnabled = adv->IsDlgItemEnabled(IDC_RECADV_ERASE_CONFIRM);
        s.ClickDlgButton(ui::IDOK);
      },
      {true, 4, true, false});
  EXPECT_EQ(shown, "Variable packets");
  EXPECT_FALSE(enabled);
  EXPECT_FALSE(ejectEnabled);
  EXPECT_TRUE(eraseEnabled);
  EXPECT_EQ(+Read(r)->head.WriteMethodCD, method);
}

}  // namespace
}  // namespace devicesettings::test
