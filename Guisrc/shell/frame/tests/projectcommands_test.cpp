// The application's project commands through the main frame's router, over
// the real engine with the wizard and the file dialogs scripted: the
// project window, the rules that follow the open project, the command
// line's "/V", Delete Project, Run KELN Command and the user guide.
#include <audio/trackinfodb.h>
#include <controls/audio/testing/audiofixtures.h>
#include <controls/shell/shellfilelist.h>
#include <controls/shell/shellfoldertree.h>
#include <devices/devicejobthreads.h>
#include <devices/devicemanager.h>
#include <devices/progresslistctrl.h>
#include <gtest/gtest.h>
#include <kelnapi/discsession.h>
#include <kelnapi/recorder.h>
#include <kelnui/doctemplate.h>
#include <kelnui/mdichildwnd.h>
#include <kelnui/testing/scriptedprinter.h>
#include <kelnui/testing/scriptedui.h>
#include <kelnui/wnd.h>
#include <project/model/kelndoc.h>
#include <project/preferences/preferencesids.h>
#include <project/preferences/preferencessheet.h>
#include <project/print/printframe.h>
#include <project/views/datachildframe.h>
#include <project/views/formviewexplorerlist.h>
#include <project/views/formviewexplorertree.h>
#include <project/views/viewdiscinfolist.h>
#include <project/views/viewimagefilelist.h>
#include <project/views/viewimagetracklist.h>
#include <project/views/viewimagetree.h>
#include <resource/commands.h>
#include <testsupport/pdfinfo.h>
#include <testsupport/runtool.h>
#include <testsupport/scopedenv.h>

#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QWidget>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

#include <app/dialogs/dialogids.h>
#include <app/shellutil/testing/recordingdesktopopener.h>
#include <jukebox/jukeboxctrldlg.h>
#include <jukebox/jukeboxids.h>
#include <shell/frame/appdocumenthost.h>
#include <shell/frame/frameids.h>
#include <shell/frame/kelnguiapp.h>
#include <shell/frame/mainframe.h>
#include <shell/frame/runcommanddlg.h>

#include <shell/frame/tests/jukebox_fixture.h>
#include <shell/frame/tests/mainframe_fixture.h>

namespace shell {
namespace {

namespace fs = std::filesystem;

class ProjectCommands : public test::MainFrameTest {
 protected:
  ProjectCommands() : work(keln::test::freshFolder("work")) {
    // The generic dialog behind the engine's message callback: its text.
    ui.modal.byTemplate[app::IDD_GENERIC] = [this](ui::Dialog& d) {
      messages.push_back(d.GetDlgItemText(app::IDC_GENERIC_MESSAGE));
    };
  }

  // The wizard answers with a project of that name and type (a data CD) in
  // `work`; no name: the wizard is cancelled.
  void wizard(CKelnGuiApp& keln, const std::string& name, int32_t type = 12) {
    project::DocumentDialogs dialogs;
    std::optional<project::NewProjectChoices> answer;
    if (!name.empty()) {
      answer.emplace();
      answer->projectType = type;
      answer->folder = work.string();
      answer->name = name;
      answer->mediumCapacity = 333000;
    }
    dialogs.newProject = [answer](int32_t) { return answer; };
    keln.SetDocumentDialogs(dialogs);
  }
  static project::CDataChildFrame* frameOf(CKelnGuiApp& keln) {
    ui::MultiDocTemplate* t = keln.DocTemplate();
    return dynamic_cast<project::CDataChildFrame*>(t->FramesOf(t->GetFirstDocument())[0]);
  }
  static bool enabled(CKelnGuiApp& keln, int id) {
    return keln.MainFrame()->Router().Query(id).enabled;
  }
  static std::string projectTitle(CKelnGuiApp& keln) {
    ui::MultiDocTemplate* t = keln.DocTemplate();
    if (!t->GetFirstDocument())
      return {};
    const std::vector<ui::MDIChildWnd*> frames = t->FramesOf(t->GetFirstDocument());
    return frames.size() == 1 ? frames[0]->GetWindowText()
                              : "frames: " + std::to_string(frames.size());
  }
  void makeProject(CKelnGuiApp& keln, const std::string& name) {
    wizard(keln, name);
    ASSERT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_FILE_NEW_PROJECT));
    ASSERT_TRUE(keln.IsProjectOpen()) << name;
    ASSERT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_FILE_CLOSE_PROJECT));
    ASSERT_FALSE(keln.IsProjectOpen());
  }
  // The row of the built-in world's DVD writer E:, -1 when there is none.
  static int writerRow(devices::CDeviceManager& table) {
    for (int i = 0; i < table.Count(); ++i)
      if (std::string(table.Row(i).drive) == "E:")
        return i;
    return -1;
  }
  // A new audio CD project named `name` with the writer E: selected, and a
  // half-second song.wav in `work` for its tracks; the writer's row, -1
  // when the project or the writer is missing.
  int audioProjectOnWriter(CKelnGuiApp& keln, const std::string& name) {
    wizard(keln, name, 20);
    const int writer = writerRow(*keln.MainFrame()->DeviceTable());
    if (!keln.MainFrame()->Router().Dispatch(res::ID_FILE_NEW_PROJECT) || writer < 0)
      return -1;
    selectRow(keln.MainFrame(), writer);
    keln::controls::testing::WriteToneWave(work / "song.wav", {44100, 2, 16, 0.5, 440.0});
    return writer;
  }
  // An audio CD project as audioProjectOnWriter makes it, whose one track
  // holds song.wav, with the tree's track node selected; its document, null
  // when there is none.
  project::CKelnDoc* audioProjectOfOneTrack(CKelnGuiApp& keln, const std::string& name) {
    EXPECT_GE(audioProjectOnWriter(keln, name), 0);
    project::CDataChildFrame* frame = keln.IsProjectOpen() ? frameOf(keln) : nullptr;
    project::CKelnDoc* doc = frame ? frame->FileList()->GetKelnDoc() : nullptr;
    if (!doc)
      return nullptr;
    EXPECT_TRUE(doc->NewVirtualTrack(200, 1, false, 150, 0));
    EXPECT_TRUE(doc->CopyFileToImage((work / "song.wav").string()));
    doc->RefreshProject(true);
    EXPECT_TRUE(frame->Tree()->SelectTrackNode(1));
    return doc;
  }
  static void selectRow(CMainFrame* frame, int row) {
    devices::CProgressListCtrl* list = frame->DeviceBar().GetDeviceList();
    for (int i = 0; i < list->GetItemCount(); ++i)
      list->SetSelected(i, i == row);
  }

  fs::path work;
  std::vector<std::string> messages;
};

TEST_F(ProjectCommands, NewCloseAndOpenShowOneProjectWindowAndTheRulesFollow) {
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  EXPECT_TRUE(enabled(keln, res::ID_FILE_NEW_PROJECT));
  EXPECT_FALSE(enabled(keln, res::ID_FILE_CLOSE_PROJECT));

  wizard(keln, "Holiday");
  ASSERT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_FILE_NEW_PROJECT));
  ASSERT_TRUE(keln.IsProjectOpen());
  EXPECT_EQ(keln.DocTemplate()->DocumentCount(), 1u);
  EXPECT_EQ(projectTitle(keln), "Volume: Holiday");
  EXPECT_TRUE(fs::exists(work / "Holiday.VOL"));
  for (int id : {res::ID_FILE_NEW_PROJECT, res::ID_FILE_OPEN_PROJECT, res::ID_FILE_DELETE_PROJECT,
                 res::ID_FILE_OPEN_DISC_IMAGE})
    EXPECT_FALSE(enabled(keln, id)) << id;
  EXPECT_TRUE(enabled(keln, res::ID_FILE_CLOSE_PROJECT));

  ASSERT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_FILE_CLOSE_PROJECT));
  EXPECT_FALSE(keln.IsProjectOpen());
  EXPECT_EQ(keln.DocTemplate()->DocumentCount(), 0u);
  EXPECT_TRUE(fs::exists(work / "Holiday.VOL"));

  // Open asks for the file; Cancel leaves no empty project window.
  ui.files.fileAnswers.push_back({});
  EXPECT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_FILE_OPEN_PROJECT));
  EXPECT_FALSE(keln.IsProjectOpen());
  EXPECT_EQ(keln.DocTemplate()->DocumentCount(), 0u);
  ui.files.fileAnswers.push_back({(work / "Holiday.VOL").string()});
  EXPECT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_FILE_OPEN_PROJECT));
  ASSERT_TRUE(keln.IsProjectOpen());
  EXPECT_EQ(projectTitle(keln), "Volume: Holiday");
  EXPECT_EQ(ui.files.fileRequests.size(), 2u);
  keln.ExitInstance();
}

