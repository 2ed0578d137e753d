// The new-project wizard offscreen, run by the document's New Project
// operation over the real engine.
#include <kelnapi/kelnapi.h>

#include <gmock/gmock.h>

#include <QFontMetrics>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <map>

#include <project/dialogs/newprjprefaudiopage.h>
#include <project/dialogs/newprjprefbootdiscpage.h>
#include <project/dialogs/newprjprefisopage.h>
#include <project/dialogs/newprjprefudfpage.h>
#include <project/dialogs/projectdialogids.h>
#include <project/dialogs/tests/wizardfixture.h>

namespace project::test {
namespace {

// Each case picks a medium tab and a row of its type list. The type that row makes must reach both
// the document and the settings. The capacity of the size row current at OK must be saved in that
// medium's own default-size field.
TEST_F(WizardTest, CreatesAProjectOfEachMedium) {
  struct Case {
    int tab;
    int row;
    int32_t type;
    int32_t* savedSize;
  } cases[] = {
      {0, 0, 12, &settings.DefVolSizeCD},
      {1, 4, 3, &settings.DefVolSizeDVD},
      {2, 0, 80, &settings.DefVolSizeHDDVD},
      {3, 0, 90, &settings.DefVolSizeBD},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Numbered names give each case a new volume file, so no case meets the name-taken check of an
    // earlier one.
    const std::string name = "MEDIUM" + std::to_string(++n);
    uint32_t capacity = 0;
    std::string path;
    const bool made = RunNewProject(
        20,
        [&](CNewPrjDlg& d) {
          ChooseTab(d, IDC_NEWPRJ_MEDIUM_TABS, c.tab);
          EXPECT_TRUE(d.ListView(IDC_NEWPRJ_TYPES)
                          .SetItemState(c.row, ui::LVIS_SELECTED, ui::LVIS_SELECTED));
          d.SetDlgItemText(IDC_NEWPRJ_NAME, name);
          ui::ComboBox sizes = d.Combo(IDC_NEWPRJ_SIZE);
          // The size combo's item data is the capacity in the unit the settings store. It is read
          // before OK, since OK saves that value.
          capacity = static_cast<uint32_t>(sizes.GetItemData(sizes.GetCurSel()));
          d.ClickDlgButton(ui::IDOK);
        },
        path);
    EXPECT_TRUE(made);
    EXPECT_EQ(path, (work / (name + ".VOL")).string());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(doc->GetProjectType(), c.type);
    EXPECT_EQ(settings.ProjectType, c.type);
    EXPECT_EQ(static_cast<uint32_t>(*c.savedSize), capacity);
    // Drops this case's document so the next case's checks read only the project it makes.
    doc.reset();
  }
}

// The type list's labels read "CD-ROM Mixed-…": each cell now holds its
// picture and its whole label, two cells side by side.
TEST_F(WizardTest, EveryTypeLabelShowsWholeInItsCell) {
  // Cancelled at the end, so the test only measures the layout and creates nothing.
  std::string path;
  RunNewProject(
      12,
      [](CNewPrjDlg& d) {
        auto* view = d.GetDlgItem(IDC_NEWPRJ_TYPES)->findChild<QListView*>();
        ASSERT_NE(view, nullptr);
        for (int tab = 0; tab < 4; ++tab) {
          ChooseTab(d, IDC_NEWPRJ_MEDIUM_TABS, tab);
          const QSize cell = view->gridSize();
          ASSERT_TRUE(cell.isValid());
          // Two cells must fit side by side in the viewport.
          EXPECT_LE(2 * cell.width(), view->viewport()->width());
          const QFontMetrics metrics(view->font());
          ui::ListCtrl types = d.ListView(IDC_NEWPRJ_TYPES);
          for (int row = 0; row < types.GetItemCount(); ++row) {
            const QString label = QString::fromStdString(types.GetItemText(row, 0));
            SCOPED_TRACE(label.toStdString());
            // Word wrap cannot break inside a word, so each word must be narrower than a cell.
            for (const QString& word : label.split(QRegularExpression("\\s+")))
              EXPECT_LT(metrics.horizontalAdvance(word), cell.width()) << word.toStdString();
            // The label, wrapped and centred in the cell width less 8 pixels, plus the icon, must
            // fit the cell height.
            const QRect text = metrics.boundingRect(QRect(0, 0, cell.width() - 8, 1000),
                                                    Qt::TextWordWrap | Qt::AlignHCenter, label);
            EXPECT_LE(view->iconSize().height() + text.height(), cell.height());
          }
        }
        d.ClickDlgButton(ui::IDCANCEL);
      },
      path);
}

// Type 0 names no project, so the wizard falls back to the audio CD type 20 on the first medium
// tab. It shows only the Audio option tab, hides Make bootable and offers the first free default
// name.
TEST_F(WizardTest, TypeZeroOpensAudioCDWithItsOwnTabOnly) {
  std::string path;
  RunNewProject(
      0,
      [](CNewPrjDlg& d) {
        EXPECT_EQ(d.Tab(IDC_NEWPRJ_MEDIUM_TABS).GetCurSel(), 0);
        EXPECT_EQ(d.ProjectType(), 20);
        EXPECT_EQ(d.GetDlgItemText(IDC_NEWPRJ_TYPE_NAME), "Audio CD");
        EXPECT_EQ(TabTexts(d, IDC_NEWPRJ_OPTION_TABS), std::vector<std::string>{"Audio"});
        EXPECT_FALSE(d.IsDlgItemVisible(IDC_NEWPRJ_BOOTABLE));
        EXPECT_EQ(d.GetDlgItemText(IDC_NEWPRJ_NAME), "UNTITLED001");
      },
      path);
}

// Type 5 is absent from the DVD list, so the first DVD row (type 2) is chosen. A saved DVD size of
// 1 matches no size row, so the combo falls back to the row the test names. OK then writes that
// row's capacity back to the setting.
TEST_F(WizardTest, TypeAbsentFromItsMediumTakesTheFirstRow) {
  settings.DefVolSizeDVD = 1;
  std::string path;
  RunNewProject(
      5,
      [](CNewPrjDlg& d) {
        EXPECT_EQ(d.Tab(IDC_NEWPRJ_MEDIUM_TABS).GetCurSel(), 1);
        EXPECT_EQ(d.ProjectType(), 2);
        // No saved DVD size matches: the 2.6 GB row.
        ui::ComboBox sizes = d.Combo(IDC_NEWPRJ_SIZE);
        EXPECT_EQ(sizes.GetItemData(sizes.GetCurSel()), 1296176);
        d.ClickDlgButton(ui::IDOK);
      },
      path);
  EXPECT_EQ(settings.DefVolSizeDVD, 1296176);
}

// Type 51 shows the ISO, UDF and Audio tabs. The CD-Text box starts off. The UDF method stays
// disabled whether offline formatting is on or off.
TEST_F(WizardTest, MixedModeAndVideoTypesShowTheirOptions) {
  std::string path;
  RunNewProject(
      51,
      [](CNewPrjDlg& d) {
        EXPECT_EQ(TabTexts(d, IDC_NEWPRJ_OPTION_TABS),
                  (std::vector<std::string>{"ISO", "UDF", "Audio"}));
        EXPECT_FALSE(d.AudioPage()->IsDlgButtonChecked(IDC_PRJAUDIO_CDTEXT));
        EXPECT_FALSE(d.UdfPage()->IsDlgItemEnabled(IDC_PRJUDF_METHOD));
        d.ClickDlgButton(IDC_NEWPRJ_OFFLINE);
        EXPECT_FALSE(d.UdfPage()->IsDlgItemEnabled(IDC_PRJUDF_METHOD));
        d.ClickDlgButton(IDC_NEWPRJ_OFFLINE);
        EXPECT_FALSE(d.UdfPage()->IsDlgItemEnabled(IDC_PRJUDF_METHOD));
        // Make bootable adds the boot tab at the end.
        d.ClickDlgButton(IDC_NEWPRJ_BOOTABLE);
        EXPECT_EQ(TabTexts(d, IDC_NEWPRJ_OPTION_TABS).back(), "Boot Image");
        d.ClickDlgButton(IDC_NEWPRJ_BOOTABLE);
        EXPECT_EQ(TabTexts(d, IDC_NEWPRJ_OPTION_TABS).size(), 3u);
      },
      path);

  // Type 6 shows the CSS and pad boxes with pad checked, has no Audio tab and hides the UDF data
  // version.
  RunNewProject(
      6,
      [](CNewPrjDlg& d) {
        EXPECT_TRUE(d.IsDlgItemVisible(IDC_NEWPRJ_CSS));
        EXPECT_TRUE(d.IsDlgItemVisible(IDC_NEWPRJ_PAD));
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_NEWPRJ_PAD));
        EXPECT_EQ(TabTexts(d, IDC_NEWPRJ_OPTION_TABS), (std::vector<std::string>{"ISO", "UDF"}));
        EXPECT_FALSE(d.UdfPage()->IsDlgItemVisible(IDC_PRJUDF_DATA_VERSION));
      },
      path);
}

