// Every window of the program opened and closed on a real display: each
// command of the menus that opens a window, each dialog made on its own,
// each registered template as a plain dialog, and the frames. In the asan
// build a window that touches, in its destructor, a child Qt has already
// deleted fails here (closing the audio conversion window once did).
#include <controls/audio/testing/audiofixtures.h>
#include <controls/audio/testing/fakesoundmixer.h>
#include <controls/audio/testing/fakewavedevice.h>
#include <gtest/gtest.h>
#include <kelnapi/kelnapi.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/doctemplate.h>
#include <kelnui/formview.h>
#include <kelnui/propertysheet.h>
#include <kelnui/testing/scriptedui.h>
#include <project/model/documentdialogs.h>
#include <resource/commands.h>
#include <testsupport/hermetic.h>

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include <app/dialogs/genericdlg.h>
#include <app/dialogs/gettextdlg.h>
#include <app/dialogs/helptextinputdlg.h>
#include <app/dialogs/helptextmodedlg.h>
#include <app/logwindow/logwinsetdlg.h>
#include <app/progress/newbusydlg.h>
#include <app/progress/writecddlg.h>
#include <app/shellutil/aboutdlg.h>
#include <app/shellutil/dirselectiondlg.h>
#include <app/shellutil/fileassociationdlg.h>
#include <app/shellutil/updatesdlg.h>
#include <audio/audioconvquestiondlg.h>
#include <audio/audioencodingsettingsdlg.h>
#include <audio/audiofileconversiondlg.h>
#include <audio/copytracksdlg.h>
#include <audio/windows/audioeditorframewnd.h>
#include <audio/windows/audioeditorgetvalue.h>
#include <audio/windows/audioeditorvolsetpage.h>
#include <audio/windows/viewaudioeditor.h>
#include <audio/windows/waveplayer.h>
#include <delivery/ftpclientdlg.h>
#include <delivery/ftpgettextdlg.h>
#include <delivery/ftpsettingsadvdlg.h>
#include <delivery/ftpsettingsdlg.h>
#include <delivery/zipdlg.h>
#include <devices/progresslistctrl.h>
#include <devicesettings/cdromsettingsdlg.h>
#include <devicesettings/recsethddvd.h>
#include <discops/copydiscdlg.h>
#include <discops/copymultidiscdlg.h>
#include <discops/discinfoadvdlg.h>
#include <jukebox/jukeboxids.h>
#include <jukebox/jukeboxmovetodlg.h>
#include <project/dialogs/appenddlg.h>
#include <project/dialogs/cdtextdlg.h>
#include <project/dialogs/createnewtrackdlg.h>
#include <project/dialogs/extvolinfodlg.h>
#include <project/dialogs/isrceditdlg.h>
#include <project/dialogs/layerbreakdlg.h>
#include <project/dialogs/mountddpdlg.h>
#include <project/dialogs/newprjdlg.h>
#include <project/dialogs/pauseeditdlg.h>
#include <project/dialogs/projectdialogids.h>
#include <project/dialogs/unixrrproperties.h>
#include <project/model/kelndoc.h>
#include <project/preferences/prefappendpage.h>
#include <project/print/printframe.h>
#include <project/views/datachildframe.h>
#include <project/views/tracklistrules.h>
#include <project/views/viewimagetracklist.h>
#include <project/views/viewimagetree.h>
#include <shell/devicecommands/createbootimgdlg.h>
#include <shell/devicecommands/eraseselectdlg.h>
#include <shell/frame/appdocumenthost.h>
#include <shell/frame/runcommanddlg.h>
#include <shell/frame/starupdlg.h>
#include <shell/frame/tests/mainframe_fixture.h>
#include <shell/frame/welcomedlg.h>
#include <shell/mastering/convertcdtoddpdirdlg.h>
#include <shell/mastering/convertcdtotapedlg.h>
#include <shell/mastering/projecttoddpdlg.h>
#include <shell/mastering/writetapedlg.h>