// A project window shows the project's tree; the tree's root shows the
// track list beside it, a track the file list of its folder.
TEST_F(ProjectCommands, TheProjectTreeChoosesTheListBesideIt) {
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  wizard(keln, "Panes");
  ASSERT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_FILE_NEW_PROJECT));
  ui::MultiDocTemplate* t = keln.DocTemplate();
  auto* frame = dynamic_cast<project::CDataChildFrame*>(t->FramesOf(t->GetFirstDocument())[0]);
  ASSERT_TRUE(frame);
  project::CViewImageTree* tree = frame->Tree();
  ASSERT_TRUE(tree);
  EXPECT_GE(tree->GetTreeCtrl().GetCount(), 2) << "the volume and its track";
  EXPECT_EQ(tree->SelectedKind(), project::kNodeDataTrack);
  EXPECT_EQ(frame->ListPaneView(), frame->FileList());

  ASSERT_TRUE(tree->SelectParentNode());
  EXPECT_EQ(tree->SelectedKind(), project::kNodeRoot);
  EXPECT_EQ(frame->ListPaneView(), frame->TrackList());
  EXPECT_EQ(frame->TrackList()->GetListCtrl().GetItemCount(), 1) << "one row a track";
  EXPECT_TRUE(tree->SelectTrackNode(1));
  EXPECT_EQ(frame->ListPaneView(), frame->FileList());
  EXPECT_FALSE(tree->SelectTrackNode(2)) << "there is no second track";

  // Files dropped on the tree go to the list beside it.
  const fs::path dropped = work / "dropped.txt";
  std::ofstream(dropped) << "x";
  tree->OnDropFiles({dropped.string()});
  EXPECT_GE(frame->FileList()->Rows().FindName("dropped.txt"), 0);

  // A recorder's drive, listed first, above the host's folders, shows its
  // blank disc's properties in the disc-information list.
  keln::controls::ShellFolderTree* folders = frame->ExplorerTree()->Folders();
  ui::TreeCtrl roots = folders->Tree();
  const ui::HTREEITEM drive = roots.GetRootItem();
  ASSERT_TRUE(drive) << "the default world's drives";
  ASSERT_TRUE(folders->SelectPath(folders->GetItemPath(drive)));
  EXPECT_FALSE(frame->ExplorerListShown());
  ASSERT_TRUE(frame->DiscInfoList());
  EXPECT_EQ(frame->DiscInfoList()->ListMode(), project::CViewDiscInfoList::Mode::Properties);
  keln.ExitInstance();
}

// With the tree active, the main frame's Properties commands open the
// program's volume and track sheets.
TEST_F(ProjectCommands, ThePropertyCommandsOfTheTreeOpenTheProgramsSheets) {
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  wizard(keln, "Sheets");
  ASSERT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_FILE_NEW_PROJECT));
  // The program's own sheets, as the program's document is made with.
  const project::DocumentDialogs program = AppDocumentDialogs();
  project::CKelnDoc* doc = frameOf(keln)->Tree()->GetKelnDoc();
  doc->Dialogs().volumeProperties = program.volumeProperties;
  doc->Dialogs().trackProperties = program.trackProperties;
  project::CDataChildFrame* frame = frameOf(keln);
  std::vector<std::string> titles;
  ui.modal.any = [&](ui::Dialog& d) {
    titles.push_back(d.GetWindowText());
    d.EndDialog(ui::IDCANCEL);
  };
  frame->SetActiveView(frame->Tree(), false);
  ASSERT_TRUE(frame->Tree()->SelectTrackNode(1));
  EXPECT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_PROJECT_TRACK_PROPERTIES));
  ASSERT_TRUE(frame->Tree()->SelectParentNode());
  EXPECT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_PROJECT_VOLUME_PROPERTIES));
  EXPECT_EQ(titles, (std::vector<std::string>{"Track Properties", "Volume Properties"}));
  keln.ExitInstance();
}

// A playlist dropped on an audio project's track list, with Yes to the
// write question, adds its file and then writes the project on the
// selected recorder, once the drop has returned.
TEST_F(ProjectCommands, APlaylistWithAWriteWritesTheProjectOnTheSelectedRecorder) {
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  const int writer = audioProjectOnWriter(keln, "Songs");
  ASSERT_GE(writer, 0);
  project::CDataChildFrame* frame = frameOf(keln);
  devices::CDeviceManager* table = keln.MainFrame()->DeviceTable();
  const fs::path song = work / "song.wav";
  const fs::path list = work / "list.m3u";
  std::ofstream(list) << song.string() << "\n";
  ui.boxes.answers = {ui::IDYES, ui::IDOK};
  frame->TrackList()->AddFiles({list.string()});
  ASSERT_TRUE(keln.IsProjectOpen()) << "the write waits for the drop to return";
  EXPECT_EQ(frame->TrackList()->GetListCtrl().GetItemCount(), 1);
  EXPECT_FALSE(table->Row(writer).locked);
  QCoreApplication::processEvents();
  EXPECT_FALSE(keln.IsProjectOpen()) << "the project is closed for its write";
  EXPECT_TRUE(table->Row(writer).locked || table->IsWorkerRunning(writer));
  keln.ExitInstance();
}

// The room check before a write counts the project as it is now: track 2's
// pause lengthened in the track list since the project's last refresh makes
// it too large for a disc it fitted before, and the user is told so with
// nothing written and the project left open.
TEST_F(ProjectCommands, TheRoomCheckBeforeAWriteCountsAPauseJustLengthened) {
  const fs::path world = keln::test::freshFolder("smalldiscworld") / "world.ini";
  std::ofstream(world)
      << "[engine]\ntimescale = 0\n"
         "[device w]\nkind = 102\nvendor = KELN\nproduct = CD Writer\nrevision = 1.00\n"
         "drive = E:\naddress = 0:1:0\nwritemethods = 0x7b11007f\nmediacapacity = 0x7b11007f\n"
         "tao = 7\ndao = 7\nmultisession = 0xf1d\nfixation = 0x303\nerase = 0xf\ndisc = small\n"
         "[disc small]\nmedium = cd\ncapacity = 2000\n";
  ScopedEnv worldEnv("KELN_ENGINE_WORLD", world.c_str());
  ScopedEnv stateEnv("KELN_ENGINE_STATE", keln::test::freshFolder("smalldiscstate").c_str());
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  // An audio CD written at once, whose pauses can be edited, of two
  // half-second tracks: 2 seconds, 38 frames, a pause of 150 and 38 frames
  // make 376 sectors.
  project::DocumentDialogs dialogs;
  project::NewProjectChoices choices;
  choices.projectType = 20;
  choices.folder = work.string();
  choices.name = "Pauses";
  choices.mediumCapacity = 333000;
  choices.discAtOnce = true;
  dialogs.newProject = [choices](int32_t) { return choices; };
  keln.SetDocumentDialogs(dialogs);
  ASSERT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_FILE_NEW_PROJECT));
  const fs::path song = work / "song.wav";
  keln::controls::testing::WriteToneWave(song, {44100, 2, 16, 0.5, 440.0});
  project::CDataChildFrame* frame = frameOf(keln);
  project::CViewImageTrackList* list = frame->TrackList();
  list->AddFiles({song.string(), song.string()});
  project::CKelnDoc* doc = list->GetKelnDoc();
  ASSERT_EQ(doc->GetTrackCount(), 2);
  auto volumeSize = [doc]() -> uint32_t {
    const std::optional<CurVolumeInfo_t> info = doc->ReadCurrentVolumeInfo();
    return info ? uint32_t{info->VolumeSize} : 0u;
  };
  ASSERT_EQ(volumeSize(), 376u);

  // Track 2's pause made a minute in the track list: 4,726 sectors, more
  // than the disc's 2,000.
  frame->ShowPaneView(project::CDataChildFrame::kTrackList);
  frame->SetActiveView(list, false);
  EXPECT_TRUE(list->GetListCtrl().SetItemState(1, ui::LVIS_SELECTED, ui::LVIS_SELECTED));
  doc->Dialogs().pause = [](int, int, int, int) { return std::optional<int>(4500); };
  ASSERT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_VIEW_TRACK_PAUSE));
  ASSERT_EQ(volumeSize(), 4726u);

  devices::CDeviceManager* table = keln.MainFrame()->DeviceTable();
  const int writer = writerRow(*table);
  ASSERT_GE(writer, 0);
  selectRow(keln.MainFrame(), writer);
  // Yes to the settings' question before a real write, Cancel to the disc's.
  ui.boxes.answers = {ui::IDYES, ui::IDCANCEL};
  EXPECT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_RECORDER_WRITE_PROJECT));
  ASSERT_EQ(ui.boxes.shown.size(), 2u) << "the write started";
  EXPECT_EQ(ui.boxes.shown[1].text.rfind("The capacity of the loaded disc is not sufficient", 0),
            0u)
      << ui.boxes.shown[1].text;
  EXPECT_TRUE(keln.IsProjectOpen());
  EXPECT_FALSE(table->Row(writer).locked);
  keln.ExitInstance();
}