// For type 10 the method combo is enabled with three rows. Variable packets (row 2) remove the
// 0x102 version and select 0x201. Row 0 brings 0x102 back. Offline formatting disables the method
// and forces row 0, and switching it off enables the method again.
TEST_F(WizardTest, OfflineFormattingFixesThePureUdfTrackMethod) {
  std::string path;
  RunNewProject(
      10,
      [](CNewPrjDlg& d) {
        CNewPrjPrefUDFPage& udf = *d.UdfPage();
        ui::ComboBox methods = udf.Combo(IDC_PRJUDF_METHOD);
        ASSERT_EQ(methods.GetCount(), 3);  // at once, fixed, variable packets
        EXPECT_TRUE(udf.IsDlgItemEnabled(IDC_PRJUDF_METHOD));
        ChooseRow(udf, IDC_PRJUDF_METHOD, 2);  // variable packets
        ui::ComboBox versions = udf.Combo(IDC_PRJUDF_DATA_VERSION);
        EXPECT_EQ(versions.FindItemData(0x102), -1);
        EXPECT_EQ(versions.GetItemData(versions.GetCurSel()), 0x201);
        ChooseRow(udf, IDC_PRJUDF_METHOD, 0);
        EXPECT_GE(udf.Combo(IDC_PRJUDF_DATA_VERSION).FindItemData(0x102), 0);

        ChooseRow(udf, IDC_PRJUDF_METHOD, 1);
        d.ClickDlgButton(IDC_NEWPRJ_OFFLINE);
        EXPECT_FALSE(udf.IsDlgItemEnabled(IDC_PRJUDF_METHOD));
        EXPECT_EQ(methods.GetCurSel(), 0);
        d.ClickDlgButton(IDC_NEWPRJ_OFFLINE);
        EXPECT_TRUE(udf.IsDlgItemEnabled(IDC_PRJUDF_METHOD));
        d.ClickDlgButton(ui::IDOK);
      },
      path);
  // A pure UDF project stores Rock Ridge off.
  EXPECT_EQ(profile.getInt("Generator", "AddRockRidgeInfo", -1), 0);
}