namespace shell {

namespace {

namespace fs = std::filesystem;
using test::MainFrameTest;

// The templates of the dialogs whose windows were shown, pages and dialogs
// inside bars among them.
class ShownDialogs : public QObject {
 public:
  ShownDialogs() { qApp->installEventFilter(this); }
  ~ShownDialogs() override { qApp->removeEventFilter(this); }
  std::set<int> templates;
  // Off while the layer's plain dialogs of the templates are shown: those
  // say nothing of a template's program class. (A form view's form is a
  // plain dialog of its view's template, and counts.)
  bool countPlain = true;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType())
      return false;
    auto* w = static_cast<QWidget*>(watched);
    ui::Wnd* wnd = ui::WndFromWidget(w);
    // A form view's form counts as its view's window.
    if (auto* f = dynamic_cast<ui::FormView*>(wnd); f && f->Form().GetSafeHwnd() == w) {
      templates.insert(f->Form().Template().id);
      return false;
    }
    auto* d = dynamic_cast<ui::Dialog*>(wnd);
    if (d && d->GetSafeHwnd() == w && (countPlain || typeid(*d) != typeid(ui::Dialog)))
      templates.insert(d->Template().id);
    return false;
  }
};

// A modal dialog as a user meets it: shown and drawn, each page of a sheet
// visited (pages are made when first shown), then closed with its Cancel
// or Close button (the runner closes what the button did not).
void ShowThenClose(ui::Dialog& d) {
  QWidget* window = d.window();
  window->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window)) << "dialog " << d.Template().id;
  ui::testing::RunEventLoopOnce();  // what a dialog does once it shows
  if (auto* sheet = dynamic_cast<ui::PropertySheet*>(&d)) {
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
      EXPECT_TRUE(sheet->SetActivePage(i));
      ui::testing::RunEventLoopOnce();
    }
  }
  if (!d.IsEnded())
    d.ClickDlgButton(ui::IDCANCEL);
}

// A modeless window made by `create`, shown and destroyed as its owner does.
void ShowModelessThenDestroy(ui::Dialog& d, const std::function<bool()>& create) {
  ASSERT_TRUE(create()) << "dialog " << d.Template().id;
  QWidget* window = d.window();
  window->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window)) << "dialog " << d.Template().id;
  ui::testing::RunEventLoopOnce();
  d.DestroyWindow();
  ui::testing::RunEventLoopOnce();
}

class EveryWindow : public MainFrameTest {
 protected:
  EveryWindow() : work(keln::test::freshFolder("everywindow")) {
    ui.modal.any = ShowThenClose;
    // The engine's own messages and questions answer by their default.
    ui.modal.byTemplate.erase(app::CGenericDlg::IDD);
    // The jukebox asks for its writer first: one is chosen, so its
    // settings follow.
    ui.modal.byTemplate[jukebox::IDD_JUKEBOX_WRITER_SELECTION] = [](ui::Dialog& d) {
      d.window()->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(d.window()));
      d.ClickDlgButton(ui::IDOK);
    };
    // The wizard shows each of its option pages: an ISO/UDF CD that is
    // bootable has ISO, UDF and Boot Image; an audio CD has Audio.
    ui.modal.byTemplate[project::CNewPrjDlg::IDD] = [](ui::Dialog& d) {
      d.window()->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(d.window()));
      for (int row : {3, 1}) {  // CD-ROM (Hybrid ISO/UDF), Audio CD
        EXPECT_TRUE(d.ListView(project::IDC_NEWPRJ_TYPES)
                        .SetItemState(row, ui::LVIS_SELECTED, ui::LVIS_SELECTED));
        if (row == 3)
          d.ClickDlgButton(project::IDC_NEWPRJ_BOOTABLE);
        QTabBar* tabs = d.GetDlgItem(project::IDC_NEWPRJ_OPTION_TABS)->findChild<QTabBar*>();
        for (int i = 0; tabs && i < tabs->count(); ++i) {
          tabs->setCurrentIndex(i);
          ui::testing::RunEventLoopOnce();
        }
      }
      d.ClickDlgButton(ui::IDCANCEL);
    };
  }

  // Opens a new project of `type` named `name` as the wizard would have
  // made it, closing the one open before; the document's other dialogs are
  // the program's.
  void NewProject(CKelnGuiApp& keln, int32_t type, const std::string& name) {
    project::DocumentDialogs dialogs = AppDocumentDialogs();
    project::NewProjectChoices choices;
    choices.projectType = type;
    choices.folder = work.string();
    choices.name = name;
    choices.mediumCapacity = 333000;
    dialogs.newProject = [choices](int32_t) { return choices; };
    keln.SetDocumentDialogs(dialogs);
    if (keln.IsProjectOpen()) {
      EXPECT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_FILE_CLOSE_PROJECT));
    }
    ASSERT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_FILE_NEW_PROJECT));
    ASSERT_TRUE(keln.IsProjectOpen());
  }

  // The frames other than the main one: the audio editor with its
  // dialogs, the print window, a project's explorer panes, the context
  // help popup and the Jukebox bar.
  void OpenAndCloseTheFrames(CKelnGuiApp& keln);
  // Dialogs that other windows open (from a button or a page), and those
  // no command opens, each made as its caller makes it.
  void OpenAndCloseDialogsOfTheirOwn(CKelnGuiApp& keln);
  // Every registered template as a plain dialog of the layer.
  void OpenAndCloseEveryTemplate();

  fs::path work;
  ShownDialogs shown;
};

