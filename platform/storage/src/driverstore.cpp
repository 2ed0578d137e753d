/*
 * Keeps a folder of driver packages, each in a subfolder named from the description file's
 * lower-cased stem and an FNV-1a key of its bytes, so different contents under one name get
 * separate places. install reads and checks the description file through readPackage, copies it in
 * atomically unless it is already there, then adds the application's line to the package's
 * references file. uninstall drops that application's lines and removes the package folder only
 * when no line is left. Both set the caller's restart flag through noteRestart when a
 * devices-in-use marker sits in the store folder. Reference lines are tab-separated fields with
 * the application id first, and ids match without regard to case.
 */
#include <fcntl.h>

#include <kelnaw32/remover.h>
#include <kelnaw32/wholefile.h>
#include <storage/driverstore.h>
#include <unistd.h>
#include <win/atomicfile.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <system_error>

namespace keln::storage {
namespace fs = std::filesystem;

namespace {

// Longer paths are refused before any file access: readPackage returns FileNameTooLong and
// packageFolderOf returns false.
constexpr size_t kPathLimit = 4095;
// A description file above 1 MiB comes back as TooLarge, which readPackage reports as InvalidData.
constexpr size_t kInfLimit = 1 << 20;
constexpr size_t kReferencesLimit = 1 << 20;
constexpr char kReferencesFile[] = "references";
constexpr char kInUseFile[] = "devices-in-use";

enum class ReadOutcome { Read, Missing, Unreadable, TooLarge };

// Reads at most `limit` bytes of a regular file; a longer file is not read
// at all.
ReadOutcome readBounded(const fs::path& file, size_t limit, std::string* out) {
  // A directory or other non-regular file at the path counts as Unreadable, the same as a read
  // error.
  switch (keln::readWholeFile(file, limit, *out, keln::FileLinks::Follow).outcome) {
    case keln::WholeRead::Outcome::Read:
      return ReadOutcome::Read;
    case keln::WholeRead::Outcome::Missing:
      return ReadOutcome::Missing;
    case keln::WholeRead::Outcome::TooLarge:
      return ReadOutcome::TooLarge;
    case keln::WholeRead::Outcome::NotAFile:
    case keln::WholeRead::Outcome::Unreadable:
      break;
  }
  return ReadOutcome::Unreadable;
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Each line is trimmed of blanks and a trailing carriage return and compared without case, so '
// [VERSION]\r' matches; a line of only blanks is skipped.
bool hasVersionSection(const std::string& inf) {
  std::istringstream lines(inf);
  for (std::string line; std::getline(lines, line);) {
    const size_t first = line.find_first_not_of(" \t");
    const size_t last = line.find_last_not_of(" \t\r");
    if (first != std::string::npos && lower(line.substr(first, last - first + 1)) == "[version]")
      return true;
  }
  return false;
}

// FNV-1a: the package's place only needs to differ between contents.
std::string contentKey(const std::string& bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  // Sixteen hex digits and the terminating NUL fill the 17 bytes exactly.
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, hash);
  return text;
}

// Tabs and line breaks inside a value become spaces, so a value can split its reference line into
// neither extra fields nor extra lines.
std::string field(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return text;
}

struct Reference {
  std::string appId;
  std::string line;
};

// Each non-empty line is one reference; its id is the text before the first tab, or the whole line
// when there is none. The full line is kept so a rewrite leaves the other fields as they were.
std::vector<Reference> parseReferences(const std::string& text) {
  std::vector<Reference> refs;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty())
      continue;
    refs.push_back({line.substr(0, line.find('\t')), line});
  }
  return refs;
}

bool sameApp(const std::string& a, const std::string& b) {
  return lower(a) == lower(b);
}

// A missing, oversized or unreadable references file reads as no references at all.
std::vector<Reference> readReferences(const fs::path& package) {
  std::string text;
  if (readBounded(package / kReferencesFile, kReferencesLimit, &text) != ReadOutcome::Read)
    return {};
  return parseReferences(text);
}

// Every line is written back with its newline and the file is replaced atomically with mode 0644;
// an empty list leaves an empty file.
bool writeReferences(const fs::path& file, const std::vector<Reference>& refs) {
  std::string text;
  for (const Reference& ref : refs)
    text += ref.line + "\n";
  return win::WriteFileAtomically(file, text, 0644).ok;
}

}  // namespace