// While the audio editor edits a project's track, nothing may close the
// project under it (a write closes the project and would take the track as
// it was before the edit): Write, Test Write, Write to Tape and Convert to
// DDP are disabled, a Write sent all the same does nothing, and with the
// track list active so are Close and Append. Once the editor has gone they
// come back.
TEST_F(ProjectCommands, TheProjectStaysOpenWhileTheEditorEditsATrack) {
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  const int writer = audioProjectOnWriter(keln, "Edited");
  ASSERT_GE(writer, 0);
  project::CDataChildFrame* frame = frameOf(keln);
  devices::CDeviceManager* table = keln.MainFrame()->DeviceTable();
  const fs::path song = work / "song.wav";
  project::CViewImageTrackList* list = frame->TrackList();
  list->AddFiles({song.string()});
  ASSERT_EQ(list->GetListCtrl().GetItemCount(), 1);
  frame->ShowPaneView(project::CDataChildFrame::kTrackList);
  frame->SetActiveView(list, false);
  EXPECT_TRUE(list->GetListCtrl().SetItemState(0, ui::LVIS_SELECTED, ui::LVIS_SELECTED));
  const int guarded[] = {res::ID_RECORDER_WRITE_PROJECT, res::ID_RECORDER_TEST_WRITE_PROJECT,
                         res::ID_MASTERING_PROJECT_TO_DDP, res::ID_FILE_CLOSE_PROJECT};
  for (int id : guarded)
    EXPECT_TRUE(enabled(keln, id)) << id << " before the editor opens";

  ASSERT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_VIEW_EDIT_AUDIO_TRACK));
  ASSERT_TRUE(list->IsAudioEditorOpen());
  for (int id : guarded)
    EXPECT_FALSE(enabled(keln, id)) << id << " while the editor edits the track";
  EXPECT_FALSE(enabled(keln, res::ID_FILE_ADD_TO_FPW_DISC));
  // Nor with another pane active, nor through the project bar's button,
  // which is Close while a project is open.
  frame->SetActiveView(frame->Tree(), false);
  EXPECT_FALSE(enabled(keln, res::ID_FILE_CLOSE_PROJECT)) << "with the tree active";
  QPushButton* barButton = nullptr;
  for (auto* b : keln.MainFrame()->MainWindow()->findChildren<QPushButton*>())
    if (b->property(ui::kCtrlIdProperty).toInt() == IDC_PROJECTBAR_BUTTON)
      barButton = b;
  ASSERT_NE(barButton, nullptr);
  emit barButton->clicked();
  EXPECT_TRUE(keln.IsProjectOpen()) << "the project bar's Close";
  frame->SetActiveView(list, false);
  ui.boxes.answers = {ui::IDYES};
  EXPECT_FALSE(keln.MainFrame()->Router().Dispatch(res::ID_RECORDER_WRITE_PROJECT));
  EXPECT_TRUE(keln.IsProjectOpen());
  EXPECT_FALSE(table->Row(writer).locked);

  // The editor's window goes: the list hears it, the commands come back.
  std::vector<QMainWindow*> editors;
  for (QMainWindow* w : keln.MainFrame()->MainWindow()->findChildren<QMainWindow*>())
    if (w->isWindow())
      editors.push_back(w);
  ASSERT_EQ(editors.size(), 1u);
  editors[0]->close();
  EXPECT_FALSE(list->IsAudioEditorOpen());
  for (int id : guarded)
    EXPECT_TRUE(enabled(keln, id)) << id << " once the editor has gone";
  keln.ExitInstance();
}

// A Video CD's MPEG track has no files: selecting it leaves the file list
// empty, and the data track shows its files again.
TEST_F(ProjectCommands, AVideoCDsMpegTrackEmptiesTheFileList) {
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  wizard(keln, "Vcd", 70);
  ASSERT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_FILE_NEW_PROJECT));
  ui::MultiDocTemplate* t = keln.DocTemplate();
  auto* frame = dynamic_cast<project::CDataChildFrame*>(t->FramesOf(t->GetFirstDocument())[0]);
  ASSERT_TRUE(frame);
  project::CKelnDoc* doc = frame->FileList()->GetKelnDoc();
  ASSERT_TRUE(doc);
  const fs::path file = work / "readme.txt";
  std::ofstream(file) << "x";
  // The Video CD's own track and one MPEG track.
  ASSERT_EQ(doc->GetTrackCount(), 0);
  ASSERT_TRUE(doc->NewVirtualTrack(115, 1, false, 150, 0));
  ASSERT_TRUE(doc->CopyFileToImage(file.string()));
  ASSERT_TRUE(doc->NewVirtualTrack(116, 2, false, 150, 0));
  doc->RefreshProject(true);
  ASSERT_EQ(doc->GetProjectType(), 70);
  project::CViewImageTree* tree = frame->Tree();
  ASSERT_TRUE(tree->SelectTrackNode(1));
  EXPECT_GE(frame->FileList()->Rows().FindName("readme.txt"), 0);

  ASSERT_TRUE(tree->SelectTrackNode(2));
  EXPECT_EQ(frame->ListPaneView(), frame->FileList());
  EXPECT_EQ(frame->FileList()->GetListCtrl().GetItemCount(), 0);
  EXPECT_EQ(doc->GetCurrentTrack(), 2);

  ASSERT_TRUE(tree->SelectTrackNode(1));
  EXPECT_GE(frame->FileList()->Rows().FindName("readme.txt"), 0);
  keln.ExitInstance();
}