// A command of the menus that opens a window: what it needs first, and the
// template of the first dialog it runs.
struct MenuWindow {
  const char* name;
  int command;
  std::function<void(CKelnGuiApp&)> before;
  int dialog;
};
// A property sheet's template is made when it runs: its id is 0, and its
// pages are among the templates shown.
constexpr int kSheet = 0;

// Selects the `nth` row (from 0) of the device class `cls`, and no other.
void SelectRowOfClass(CKelnGuiApp& keln, uint8_t cls, int nth = 0) {
  devices::CDeviceManager* table = keln.MainFrame()->DeviceTable();
  devices::CProgressListCtrl* list = keln.MainFrame()->DeviceBar().GetDeviceList();
  int first = -1;
  for (int i = 0; i < table->Count(); ++i) {
    list->SetSelected(i, false);
    if (first < 0 && table->Row(i).address.Kind == cls && nth-- == 0)
      first = i;
  }
  ASSERT_GE(first, 0) << "no row of class " << int(cls);
  list->SetSelected(first, true);
}

// Each window as a user reaches it, then the rest: every registered
// template must have been shown by its program class.
TEST_F(EveryWindow, EveryWindowAndDialogOpensAndClosesCleanly) {
  shipSettings("[Generic]\nShowMaximized=FALSE\nShowLogWindow=TRUE\nShowWelcomeDlg=TRUE\n");
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  CMainFrame* frame = keln.MainFrame();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame->MainWindow()));
  // The start window: modeless, closed as its Close button does.
  if (CWelcomeDlg* welcome = keln.WelcomeDialog()) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(welcome->window()));
    welcome->ClickDlgButton(ui::IDCANCEL);
    ui::testing::RunEventLoopOnce();
  }
  const fs::path wave = work / "tone.wav";
  keln::controls::testing::WriteToneWave(wave, {44100, 2, 16, 0.3});
  auto answerFile = [this](const fs::path& file) {
    return [this, file](CKelnGuiApp&) { ui.files.fileAnswers = {{file.string()}}; };
  };
  auto projectOf = [this](int32_t type) {
    return [this, type](CKelnGuiApp& keln) { NewProject(keln, type, "P" + std::to_string(type)); };
  };
  auto recorder = [](CKelnGuiApp& keln) { SelectRowOfClass(keln, devices::DEVCLASS_RECORDER); };
  auto tape = [](CKelnGuiApp& keln) { SelectRowOfClass(keln, devices::DEVCLASS_TAPE); };
  auto nothing = [](CKelnGuiApp&) {};
  const MenuWindow windows[] = {
      {"the new-project wizard", res::ID_FILE_NEW_PROJECT,
       [](CKelnGuiApp& keln) { keln.SetDocumentDialogs(AppDocumentDialogs()); },
       project::CNewPrjDlg::IDD},
      {"Run KELN Command", res::ID_FILE_RUN_COMMAND, nothing, CRunCommandDlg::IDD},
      {"Preferences", res::ID_FILE_PREFERENCES, nothing, kSheet},
      {"the log window's settings", res::ID_LOG_WINDOW_SETTINGS, nothing, app::CLogWinSetDlg::IDD},
      {"About", res::ID_APP_ABOUT, nothing, app::CAboutDlg::IDD},
      {"Updates", res::ID_HELP_UPDATES, nothing, app::CKelnUpdatesDlg::IDD},
      {"Convert Audio Files", res::ID_AUDIO_CONVERT_FILES, nothing,
       audio::CAudioFileConversionDlg::IDD},
      {"Encoder Settings", res::ID_AUDIO_ENCODER_SETTINGS, nothing,
       audio::CAudioEncodingSettingsDlg::IDD},
      {"the recorder's settings", res::ID_RECORDER_SETTINGS, recorder, kSheet},
      {"the Blu-ray recorder's settings", res::ID_RECORDER_SETTINGS,
       [](CKelnGuiApp& keln) { SelectRowOfClass(keln, devices::DEVCLASS_RECORDER, 1); }, kSheet},
      {"the reader's settings", res::ID_RECORDER_SETTINGS,
       [](CKelnGuiApp& keln) { SelectRowOfClass(keln, devices::DEVCLASS_DVDROM); }, kSheet},
      {"the removable disks' settings", res::ID_SCSI_DISK_SETTINGS, nothing, kSheet},
      {"Erase Disc", res::ID_RECORDER_ERASE_DISC, recorder, CEraseSelectDlg::IDD},
      {"Disc Information", res::ID_RECORDER_DISC_INFO, recorder, discops::CDiscInfoAdvDlg::IDD},
      {"Copy Disc", res::ID_RECORDER_COPY_DISC, recorder, discops::CCopyDiscDlg::IDD},
      {"Rip Disc", res::ID_RECORDER_RIP_DISC, recorder, audio::CCopyTracksDlg::IDD},
      {"Open Disc Image", res::ID_FILE_OPEN_DISC_IMAGE, answerFile(wave),
       project::CExtVolInfoDlg::IDD},
      {"the jukebox's settings", res::ID_JUKEBOX_SETTINGS,
       [](CKelnGuiApp& keln) { SelectRowOfClass(keln, devices::DEVCLASS_JUKEBOX); },
       jukebox::IDD_JUKEBOX_WRITER_SELECTION},
      {"the mastering settings", res::ID_MASTERING_SETTINGS, tape, kSheet},
      {"Convert Disc to Tape", res::ID_MASTERING_DISC_TO_TAPE, recorder, CConvertCDToTapeDlg::IDD},
      {"Convert Disc to DDP", res::ID_MASTERING_DISC_TO_DDP, recorder, CConvertCDToDDPDirDlg::IDD},
      {"Convert DDP to Disc", res::ID_MASTERING_DDP_TO_DISC, recorder, discops::CCopyDiscDlg::IDD},
      {"Verify DDP Image", res::ID_MASTERING_VERIFY_DDP, nothing, app::CDirSelectionDlg::IDD},
      {"Transfer DDP Image", res::ID_MASTERING_SEND_DDP, nothing, app::CDirSelectionDlg::IDD},
      {"FTP Settings", res::ID_MASTERING_FTP_SETTINGS, nothing, delivery::CFTPSettingsDlg::IDD},
      {"Restore Tape Files", res::ID_MASTERING_RESTORE_TAPE, tape, app::CDirSelectionDlg::IDD},
      {"a data project's volume properties", res::ID_PROJECT_VOLUME_PROPERTIES, projectOf(12),
       kSheet},
      {"a data project's track properties", res::ID_PROJECT_TRACK_PROPERTIES, nothing, kSheet},
      {"Convert Project to DDP", res::ID_MASTERING_PROJECT_TO_DDP, nothing, CProjectToDDPDlg::IDD},
      {"Write to Tape", res::ID_MASTERING_WRITE_TO_TAPE, tape, CWriteTapeDlg::IDD},
      {"an audio project's volume properties", res::ID_PROJECT_VOLUME_PROPERTIES, projectOf(20),
       kSheet},
      {"a new track", res::ID_VIEW_NEW_TRACK,
       [](CKelnGuiApp& keln) {
         // From the project tree, on its root: an audio CD asks which kind.
         ui::MultiDocTemplate* t = keln.DocTemplate();
         auto* child =
             dynamic_cast<project::CDataChildFrame*>(t->FramesOf(t->GetFirstDocument()).at(0));
         ASSERT_NE(child, nullptr);
         child->SetActiveView(child->Tree(), false);
       },
       project::CCreateNewTrackDlg::IDD},
      {"an audio track's properties", res::ID_PROJECT_TRACK_PROPERTIES,
       [wave](CKelnGuiApp& keln) {
         ui::MultiDocTemplate* t = keln.DocTemplate();
         auto* doc = dynamic_cast<project::CKelnDoc*>(t->GetFirstDocument());
         ASSERT_NE(doc, nullptr);
         // A file dropped on the track list, then its row selected there.
         auto* child = dynamic_cast<project::CDataChildFrame*>(t->FramesOf(doc).at(0));
         project::CViewImageTrackList* tracks = child->TrackList();
         ASSERT_NE(tracks, nullptr);
         tracks->AddFiles({wave.string()});
         child->SetActiveView(tracks, false);
         ASSERT_GT(tracks->GetListCtrl().GetItemCount(), 0);
         EXPECT_TRUE(tracks->GetListCtrl().SetItemState(0, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,
                                                        ui::LVIS_SELECTED | ui::LVIS_FOCUSED));
       },
       kSheet},
      {"a DVD project's volume properties", res::ID_PROJECT_VOLUME_PROPERTIES, projectOf(2),
       kSheet},
  };
  for (const MenuWindow& w : windows) {
    SCOPED_TRACE(w.name);
    w.before(keln);
    const std::vector<int> ranBefore = ui.modal.ran;
    EXPECT_TRUE(frame->Router().Dispatch(w.command))
        << "the command is disabled; class " << int(frame->DeviceTable()->GetSelectedDeviceClass())
        << " row " << frame->DeviceTable()->GetSelectedIndex();
    ASSERT_GT(ui.modal.ran.size(), ranBefore.size()) << "no dialog ran";
    EXPECT_EQ(ui.modal.ran[ranBefore.size()], w.dialog);
    ui::testing::RunEventLoopOnce();
  }
  OpenAndCloseTheFrames(keln);
  OpenAndCloseDialogsOfTheirOwn(keln);
  OpenAndCloseEveryTemplate();
  // Nothing the program registers is left out, so a window added later is
  // opened here too.
  for (const ui::DialogTemplate* t : ui::RegisteredTemplates())
    EXPECT_TRUE(shown.templates.count(t->id))
        << "dialog " << t->id << " \"" << t->caption << "\" was never shown by its program class";
  keln.ExitInstance();
}