// Sets engine parameters the settings file has no fields for, then checks that OK's write of the
// generator parameters leaves them as the engine held them.
TEST_F(WizardTest, OkKeepsTheEngineParametersTheSettingsDoNotHold) {
  GenParams_t gp{};
  TKError_t err{};
  ASSERT_TRUE(api_->mf_GetGenParams(&gp, &err));
  gp.CPMI = 0xB0;
  gp.ManufacturingInfo[0] = 'M';
  ASSERT_TRUE(api_->mf_SetGenParams(&gp, &err));
  std::string path;
  EXPECT_TRUE(RunNewProject(
      12, [](CNewPrjDlg& d) { d.ClickDlgButton(ui::IDOK); }, path));
  GenParams_t after{};
  ASSERT_TRUE(api_->mf_GetGenParams(&after, &err));
  EXPECT_EQ(Value(after.CPMI), 0xB0);
  EXPECT_EQ(after.ManufacturingInfo[0], 'M');
}

// Cancel after a name was typed and Make bootable was toggled writes no volume file and no
// Generator key, and leaves the CD size as it was. It does not even create the settings file.
TEST_F(WizardTest, CancelChangesNothing) {
  const int32_t cdSize = settings.DefVolSizeCD;
  std::string path;
  EXPECT_FALSE(RunNewProject(
      12,
      [](CNewPrjDlg& d) {
        d.SetDlgItemText(IDC_NEWPRJ_NAME, "CANCELLED");
        d.ClickDlgButton(IDC_NEWPRJ_BOOTABLE);
        d.ClickDlgButton(ui::IDCANCEL);
      },
      path));
  EXPECT_FALSE(std::filesystem::exists(work / "CANCELLED.VOL"));
  EXPECT_FALSE(profile.find("Generator", "AddRockRidgeInfo"));
  EXPECT_EQ(settings.DefVolSizeCD, cdSize);
  EXPECT_FALSE(std::filesystem::exists(work / "KELN.INI"));
}