// Recorder > Settings while the track list is the active view opens the
// selected recorder's settings and fills the list again afterwards, so a
// change the list has not shown yet shows.
TEST_F(ProjectCommands, RecorderSettingsFromTheTrackListFillItAgain) {
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  project::CKelnDoc* doc = audioProjectOfOneTrack(keln, "Isrc");
  ASSERT_NE(doc, nullptr);
  project::CDataChildFrame* frame = frameOf(keln);
  ASSERT_TRUE(frame->Tree()->SelectParentNode());
  project::CViewImageTrackList* list = frame->TrackList();
  ASSERT_EQ(frame->ListPaneView(), list);
  frame->SetActiveView(list, false);
  ASSERT_EQ(list->GetListCtrl().GetItemText(0, project::TCOL_ISRC), "");

  // The code changes behind the list's back.
  TrackParams_t params{};
  TKError_t err{};
  ASSERT_TRUE(doc->OpenTrack(1));
  ASSERT_TRUE(doc->TrackImage()->mf_GetParams(&params, &err)) << err.ErrorText;
  std::snprintf(params.ISRC, sizeof params.ISRC, "%s", "DEABC1234567");
  ASSERT_TRUE(doc->TrackImage()->mf_SetParams(params, &err)) << err.ErrorText;
  ASSERT_EQ(list->GetListCtrl().GetItemText(0, project::TCOL_ISRC), "");

  std::vector<std::string> titles;
  ui.modal.any = [&](ui::Dialog& d) {
    titles.push_back(d.GetWindowText());
    d.EndDialog(ui::IDCANCEL);
  };
  ASSERT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_RECORDER_SETTINGS));
  EXPECT_EQ(titles.size(), 1u) << "the recorder's settings were shown";
  EXPECT_EQ(list->GetListCtrl().GetItemText(0, project::TCOL_ISRC), "DEABC1234567");
  keln.ExitInstance();
}

// Declick on an audio file of the file list runs the tool found in the
// program folder (here a stand-in that writes a longer recording over the
// file it is given); when it has ended the project holds the new file.
TEST_F(ProjectCommands, DeclickRunsTheProgramFoldersToolAndTheProjectTakesItsResult) {
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  project::CKelnDoc* doc = audioProjectOfOneTrack(keln, "Clicks");
  ASSERT_NE(doc, nullptr);
  project::CDataChildFrame* frame = frameOf(keln);
  const fs::path song = work / "song.wav";
  const fs::path cleaned = work / "cleaned.wav";
  keln::controls::testing::WriteToneWave(cleaned, {44100, 2, 16, 0.7, 440.0});
  project::CViewImageFileList* list = frame->FileList();
  frame->SetActiveView(list, false);
  ASSERT_EQ(list->GetListCtrl().GetItemCount(), 1);
  EXPECT_TRUE(list->GetListCtrl().SetItemState(0, ui::LVIS_SELECTED, ui::LVIS_SELECTED));
  auto entrySize = [&] {
    FileInfo_t info{};
    return doc->GetFirstFile(info) ? info.FileSize : uint64_t{0};
  };
  const uint64_t before = entrySize();
  EXPECT_FALSE(enabled(keln, res::ID_VIEW_DECLICK)) << "no tool in the program folder";

  const fs::path tool = program / "algoclic";
  std::ofstream(tool) << "#!/bin/sh\ncp '" << cleaned.string() << "' \"$1\"\n";
  fs::permissions(tool, fs::perms::owner_all);
  ASSERT_TRUE(enabled(keln, res::ID_VIEW_DECLICK));
  ASSERT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_VIEW_DECLICK));
  EXPECT_EQ(test::FileText(song), test::FileText(cleaned)) << "the tool ran on the file";
  EXPECT_GT(entrySize(), before) << "the project holds the cleaned file";
  EXPECT_EQ(list->GetListCtrl().GetItemCount(), 1);
  keln.ExitInstance();
}

// The upper panes explore the host and the device table's drives: a drive
// shows under its table name, selecting its disc switches the pane beside
// the tree and, since the disc is read afresh, clears the row's last result,
// and Ctrl+C in the explorer list adds to the list the project shows.
TEST_F(ProjectCommands, TheExplorerPanesShowTheTablesDrivesAndCopyIntoTheProject) {
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  wizard(keln, "Explored");
  ASSERT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_FILE_NEW_PROJECT));
  ui::MultiDocTemplate* t = keln.DocTemplate();
  auto* frame = dynamic_cast<project::CDataChildFrame*>(t->FramesOf(t->GetFirstDocument())[0]);
  ASSERT_TRUE(frame);
  project::CFormViewExplorerTree* folders = frame->ExplorerTree();
  project::CFormViewExplorerList* files = frame->ExplorerList();
  ASSERT_TRUE(folders && files && folders->Folders() && files->Files());
  EXPECT_TRUE(frame->ExplorerListShown());

  devices::CDeviceManager* table = keln.MainFrame()->DeviceTable();
  ASSERT_TRUE(table);
  const int writer = writerRow(*table);
  ASSERT_GE(writer, 0);
  char mount[4096] = {};
  TKError_t err{};
  ASSERT_TRUE(keln.GetApi()->mf_GetMountFolder("E:", mount, sizeof mount, &err, KELN_MODE_OWN));
  ui::TreeCtrl& tree = folders->Folders()->Tree();
  ui::HTREEITEM item = folders->Folders()->FindItem(mount);
  ASSERT_TRUE(item) << "the drive shows beside the host's folders";
  EXPECT_EQ(tree.GetItemText(item), table->Row(writer).displayName);

  table->Row(writer).SetResultText("Written without errors");
  ASSERT_TRUE(folders->Folders()->SelectPath(mount));
  EXPECT_FALSE(frame->ExplorerListShown()) << "a blank disc shows its information";
  EXPECT_EQ(tree.GetItemText(item), "CD-R (" + std::string(table->Row(writer).displayName) + ")");
  EXPECT_EQ(table->Row(writer).ResultText(), "");
  EXPECT_EQ(table->Row(writer).locked, 0);
  ASSERT_TRUE(folders->Folders()->SelectPath(work.string()));
  EXPECT_TRUE(frame->ExplorerListShown());

  const fs::path copied = work / "copied.txt";
  std::ofstream(copied) << "x";
  files->Files()->Refresh();
  EXPECT_TRUE(files->RunCommand(res::ID_EDIT_SELECT_ALL));
  ui::ListCtrl rows = files->Files()->List();
  for (int r = 0; r < rows.GetItemCount(); ++r)
    EXPECT_TRUE(rows.SetItemState(
        r, files->Files()->GetItemPath(r) == copied.string() ? ui::LVIS_SELECTED : 0,
        ui::LVIS_SELECTED));
  EXPECT_TRUE(files->RunCommand(res::ID_EDIT_COPY_TO_PROJECT));
  EXPECT_GE(frame->FileList()->Rows().FindName("copied.txt"), 0);
  keln.ExitInstance();
}

// A create that fails because the project exists must not delete that
// project; a cancelled wizard makes nothing.
TEST_F(ProjectCommands, FailedCreateLeavesAnExistingProjectOfTheSameName) {
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  makeProject(keln, "Twice");
  const auto before = fs::last_write_time(work / "Twice.VOL");

  wizard(keln, "Twice");
  EXPECT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_FILE_NEW_PROJECT));
  EXPECT_FALSE(keln.IsProjectOpen());
  EXPECT_EQ(keln.DocTemplate()->DocumentCount(), 0u);
  ASSERT_TRUE(fs::exists(work / "Twice.VOL")) << "the existing project was deleted";
  EXPECT_EQ(fs::last_write_time(work / "Twice.VOL"), before);
  EXPECT_FALSE(messages.empty() && ui.boxes.shown.empty()) << "the failure is shown";

  wizard(keln, "");
  EXPECT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_FILE_NEW_PROJECT));
  EXPECT_FALSE(keln.IsProjectOpen());
  EXPECT_EQ(keln.DocTemplate()->DocumentCount(), 0u);
  EXPECT_TRUE(fs::exists(work / "Twice.VOL"));
  keln.ExitInstance();
}

TEST_F(ProjectCommands, VolumeSwitchOpensTheNamedProjectWithoutADialog) {
  {
    CKelnGuiApp first(services());
    ASSERT_TRUE(first.InitInstance());
    makeProject(first, "Named");
    first.ExitInstance();
  }
  args = {"/V", (work / "Named.VOL").string()};
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  EXPECT_TRUE(keln.IsProjectOpen());
  EXPECT_EQ(projectTitle(keln), "Volume: Named");
  EXPECT_TRUE(ui.files.fileRequests.empty());
  EXPECT_TRUE(keln.CommandLine().path.empty()) << "a later Open asks again";
  keln.ExitInstance();
}