void EveryWindow::OpenAndCloseTheFrames(CKelnGuiApp& keln) {
  CMainFrame* frame = keln.MainFrame();
  {
    SCOPED_TRACE("the audio editor");
    const fs::path wave = work / "edit.wav";
    keln::controls::testing::WriteToneWave(wave, {44100, 2, 16, 1.0});
    audio::CAudioEditorFrameWnd* editor = audio::CAudioEditorFrameWnd::Create(
        true, nullptr, std::make_unique<keln::controls::testing::FakeWaveDevice>());
    editor->OpenFile(wave.string(), nullptr, 0);
    editor->View().Session().Wait();
    editor->View().Tick();
    editor->Window()->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(editor->Window()));
    editor->View().Session().Engine().SetSelection(0, 20000);
    for (int command : {res::ID_AE_TRANSFORM_AMPLIFY, res::ID_AE_SETTINGS}) {
      const std::vector<int> before = ui.modal.ran;
      EXPECT_TRUE(editor->Router().Dispatch(command));
      EXPECT_NE(ui.modal.ran, before) << "command " << command;
    }
    editor->Window()->close();
    ui::testing::RunEventLoopOnce();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  {
    SCOPED_TRACE("the print window");
    keln.OpenPrintWindow(work.string(), "P20", "1. Tide\t4:12", "");
    project::CPrintFrame* print = keln.PrintFrame();
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(print->Window()));
    ASSERT_TRUE(print->Router().Dispatch(res::ID_PRINT_INLAY));
    print->ShowLabelBar(true);  // the label settings, which no command shows
    ui::testing::RunEventLoopOnce();
    print->Window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(keln.PrintFrame(), nullptr);
  }
  {
    SCOPED_TRACE("a data project's explorer panes");
    NewProject(keln, 12, "Explore");
    // The panes show beside the project's tree.
    ui::testing::RunEventLoopOnce();
    EXPECT_TRUE(frame->Router().Dispatch(res::ID_FILE_CLOSE_PROJECT));
    ui::testing::RunEventLoopOnce();
  }
  {
    SCOPED_TRACE("an audio project closed while a cell of its track list is edited");
    NewProject(keln, 20, "Edited");
    ui::MultiDocTemplate* t = keln.DocTemplate();
    auto* child = dynamic_cast<project::CDataChildFrame*>(t->FramesOf(t->GetFirstDocument()).at(0));
    const fs::path song = work / "song.wav";
    keln::controls::testing::WriteToneWave(song, {44100, 2, 16, 0.5});
    child->TrackList()->AddFiles({song.string()});
    ASSERT_TRUE(child->TrackList()->BeginCellEdit(0, project::TCOL_ISRC));
    ASSERT_NE(child->TrackList()->CellEditor(), nullptr);
    EXPECT_TRUE(frame->Router().Dispatch(res::ID_FILE_CLOSE_PROJECT));
    ui::testing::RunEventLoopOnce();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(keln.IsProjectOpen());
  }
  {
    SCOPED_TRACE("the context help popup");
    frame->OnContextHelp();
    frame->OnHelpClick(frame->MainWindow()->mapToGlobal(frame->MainWindow()->rect().center()));
    ASSERT_NE(frame->Help().Popup(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([frame] { return frame->Help().Popup()->IsShowing(); }));
  }
  {
    SCOPED_TRACE("the Jukebox bar");
    SelectRowOfClass(keln, devices::DEVCLASS_JUKEBOX);
    EXPECT_TRUE(frame->Router().Dispatch(res::ID_JUKEBOX_CONTROL));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frame->GetJukeboxCtrlDlg().window()));
  }
}

