// Adding files and folders, deleting the selection and changing Rock
// Ridge values: the file list's changes of the project in bulk, each under
// a busy window whose Cancel stops it between entries.
#include <audio/audiofileconverter.h>
#include <kelnui/editctrl.h>
#include <resource/commands.h>

#include <strings.h>
#include <cstring>

#include <app/common/apptexts.h>
#include <app/common/droppedpaths.h>
#include <project/dialogs/smalldialogrules.h>
#include <project/dialogs/unixrrproperties.h>
#include <project/model/kelndoc.h>
#include <project/model/projectmodelids.h>
#include <project/model/projectrules.h>
#include <project/views/projectviewids.h>
#include <project/views/viewimagefilelist.h>

namespace project {

namespace {

constexpr int32_t kAudioTrackType = 200;

// Compares case for case, so the dropped path "song.Cda" matches neither spelling below. A tail
// longer than the string yields false before compare is called.
bool endsWithExactly(const std::string& s, const char* tail) {
  const std::size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

}  // namespace

// Each examined path takes one of four ways: reported as unreadable, copied as a whole folder
// tree, added to an audio track, or copied as one file into the current folder. A Cancel in the
// busy window is honoured only between paths. The project and the list are refreshed only after
// the busy window has closed.
void CViewImageFileList::AddFiles(const std::vector<std::string>& paths) {
  CKelnDoc* doc = GetKelnDoc();
  if (!doc || paths.empty())
    return;
  DocumentUI& ui = doc->UI();
  const std::string caption = app::UiText(IDS_LOADING_FILES);
  const Owner owner = Owner::Of(this);
  auto exclaim = [&](const std::string& text) {
    ui.ShowMessage({text, caption, ui::MB_OK | ui::MB_ICONEXCLAMATION, owner});
  };
  // ask lets at most one question be asked per drop. Once newTracks is set it stays set, so every
  // later path goes down the audio branch, and any path that is not audio is refused there.
  bool ask = true;
  bool newTracks = false;
  bool added = false;
  {
    // The busy window lives in this block, so it is closed before the refreshes that follow the
    // loop.
    auto busy = ui.ShowBusyWindow({"Filecopy.avi", caption, app::UiText(IDS_LOADING_FILES_BUSY),
                                   doc->IsPacketWrittenTrack(), true,
                                   kFollowSubAction | kFollowTrackProgress, owner});
    for (const app::DroppedPath& dropped : app::ExamineDroppedPaths(paths)) {
      if (busy->CancelRequested())
        break;
      // This is read again for each path, so the loop follows the current track if an earlier path
      // changed it.
      const bool audioNode = doc->IsAudioTrack(doc->GetCurrentTrack());
      if (dropped.kind == app::DroppedPath::Unreadable) {
        exclaim(app::FillText(app::UiText(IDS_CANNOT_READ_PATH), dropped.path));
        continue;
      }
      // A folder is never added to an audio track. On any other track its whole tree is copied
      // under the dropped name, and the loop moves on to the next path in either case.
      if (dropped.kind == app::DroppedPath::Folder) {
        if (audioNode) {
          exclaim(app::UiText(IDS_NO_FOLDERS_ON_AUDIO_TRACK));
          continue;
        }
        busy->SetLine(1, dropped.path);
        // This count is taken just before the engine call, so the report can leave out the
        // engine's text when the engine has already shown a message of its own.
        const uint64_t shown = ui.EngineMessagesShown();
        if (doc->CopyTreeToImage(dropped.path, dropped.name))
          added = true;
        else
          ReportFileFailure(IDS_NOT_ADDED, dropped.path, caption, shown);
        continue;
      }
      // A nonzero result means the file is audio. convert is passed on so that the add can convert
      // the file; isWma is filled but not read here.
      int32_t convert = 0, isWma = 0;
      const bool audio =
          audio::CAudioFileConverter().CheckFileType(dropped.path, convert, isWma) != 0;
      // The progress bar is hidden before the refusal is shown.
      if (audioNode || newTracks) {
        if (!audio) {
          busy->ShowProgressBar(false);
          exclaim(dropped.path + " " + app::UiText(IDS_NOT_AUDIO_FILE));
          continue;
        }
        // The question is only asked when the track already has a file. No, the default button,
        // makes this file and every later one a new track. With an empty track, the files go
        // straight into it.
        if (ask) {
          FileInfo_t first{};
          if (doc->GetFirstFile(first) &&
              ui.ShowMessage({app::UiText(IDS_ASK_ADD_TO_TRACK), caption,
                              ui::MB_YESNO | ui::MB_DEFBUTTON2 | ui::MB_ICONQUESTION, owner}) ==
                  ui::IDNO)
            newTracks = true;
          ask = false;
        }
        if (doc->AddAudioTrackFromFile(dropped.path, busy.get(), convert != 0, !newTracks, true))
          added = true;
        continue;
      }
      // A CD track's stub file holds no audio; only its exact spellings ask.
      if ((endsWithExactly(dropped.path, ".CDA") || endsWithExactly(dropped.path, ".cda")) &&
          ui.ShowMessage({app::FillText(app::UiText(IDS_ASK_LOAD_CDA), dropped.path), caption,
                          ui::MB_YESNO | ui::MB_ICONEXCLAMATION, owner}) != ui::IDYES)
        continue;
      // This is the plain file path, also taken by audio files dropped on a track that is not
      // audio.
      busy->SetLine(1, dropped.path);
      const uint64_t shown = ui.EngineMessagesShown();
      // When the project uses offline formatting, a failed copy is reported as a lack of space
      // rather than with the engine's error text.
      if (doc->CopyFileToImage(dropped.path))
        added = true;
      else if (doc->UsesOfflineFormatting())
        exclaim(app::FillText(app::UiText(IDS_NOT_LOADED_NO_SPACE), dropped.path));
      else
        ReportFileFailure(IDS_NOT_ADDED, dropped.path, caption, shown);
    }
  }
  (void)added;
  // A new track needs the tree to be built again. Otherwise the project is refreshed without that,
  // and then this list shows its folder again.
  if (newTracks) {
    doc->RefreshProject(true);
  } else {
    doc->RefreshProject(false);
    doc->RefreshListView();
  }
}

// Title and performer are ignored, and every path returns true: failures are shown to the user
// instead. Only an audio track can ask the question or create a track. On other tracks the file is
// simply copied into the current folder.
bool CViewImageFileList::AddTrackFile(const std::string& path, const std::string&,
                                      const std::string&, bool ask, bool newTrack, bool refresh) {
  CKelnDoc* doc = GetKelnDoc();
  if (!doc)
    return true;
  doc->RefreshProject(false);
  // A new track takes the next number: with 3 tracks, NewVirtualTrack is asked for track 4. The
  // pregap comes from audioPregap_.
  const int count = doc->GetTrackCount();
  const bool audioTrack = doc->IsAudioTrack(doc->GetCurrentTrack());
  if (audioTrack) {
    FileInfo_t first{};
    // Only No changes anything: with a new track asked for already, there
    // is nothing to ask.
    if (ask && !newTrack && doc->GetFirstFile(first) &&
        doc->UI().ShowMessage({app::UiText(IDS_ASK_ADD_TO_TRACK), app::UiText(IDS_CD_TRACK_COPY),
                               ui::MB_YESNO | ui::MB_DEFBUTTON2 | ui::MB_ICONQUESTION,
                               Owner::Of(this)}) == ui::IDNO)
      newTrack = true;
    // NewVirtualTrack fills err, which is then passed to the report in place of the document's
    // last file error.
    TKError_t err{};
    const uint64_t shownBefore = doc->UI().EngineMessagesShown();
    // The file goes into the new track or nowhere, never into the one
    // selected (a volume of 99 tracks takes no other).
    if (newTrack && !doc->NewVirtualTrack(kAudioTrackType, static_cast<uint16_t>(count + 1), false,
                                          static_cast<uint16_t>(audioPregap_), 0, &err)) {
      ReportFailure(IDS_NOT_ADDED, path, app::UiText(IDS_CD_TRACK_COPY), err, shownBefore);
      return true;
    }
  }
  // This count is taken again here because the question and the track creation above may have
  // shown messages.
  const uint64_t shown = doc->UI().EngineMessagesShown();
  if (!doc->CopyFileToImage(path))
    ReportFileFailure(IDS_NOT_ADDED, path, app::UiText(IDS_CD_TRACK_COPY), shown);
  // A new track is a new node of the tree: the volume's notice builds the
  // tree again, which shows the track's files in this list.
  if (refresh && audioTrack && newTrack)
    doc->RefreshProject(true);
  else if (refresh)
    doc->RefreshListView();
  return true;
}

// When a label is being edited, Delete works on the editor text. Otherwise the selected rows are
// removed one by one under a busy window. Only the first failure is kept and reported, after the
// refresh.
void CViewImageFileList::OnDelete() {
  CKelnDoc* doc = GetKelnDoc();
  if (!doc)
    return;
  ui::ListCtrl list = GetListCtrl();
  if (editingLabel_) {
    // Delete inside the editor edits the name, not the project.
    ui::EditCtrl edit = list.GetEditControl();
    int start = 0, end = 0;
    edit.GetSel(&start, &end);
    // With no text selected, the selection is widened to the next character. For example, with the
    // caret at 3, characters 3 to 4 are selected and cleared, as the Delete key does in a text
    // field.
    if (start == end)
      edit.SetSel(start, start + 1);
    edit.Clear();
    return;
  }
  // The entries are copied before any removal, so the loop does not depend on the rows changing
  // while it deletes.
  const std::vector<FileListSource::Entry> selected = SelectedEntries();
  if (selected.empty())
    return;
  DocumentUI& ui = doc->UI();
  const int track = doc->GetCurrentTrack();
  // The root folder of a video track is the current directory "\\".
  const bool videoRoot =
      doc->IsVideoTrack(track) && std::string(doc->GetCurrentDirectory()) == "\\";
  // Later failures neither replace the first nor stop the loop.
  bool refused = false;
  std::string failedName;
  uint64_t shownBefore = 0;
  TKError_t failure{};
  {
    auto busy = ui.ShowBusyWindow({"Filedel.avi", app::UiText(IDS_REMOVING_FILES),
                                   app::UiText(IDS_REMOVING_FILES_BUSY), false, true,
                                   kFollowSubAction, Owner::Of(this)});
    for (const FileListSource::Entry& e : selected) {
      if (busy->CancelRequested())
        break;
      // The name is compared without regard to case, so "video_ts" is also kept. Each such folder
      // is skipped and reported once, after the loop.
      if (e.directory && videoRoot && strcasecmp(e.name.c_str(), "VIDEO_TS") == 0) {
        refused = true;
        continue;
      }
      busy->SetLine(1, e.name);
      const uint64_t shown = ui.EngineMessagesShown();
      // A folder row removes its whole tree, and a file row removes one file.
      const bool removed = e.directory ? doc->DeleteTree(e.name) : doc->DeleteImageFile(e.name);
      if (!removed && failedName.empty()) {
        failedName = e.name;
        failure = doc->LastFileError();
        shownBefore = shown;
      }
    }
    // An audio track left without files goes, except the audio track of a
    // mixed-mode project.
    FileInfo_t first{};
    // The empty-track check runs even after a Cancel. Track 2 is the one kept when the project
    // type is mixed mode.
    const int32_t type = doc->GetProjectType();
    // A track that is not deleted says why itself, and stays empty.
    if (doc->IsAudioTrack(track) && !doc->GetFirstFile(first) &&
        !(track == 2 && IsMixedModeType(type)))
      (void)doc->DeleteTrack(track, true);
  }
  // The refresh comes before the messages, so the list already shows what is left when a message
  // appears.
  doc->RefreshProject(false);
  doc->RefreshListView();
  if (!failedName.empty())
    ReportFailure(IDS_NOT_REMOVED, failedName, app::UiText(IDS_REMOVING_FILES), failure,
                  shownBefore);
  if (refused)
    ui.ShowMessage({app::UiText(IDS_VIDEO_TS_NOT_DELETED), app::UiText(IDS_IMPORT_VIDEO_TS_FILES),
                    ui::MB_OK | ui::MB_ICONEXCLAMATION, Owner::Of(this)});
}

// The dialog is seeded from the first selected entry. It shows that entry's name, or the text for
// several entries when more than one is selected. The chosen owner, group and mode are then
// applied to every selected entry until Cancel. The first failure is reported after the list is
// shown again.
void CViewImageFileList::OnRockRidgeProperties() {
  CKelnDoc* doc = GetKelnDoc();
  const std::vector<FileListSource::Entry> selected = SelectedEntries();
  if (!doc || selected.empty())
    return;
  // The folder is copied before any change so the list can go back to it afterwards.
  const std::string folder = doc->GetCurrentDirectory();
  // The values shown are the first entry's own, never a cell's text.
  const FileListSource::Entry& first = selected.front();
  CUnixRRProperties dlg(this);
  dlg.SetFileInfo(selected.size() > 1 ? app::UiText(IDS_RR_MULTIPLE) : first.name, first.mode,
                  first.owner, first.group);
  if (dlg.DoModal() != ui::IDOK)
    return;
  const RockRidgeValues values = dlg.GetValues();
  DocumentUI& ui = doc->UI();
  std::string failedName;
  uint64_t shownBefore = 0;
  TKError_t failure{};
  {
    auto busy = ui.ShowBusyWindow({"fileproperties.avi", app::UiText(IDS_RR_TITLE),
                                   app::UiText(IDS_RR_CHANGING), false, true,
                                   kFollowAction | kFollowSubAction, Owner::Of(this)});
    for (const FileListSource::Entry& e : selected) {
      if (busy->CancelRequested())
        break;
      busy->SetLine(1, app::FillText(app::UiText(IDS_RR_FOR), e.name));
      // The special bits (setuid, setgid, sticky) of each entry stay its own.
      const uint32_t mode = MergeModeBits(e.mode, values.mode);
      const uint64_t shown = ui.EngineMessagesShown();
      // The recursive choice reaches the engine as 1 or 0.
      if (!doc->SetFileModeOwnerGroup(e.name, mode, values.owner, values.group,
                                      values.recursive ? 1 : 0) &&
          failedName.empty()) {
        failedName = e.name;
        failure = doc->LastFileError();
        shownBefore = shown;
      }
    }
  }
  // Back to the folder listed, which is still there.
  (void)doc->ChangeDirectory(folder);
  // The rows are rebuilt so the new mode, owner and group columns appear.
  doc->RefreshListView();
  if (!failedName.empty())
    ReportFailure(IDS_RR_NOT_CHANGED, failedName, app::UiText(IDS_RR_TITLE), failure, shownBefore);
}

}  // namespace project
