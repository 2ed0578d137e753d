#pragma once
// CKelnDoc: the project document. It stands for the engine volume that is
// open as the project and is the one owner of its toolkit objects: the
// volume (CDiscSession) and its current track (CDiscTrackImage). It keeps
// copies of the engine's records about both, derives from them the project
// type, the medium class and the size that the rest of the program shows,
// and creates, opens, appends, verifies, converts and closes volumes.
//
// Every operation runs on the GUI thread. Long engine calls run inside a
// busy or progress window (the main window disabled, restored on every way
// out). The document opens no window itself: questions, choices, busy
// windows and outside programs go through its DocumentUI, its own dialogs
// through the dialog factories, the application's values through the host.
// Views learn what changed as the document's observers. Nothing is stored
// through the document framework: the engine keeps the volume in its file.
// A result that says whether an operation succeeded is [[nodiscard]]: a
// caller acts on a failure or says beside the call why it need not.
#include <kelnapi/discsession.h>
#include <kelnapi/disctrackimage.h>
#include <kelntk32/records.h>
#include <kelnui/document.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <project/model/documentdialogs.h>
#include <project/model/documenthost.h>
#include <project/model/documentmessages.h>
#include <project/model/documentobserver.h>
#include <project/model/documentui.h>
#include <project/model/projectrules.h>

class CKELNApi;
class CRecorder;

namespace keln {
class TreeFolder;
}

namespace project {

class CKelnDoc : public ui::Document {
 public:
  // The host and the UI must outlive the document.
  CKelnDoc(DocumentHost& host, DocumentUI& ui, DocumentDialogs dialogs = {});
  ~CKelnDoc() override;

  // ---- the document framework
  bool OnNewDocument() override;
  void OnCloseDocument() override;
  // Reads and writes nothing: the engine keeps the volume.
  void Serialize() {}

  // ---- refresh
  // Re-reads the volume, derives the project values and refreshes the
  // project bar; with `tree`, the observers are told the volume changed.
  void RefreshProject(bool tree);
  // Re-reads the current track and refines the project type.
  void RefreshTrackInfo();
  void SetDefaultTrackType(int32_t projectType);
  void ClearVolumeInfo();
  void ClearTrackInfo();
  void ClearTrackParams();
  void RefreshProjectBar();
  // Tell the observers that the volume changed (its tree of tracks and
  // folders is shown again), or that the entries of the current folder did.
  void RefreshTreeView();
  void RefreshListView();
  // Asks the views to show track `track` (from 1) and, when `child` is
  // given, the folder of that name in its root.
  void ShowTrack(int track, const std::string& child = {});
  // Views register themselves and unregister before they go; the document
  // owns none.
  void AddObserver(DocumentObserver& observer) { observers_.Add(observer); }
  void RemoveObserver(DocumentObserver& observer) { observers_.Remove(observer); }

  // ---- creating and opening (the results say whether the volume is open)
  [[nodiscard]] bool NewProject(std::string& volumePath);
  [[nodiscard]] bool NewVolume(int32_t projectType, std::string& volumePath);
  [[nodiscard]] bool NewVideoProject(bool dvd, const std::string& folder,
                                     const std::string& volumePath, const std::string& capacity);
  [[nodiscard]] bool OpenProjectFile(const std::string& volumePath);
  [[nodiscard]] bool OpenVolume(int32_t projectType, const std::string& volumePath);
  [[nodiscard]] bool OpenExternalImageWithDialog(std::string& wrapperPath, std::string& imagePath,
                                                 std::string& description);
  [[nodiscard]] bool OpenExternalImage(const std::string& imagePath, std::string& description,
                                       std::string& wrapperPath);
  [[nodiscard]] bool AppendToVolume(CRecorder* recorder);
  [[nodiscard]] bool AppendSession();
  [[nodiscard]] bool OpenFixedPacketVolume(CRecorder* lockedRecorder);
  [[nodiscard]] bool NewFixedPacketVolume();

