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
  // Existence, not readability: a file this user cannot read is still the
  // user's settings. Replacing it with the shipped copy would lose it; left
  // in place, the profile refuses to save over it and the defaults apply.
  // A file whose existence cannot be told is treated the same way.
  std::error_code ec;
  if (fs::exists(location.file, ec) || ec) {
    location.existed = true;
    return location;
  }
  fs::create_directory(location.folder, ec);
  location.copied = copyPrivately(programFolder / kSettingsFileName, location.file);
  return location;
}