TEST_F(ProjectCommands, DeleteRemovesProjectsWithTheirFilesAndListsWhatStays) {
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  makeProject(keln, "Gone");
  makeProject(keln, "Busy");
  std::ofstream(work / "Gone.wtt") << "track information";
  std::ofstream(work / "notes.txt") << "not a project";
  std::ofstream(work / "notes.wtt") << "not a project's either";
  // Another session holds Busy open: the engine refuses to delete it.
  CDiscSession other(keln.GetApi());
  TKError_t err{};
  std::string folder;
  ASSERT_TRUE(keln.GetWorkingDirectory(folder));
  ASSERT_TRUE(keln.SetWorkingDirectory(work.string().c_str()));
  ASSERT_TRUE(other.mf_Open("Busy", nullptr, &err)) << err.ErrorText;
  ASSERT_TRUE(keln.SetWorkingDirectory(folder.c_str()));

  EXPECT_TRUE(enabled(keln, res::ID_FILE_DELETE_PROJECT));
  const std::string busy = (work / "Busy.VOL").string();
  const std::string notes = (work / "notes.txt").string();
  ui.files.fileAnswers.push_back({(work / "Gone.VOL").string(), busy, notes});
  ui.boxes.shown.clear();
  EXPECT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_FILE_DELETE_PROJECT));
  ASSERT_EQ(ui.files.fileRequests.size(), 1u);
  EXPECT_TRUE(ui.files.fileRequests[0].multiple);

  EXPECT_FALSE(fs::exists(work / "Gone.VOL"));
  EXPECT_FALSE(fs::exists(work / "Gone.wtt"));
  EXPECT_TRUE(fs::exists(busy));
  EXPECT_TRUE(fs::exists(notes));
  EXPECT_TRUE(fs::exists(work / "notes.wtt"));
  ASSERT_EQ(ui.boxes.shown.size(), 1u);
  const std::string& listed = ui.boxes.shown[0].text;
  EXPECT_NE(listed.find(busy), std::string::npos) << listed;
  EXPECT_NE(listed.find(notes), std::string::npos) << listed;
  EXPECT_EQ(listed.find("Gone"), std::string::npos) << listed;
  EXPECT_TRUE(keln.MainFrame()->GetSafeHwnd()->isEnabled());
  EXPECT_TRUE(other.mf_Close(&err)) << err.ErrorText;
  keln.ExitInstance();
}

// Add to Existing FPW Disc holds the selected recorder for the project it
// opens and gives it back with it; a locked recorder stops it first.
TEST_F(ProjectCommands, FixedPacketProjectHoldsItsRecorderUntilItCloses) {
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  CMainFrame* frame = keln.MainFrame();
  devices::CDeviceManager* table = frame->DeviceTable();
  selectRow(frame, 0);

  ASSERT_NE(table->LockSelectedRecorder(nullptr), nullptr);
  EXPECT_FALSE(enabled(keln, res::ID_FILE_ADD_TO_FPW_DISC));
  ui.boxes.shown.clear();
  keln.OnAppendFPW();
  ASSERT_EQ(ui.boxes.shown.size(), 1u);
  EXPECT_EQ(ui.boxes.shown[0].text, "Recorder is locked, cannot create a new image");
  EXPECT_EQ(ui.boxes.shown[0].caption, "New Volume");
  EXPECT_EQ(keln.DocTemplate()->DocumentCount(), 0u);
  EXPECT_TRUE(table->ReleaseRecorder(table->Row(0).recorder.get(), false));

  ASSERT_TRUE(enabled(keln, res::ID_FILE_ADD_TO_FPW_DISC));
  EXPECT_TRUE(frame->Router().Dispatch(res::ID_FILE_ADD_TO_FPW_DISC));
  ASSERT_TRUE(keln.IsProjectOpen());
  EXPECT_EQ(projectTitle(keln), "Volume: FPW001");
  EXPECT_EQ(table->Row(0).locked, 1) << "the project holds its recorder";
  EXPECT_FALSE(enabled(keln, res::ID_FILE_APPEND_SESSION));

  EXPECT_TRUE(frame->Router().Dispatch(res::ID_FILE_CLOSE_PROJECT));
  EXPECT_FALSE(keln.IsProjectOpen());
  EXPECT_EQ(table->Row(0).locked, 0) << "closing gives the recorder back";
  EXPECT_NE(table->Row(0).recorder, nullptr) << "given back without closing it";
  keln.ExitInstance();
}

// Button 5071 of the project bar acts by the chosen project type, and
// closes the open project.
TEST_F(ProjectCommands, ProjectButtonActsByTheChosenType) {
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  std::vector<std::string> started;
  project::DocumentDialogs dialogs;
  dialogs.newProject = [&started](int32_t type) {
    started.push_back("new " + std::to_string(type));
    return std::optional<project::NewProjectChoices>();
  };
  dialogs.append = [&started](CRecorder*) {
    started.push_back("append");
    return std::optional<project::AppendTarget>();
  };
  keln.SetDocumentDialogs(dialogs);
  const struct {
    int32_t type;
    const char* started;  // null: a file is asked for
    size_t fileRequests;
  } cases[] = {{12, "new 12", 0}, {20, "new 20", 0}, {200, "append", 0},
               {300, nullptr, 1}, {100, nullptr, 1}, {250, nullptr, 1}};
  std::vector<std::string> filters;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    started.clear();
    ui.files.fileRequests.clear();
    ui.files.fileAnswers = {{}};
    keln.SetProjectType(c.type);
    keln.MainFrame()->OnProjectButton();
    EXPECT_EQ(started,
              c.started ? std::vector<std::string>{c.started} : std::vector<std::string>{});
    ASSERT_EQ(ui.files.fileRequests.size(), c.fileRequests);
    if (c.fileRequests)
      filters.push_back(ui.files.fileRequests[0].filter);
    EXPECT_EQ(keln.DocTemplate()->DocumentCount(), 0u);
  }
  // 250 asks for an image as 100 does, not for a project as 300 does.
  ASSERT_EQ(filters.size(), 3u);
  EXPECT_EQ(filters[1], filters[2]);
  EXPECT_NE(filters[0], filters[1]);

  wizard(keln, "Button");
  keln.SetProjectType(12);
  keln.MainFrame()->OnProjectButton();
  ASSERT_TRUE(keln.IsProjectOpen());
  keln.MainFrame()->OnProjectButton();
  EXPECT_FALSE(keln.IsProjectOpen());
  EXPECT_EQ(keln.DocTemplate()->DocumentCount(), 0u);
  keln.ExitInstance();
}