  // ---- finishing and closing
  void CloseCurrentVolume();
  // Saves and closes the volume; a failed save is shown. The toolkit
  // objects are gone afterwards.
  void CloseVolume(int32_t projectType);
  [[nodiscard]] bool ConfirmCloseProject(int32_t projectType);
  [[nodiscard]] bool EndIncrementalWriting();
  [[nodiscard]] bool VerifyVolume();
  [[nodiscard]] bool ConvertVolumeToPhysical();
  [[nodiscard]] bool RemindLayerBreak();
  [[nodiscard]] bool ShowVolumeProperties(bool layerBreakFirst);
  [[nodiscard]] bool ShowTrackProperties(int32_t trackType, bool settingsPages);

  // ---- queries on the volume
  const char* GetVolumeName() const { return m_VolumeInfo.VolumeName; }
  bool GetVolumeInfo(CurVolumeInfo_t& info) const;
  uint16_t GetSessionNumber() const;
  uint16_t GetTrackCount() const { return m_VolumeInfo.TrackCount; }
  // The type of track `track` (from 1); 0 (unknown) outside the volume.
  int32_t GetTrackType(int track) const;
  bool IsVideoTrack(int track) const;
  bool IsVCDTrack(int track) const;
  bool IsAudioTrack(int track) const;
  // The engine's working folder joined with the volume name.
  std::string GetVolumePath() const;
  uint32_t GetVolumeWriteMethod();
  bool UsesOfflineFormatting() const { return m_bOfflineFormatting; }
  // Keeps whether the open volume is larger than its medium, as the views
  // last found it; true only when it has just become so, so that the user
  // is warned once each time it happens (a volume opened overfull counts).
  [[nodiscard]] bool BecameOverfull(bool overfull);
  uint32_t GetMediumCapacity() const { return m_nMediumCapacity; }
  // The open volume's information read from the engine each time: the
  // cached one (GetVolumeInfo) is as old as the last refresh of the
  // project, and a move, a pause or a file changes the volume without one.
  // Nothing while no volume is open.
  std::optional<CurVolumeInfo_t> ReadCurrentVolumeInfo();
  // The free space of the open volume, from ReadCurrentVolumeInfo.
  std::optional<FreeSpace> ReadFreeSpace();

  // ---- queries on the current track
  uint16_t GetCurrentTrack() const { return m_TrackInfo.TrackNumber; }
  bool GetTrackInfo(CurTrackInfo_t& info) const;
  bool GetTrackParams(TrackParams_t& params) const;
  [[nodiscard]] bool SetTrackParams(const TrackParams_t& params);
  // `error` (may be null) receives the engine's reason of a refusal.
  [[nodiscard]] bool SetTrackVolumeIdentifier(const std::string& text, TKError_t* error = nullptr);
  bool IsVirtualTrack() const { return (m_TrackInfo.TrackFlags & 1u) != 0; }
  uint32_t GetCachedTrackWriteKind() const { return m_TrackInfo.WriteKind; }
  uint32_t GetCurrentTrackWriteKind();
  bool IsPacketWrittenTrack();
  bool IsUDFTrack() const;
  bool IsPureUDFTrack() const;
  bool UsesJolietNames();

