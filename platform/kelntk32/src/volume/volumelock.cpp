#include "volume/volumelock.h"

#include <kelnaw32/wholefile.h>

#include "volume/volumefile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace keln::tk::volume {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLockHead = "KELN volume lock 1\nvolume=";
constexpr std::string_view kLockSuffix = ".lock";
// The engine's text with a volume's name: far less than this.
constexpr std::uintmax_t kLongestLock = 4096;

// The volume file a lock file's name locks: ".NAME.VOL.lock" locks "NAME.VOL";
// empty for a name of another form. Volumes are files ending in ".VOL" (of
// any case), as the engine lists them.
std::string lockedName(std::string_view lockName) {
  if (lockName.size() <= 1 + kLockSuffix.size() || lockName.front() != '.' ||
      !lockName.ends_with(kLockSuffix))
    return {};
  std::string volume(lockName.substr(1, lockName.size() - 1 - kLockSuffix.size()));
  if (volume.size() <= 4 || volume.find('/') != std::string::npos)
    return {};
  std::string extension = volume.substr(volume.size() - 4);
  for (char& c : extension)
    c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return extension == ".VOL" ? volume : std::string();
}

}  // namespace

fs::path lockPath(const fs::path& file) {
  return file.parent_path() / ("." + file.filename().string() + std::string(kLockSuffix));
}

std::string lockText(std::string_view volume) {
  return std::string(kLockHead) + std::string(volume) + "\n";
}

bool isEngineLock(std::string_view text, const fs::path& folder, std::string_view lockName) {
  const std::string volume = lockedName(lockName);
  if (volume.empty())
    return false;
  if (!text.empty())
    return text == lockText(volume);
  // An older engine's lock held nothing: it is one only beside the volume it
  // locks, which reads as a volume.
  struct stat st {};
  VolumeSummary summary;
  std::string error;
  const fs::path file = folder / volume;
  return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         VolumeFile::readSummary(file, summary, error);
}

bool isEngineLockFile(int fd, const fs::path& folder, std::string_view lockName) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
    return false;
  std::string text;
  return keln::readWholeDescriptor(fd, kLongestLock, text).read() &&
         isEngineLock(text, folder, lockName);
}

}  // namespace keln::tk::volume