TEST_F(WizardTest, NameChecksKeepOkDisabled) {
  // The lowercase ".vol" file still blocks UNTITLED001, so the default name skips to UNTITLED003.
  // Typing "taken" also disables OK, since the name check ignores case.
  std::ofstream(work / "TAKEN.VOL") << "x";
  std::ofstream(work / "UNTITLED001.vol") << "x";
  std::ofstream(work / "UNTITLED002.VOL") << "x";
  std::string path;
  RunNewProject(
      12,
      [this](CNewPrjDlg& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_NEWPRJ_NAME), "UNTITLED003");
        EXPECT_TRUE(d.IsDlgItemEnabled(ui::IDOK));
        d.SetDlgItemText(IDC_NEWPRJ_NAME, "taken");
        EXPECT_FALSE(d.IsDlgItemEnabled(ui::IDOK));
        EXPECT_EQ(d.GetDlgItemText(IDC_NEWPRJ_STATUS), "Volume name already exits");
        d.SetDlgItemText(IDC_NEWPRJ_NAME, "");
        EXPECT_FALSE(d.IsDlgItemEnabled(ui::IDOK));
        // A refused character is named beside the field, without a box
        // that would swallow the next keys.
        d.SetDlgItemText(IDC_NEWPRJ_NAME, "a.b");
        EXPECT_FALSE(d.IsDlgItemEnabled(ui::IDOK));
        EXPECT_EQ(d.GetDlgItemText(IDC_NEWPRJ_STATUS),
                  "The character '.' is not allowed in a KELN project name.");
        d.SetDlgItemText(IDC_NEWPRJ_NAME, "a.bc");
        EXPECT_TRUE(services_.boxes.shown.empty());
        // Enter with OK disabled does not create anything.
        d.Command(ui::IDOK, ui::BN_CLICKED);
        EXPECT_FALSE(d.IsEnded());
        d.SetDlgItemText(IDC_NEWPRJ_NAME, "FREE");
        EXPECT_TRUE(d.IsDlgItemEnabled(ui::IDOK));
        EXPECT_EQ(d.GetDlgItemText(IDC_NEWPRJ_STATUS), "");
      },
      path);
}