  // ---- tracks (kelndoc_tracks.cpp, kelndoc_trackmove.cpp, kelndoc_audiotrack.cpp)
  // `error` (may be null) receives the engine's reason of a refusal.
  [[nodiscard]] bool NewVirtualTrack(int32_t trackType, uint16_t position, bool tree,
                                     uint16_t pauseFrames, uint32_t options,
                                     TKError_t* error = nullptr);
  [[nodiscard]] bool NewExternalTrack(const std::string& imageFile, int32_t trackType, int a,
                                      int unit, int c, uint32_t d, uint32_t e, bool tree);
  [[nodiscard]] bool OpenTrack(int track);
  // Each says how it ended: a line in the log either way, and the engine's
  // reason of a failure in a box unless the engine showed it already.
  [[nodiscard]] bool VerifyCurrentTrack();
  [[nodiscard]] bool ConvertCurrentTrackToPhysical(const std::string& targetFile, int a, uint16_t b,
                                                   uint16_t c, uint16_t d, int e, int f);
  // Asks first where the volume's type would change; false when declined,
  // or refused (which is shown with the engine's reason).
  [[nodiscard]] bool DeleteTrack(int track, bool tree);
  // False for a track that cannot be cleared (a Video CD track, a track
  // of one image file); a refusal of the engine is shown with its reason.
  [[nodiscard]] bool ClearTrackContents(int track);
  // Moves audio track `from` to position `to` (counted before the move)
  // with its files, ISRC, pause and CD-Text. Checks every source file
  // before anything is deleted; false (and the volume as it was) when one
  // is missing or the track cannot be read. Whatever stops it, or what it
  // could not take along, is shown with its reason.
  [[nodiscard]] bool MoveAudioTrack(int from, int to, bool refresh);
  // Asks for the kind of track and, for an audio track, its file; the
  // file chooser belongs to `parent`.
  void CreateTrack(const Owner& parent);
  // False when nothing was added: declined, no folder, or a failed copy or
  // conversion (the track made for it removed again); a failure is shown
  // with its reason, a declined question is not. The busy window (may
  // be null) shows the steps and the conversion's percentage, and its
  // Cancel stops the conversion.
  [[nodiscard]] bool AddAudioTrackFromFile(const std::string& file, BusyWindow* busy, bool convert,
                                           bool keepCurrentTrack, bool ask);
  // 0 accepted, 1 refused by the engine, 2 not an audio track, 3 cancelled or
  // empty, 4 unreadable. With `refresh` an accepted ISRC is a Track notice.
  int SetTrackISRC(int track, bool refresh);
  // 0 accepted, 2 refused by the engine, 3 not an audio track, 4 cancelled,
  // 5 unreadable. With `refresh` a written pause (0 or 2) is a Track notice.
  int SetTrackPause(int track, bool refresh);
  // -1 asks for the pause.
  void SetPauseOfAllTracks(int pauseFrames);
  // `error` (may be null) receives the engine's reason of a failure.
  [[nodiscard]] bool GetCDText(TKCDTextDiscInfo_t& block, TKError_t* error = nullptr);
  // The CD-Text editor on track n (0 the disc); true when the edited texts
  // were stored. A project without CD-Text says so and answers false.
  [[nodiscard]] bool EditCDText(int track);
  [[nodiscard]] bool AddCDText(const TKCDTextDiscInfo_t& block, TKError_t* error = nullptr);
  std::string MakeWaveFileName(bool unique, const std::string& source, const std::string& extension,
                               const std::string& folder) const;

  // ---- files and folders of the current track (kelndoc_files.cpp)
  // The engine's error of the last of these calls that failed: copying,
  // deleting, renaming, making a folder, changing Rock Ridge values.
  const TKError_t& LastFileError() const { return m_LastFileError; }
  const char* GetCurrentDirectory();
  [[nodiscard]] bool ChangeDirectory(const std::string& path);
  [[nodiscard]] bool GetFirstFile(FileInfo_t& info);
  [[nodiscard]] bool GetNextFile(FileInfo_t& info);
  [[nodiscard]] bool CopyFileToImage(const std::string& hostFile);
  [[nodiscard]] bool CopyTreeToImage(const std::string& hostFolder, const std::string& target);
  [[nodiscard]] bool DeleteTree(const std::string& folder);
  [[nodiscard]] bool DeleteImageFile(const std::string& name);
  // A new name that is not one plain entry name (IsNewEntryName) is refused
  // before the engine is asked.
  [[nodiscard]] bool RenameImageFile(const std::string& oldName, const std::string& newName);
  [[nodiscard]] bool NewDirectory(const std::string& name);
  // Tries all three; true only when all three succeed.
  [[nodiscard]] bool SetFileModeOwnerGroup(const std::string& name, uint32_t mode, int owner,
                                           int group, int flag);
  [[nodiscard]] bool SetActiveFileSystems(int a, int b, int c);
  [[nodiscard]] bool ConvertMP3ToWav(const std::string& source, const std::string& target);
  bool IsImageDirectoryEmpty(const std::string& folder);
  bool HasRockRidge() const { return m_TrackInfo.RockRidge != 0; }
  [[nodiscard]] bool GetTrackFileEntry(std::string& entry) const;

