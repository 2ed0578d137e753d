// Extracting files and folder trees of the current track to the host,
// running the outside audio tools on a file, and reloading the files of
// the current folder from their sources.
#include <project/model/kelndoc.h>

#include <app/callbacks/enginecallbacks.h>
#include <app/common/apptexts.h>
#include <app/shellutil/extappl.h>
#include <app/shellutil/kelnfiledialog.h>
#include <kelnui/wintypes.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include <project/model/audiotools.h>
#include <project/model/documentmessages.h>
#include <project/model/filedialogs.h>
#include <project/model/projectmodelids.h>
#include <project/model/treeextractor.h>
#include <project/model/waitcursor.h>

namespace project {

namespace {

constexpr unsigned kPathMustExist = 0x800;
constexpr unsigned kNoReadOnlyReturn = 0x8000;
constexpr unsigned kNoChangeDir = 0x8;

// The engine's side of an extraction: the document's current track.
class DocumentListing : public TrackListing {
 public:
  DocumentListing(CKelnDoc& doc) : doc_(doc) {}
  bool ChangeDirectory(const std::string& path) override { return doc_.ChangeDirectory(path); }
  bool GetFirstFile(FileInfo_t& info) override { return doc_.GetFirstFile(info); }
  bool GetNextFile(FileInfo_t& info) override { return doc_.GetNextFile(info); }
  bool ReadFile(const std::string& entry, const std::string& hostFile) override {
    TKError_t err{};
    CDiscTrackImage* track = doc_.TrackImage();
    return track && track->mf_IsValid() &&
           track->mf_ReadFile(entry.c_str(), hostFile.c_str(), nullptr, &err) != 0;
  }

 private:
  CKelnDoc& doc_;
};

void reportFailure(int textId, const std::string& path) {
  const std::string text = app::FillText(GetUIText(textId), path);
  if (app::EngineCallbacks* c = app::EngineCallbacks::Current())
    c->MessageDialog(text.c_str(), 3, 2, nullptr);
}

bool isLink(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The host file or folder an entry is restored to; empty when cancelled.
std::string chooseRestoreTarget(bool folder, const std::string& name, const std::string& start) {
  unsigned flags = app::OFN_HIDEREADONLY | kPathMustExist | kNoReadOnlyReturn;
  if (folder)
    flags |= kNoChangeDir;
  app::CKelnFileDialog dialog(folder, GetUIText(folder ? IDS_RESTORE_TREE : IDS_RESTORE_FILE),
                              GetUIText(IDS_CREATE_IN), GetUIText(IDS_CREATE_BUTTON), nullptr, "|",
                              name, {}, flags);
  dialog.SetFilterIndex(1);
  dialog.SetInitialDir(start);
  return dialog.DoModal() == ui::IDOK ? dialog.GetPathName() : std::string();
}

}  // namespace

bool CKelnDoc::ExtractFile(const std::string& entry) {
  const std::string target = chooseRestoreTarget(false, entry, WorkingDirectory());
  if (target.empty())
    return false;
  WaitCursor wait;
  // Even where the user chose the name, a link there is not written through.
  DocumentListing listing(*this);
  if (isLink(target) || !listing.ReadFile(entry, target)) {
    reportFailure(IDS_CANNOT_RESTORE_FILE, target);
    return false;
  }
  return true;
}

bool CKelnDoc::ExtractDirectoryTree(const std::string& folder) {
  const std::string host = chooseRestoreTarget(true, folder, WorkingDirectory());
  if (host.empty())
    return false;
  WaitCursor wait;
  if (!MakeHostFolder(host)) {
    reportFailure(IDS_CANNOT_CREATE_FOLDER, host);
    return false;
  }
  if (!ChangeDirectory(folder))
    return false;
  const bool extracted = ExtractDirectory(host);
  ChangeDirectory("..");
  return extracted;
}

bool CKelnDoc::ExtractDirectory(const std::string& hostFolder) {
  DocumentListing listing(*this);
  const ExtractOutcome outcome = ExtractTree(listing, hostFolder);
  if (outcome.failure == ExtractOutcome::Folder)
    reportFailure(IDS_CANNOT_CREATE_FOLDER, outcome.path);
  else if (outcome.failure == ExtractOutcome::File)
    reportFailure(IDS_CANNOT_RESTORE_FILE, outcome.path);
  return outcome.ok();
}

bool CKelnDoc::IsAudioToolAvailable(int tool) const {
  const std::string path = AudioToolPath(host_.ProgramFolder(), tool);
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

void CKelnDoc::RunAudioTool(int tool, const std::string& file, ui::Wnd* owner) {
  const std::string path = AudioToolPath(host_.ProgramFolder(), tool);
  if (path.empty() || file.empty() || !IsAudioToolAvailable(tool))
    return;
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(file, ec);
  m_pAudioTool.reset();
  m_pAudioTool = std::make_unique<app::CExtAppl>(owner);
  m_pAudioTool->Run(path, AudioToolArguments(file, ec ? 0 : size));
}

std::vector<std::string> CKelnDoc::ReloadDirectoryFiles() {
  struct Entry {
    std::string name;
    std::string source;
  };
  std::vector<Entry> entries;
  FileInfo_t info{};
  for (bool more = GetFirstFile(info); more; more = GetNextFile(info)) {
    if (!info.IsDirectory)
      entries.push_back(
          {EntryName(info), std::string(info.SourcePath, strnlen(info.SourcePath, 1025))});
  }
  std::vector<std::string> notReloaded;
  for (const Entry& e : entries) {
    std::error_code ec;
    // Deleting an entry whose source is gone would lose it for good.
    if (!std::filesystem::is_regular_file(e.source, ec) || !DeleteImageFile(e.name) ||
        !CopyFileToImage(e.source))
      notReloaded.push_back(e.name);
  }
  return notReloaded;
}

}  // namespace project
