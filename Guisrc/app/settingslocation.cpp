#include <app/product.h>
#include <app/settingslocation.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Copies source to target through "<target>.tmp" and a rename, so a broken
// copy never stands as the settings file. The copy is private to the user
// (it may later hold passwords).
bool copyPrivately(const fs::path& source, const fs::path& target) {
  std::ifstream in(source, std::ios::binary);
  if (!in)
    return false;
  fs::path temp = target;
  temp += ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0)
    return false;
  bool ok = true;
  char buffer[8192];
  while (ok && in) {
    in.read(buffer, sizeof buffer);
    const char* p = buffer;
    for (std::streamsize left = in.gcount(); ok && left > 0;) {
      ssize_t wrote = ::write(fd, p, static_cast<size_t>(left));
      if (wrote < 0 && errno == EINTR)
        continue;
      ok = wrote > 0;
      p += wrote;
      left -= wrote;
    }
  }
  ok = ok && in.eof() && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  std::error_code ec;
  if (ok)
    fs::rename(temp, target, ec);
  if (!ok || ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace

SettingsLocation SettleSettingsFolder(const std::optional<fs::path>& appData,
                                      const fs::path& programFolder) {
  SettingsLocation location;
  if (!appData || appData->empty())
    return location;
  location.folder = *appData / SettingsFolderName();
  location.file = location.folder / kSettingsFileName;
  if (std::ifstream(location.file)) {
    location.existed = true;
    return location;
  }
  std::error_code ec;
  fs::create_directory(location.folder, ec);
  location.copied = copyPrivately(programFolder / kSettingsFileName, location.file);
  return location;
}