  // ---- extraction, audio tools and reload (kelndoc_extract.cpp)
  // False when the file dialog was cancelled or the file could not be made.
  [[nodiscard]] bool ExtractFile(const std::string& entry);
  [[nodiscard]] bool ExtractDirectoryTree(const std::string& folder);
  // The current folder, recursively, into `hostFolder`; names that would
  // leave it are refused, symbolic links never followed.
  [[nodiscard]] bool ExtractDirectory(const std::string& hostFolder);
  // The same into a host folder held open; its folders are entered by
  // descriptor, so a link put in place of one meanwhile moves no write.
  [[nodiscard]] bool ExtractInto(const keln::TreeFolder& host);
  // Whether tool 1 to 3 is in the program folder; its commands follow it.
  bool IsAudioToolAvailable(int tool) const;
  // Runs the tool on the file and returns when it has ended; `owner` is
  // told of the end.
  void RunAudioTool(int tool, const std::string& file, const Owner& owner);
  // Copies the entries of the current folder again from their sources. An
  // entry is replaced only once its new copy is in: one whose source is
  // gone, or whose new copy the engine refuses, is kept as it is, and the
  // names of those are returned.
  [[nodiscard]] std::vector<std::string> ReloadDirectoryFiles();

  // ---- VIDEO_TS and AUDIO_TS (kelndoc_import.cpp)
  // An empty folder is asked for; questions and windows belong to `owner`.
  [[nodiscard]] bool ImportVideoTS(const std::string& folder, const Owner& owner, bool clear);
  [[nodiscard]] bool ImportAudioTS(const std::string& folder, const Owner& owner);
  [[nodiscard]] bool ImportTSDirectory(const std::string& folder, bool video, TKError_t* err);

  // ---- project values of the application
  int32_t GetProjectType() const { return host_.GetProjectType(); }
  void SetProjectType(int32_t type) { host_.SetProjectType(type); }
  bool IsProjectOpen() const { return host_.IsProjectOpen(); }
  void SetProjectOpen(bool open) { host_.SetProjectOpen(open); }
  int32_t GetMediaClass() const { return host_.GetMediaClass(); }
  void SetMediaClass(int32_t mediaClass) { host_.SetMediaClass(mediaClass); }
  bool IsCDMedium() const { return GetMediaClass() == 1; }
  bool IsDVDMedium() const { return GetMediaClass() == 2; }
  bool IsHDDVDMedium() const { return GetMediaClass() == 3; }
  bool IsBDMedium() const { return GetMediaClass() == 4; }
  int32_t GetVolumeMinutes() const { return host_.GetVolumeMinutes(); }
  void SetVolumeMinutes(int32_t minutes) { host_.SetVolumeMinutes(minutes); }
  std::string GetExtImagePath() const { return host_.GetExtImagePath(); }
  void SetExtImagePath(const std::string& path) { host_.SetExtImagePath(path); }
  int32_t GetExtImageType() const { return host_.GetExtImageType(); }
  void SetExtImageType(int32_t type) { host_.SetExtImageType(type); }
  bool IsMixedModeProject() const;
  DocumentSettings Settings() const { return host_.Settings(); }

  // ---- the document's own state
  int32_t DocumentProjectType() const { return m_nProjectType; }
  int32_t DefaultTrackType() const { return m_nDefaultTrackType; }
  CDiscSession* Session() const { return m_pSession.get(); }
  CDiscTrackImage* TrackImage() const { return m_pTrackImage.get(); }
  CRecorder* LockedRecorder() const { return m_pLockedRecorder; }
  bool VideoTSImportArmed() const { return m_bVideoTSImportArmed; }
  DocumentDialogs& Dialogs() { return dialogs_; }
  // What the document asks and shows through; its views ask and show
  // through the same.
  DocumentUI& UI() const { return ui_; }