TEST_F(ProjectCommands, RunCommandReachesTheEngineWithTheHandleItsKindNeeds) {
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  CMainFrame* frame = keln.MainFrame();
  std::string typed;
  ui.modal.byTemplate[CRunCommandDlg::IDD] = [&typed](ui::Dialog& d) {
    d.SetDlgItemText(IDC_RUNCMD_LINE, typed);
    d.ClickDlgButton(ui::IDOK);
  };
  auto run = [&](const std::string& line) {
    typed = line;
    tk_trace_clear();
    tk_trace_enable(1);
    EXPECT_TRUE(frame->Router().Dispatch(res::ID_FILE_RUN_COMMAND));
    tk_trace_enable(0);
    return test::TracedCalls("ParseCommandHandle");
  };

  // A volume command without an open volume runs nothing and says why.
  ui.boxes.shown.clear();
  EXPECT_TRUE(run("VOLINFO").empty());
  ASSERT_EQ(ui.boxes.shown.size(), 1u);
  EXPECT_NE(ui.boxes.shown[0].text.find("No project is open: \"VOLINFO\""), std::string::npos)
      << ui.boxes.shown[0].text;

  // The selected recorder's handle, and the recorder given back afterwards.
  selectRow(frame, 0);
  std::vector<std::string> calls = run("session");
  ASSERT_EQ(calls.size(), 1u);
  const TKHandle recorder = frame->DeviceTable()->Row(0).recorder->mf_GetDeviceHandle();
  ASSERT_NE(recorder, 0u);
  EXPECT_NE(calls[0].find("line=\"session\""), std::string::npos) << calls[0];
  EXPECT_NE(calls[0].find("device=" + std::to_string(recorder) + ")"), std::string::npos)
      << calls[0];
  EXPECT_EQ(frame->DeviceTable()->Row(0).locked, 0);

  // A locked recorder is refused and left as it was.
  ASSERT_NE(frame->DeviceTable()->LockSelectedRecorder(nullptr), nullptr);
  ui.boxes.shown.clear();
  EXPECT_TRUE(run("SESSION").empty());
  ASSERT_EQ(ui.boxes.shown.size(), 1u);
  EXPECT_EQ(ui.boxes.shown[0].text, "Device is locked, command couldn't be executed");
  EXPECT_EQ(frame->DeviceTable()->Row(0).locked, 1);
  EXPECT_TRUE(
      frame->DeviceTable()->ReleaseRecorder(frame->DeviceTable()->Row(0).recorder.get(), false));

  // A typed INITCDR opens the selected recorder, as a batch's does, not the
  // one the engine's defaults last named.
  selectRow(frame, 1);
  QListWidget* log = frame->LogBar().ListBox();
  log->clear();
  run("INITCDR");
  run("EXITCDR");
  QCoreApplication::processEvents();
  QStringList opened;
  for (int i = 0; i < log->count(); ++i)
    if (log->item(i)->text().startsWith("Recorder opened"))
      opened << log->item(i)->text();
  ASSERT_EQ(opened.size(), 1) << opened.join("\n").toStdString();
  EXPECT_TRUE(opened[0].endsWith(" at 0:2:0")) << opened[0].toStdString();

  // With a project open: the volume's handle.
  wizard(keln, "Commands");
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_FILE_NEW_PROJECT));
  auto* doc = dynamic_cast<project::CKelnDoc*>(keln.DocTemplate()->GetFirstDocument());
  ASSERT_NE(doc, nullptr);
  const TKHandle volume = doc->Session()->mf_GetHandle();
  calls = run("VOLINFO");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].find("device=" + std::to_string(volume) + ")"), std::string::npos) << calls[0];

  // An empty line and Cancel run nothing.
  EXPECT_TRUE(run("").empty());
  ui.modal.byTemplate[CRunCommandDlg::IDD] = [](ui::Dialog& d) {
    d.SetDlgItemText(IDC_RUNCMD_LINE, "VOLINFO");
    d.ClickDlgButton(ui::IDCANCEL);
  };
  EXPECT_TRUE(run("VOLINFO").empty());
  EXPECT_TRUE(frame->GetSafeHwnd()->isEnabled());
  keln.ExitInstance();
}

// A recorder line with no recorder to run on says which is missing: a
// jukebox, a tape unit or no selection is no recorder (it once said the
// device was locked); a row another command holds is locked.
TEST_F(ProjectCommands, ARecorderLineWithoutARecorderSaysNoneIsSelected) {
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  CMainFrame* frame = keln.MainFrame();
  devices::CDeviceManager* table = frame->DeviceTable();
  ui.modal.byTemplate[CRunCommandDlg::IDD] = [](ui::Dialog& d) {
    d.SetDlgItemText(IDC_RUNCMD_LINE, "SESSION");
    d.ClickDlgButton(ui::IDOK);
  };
  const std::string noRecorder =
      "No recorder is selected in the device window: \"SESSION\" works on the selected recorder.";
  const struct Case {
    const char* name;
    int cls;  // of the selected row; -1 none
    bool lockedByAnother;
    std::string text;
  } cases[] = {
      {"nothing selected", -1, false, noRecorder},
      {"the jukebox", devices::DEVCLASS_JUKEBOX, false, noRecorder},
      {"the tape unit", devices::DEVCLASS_TAPE, false, noRecorder},
      {"a recorder another command holds", devices::DEVCLASS_RECORDER, true,
       "Device is locked, command couldn't be executed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    selectRow(frame, -1);
    if (c.cls >= 0)
      test::SelectFirstRowOfClass(*frame, static_cast<uint8_t>(c.cls));
    CRecorder* held = c.lockedByAnother ? table->LockSelectedRecorder(nullptr) : nullptr;
    ui.boxes.shown.clear();
    tk_trace_clear();
    tk_trace_enable(1);
    EXPECT_TRUE(frame->Router().Dispatch(res::ID_FILE_RUN_COMMAND));
    tk_trace_enable(0);
    EXPECT_TRUE(test::TracedCalls("ParseCommandHandle").empty()) << "nothing ran";
    ASSERT_EQ(ui.boxes.shown.size(), 1u);
    EXPECT_EQ(ui.boxes.shown[0].text, c.text);
    if (held) {
      EXPECT_TRUE(table->ReleaseRecorder(held, false));
    }
    for (int i = 0; i < table->Count(); ++i)
      EXPECT_EQ(table->Row(i).locked, 0) << i;
  }
  keln.ExitInstance();
}

// After a typed line the tree shows the current track, so that what the
// line changed in it shows, also when the volume's track list was shown.
TEST_F(ProjectCommands, RunCommandShowsTheCurrentTrackAlsoFromTheTrackList) {
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  CMainFrame* frame = keln.MainFrame();
  wizard(keln, "Typed");
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_FILE_NEW_PROJECT));
  project::CDataChildFrame* child = frameOf(keln);
  ASSERT_TRUE(child->Tree()->SelectParentNode());
  ASSERT_EQ(child->ListPaneView(), child->TrackList());
  const fs::path file = work / "typed.txt";
  std::ofstream(file) << "typed";
  ui.modal.byTemplate[CRunCommandDlg::IDD] = [&file](ui::Dialog& d) {
    d.SetDlgItemText(IDC_RUNCMD_LINE, "COPY \"" + file.string() + "\"");
    d.ClickDlgButton(ui::IDOK);
  };
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_FILE_RUN_COMMAND));
  EXPECT_EQ(child->Tree()->SelectedKind(), project::kNodeDataTrack);
  EXPECT_EQ(child->ListPaneView(), child->FileList());
  EXPECT_GE(child->FileList()->Rows().FindName("typed.txt"), 0);
  keln.ExitInstance();
}

// Go One Level Up from the file list goes up the project tree: from a
// folder to the track's root, from there to the volume and its track list.
// Import AUDIO_TS is the list's and does nothing there.
TEST_F(ProjectCommands, UpOneLevelOfTheFileListGoesUpTheTreeToTheTrackList) {
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  CMainFrame* frame = keln.MainFrame();
  wizard(keln, "Levels");
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_FILE_NEW_PROJECT));
  project::CDataChildFrame* child = frameOf(keln);
  project::CViewImageFileList* list = child->FileList();
  project::CKelnDoc* doc = list->GetKelnDoc();
  ASSERT_TRUE(doc->NewDirectory("Inner"));
  doc->RefreshListView();
  list->OpenFolderRow(list->Rows().FindName("Inner"));
  ASSERT_STREQ(doc->GetCurrentDirectory(), "\\Inner");
  ASSERT_EQ(child->Tree()->SelectedKind(), project::kNodeDirectory);

  child->SetActiveView(list, false);
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_VIEW_LEVEL_UP));
  EXPECT_STREQ(doc->GetCurrentDirectory(), "\\");
  EXPECT_EQ(child->Tree()->SelectedKind(), project::kNodeDataTrack);
  EXPECT_EQ(child->ListPaneView(), list);

  child->SetActiveView(list, false);
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_VIEW_LEVEL_UP));
  EXPECT_EQ(child->Tree()->SelectedKind(), project::kNodeRoot);
  EXPECT_EQ(child->ListPaneView(), child->TrackList());

  ASSERT_TRUE(child->Tree()->SelectTrackNode(1));
  child->SetActiveView(list, false);
  EXPECT_TRUE(list->RouteCommand(res::ID_VIEW_IMPORT_AUDIO_TS));
  EXPECT_TRUE(ui.files.folderRequests.empty());
  keln.ExitInstance();
}

