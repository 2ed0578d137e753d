// The writer of the user's files, over keln::AtomicFile.
#include <kelnaw32/userfile.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace keln {

namespace fs = std::filesystem;

namespace {

// 0 when `existing` lets a writer take the name as it is now, else the
// errno the writer fails with.
int refusal(NameUse use, Existing existing) {
  switch (use) {
    case NameUse::Free:
      return 0;
    case NameUse::Link:
      return ELOOP;
    case NameUse::Folder:
      return EISDIR;
    case NameUse::RegularFile:
      return existing == Existing::Replace ? 0 : EEXIST;
    case NameUse::Other:
      return existing == Existing::Replace ? EINVAL : EEXIST;
  }
  return EINVAL;
}

}  // namespace

namespace {

NameUse nameUseAt(int folder, const char* name) {
  struct stat st {};
  if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT || errno == ENOTDIR ? NameUse::Free : NameUse::Other;
  if (S_ISLNK(st.st_mode))
    return NameUse::Link;
  if (S_ISDIR(st.st_mode))
    return NameUse::Folder;
  return S_ISREG(st.st_mode) ? NameUse::RegularFile : NameUse::Other;
}

}  // namespace

NameUse nameUse(const fs::path& path) {
  return nameUseAt(AT_FDCWD, path.c_str());
}

NameUse nameUse(const TreeFolder& folder, const std::string& name) {
  if (!folder.isOpen() || !TreeFolder::isOnePart(name))
    return NameUse::Other;
  return nameUseAt(folder.fd(), name.c_str());
}

bool UserFile::open(const fs::path& target, Existing existing, std::optional<mode_t> mode) {
  const NameUse use = nameUse(target);
  if (const int refused = refusal(use, existing))
    return refuseOpen(target, refused);
  // The name is taken only with the user's word, and then only while it
  // is a regular file; a free name stays free for this file alone.
  return openLanding(target, mode,
                     existing == Existing::Replace && use == NameUse::RegularFile
                         ? Landing::OverRegularFile
                         : Landing::WithoutReplacing);
}

bool UserFile::open(const TreeFolder& folder, const std::string& name, Existing existing,
                    std::optional<mode_t> mode) {
  if (!folder.isOpen() || !TreeFolder::isOnePart(name))
    return refuseOpen(folder.path() / name, folder.isOpen() ? EINVAL : EBADF);
  const NameUse use = nameUse(folder, name);
  if (const int refused = refusal(use, existing))
    return refuseOpen(folder.path() / name, refused);
  return openLandingIn(folder, name, mode,
                       existing == Existing::Replace && use == NameUse::RegularFile
                           ? Landing::OverRegularFile
                           : Landing::WithoutReplacing);
}

bool landUserFile(const fs::path& from, const fs::path& to, Existing existing) {
  const NameUse use = nameUse(to);
  if (const int refused = refusal(use, existing)) {
    errno = refused;
    return false;
  }
  if (use == NameUse::Free)
    return renameWithoutReplacing(from, to);
  // A regular file the user agreed to lose.
  return ::rename(from.c_str(), to.c_str()) == 0;
}

std::string userFileFailure(int error) {
  switch (error) {
    case EEXIST:
      return "a file of that name exists already, and nothing was written over it";
    case ELOOP:
      return "it is a link; nothing is written through or over a link";
    case EISDIR:
      return "it is a folder";
    case EINVAL:
      return "it is not a plain file";
    default:
      return std::strerror(error);
  }
}

}  // namespace keln