void EveryWindow::OpenAndCloseDialogsOfTheirOwn(CKelnGuiApp& keln) {
  CMainFrame* frame = keln.MainFrame();
  CKELNApi* api = keln.GetApi();
  const fs::path wave = work / "play.wav";
  keln::controls::testing::WriteToneWave(wave, {44100, 2, 16, 0.5});
  const fs::path set = work / "DDP_x_001";
  fs::create_directories(set);
  std::ofstream(set / "IMAGE.DAT") << "image";
  TKCDTextDiscInfo_t cdText{};
  JukeInfo_t jukebox{};
  delivery::FTPSettings_t ftpSettings{};
  delivery::FTPJob_t ftpJob;
  ftpJob.localFolder = set.string();
  ftpJob.sendFolder = true;
  ftpJob.folderSetName = ftpJob.setName = "DDP_x_001";
  keln::controls::testing::FakeSoundMixer playback, recording;

  const struct Modal {
    const char* name;
    std::function<std::unique_ptr<ui::Dialog>()> make;
  } modals[] = {
      {"the append dialog",
       [] {
         return std::make_unique<project::CAppendDlg>([](TKDiscInfoEx_t& info) {
           info = TKDiscInfoEx_t{};
           info.firstWritable = 1000;  // an appendable disc: no question first
           return true;
         });
       }},
      {"the audio editor's value",
       [] { return std::make_unique<audio::CAudioEditorGetValue>("Amplify", true); }},
      {"the audio editor's settings",
       [&] { return std::make_unique<audio::CAudioEditorPropSheet>(playback, recording); }},
      {"the folder question of the conversion list",
       [] {
         return std::make_unique<audio::CAudioConvQuestionDlg>("Include the subfolders?",
                                                               "Add sub directory contents", true);
       }},
      {"the CD-Text editor",
       [&] {
         return std::make_unique<project::CCDTextDlg>(
             0, cdText, 2, [](const TKCDTextDiscInfo_t&, std::string&) { return true; });
       }},
      {"the boot image maker", [api] { return std::make_unique<CCreateBootImgDlg>(api); }},
      {"the FTP folder name",
       [] { return std::make_unique<delivery::CFTPGetTextDlg>("New folder", "Name:"); }},
      {"the FTP advanced settings",
       [&] { return std::make_unique<delivery::CFTPSettingsAdvDlg>(ftpSettings); }},
      {"the engine's message", [] { return std::make_unique<app::CGenericDlg>(0, "A message"); }},
      {"the engine's text question",
       [] { return std::make_unique<app::CGetTextDlg>("Volume name", "Name:"); }},
      {"the help text editor",
       [] {
         return std::make_unique<app::CHelpTextInputDlg>(
             fs::path(KELN_BIN_DIR) / "../../Guisrc/helplang.str",
             fs::path(KELN_BIN_DIR) / "../../Guisrc/app/common/commonids.h");
       }},
      {"the help text mode", [] { return std::make_unique<app::CHelpTextModeDlg>(); }},
      {"the ISRC editor", [] { return std::make_unique<project::CISRCEditDlg>(1, ""); }},
      {"the jukebox's move-to list",
       [&] { return std::make_unique<jukebox::CJukeboxMoveToDlg>(&jukebox); }},
      {"the layer break",
       [] { return std::make_unique<project::CLayerbreakDlg>(16, 1000, 16, 2000, "Layer"); }},
      {"the DDP mount", [] { return std::make_unique<project::CMountDDPDlg>(); }},
      {"the pause editor",
       [] { return std::make_unique<project::CPauseEditDlg>(1, 150, 0, 4500); }},
      {"the Rock Ridge properties", [] { return std::make_unique<project::CUnixRRProperties>(); }},
      {"the compression of a set",
       [&] {
         return std::make_unique<delivery::CZIPDlg>(set, work, "DDP_x_001", "", false, work);
       }},
      {"the DDP transfer window",
       [&] { return std::make_unique<delivery::CFTPClientDlg>(ftpJob); }},
      {"the wave player",
       [&] {
         return std::make_unique<audio::CWavePlayer>(
             wave.string(), 100, false, false, nullptr,
             std::make_unique<keln::controls::testing::FakeWaveDevice>());
       }},
      {"the copy on several recorders",
       [&] {
         return std::make_unique<discops::CCopyMultiDiscDlg>(
             *frame->DeviceTable(), *api, set.string(), "", std::vector<CRecorder*>{}, 1);
       }},
      {"the start-up window", [] { return std::make_unique<CStarupDlg>(); }},
      {"the file associations", [] { return std::make_unique<app::CFileAssociationDlg>(false); }},
      {"the recorder settings of a reader",
       [&] { return std::make_unique<devicesettings::CCDROMSettingsDlg>(nullptr); }},
  };
  // Pages that no sheet of the program shows here: the preferences' append
  // page (no sheet of the Part holds it) and the HD DVD page (no recorder of
  // the world writes HD DVD), each in a sheet of its own.
  project::CPrefAppendPage append;
  devicesettings::CRecSetHDDVD hdDvd(nullptr);
  for (ui::PropertyPage* page : std::initializer_list<ui::PropertyPage*>{&append, &hdDvd}) {
    ui::PropertySheet sheet("Page");
    sheet.AddPage(page);
    sheet.DoModal();
  }
  // The start-up window made again, its timers left alone: it starts no
  // second engine.
  ui.modal.byTemplate[CStarupDlg::IDD] = ShowThenClose;
  for (const Modal& m : modals) {
    SCOPED_TRACE(m.name);
    std::unique_ptr<ui::Dialog> d = m.make();
    d->DoModal();
    d.reset();
    ui::testing::RunEventLoopOnce();
  }
  SCOPED_TRACE("the modeless windows");
  // The second busy window deletes itself once its window is destroyed.
  auto* busy = new app::CNewBusyDlg("Busy", "Working");
  ShowModelessThenDestroy(*busy, [busy] { return busy->Create(); });
  auto progress = std::make_unique<app::CWriteCDDlg>(8);
  ShowModelessThenDestroy(*progress, [&] { return progress->Create(); });
  progress.reset();
}

void EveryWindow::OpenAndCloseEveryTemplate() {
  shown.countPlain = false;
  for (const ui::DialogTemplate* t : ui::RegisteredTemplates()) {
    SCOPED_TRACE("template " + std::to_string(t->id));
    // A child template (a page, a bar's dialog) lies in a window of its own.
    std::unique_ptr<QWidget> host;
    if (t->style & ui::DS_CHILD)
      host = std::make_unique<QWidget>();
    ui::Dialog d(*t);
    ASSERT_TRUE(d.Create(host.get()));
    QWidget* window = host ? host.get() : d.window();
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    d.DestroyWindow();
  }
}

}  // namespace

}  // namespace shell