 private:
  void BuildCommandMap();
  void OnUpdateVolumeOperation(ui::CmdUI& cmd);
  void OnUpdateRun(ui::CmdUI& cmd);
  void OnUpdateProjectSettings(ui::CmdUI& cmd);
  void OnVerifyVolume();
  void OnConvertVolumeToPhysical();
  void OnImportVideoTS();
  void OnImportAudioTS();
  void OnUpdateImportVideoTS(ui::CmdUI& cmd);
  void OnUpdateImportAudioTS(ui::CmdUI& cmd);
  // Whether the current track holds nothing but empty VIDEO_TS and AUDIO_TS
  // folders (or nothing at all); the current folder stays.
  bool HoldsOnlyEmptyDvdFolders();
  [[nodiscard]] bool ImportTS(bool video, const std::string& folder, const Owner& owner,
                              bool clear);
  // The end of a verify or conversion of the current track: a log line,
  // and a failure's reason through `report`.
  void ReportTrackOutcome(bool done, int doneLine, int failedLine, const TKError_t& err,
                          const EngineFailureReport& report, const std::string& caption);
  // Deletes a track without the questions of DeleteTrack, for undoing
  // what an operation made; `error` (may be null) receives the reason.
  [[nodiscard]] bool RemoveTrack(int track, bool tree = false, TKError_t* error = nullptr);
  // A track operation that did not get done: the sentence `textId` about
  // track `track` and the reason, unless the engine showed a message of its
  // own since `messagesBefore`.
  void ReportTrackFailure(int textId, int track, const std::string& reason,
                          uint64_t messagesBefore);
  // The engine keeps every track's CD-Text entry with its track as tracks
  // come and go; a track that a move or a clear deletes and makes again
  // gets its own entry back from the session's block as read before
  // (`before`, from ReadSessionCDText): entry `from` there, `to` now. This
  // goes past the project type, as a mixed-mode volume keeps the texts of
  // the audio CD it was and may be again.
  std::unique_ptr<TKCDTextDiscInfo_t> ReadSessionCDText();
  [[nodiscard]] bool RestoreCDTextEntry(const TKCDTextDiscInfo_t& before, int from, int to);
  // The track an added audio file goes into: the empty audio track 2, or a
  // new one at the end (track 0 when none could be made).
  struct AudioTrackTarget {
    int track = 0;
    bool created = false;
  };
  // `err` receives the engine's reason when no track could be made.
  AudioTrackTarget TrackForAudioFile(uint16_t pauseFrames, TKError_t& err);
  // Opens track n for a change that only an audio track takes and reads its
  // parameters, telling the user when it is not one or cannot be read.
  enum class AudioTrackOpening { Opened, NotAudio, Unreadable };
  AudioTrackOpening OpenAudioTrack(int track, int notAudioText, int caption, TrackParams_t& params);
  // Writes the current track's parameters and reads back what the engine
  // kept; false when they cannot be read back.
  [[nodiscard]] bool WriteTrackParams(const TrackParams_t& params, TrackParams_t& kept);
  // Runs a file call of the current track, keeping its error; false
  // without a valid track.
  [[nodiscard]] bool FileCall(const std::function<int(TKError_t*)>& call);
  // Keeps a refusal of `name` as the last file error; false.
  [[nodiscard]] bool RefuseName(const std::string& name);
  // Copies the entry `name` of the current folder again from `source`; the
  // entry stays as it was unless its new copy is in.
  [[nodiscard]] bool ReloadEntry(const std::string& name, const std::string& source);

  // Reads the volume information into `info` inside the command-mode
  // bracket; false when the engine cannot give it.
  [[nodiscard]] bool ReadVolumeInfo(CurVolumeInfo_t& info, uint16_t extraBits);
  [[nodiscard]] bool NewVirtualAudioTrack(uint16_t position, uint16_t pauseFrames, TKError_t& err);
  // Closing deletes the toolkit objects; the next create or open makes
  // new ones.
  void EnsureToolkitObjects();
  void ReleaseLockedRecorder();
  std::string WorkingDirectory() const;
  [[nodiscard]] bool CreateWrapperVolume(const std::string& imagePath, ExtVolInfo& answer,
                                         std::string& description, std::string& wrapperPath);

  DocumentHost& host_;
  DocumentUI& ui_;
  DocumentDialogs dialogs_;
  DocumentObservers observers_;
  int32_t m_nProjectType = 12;
  CKELNApi* m_pApi;
  std::unique_ptr<CDiscSession> m_pSession;
  std::unique_ptr<CDiscTrackImage> m_pTrackImage;
  CurVolumeInfo_t m_VolumeInfo{};
  TKTDirInfo_t m_TrackDir{};
  CurTrackInfo_t m_TrackInfo{};
  TrackParams_t m_TrackParams{};
  bool m_bVideoTSImportArmed = true;
  int32_t m_nDefaultTrackType = 2;
  CRecorder* m_pLockedRecorder = nullptr;
  uint32_t m_nMediumCapacity = 0;
  bool m_bOfflineFormatting = false;
  bool m_bOverfull = false;
  char m_szDirBuffer[sizeof(CurTrackInfo_t::CurrentDirectory)] = {};
  TKError_t m_LastFileError{};
};

}  // namespace project
