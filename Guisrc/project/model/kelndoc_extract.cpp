// Extracting files and folder trees of the current track to the host,
// running the outside audio tools on a file, and reloading the files of
// the current folder from their sources.
#include <project/model/kelndoc.h>

#include <kelntk32/engine.h>
#include <kelntk32/errors.h>

#include <app/common/apptexts.h>
#include <app/common/filedialogflags.h>
#include <app/common/replacequestion.h>

#include <kelnaw32/treefolder.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include <project/model/audiotools.h>
#include <project/model/entrynames.h>
#include <project/model/filedialogs.h>
#include <project/model/projectmodelids.h>
#include <project/model/treeextractor.h>

namespace project {

namespace {

// The engine's side of an extraction: the document's current track.
class DocumentListing : public TrackListing {
 public:
  DocumentListing(CKelnDoc& doc) : doc_(doc) {}
  bool ChangeDirectory(const std::string& path) override { return doc_.ChangeDirectory(path); }
  bool GetFirstFile(FileInfo_t& info) override { return doc_.GetFirstFile(info); }
  bool GetNextFile(FileInfo_t& info) override { return doc_.GetNextFile(info); }
  bool ReadFile(const std::string& entry, const std::string& hostFile, bool replace) {
    TKError_t err{};
    CDiscTrackImage* track = doc_.TrackImage();
    return Kept(track && track->mf_IsValid() &&
                    track->mf_ReadFile(entry.c_str(), hostFile.c_str(), nullptr, &err,
                                       replace ? TK_WRITE_REPLACE : 0) != 0,
                err);
  }
  bool ReadFile(const std::string& entry, const keln::TreeFolder& folder, const std::string& name,
                bool replace) override {
    TKError_t err{};
    CDiscTrackImage* track = doc_.TrackImage();
    return Kept(track && track->mf_IsValid() &&
                    track->mf_ReadFileAt(entry.c_str(), folder.fd(), name.c_str(), nullptr, &err,
                                         replace ? TK_WRITE_REPLACE : 0) != 0,
                err);
  }
  // Why the latest read failed, in the engine's words.
  const std::string& Why() const { return why_; }

 private:
  bool Kept(bool read, const TKError_t& err) {
    if (!read)
      why_ = std::string(err.ErrorText, strnlen(err.ErrorText, sizeof err.ErrorText));
    return read;
  }

