// Any bytes as a note of temporary files, which the start-up sweep reads
// from the user's state folder: first its text alone, then as the path of a
// note inside a scratch tree, through the whole sweep. A note is followed
// only to one of the program's own temporary forms by a plain absolute path,
// and the sweep never removes what lies beyond a link or "..".
#include "scratch.h"

#include <kelnaw32/leftovernote.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

void checkText(std::string_view text) {
  keln::NotedLeftover noted;
  std::string why;
  if (!keln::readLeftoverNote(text, noted, why)) {
    if (!why.empty() && noted.path.empty())
      __builtin_trap();
    return;
  }
  const std::string path = noted.path.string();
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos)
    __builtin_trap();
  for (std::size_t at = 1; at <= path.size();) {
    const std::size_t slash = std::min(path.find('/', at), path.size());
    const std::string_view part = std::string_view(path).substr(at, slash - at);
    if (part.empty() || part == "." || part == "..")
      __builtin_trap();
    at = slash + 1;
  }
  const std::string name = noted.path.filename().string();
  bool known = false;
  for (const char* start : {".keln-", ".ddp-part-", "keln-track-", ".track"})
    known = known || name.rfind(start, 0) == 0;
  if (!known)
    __builtin_trap();
}

// The files of the program's temporary forms that the tree holds, each in
// the kept folder and in the tree.
constexpr const char* kFiles[] = {".keln-1-0-0000abcd.part", ".keln-copy-aB3xY9.mp3",
                                  "keln-track-aB3xY9.wav", ".track01.iso.1.part"};

// A part folder the note may name, and beside it what it must never reach:
// a folder of the user's behind a link, holding a part folder of its own.
// The sweep only removes, so what it took is made again.
void makeTree(const fs::path& root) {
  std::error_code ec;
  fs::create_directories(root / "keep" / ".ddp-part-1-0000abcd", ec);
  fs::create_directories(root / "tree" / ".ddp-part-1-0000abcd", ec);
  std::vector<fs::path> files = {root / "keep" / ".ddp-part-1-0000abcd" / "IMAGE.DAT"};
  for (const char* name : kFiles) {
    files.push_back(root / "keep" / name);
    files.push_back(root / "tree" / name);
  }
  for (const fs::path& file : files)
    if (!fs::exists(file, ec))
      fuzz::WriteInput(file, nullptr, 0);
  fs::create_directory_symlink(root / "keep", root / "tree" / "link", ec);
  fs::create_directory_symlink(root / "keep" / ".ddp-part-1-0000abcd",
                               root / "tree" / ".ddp-part-2-0000abcd", ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  checkText(input);

  const fs::path& scratch = fuzz::ScratchFolder("leftovernote");
  const fs::path root = scratch / "root";
  makeTree(root);
  const fs::path notes = keln::leftoverNotesFolder();
  std::error_code ec;
  fs::create_directories(notes, ec);
  ::chmod(notes.c_str(), 0700);
  const std::string_view last = input.substr(input.rfind('/') + 1);
  const char mark = last.starts_with(".ddp-part-") || last.starts_with(".keln-tape-") ? 'D' : 'F';
  const std::string note =
      std::string(1, mark) + " " + root.string() + "/" + std::string(input) + "\n";
  fuzz::WriteInput(notes / "1-0-fuzz", reinterpret_cast<const uint8_t*>(note.data()), note.size());
  ::chmod((notes / "1-0-fuzz").c_str(), 0600);
  std::vector<std::string> lines;
  keln::sweepLeftoverNotes(lines);
  if (!fs::exists(root / "keep" / ".ddp-part-1-0000abcd" / "IMAGE.DAT"))
    __builtin_trap();
  for (const char* name : kFiles)
    if (!fs::exists(root / "keep" / name))
      __builtin_trap();
  if (!fs::is_empty(notes))
    __builtin_trap();
  return 0;
}