// The Generator section is written only once the engine took the
// parameters: a refusal leaves the settings as they were.
TEST_F(WizardTest, ParametersTheEngineRefusesAreNotSaved) {
  std::string path;
  EXPECT_FALSE(RunNewProject(
      12,
      [this](CNewPrjDlg& d) {
        // After the toolkit exits, OK fails inside the engine call. One box gives the reason, the
        // wizard stays open and the Cancel that follows ends it.
        ExitKelnToolkit();  // from here the engine refuses every call
        d.ClickDlgButton(ui::IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(services_.boxes.shown.size(), 1u) << "the engine's reason";
        d.ClickDlgButton(ui::IDCANCEL);
      },
      path));
  // The Generator section is written only after the engine accepts the parameters.
  EXPECT_FALSE(profile.find("Generator", "AddRockRidgeInfo"));
}

// A settings file that cannot be written does not stop the project the
// engine took the parameters for, but the user is told, in words naming
// the file, that they are not kept for the next projects.
TEST_F(WizardTest, ASettingsFileThatCannotBeWrittenIsReported) {
  // The hook refuses the write of the settings file, so the project is still made but the settings
  // file never appears.
  profile.setBeforeRenameHook([] { return false; });
  std::string path;
  EXPECT_TRUE(RunNewProject(
      12, [](CNewPrjDlg& d) { d.ClickDlgButton(ui::IDOK); }, path));
  EXPECT_TRUE(std::filesystem::exists(path)) << path;
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_THAT(services_.boxes.shown[0].text,
              ::testing::AllOf(::testing::StartsWith("The project is made with the chosen "
                                                     "settings, but they could not be saved in "
                                                     "the settings file for the next projects: "),
                               ::testing::HasSubstr((work / "KELN.INI").string())));
  EXPECT_FALSE(std::filesystem::exists(work / "KELN.INI"));
}

// With Make bootable on, a boot image path to no file makes OK show one "Boot Image Check" box and
// keeps the wizard open. No Generator key is written.
TEST_F(WizardTest, MissingBootImageKeepsTheWizardOpen) {
  std::strcpy(settings.BootImagePath, (work / "missing.kbt").c_str());
  std::string path;
  EXPECT_FALSE(RunNewProject(
      12,
      [this](CNewPrjDlg& d) {
        d.ClickDlgButton(IDC_NEWPRJ_BOOTABLE);
        d.ClickDlgButton(ui::IDOK);
        EXPECT_FALSE(d.IsEnded());
        ASSERT_EQ(services_.boxes.shown.size(), 1u);
        EXPECT_EQ(services_.boxes.shown[0].caption, "Boot Image Check");
      },
      path));
  EXPECT_FALSE(profile.find("Generator", "AddRockRidgeInfo"));
}

// Which tabs there are depends on the type and on Make bootable, so the tab
// the user picks must show the page it names, not the page at its position.
TEST_F(WizardTest, EachOptionTabTheUserPicksShowsItsOwnPage) {
  // Type 12 and type 51 have different tab sets, and the boot tab is added last in both.
  for (int32_t type : {12, 51}) {
    std::string path;
    RunNewProject(
        type,
        [type](CNewPrjDlg& d) {
          d.ClickDlgButton(IDC_NEWPRJ_BOOTABLE);
          const std::map<std::string, app::CKelnDialog*> pages{{"ISO", d.IsoPage()},
                                                               {"UDF", d.UdfPage()},
                                                               {"Audio", d.AudioPage()},
                                                               {"Boot Image", d.BootPage()}};
          const std::vector<std::string> tabs = TabTexts(d, IDC_NEWPRJ_OPTION_TABS);
          ASSERT_EQ(tabs.back(), "Boot Image") << type;
          // Tabs are visited from last to first, so every pick moves to a tab at a new position
          // and a page shown by index rather than by name would fail.
          for (size_t i = tabs.size(); i-- > 0;) {
            ChooseTab(d, IDC_NEWPRJ_OPTION_TABS, static_cast<int>(i));
            for (const auto& [name, page] : pages)
              EXPECT_EQ(!page->GetSafeHwnd()->isHidden(), name == tabs[i])
                  << "type " << type << ", tab " << tabs[i] << ", page " << name;
          }
          d.ClickDlgButton(ui::IDCANCEL);
        },
        path);
  }
}

// The boot page's create button is there only when the program can make a
// boot image; a made image becomes the page's path, none keeps the old one.
TEST_F(WizardTest, TheBootPageTakesAMadeBootImage) {
  // Three cases cover the boot image maker. A null maker disables Create and keeps the previous
  // path. A maker that returns an empty string keeps the previous path. A maker that returns a
  // path shows that path. The maker is called once for each click on an enabled Create.
  const std::string previous = (work / "previous.kbt").string();
  const std::string made = (work / "made" / "bootimg.kbt").string();
  struct Case {
    const char* name;
    bool canMake;
    std::string answer;
    bool enabled;
    std::string shown;
  } cases[] = {
      {"no maker", false, "", false, previous},
      {"nothing made", true, "", true, previous},
      {"an image made", true, made, true, made},
  };
  for (const Case& c : cases) {
    std::strcpy(settings.BootImagePath, previous.c_str());
    int calls = 0;
    createBootImage = c.canMake ? std::function<std::string()>([&] {
      ++calls;
      return c.answer;
    })
                                : nullptr;
    std::string path;
    RunNewProject(
        12,
        [&](CNewPrjDlg& d) {
          d.ClickDlgButton(IDC_NEWPRJ_BOOTABLE);
          CNewPrjPrefBootDiscPage& boot = *d.BootPage();
          EXPECT_EQ(boot.IsDlgItemEnabled(IDC_PRJBOOT_CREATE), c.enabled) << c.name;
          if (c.enabled)
            boot.ClickDlgButton(IDC_PRJBOOT_CREATE);
          EXPECT_EQ(boot.GetDlgItemText(IDC_PRJBOOT_PATH), c.shown) << c.name;
          d.ClickDlgButton(ui::IDCANCEL);
        },
        path);
    EXPECT_EQ(calls, c.enabled ? 1 : 0) << c.name;
  }
}

// Enter and Escape typed into the owner id never end the wizard. The id field drops non-digits, so
// "12x34" reads "1234", and keeps at most nine characters. An emptied id makes OK show one box and
// stay open, while Cancel still ends with IDCANCEL.
TEST_F(WizardTest, KeysInAPageFieldNeverEndTheWizard) {
  std::string path;
  RunNewProject(
      12,
      [](CNewPrjDlg& d) {
        CNewPrjPrefISOPage& iso = *d.IsoPage();
        // The Rock Ridge box's starting state comes from the settings, so the first click may turn
        // it off. The second click then makes sure it is on, which the owner id field needs.
        iso.ClickDlgButton(IDC_PRJISO_ROCK_RIDGE);
        if (!iso.IsDlgButtonChecked(IDC_PRJISO_ROCK_RIDGE))
          iso.ClickDlgButton(IDC_PRJISO_ROCK_RIDGE);
        auto* owner = qobject_cast<QLineEdit*>(iso.GetDlgItem(IDC_PRJISO_OWNER_ID));
        ASSERT_NE(owner, nullptr);
        owner->setFocus();
        QTest::keyClick(owner, Qt::Key_Return);
        EXPECT_FALSE(d.IsEnded());
        QTest::keyClick(owner, Qt::Key_Escape);
        EXPECT_FALSE(d.IsEnded());
        // Nothing but a number in range can be typed into an id.
        owner->clear();
        QTest::keyClicks(owner, "12x34");
        EXPECT_EQ(owner->text(), "1234");
        QTest::keyClicks(owner, "123456789");
        EXPECT_LE(owner->text().size(), 9);
        // An emptied id refuses OK with the layer's message, and Cancel still leaves.
        owner->clear();
        d.ClickDlgButton(ui::IDOK);
        EXPECT_FALSE(d.IsEnded());
        d.ClickDlgButton(ui::IDCANCEL);
        EXPECT_TRUE(d.IsEnded());
        EXPECT_EQ(d.EndCode(), ui::IDCANCEL);
      },
      path);
  // The single box is the refusal of the emptied id; Enter, Escape and the typed keys showed none.
  EXPECT_EQ(services_.boxes.shown.size(), 1u);
}

// A pregap of 300 frames shows 4.00 seconds, at 75 frames a second. Emptying the field while
// retyping shows no box. Track at once (row 1) disables the pregap and resets it to 150 frames,
// 2.00 seconds, and turns disc at once and CD-Text off. OK then saves AudioWriteDAO false.
TEST_F(WizardTest, AudioPageTrackAtOnceResetsThePregap) {
  std::string path;
  RunNewProject(
      20,
      [](CNewPrjDlg& d) {
        CNewPrjPrefAudioPage& audio = *d.AudioPage();
        audio.SetDlgItemText(IDC_PRJAUDIO_PREGAP, "300");
        EXPECT_EQ(audio.GetDlgItemText(IDC_PRJAUDIO_SECONDS), "4.00");
        audio.SetDlgItemText(IDC_PRJAUDIO_PREGAP, "");  // retyping: no message
        ChooseRow(audio, IDC_PRJAUDIO_METHOD, 1);
        EXPECT_FALSE(audio.IsDlgItemEnabled(IDC_PRJAUDIO_PREGAP));
        EXPECT_EQ(audio.GetDlgItemText(IDC_PRJAUDIO_PREGAP), "150");
        EXPECT_EQ(audio.GetDlgItemText(IDC_PRJAUDIO_SECONDS), "2.00");
        NewPrjAudioSettings_t s;
        audio.GetSettings(s);
        EXPECT_EQ(s.discAtOnce, 0);
        EXPECT_EQ(s.cdText, 0);
        EXPECT_EQ(s.pregap, 150);
        d.ClickDlgButton(ui::IDOK);
      },
      path);
  EXPECT_FALSE(settings.AudioWriteDAO);
}

// What the settings file holds is what each page shows, and Create writes
// it back unchanged: the pregap once showed 0 and Create stored 0.
TEST_F(WizardTest, EveryPageShowsWhatTheSettingsHoldAndCreateKeepsIt) {
  const std::filesystem::path boot = work / "boot.kbt";
  // The boot image must exist, because the second case turns Make bootable on and OK refuses a
  // missing image.
  std::ofstream(boot) << "boot";
  settings.AudioWriteDAO = true;
  settings.AudioPregap = 300;
  // strncpy with one byte less than the buffer keeps the path's last byte for the terminator.
  std::strncpy(settings.BootImagePath, boot.c_str(), sizeof settings.BootImagePath - 1);
  settings.BootMediaType = 2;

  const struct Case {
    const char* name;
    int32_t type;
    std::function<void(CNewPrjDlg&)> shown;
  } cases[] = {
      {"audio page", 20,
       [](CNewPrjDlg& d) {
         CNewPrjPrefAudioPage& audio = *d.AudioPage();
         EXPECT_EQ(audio.Combo(IDC_PRJAUDIO_METHOD).GetCurSel(), 0) << "disc at once";
         EXPECT_EQ(audio.GetDlgItemText(IDC_PRJAUDIO_PREGAP), "300");
         EXPECT_EQ(audio.GetDlgItemText(IDC_PRJAUDIO_SECONDS), "4.00");
       }},
      {"ISO, UDF and boot pages", 11,
       [](CNewPrjDlg& d) {
         CNewPrjPrefISOPage& iso = *d.IsoPage();
         EXPECT_EQ(iso.Combo(IDC_PRJISO_NAMES).GetCurSel(), 2);
         EXPECT_TRUE(iso.IsDlgButtonChecked(IDC_PRJISO_ROCK_RIDGE));
         EXPECT_EQ(iso.GetDlgItemText(IDC_PRJISO_OWNER_ID), "1000");
         EXPECT_EQ(iso.GetDlgItemText(IDC_PRJISO_GROUP_ID), "100");
         ui::ComboBox versions = d.UdfPage()->Combo(IDC_PRJUDF_DATA_VERSION);
         EXPECT_EQ(versions.GetItemData(versions.GetCurSel()), 0x150u);
         ui::ComboBox media = d.BootPage()->Combo(IDC_PRJBOOT_MEDIA);
         EXPECT_EQ(media.GetItemData(media.GetCurSel()), 2u);
         d.ClickDlgButton(IDC_NEWPRJ_BOOTABLE);
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An audio CD has no ISO tab, and its Create stores Rock Ridge off.
    EXPECT_TRUE(profile.setInt("Generator", "IsoJolietHandling", 3));
    EXPECT_TRUE(profile.setString("Generator", "AddRockRidgeInfo", "TRUE"));
    EXPECT_TRUE(profile.setInt("Generator", "DefaultUID", 1000));
    EXPECT_TRUE(profile.setInt("Generator", "DefaultGID", 100));
    EXPECT_TRUE(profile.setInt("Generator", "DefaultFileMode", 0640));
    EXPECT_TRUE(profile.setInt("Generator", "DefaultDirMode", 0750));
    EXPECT_TRUE(profile.setInt("Generator", "UDFVersionForData", 1));  // 1.50
    const std::string name = "KEPT" + std::to_string(++n);
    std::string path;
    EXPECT_TRUE(RunNewProject(
        c.type,
        [&](CNewPrjDlg& d) {
          c.shown(d);
          d.SetDlgItemText(IDC_NEWPRJ_NAME, name);
          d.ClickDlgButton(ui::IDOK);
        },
        path));
    // Every value set before the case must come back unchanged. AddRockRidgeInfo is left unchecked
    // because the audio case stores it off.
    EXPECT_TRUE(settings.AudioWriteDAO);
    EXPECT_EQ(settings.AudioPregap, 300);
    EXPECT_EQ(profile.getInt("Generator", "IsoJolietHandling", -1), 3);
    EXPECT_EQ(profile.getInt("Generator", "DefaultUID", -1), 1000);
    EXPECT_EQ(profile.getInt("Generator", "DefaultGID", -1), 100);
    EXPECT_EQ(profile.getInt("Generator", "DefaultFileMode", -1), 0640);
    EXPECT_EQ(profile.getInt("Generator", "DefaultDirMode", -1), 0750);
    EXPECT_EQ(profile.getInt("Generator", "UDFVersionForData", -1), 1);
    EXPECT_EQ(std::string(settings.BootImagePath), boot.string());
    EXPECT_EQ(settings.BootMediaType, 2);
    doc.reset();
  }
}

// Type 52 offers two name handlings and opens on row 1. In both tests the stored handling is the
// row plus one: 3 shows as row 2 above, and row 1 here stores 2.
TEST_F(WizardTest, Mp3CdOffersTwoNameHandlings) {
  std::string path;
  RunNewProject(
      52,
      [](CNewPrjDlg& d) {
        ui::ComboBox names = d.IsoPage()->Combo(IDC_PRJISO_NAMES);
        EXPECT_EQ(names.GetCount(), 2);
        EXPECT_EQ(names.GetCurSel(), 1);
        d.ClickDlgButton(ui::IDOK);
      },
      path);
  EXPECT_EQ(profile.getInt("Generator", "IsoJolietHandling", -1), 2);
}

}  // namespace
}  // namespace project::test