  CKelnDoc& doc_;
  std::string why_;
};

// Shown as the engine shows its own failures, with the engine's reason.
void reportFailure(DocumentUI& documentUi, int textId, const std::string& path,
                   const std::string& why = {}) {
  std::string text = app::FillText(GetUIText(textId), path);
  if (!why.empty())
    text += "\n\n" + why;
  documentUi.EngineMessage(text, 3, 2);
}

// One question, captioned with the command, before files the user has are
// replaced; only their regular files are asked about (a link or a folder
// in the way is never replaced, and its restore fails by name).
app::ReplaceAnswer askBeforeReplacing(DocumentUI& documentUi, const std::vector<std::string>& files,
                                      const std::string& caption) {
  std::vector<std::string> plain;
  for (const std::string& file : files)
    if (keln::nameUse(file) == keln::NameUse::RegularFile)
      plain.push_back(file);
  return app::AskBeforeReplacing(plain, [&](const std::string& question) {
    return documentUi.ShowMessage({question, caption, app::kReplaceQuestionType});
  });
}

// The host file an entry is restored to; empty when cancelled. The chooser
// asks nothing: the question comes once the name is known.
std::string chooseRestoreFile(DocumentUI& documentUi, const std::string& name,
                              const std::string& start) {
  FileChoice choice;
  choice.open = false;
  choice.title = GetUIText(IDS_RESTORE_FILE);
  choice.locationLabel = GetUIText(IDS_CREATE_IN);
  choice.acceptLabel = GetUIText(IDS_CREATE_BUTTON);
  choice.filter = "|";
  choice.fileName = name;
  choice.initialDir = start;
  choice.flags = app::OFN_HIDEREADONLY | app::OFN_PATHMUSTEXIST | app::OFN_NOREADONLYRETURN;
  choice.filterIndex = 1;
  const FileAnswer answer = documentUi.ChooseFiles(choice);
  return answer.paths.empty() ? std::string() : answer.paths.front();
}

// The name of a track folder ("DOCS", "\\A\\DOCS\\"): its last part; empty
// for the root.
std::string TrackFolderName(const std::string& folder) {
  std::string name = folder;
  while (!name.empty() && name.back() == '\\')
    name.pop_back();
  return name.substr(name.find_last_of('\\') + 1);
}

}  // namespace

bool CKelnDoc::ExtractFile(const std::string& entry) {
  const std::string target = chooseRestoreFile(ui_, entry, WorkingDirectory());
  if (target.empty())
    return false;
  const app::ReplaceAnswer answer = askBeforeReplacing(ui_, {target}, GetUIText(IDS_RESTORE_FILE));
  if (!answer.go)
    return false;
  WaitCursor wait(ui_);
  // Even where the user chose the name, a link there is not written through.
  DocumentListing listing(*this);
  if (!listing.ReadFile(entry, target, answer.Agreed(target))) {
    reportFailure(ui_, IDS_CANNOT_RESTORE_FILE, target, listing.Why());
    return false;
  }
  return true;
}

bool CKelnDoc::ExtractDirectoryTree(const std::string& folder) {
  // A folder chooser, not a file dialog: the tree goes into a folder of its
  // name made inside the folder chosen, which the user may make there and
  // then.
  FolderChoice choice(GetUIText(IDS_RESTORE_TREE), GetUIText(IDS_RESTORE_TREE_PROMPT));
  choice.newFolder = true;
  choice.initialDir = WorkingDirectory();
  const std::string chosen = ui_.ChooseFolder(choice);
  if (chosen.empty())
    return false;
  WaitCursor wait(ui_);
  const std::string name = TrackFolderName(folder);
  const std::string back = GetCurrentDirectory();
  if (!ChangeDirectory(folder)) {
    reportFailure(ui_, IDS_CANNOT_OPEN_TRACK_FOLDER, folder);
    return false;
  }
  // The folder chosen is the user's, as the chooser gave it; the folder of
  // the tree's name is made in it and entered without following a link.
  // The root of a track has no name: its tree goes into the folder chosen.
  keln::TreeFolder parent;
  keln::TreeFolder host;
  const std::string hostPath =
      name.empty() ? chosen : (std::filesystem::path(chosen) / name).string();
  bool entered = parent.open(chosen) ||
                 (errno == ENOENT && ::mkdir(chosen.c_str(), 0777) == 0 && parent.open(chosen));
  if (entered && name.empty())
    host = std::move(parent);
  else if (entered)
    entered = IsSafeEntryName(name) && parent.enter(name, true, host);
  bool extracted = false;
  if (!entered)
    reportFailure(ui_, IDS_CANNOT_CREATE_FOLDER, hostPath);
  else
    extracted = ExtractInto(host);
  // The folder we came from is still there.
  (void)ChangeDirectory(back);
  return extracted;
}

bool CKelnDoc::ExtractDirectory(const std::string& hostFolder) {
  keln::TreeFolder host;
  if (!host.open(hostFolder)) {
    reportFailure(ui_, IDS_CANNOT_CREATE_FOLDER, hostFolder);
    return false;
  }
  return ExtractInto(host);
}

bool CKelnDoc::ExtractInto(const keln::TreeFolder& host) {
  DocumentListing listing(*this);
  // Every file of the tree is known before the first is written: one
  // question names those of the user's it would replace, and No writes
  // nothing.
  const app::ReplaceAnswer answer =
      askBeforeReplacing(ui_, PlanTree(listing, host.path().string()), GetUIText(IDS_RESTORE_TREE));
  if (!answer.go)
    return false;
  const ExtractOutcome outcome = ExtractTree(listing, host, answer.taken);
  if (outcome.failure == ExtractOutcome::Folder)
    reportFailure(ui_, IDS_CANNOT_CREATE_FOLDER, outcome.path);
  else if (outcome.failure == ExtractOutcome::File)
    reportFailure(ui_, IDS_CANNOT_RESTORE_FILE, outcome.path, listing.Why());
  return outcome.ok();
}

bool CKelnDoc::IsAudioToolAvailable(int tool) const {
  const std::string path = AudioToolPath(host_.ProgramFolder(), tool);
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

void CKelnDoc::RunAudioTool(int tool, const std::string& file, const Owner& owner) {
  const std::string path = AudioToolPath(host_.ProgramFolder(), tool);
  if (path.empty() || file.empty() || !IsAudioToolAvailable(tool))
    return;
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(file, ec);
  // A tool that cannot be started is told to the user by RunProgram itself.
  (void)ui_.RunProgram(path, AudioToolArguments(file, ec ? 0 : size), owner);
}

bool CKelnDoc::ReloadEntry(const std::string& name, const std::string& source) {
  // An entry steps aside under a name of its own ("KELN0000.OLD") that no
  // entry holds yet; empty when none could be found or the engine refused.
  const auto stepAside = [this](const std::string& entry) {
    for (int n = 0; n < 100; ++n) {
      char candidate[24];
      std::snprintf(candidate, sizeof candidate, "KELN%04d.OLD", n);
      if (RenameImageFile(entry, candidate))
        return std::string(candidate);
      if (LastFileError().ErrorCode != TK_ERR_NAME_EXISTS)
        break;
    }
    return std::string();
  };
  const auto names = [this] {
    std::set<std::string> listed;
    FileInfo_t info{};
    for (bool more = GetFirstFile(info); more; more = GetNextFile(info))
      listed.insert(EntryName(info));
    return listed;
  };
  // The entry goes only once its new copy is in under the entry's own name:
  // a copy the engine refuses (audio longer than a disc holds, a file that
  // is no longer audio) leaves the entry as it was.
  const std::string aside = stepAside(name);
  if (aside.empty())
    return false;
  // The copy takes its source's name, which the user may have changed on
  // the entry; an entry of another source holding that name steps aside
  // for it meanwhile.
  const std::string sourceName = std::filesystem::path(source).filename().string();
  std::set<std::string> before = names();
  const std::string holder =
      sourceName != name && before.count(sourceName) ? stepAside(sourceName) : std::string();
  if (!holder.empty())
    before = names();
  std::string copy;
  if (CopyFileToImage(source))
    for (const std::string& listed : names())
      if (!before.count(listed))
        copy = listed;
  const bool renamed = !copy.empty() && (copy == name || RenameImageFile(copy, name));
  // A copy that cannot take the entry's name goes again, and the entry
  // stays as it was; a copy the engine keeps all the same is one more entry
  // the user sees, beside the one reported as not reloaded.
  if (!copy.empty() && !renamed)
    (void)DeleteImageFile(copy);
  // The names below were held a moment ago and nothing has taken them
  // since; should the engine refuse them all the same, the entries stay in
  // the folder under their aside names, and the entry is reported as not
  // reloaded.
  if (!holder.empty())
    (void)RenameImageFile(holder, sourceName);
  if (renamed)
    return DeleteImageFile(aside);
  (void)RenameImageFile(aside, name);
  return false;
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
    if (!std::filesystem::is_regular_file(e.source, ec) || !ReloadEntry(e.name, e.source))
      notReloaded.push_back(e.name);
  }
  return notReloaded;
}

}  // namespace project