// A line that fails in the engine ends with its reason in the log and in a
// box, never with nothing; what an information word answers is in the log.
TEST_F(ProjectCommands, RunCommandShowsTheEngineFailureAndTheAnswerOfDir) {
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  CMainFrame* frame = keln.MainFrame();
  wizard(keln, "Answers");
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_FILE_NEW_PROJECT));
  std::string typed;
  ui.modal.byTemplate[CRunCommandDlg::IDD] = [&typed](ui::Dialog& d) {
    d.SetDlgItemText(IDC_RUNCMD_LINE, typed);
    d.ClickDlgButton(ui::IDOK);
  };
  const fs::path file = work / "inside.txt";
  std::ofstream(file) << "data";
  typed = "COPY \"" + file.string() + "\"";
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_FILE_RUN_COMMAND));
  EXPECT_TRUE(ui.boxes.shown.empty());
  QListWidget* log = frame->LogBar().ListBox();
  auto logText = [&] {
    QCoreApplication::processEvents();
    std::string all;
    for (int i = 0; i < log->count(); ++i)
      all += log->item(i)->text().toStdString() + "\n";
    return all;
  };
  const fs::path missing = work / "never-there.txt";
  struct Case {
    const char* name;
    std::string line;
    std::string names;  // what the box and the log line must name
  } cases[] = {
      {"an unknown word", "FROBNICATE now", "FROBNICATE"},
      {"a missing file", "COPY \"" + missing.string() + "\"", missing.string()},
      {"a dropped file URL", "COPY file://" + missing.string(), "never-there.txt: does not exist"},
      {"a folder that cannot be written", "READFILE inside.txt /proc/keln-not-here/out.txt",
       "/proc/keln-not-here/out.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.boxes.shown.clear();
    log->clear();
    typed = c.line;
    EXPECT_TRUE(frame->Router().Dispatch(res::ID_FILE_RUN_COMMAND));
    ASSERT_EQ(ui.boxes.shown.size() + messages.size(), 1u) << "shown once";
    const std::string shown = ui.boxes.shown.empty() ? messages.back() : ui.boxes.shown[0].text;
    EXPECT_NE(shown.find(c.names), std::string::npos) << shown;
    EXPECT_EQ(shown.find("tk_"), std::string::npos) << shown;
    EXPECT_NE(logText().find(c.names), std::string::npos) << logText();
    messages.clear();
  }

  // DIR answers with the entries of the volume's folder, one line each.
  ui.boxes.shown.clear();
  log->clear();
  typed = "DIR";
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_FILE_RUN_COMMAND));
  EXPECT_TRUE(ui.boxes.shown.empty());
  EXPECT_NE(logText().find("inside.txt 4"), std::string::npos) << logText();

  // An engine log in a folder that cannot be written says so, naming it.
  ui.boxes.shown.clear();
  ui.files.fileAnswers.push_back({"/proc/keln-not-here/engine.log"});
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_FILE_GENERATE_LOG));
  ASSERT_EQ(ui.boxes.shown.size(), 1u);
  EXPECT_NE(ui.boxes.shown[0].text.find("/proc/keln-not-here/engine.log"), std::string::npos)
      << ui.boxes.shown[0].text;
  keln.ExitInstance();
}

std::string commandOutput(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;)
      out.append(buffer, n);
    ::pclose(p);
  }
  return out;
}

// The guide is built into the program folder as a PDF that another reader
// opens, and F1 hands it to the desktop's viewer.
TEST_F(ProjectCommands, ManualOpensTheBuiltGuideOrSaysWhyNot) {
  const fs::path built = test::kFrameBin / "DOCS" / "KELN Studio - User Guide.pdf";
  ASSERT_TRUE(fs::exists(built));
  const std::string info = commandOutput("pdfinfo '" + built.string() + "'");
  const size_t title = info.find("Title:");
  ASSERT_NE(title, std::string::npos) << info;
  const std::string titleLine = info.substr(title, info.find('\n', title) - title);
  EXPECT_EQ(titleLine.substr(titleLine.find_first_not_of(' ', 6)), "KELN Studio - User Guide");
  const size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  EXPECT_GE(std::stoi(info.substr(pages + 6)), 2) << info;
  const std::string text = commandOutput("pdftotext '" + built.string() + "' -");
  for (const char* words : {"Run KELN Command", "Delete KELN Project", "/V <project file>"})
    EXPECT_NE(text.find(words), std::string::npos) << words;

  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  EXPECT_EQ(keln.UserGuidePath(), program / "DOCS" / "KELN Studio - User Guide.pdf");
  app::testing::RecordingDesktopOpener viewer;
  const std::vector<std::string>& opened = viewer.opened;
  const std::string missing = keln.UserGuidePath().string();
  EXPECT_TRUE(keln.MainFrame()->Router().Dispatch(ui::ID_HELP));
  EXPECT_TRUE(opened.empty());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "The user guide " + missing + " cannot be shown: the file does not exist.");

  fs::create_directories(program / "DOCS");
  fs::copy_file(built, keln.UserGuidePath());
  EXPECT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_HELP_MANUAL));
  EXPECT_EQ(opened, (std::vector<std::string>{missing}));
  EXPECT_EQ(messages.size(), 1u);

  viewer.answer = false;
  EXPECT_TRUE(keln.MainFrame()->Router().Dispatch(ui::ID_HELP));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], "The user guide " + missing +
                             " cannot be shown: the desktop found no program that shows it.");
  keln.ExitInstance();
}

// The Preferences command: what the sheet stores is in the settings record
// and the settings file after a restart, and the engine's generator
// defaults that the next project starts from hold it.
TEST_F(ProjectCommands, PreferencesSurviveARestart) {
  {
    CKelnGuiApp keln(services());
    ASSERT_TRUE(keln.InitInstance());
    const bool batchMode = keln.Settings().AutomaticBatchMode;
    bool shown = false;
    ui.modal.any = [&](ui::Dialog& d) {
      auto& sheet = dynamic_cast<project::CPreferencesSheet&>(d);
      shown = true;
      EXPECT_EQ(sheet.GetWindowText(), "Preferences");
      sheet.GeneralPage().CheckDlgButton(project::IDC_PREFGEN_AUTO_BATCH, batchMode ? 0 : 1);
      ASSERT_TRUE(sheet.SetActivePage(1));
      sheet.FilesAndFoldersPage().SetDlgItemText(project::IDC_PREFFF_NESTING, "5");
      ASSERT_TRUE(sheet.SetActivePage(4));
      sheet.DiscLabelPage().SetDlgItemText(project::IDC_PREFLABEL_SYSTEM, "MY SYSTEM");
      sheet.ClickDlgButton(ui::IDOK);
    };
    EXPECT_TRUE(enabled(keln, res::ID_FILE_PREFERENCES));
    EXPECT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_FILE_PREFERENCES));
    ui.modal.any = nullptr;
    EXPECT_TRUE(shown);
    EXPECT_EQ(keln.Settings().AutomaticBatchMode, !batchMode);
    EXPECT_EQ(keln.ExitInstance(), 0);
  }
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  GenParams_t gen{};
  TKError_t err{};
  ASSERT_TRUE(keln.GetApi()->mf_GetGenDefaults(&gen, &err)) << err.ErrorText;
  EXPECT_EQ(gen.MaxDirNestingLevel, 5);
  EXPECT_STREQ(gen.SystemIdf, "MY SYSTEM");
  keln.ExitInstance();
}

