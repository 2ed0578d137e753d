// Extracting files and folder trees of the current track to the host,
// running the outside audio tools on a file, and reloading the files of
// the current folder from their sources.
#include <project/model/kelndoc.h>

#include <kelntk32/engine.h>

#include <app/common/apptexts.h>
#include <app/common/filedialogflags.h>
#include <app/common/replacequestion.h>

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include <project/model/audiotools.h>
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
  bool ReadFile(const std::string& entry, const std::string& hostFile, bool replace) override {
    TKError_t err{};
    CDiscTrackImage* track = doc_.TrackImage();
    const bool read = track && track->mf_IsValid() &&
                      track->mf_ReadFile(entry.c_str(), hostFile.c_str(), nullptr, &err,
                                         replace ? TK_WRITE_REPLACE : 0) != 0;
    if (!read)
      why_ = std::string(err.ErrorText, strnlen(err.ErrorText, sizeof err.ErrorText));
    return read;
  }
  // Why the latest read failed, in the engine's words.
  const std::string& Why() const { return why_; }

 private:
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
    reportFailure(ui_, 664, target, listing.Why());
    return false;
  }
  return true;
}

bool CKelnDoc::ExtractDirectoryTree(const std::string& folder) {
  // A folder chooser, not a file dialog: the tree goes into a folder, which
  // the user may make there and then.
  FolderChoice choice(GetUIText(IDS_RESTORE_TREE), GetUIText(IDS_RESTORE_TREE_PROMPT));
  choice.newFolder = true;
  choice.initialDir = WorkingDirectory();
  const std::string host = ui_.ChooseFolder(choice);
  if (host.empty())
    return false;
  WaitCursor wait(ui_);
  if (!MakeHostFolder(host)) {
    reportFailure(ui_, 661, host);
    return false;
  }
  if (!ChangeDirectory(folder)) {
    reportFailure(ui_, 661, host);
    return false;
  }
  const bool extracted = ExtractDirectory(host);
  // The parent of the folder just entered is always there.
  (void)ChangeDirectory("..");
  return extracted;
}

bool CKelnDoc::ExtractDirectory(const std::string& hostFolder) {
  DocumentListing listing(*this);
  // Every file of the tree is known before the first is written: one
  // question names those of the user's it would replace, and No writes
  // nothing.
  const app::ReplaceAnswer answer =
      askBeforeReplacing(ui_, PlanTree(listing, hostFolder), GetUIText(IDS_RESTORE_TREE));
  if (!answer.go)
    return false;
  const ExtractOutcome outcome = ExtractTree(listing, hostFolder, answer.taken);
  if (outcome.failure == ExtractOutcome::Folder)
    reportFailure(ui_, 661, outcome.path);
  else if (outcome.failure == ExtractOutcome::File)
    reportFailure(ui_, 664, outcome.path, listing.Why());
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
  ui_.RunProgram(path, AudioToolArguments(file, ec ? 0 : size), owner);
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