// Absolute and without a trailing separator: stored paths are compared with
// it.
DriverStore::DriverStore(fs::path folder) : m_folder(fs::absolute(folder).lexically_normal()) {
  // lexically_normal keeps a trailing separator as an empty filename: '/var/store/' stays so, and
  // dropping it gives '/var/store', which packageFolderOf compares parent paths against.
  if (m_folder.filename().empty())
    m_folder = m_folder.parent_path();
  // The store's folder holds only what the store put there.
  keln::noteMade(m_folder);
}

void DriverStore::log(const std::string& line) const {
  if (m_log)
    m_log(line);
}

// Returns Success also when the package and the reference were there already; the restart flag is
// only ever set here, never cleared.
DriverStoreResult DriverStore::install(const fs::path& inf, const DriverPackageApp& app,
                                       bool* restartNeeded) {
  log("Installing the driver package '" + inf.string() + "' for application " + app.appId + " (" +
      app.displayName + ").");
  std::string contents;
  fs::path package;
  if (const DriverStoreResult read = readPackage(inf, &contents, &package);
      read != DriverStoreResult::Success)
    return read;
  // Only the presence of a [Version] line is checked, nothing else of the file's structure.
  if (!hasVersionSection(contents)) {
    log("The package's description file has no [Version] section.");
    return DriverStoreResult::InvalidData;
  }

  // The stored copy keeps the source's file name as given; only the folder name uses the
  // lower-cased stem.
  const fs::path stored = package / inf.filename();
  std::error_code ec;
  // An existing file counts as installed without comparing contents, since the folder name already
  // carries the key of these bytes.
  if (fs::exists(stored, ec)) {
    log("The package is in the store already as '" + stored.string() + "'.");
  } else {
    // The directory error is tested together with the write below, and the short-circuit skips the
    // write when the folder could not be made.
    fs::create_directories(package, ec);
    keln::noteMade(m_folder);  // made now, when it was not there before
    if (ec || !win::WriteFileAtomically(stored, contents, 0644).ok) {
      log("The package cannot be copied into the store.");
      return DriverStoreResult::WriteFault;
    }
    log("Copied the package into the store as '" + stored.string() + "'.");
  }

  const fs::path refsFile = package / kReferencesFile;
  std::vector<Reference> refs = readReferences(package);
  // Case-insensitive, so 'App' and 'app' count as one application and get one line.
  const bool known = std::any_of(refs.begin(), refs.end(),
                                 [&](const Reference& r) { return sameApp(r.appId, app.appId); });
  if (known) {
    log("Application " + app.appId + " references the package already.");
  } else {
    // The stored id keeps its given case; the line holds id, display name, product name and
    // manufacturer.
    refs.push_back({app.appId, field(app.appId) + "\t" + field(app.displayName) + "\t" +
                                   field(app.productName) + "\t" + field(app.manufacturer)});
    if (!writeReferences(refsFile, refs)) {
      log("The reference of application " + app.appId + " cannot be written.");
      return DriverStoreResult::WriteFault;
    }
    log("Added the reference of application " + app.appId + ".");
  }
  // Reached both after a change and when nothing changed, so a repeat install still reports a
  // pending restart.
  noteRestart(restartNeeded);
  log("The installation is complete.");
  return DriverStoreResult::Success;
}

// The place is recomputed from the file's present contents, so an edited description file maps to
// another folder and gives PackageNotInStore.
DriverStoreResult DriverStore::storedPath(const fs::path& inf, fs::path* stored) const {
  std::string contents;
  fs::path package;
  if (const DriverStoreResult read = readPackage(inf, &contents, &package);
      read != DriverStoreResult::Success)
    return read;
  std::error_code ec;
  if (!fs::is_regular_file(package / inf.filename(), ec))
    return DriverStoreResult::PackageNotInStore;
  *stored = package / inf.filename();
  return DriverStoreResult::Success;
}