// A settings file that cannot be written is told once a session: the start
// said so, and Preferences OK, whose project defaults go into the same file,
// said it again in a box of its own. (Offscreen the program tells it on
// standard error; a box is what a display shows.)
TEST_F(ProjectCommands, ASettingsFileThatCannotBeWrittenIsNotToldAgainAfterPreferences) {
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  keln.Store().profile().setBeforeRenameHook([] {
    errno = ENOSPC;
    return false;
  });
  const std::string told =
      "The settings could not be saved in the settings file " + keln.SettingsPath().string();
  // As a start that could not write the file tells it.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(keln.Store().save());
  keln.TellSettingsNotSaved(true);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(told), std::string::npos) << err;

  bool shown = false;
  ui.modal.any = [&](ui::Dialog& d) {
    shown = true;
    d.ClickDlgButton(ui::IDOK);
  };
  testing::internal::CaptureStderr();
  EXPECT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_FILE_PREFERENCES));
  ui.modal.any = nullptr;
  keln.ExitInstance();
  err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(ui.boxes.shown.empty()) << ui.boxes.shown.front().text;
  EXPECT_EQ(err.find("settings file"), std::string::npos) << err;
}

// A command that no window handles (Select Device Window, F9) stays
// disabled whatever its rule says; those that have a handler follow their
// rule.
TEST_F(ProjectCommands, CommandsWithoutAHandlerStayDisabled) {
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  selectRow(keln.MainFrame(), 0);
  for (int id : {res::ID_WINDOW_SELECT_DEVICE})
    EXPECT_FALSE(enabled(keln, id)) << id;
  for (int id :
       {res::ID_RECORDER_COPY_DISC, res::ID_RECORDER_DISC_INFO, res::ID_FILE_APPEND_SESSION,
        res::ID_FILE_ADD_TO_FPW_DISC, res::ID_APP_ABOUT, res::ID_HELP_MANUAL,
        res::ID_FILE_RUN_COMMAND, res::ID_FILE_AUDIO_EDITOR, res::ID_FILE_PREFERENCES})
    EXPECT_TRUE(enabled(keln, id)) << id;
  keln.ExitInstance();
}

// The print window of an audio project: the booklet and the inlay printed
// to PDF files of the inserts' sizes, and the artist and album kept beside
// the project when the window closes.
TEST_F(ProjectCommands, PrintWindowPrintsAnAudioProjectsBookletAndInlay) {
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  wizard(keln, "Songs", 20);
  ASSERT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_FILE_NEW_PROJECT));
  keln.OpenPrintWindow(work.string(), "Songs", "1. Tide\t4:12", "");
  project::CPrintFrame* print = keln.PrintFrame();
  ASSERT_TRUE(print);
  print->SetArtistText("Marina Quell");
  print->SetAlbumText("Harbour Lights");
  ui::testing::ScopedPrinter printer;
  const fs::path booklet = work / "booklet.pdf", inlay = work / "inlay.pdf";
  printer.answers = {booklet.string(), inlay.string()};
  ASSERT_TRUE(print->Router().Dispatch(res::ID_PRINT_PRINT));
  ASSERT_TRUE(print->Router().Dispatch(res::ID_PRINT_INLAY));
  ASSERT_TRUE(print->Router().Dispatch(res::ID_PRINT_PRINT));
  const struct {
    fs::path pdf;
    double widthMm, heightMm;
    const char* words;
  } printed[] = {{booklet, 120, 120, "Harbour Lights"}, {inlay, 151, 118, "Tide"}};
  for (const auto& p : printed) {
    SCOPED_TRACE(p.pdf.string());
    const keln::test::PdfInfo info = keln::test::readPdfInfo(p.pdf.string());
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.widthPt, keln::test::mmToPoints(p.widthMm), 1.0);
    EXPECT_NEAR(info.heightPt, keln::test::mmToPoints(p.heightMm), 1.0);
    EXPECT_NE(commandOutput("pdftotext '" + p.pdf.string() + "' -").find(p.words),
              std::string::npos);
  }

  print->Window()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(keln.PrintFrame());
  std::string artist, album;
  audio::CTrackInfoDB db(work.string(), "Songs");
  EXPECT_TRUE(db.GetValues("ALBUMINFO", artist, album));
  EXPECT_EQ(artist, "Marina Quell");
  EXPECT_EQ(album, "Harbour Lights");
  keln.ExitInstance();
}

// A user's run over a jukebox: the writer chosen and configured when the
// jukebox opens, a disc dragged from a slot into the changer's drive in the
// Jukebox bar, a data project written with Write KELN Project on that
// writer, the disc put back into another slot by the move-to list; the
// disc the slot holds then reads as the project.
TEST_F(ProjectCommands, AProjectIsWrittenOntoADiscTheJukeboxTakesFromASlot) {
  const fs::path world = test::JukeboxWorld(
      "jukeboxworld", "medium = dvd\ntype = r\nstate = blank\ncapacity = 2295104\n");
  const test::WorldUnderTest engine(world);
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  CMainFrame* frame = keln.MainFrame();
  devices::CDeviceManager* table = frame->DeviceTable();
  const int writerRow = test::RowOfProduct(*table, "DVD Writer");
  ASSERT_GE(writerRow, 0);

  // Jukebox > Settings opens the jukebox, asking for its writer first; the
  // drag in the bar takes slot 1's disc into the changer's drive.
  test::OpenJukeboxWithSlotOneInItsDrive(*frame, ui);
  if (HasFatalFailure())
    return;
  jukebox::CJukeboxCtrlDlg& bar = frame->GetJukeboxCtrlDlg();
  jukebox::JukeboxTree& tree = bar.TreeView();

  // A data DVD project with one file, written on the jukebox's writer.
  wizard(keln, "Archive", 3);
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_FILE_NEW_PROJECT));
  project::CKelnDoc* doc = frameOf(keln)->FileList()->GetKelnDoc();
  ASSERT_TRUE(doc);
  const fs::path file = work / "ledger.txt";
  std::ofstream(file) << "kept in the jukebox\n";
  ASSERT_TRUE(doc->CopyFileToImage(file.string()));
  selectRow(frame, writerRow);
  ASSERT_TRUE(enabled(keln, res::ID_RECORDER_WRITE_PROJECT));
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_RECORDER_WRITE_PROJECT));
  while (table->Row(writerRow).locked) {
    table->UpdateDeviceRows();
    std::this_thread::yield();
  }
  table->UpdateDeviceRows();
  EXPECT_EQ(frame->DeviceBar().GetDeviceList()->GetItemText(writerRow, 6),
            "Recording was successful")
      << table->Row(writerRow).Error().ErrorText;

  // Back into slot 2 through the move-to list of the drive's disc.
  EXPECT_TRUE(tree.Ctrl().SelectItem(tree.Find(1001)));
  ui.modal.byTemplate[jukebox::IDD_JUKEBOX_MOVE_TO] = [](ui::Dialog& d) {
    ui::ComboBox targets = d.Combo(jukebox::IDC_JUKEMOVE_TARGETS);
    targets.SetCurSel(targets.FindStringExact("Slot 2: empty"));
    d.ClickDlgButton(jukebox::IDC_JUKEMOVE_MOVE);
  };
  bar.OnTreeRightClick();
  EXPECT_EQ(bar.Info().DriveFlags[0] & 1, 0);
  EXPECT_EQ(bar.Info().SlotFlags[1] & 1, 1);
  keln.ExitInstance();

  // The disc of slot 2 is the one that was written: its image reads back.
  const std::string track = (engine.state / "discs" / "d1" / "track01.iso").string();
  const keln::test::ToolResult info = keln::test::runTool({"isoinfo", "-d", "-i", track});
  EXPECT_EQ(info.exitCode, 0) << info.err;
  EXPECT_NE(info.out.find("Volume id: ARCHIVE"), std::string::npos) << info.out;
  const keln::test::ToolResult read =
      keln::test::runTool({"isoinfo", "-J", "-x", "/ledger.txt;1", "-i", track});
  EXPECT_EQ(read.out, "kept in the jukebox\n")
      << keln::test::runTool({"isoinfo", "-J", "-l", "-i", track}).out;
}

}  // namespace
}  // namespace shell