// A package's place: its description file's name and a key of its contents.
DriverStoreResult DriverStore::readPackage(const fs::path& inf, std::string* contents,
                                           fs::path* package) const {
  if (inf.native().size() > kPathLimit)
    return DriverStoreResult::FileNameTooLong;
  // Only a missing file gives FileNotFound; too large and unreadable both count as invalid data.
  switch (readBounded(inf, kInfLimit, contents)) {
    case ReadOutcome::Missing:
      log("The package's description file is missing.");
      return DriverStoreResult::FileNotFound;
    case ReadOutcome::Unreadable:
    case ReadOutcome::TooLarge:
      log("The package's description file cannot be read.");
      return DriverStoreResult::InvalidData;
    case ReadOutcome::Read:
      break;
  }
  *package = m_folder / (lower(inf.stem().string()) + "_" + contentKey(*contents));
  return DriverStoreResult::Success;
}

void DriverStore::noteRestart(bool* restartNeeded) const {
  std::error_code ec;
  // Only the marker's presence decides and its contents are never read; a failing check counts as
  // absent.
  if (fs::exists(m_folder / kInUseFile, ec)) {
    log("Devices of the package are in use; the change takes effect after a restart.");
    *restartNeeded = true;
  }
}

// The stored path comes back from a record that others can edit: only a file
// directly inside a package folder of this store is taken.
bool DriverStore::packageFolderOf(const fs::path& storedInf, fs::path* out) const {
  // A relative path is refused, since the store folder it is compared with is absolute.
  if (storedInf.native().size() > kPathLimit || !storedInf.is_absolute())
    return false;
  // Lexical normalization folds '..' before the check, so <store>/pkg/../../x.inf leads outside
  // the store and fails.
  const fs::path normal = storedInf.lexically_normal();
  const fs::path package = normal.parent_path();
  // The package must be a direct child of the store folder and the path must name a file:
  // <store>/a/b.inf passes, <store>/b.inf, <store>/a/ and <store>/a/b/c.inf do not.
  if (package.parent_path() != m_folder || normal.filename().empty())
    return false;
  *out = package;
  return true;
}

// Ids come back in file order; the result is empty for a path outside the store or a package
// without a readable references file.
std::vector<std::string> DriverStore::references(const fs::path& storedInf) const {
  std::vector<std::string> ids;
  fs::path package;
  if (packageFolderOf(storedInf, &package)) {
    for (const Reference& ref : readReferences(package))
      ids.push_back(ref.appId);
  }
  return ids;
}

DriverStoreResult DriverStore::uninstall(const fs::path& storedInf, const DriverPackageApp& app,
                                         bool* restartNeeded) {
  log("Removing the driver package '" + storedInf.string() + "' for application " + app.appId +
      ".");
  fs::path package;
  if (!packageFolderOf(storedInf, &package)) {
    log("That is not a package of this store.");
    return DriverStoreResult::InvalidParameter;
  }
  std::error_code ec;
  // Also refuses a path whose package folder exists but whose named file does not.
  if (!fs::is_regular_file(storedInf, ec)) {
    log("The package is not in the store.");
    return DriverStoreResult::PackageNotInStore;
  }
  const fs::path refsFile = package / kReferencesFile;
  std::vector<Reference> refs = readReferences(package);
  // remove_if moves every matching line to the tail; mine marks where they start and equals end
  // when the application had none.
  const auto mine = std::remove_if(refs.begin(), refs.end(),
                                   [&](const Reference& r) { return sameApp(r.appId, app.appId); });
  // The file is rewritten only when something was removed; an application without a line goes on
  // to the checks below unchanged.
  if (mine != refs.end()) {
    refs.erase(mine, refs.end());
    if (!writeReferences(refsFile, refs)) {
      log("The reference of application " + app.appId + " cannot be removed.");
      return DriverStoreResult::WriteFault;
    }
    log("Removed the reference of application " + app.appId + ".");
  }
  // Runs before the remaining-lines check, so the flag can be set even when the package stays.
  noteRestart(restartNeeded);
  // A line from any other application keeps the package, and the result tells the caller why
  // nothing was deleted.
  if (!refs.empty()) {
    log("Other applications still reference the package; it stays in the store.");
    return DriverStoreResult::DependentApplicationsExist;
  }
  // The removal gets the store folder and the package's bare folder name, not the full path.
  if (const keln::Removal gone = keln::removeFolder(m_folder, package.filename()); !gone) {
    log(gone.why());
    log("The package cannot be removed from the store.");
    return DriverStoreResult::WriteFault;
  }
  log("Removed the package from the store.");
  return DriverStoreResult::Success;
}

}  // namespace keln::storage
