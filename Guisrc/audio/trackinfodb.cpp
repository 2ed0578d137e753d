#include <audio/trackinfodb.h>

#include <kelnaw32/userfile.h>
#include <kelnaw32/wholefile.h>
#include <sys/stat.h>

#include <cerrno>

#include <audio/trackinfotext.h>

namespace audio {

CTrackInfoDB::CTrackInfoDB(const std::string& directory, const std::string& name) {
  fileName_ = directory;
  if (!fileName_.empty() && fileName_.back() != '/')
    fileName_ += '/';
  fileName_ += name + ".wtt";
}

bool CTrackInfoDB::Load(std::string& text, unsigned& mode) const {
  text.clear();
  mode = 0644;
  // Not through a link: the file at the name is the project's own, or none.
  struct stat st {};
  if (::lstat(fileName_.c_str(), &st) != 0)
    return errno == ENOENT;
  if (!S_ISREG(st.st_mode))
    return false;
  mode = st.st_mode & 07777;
  return keln::readWholeFile(fileName_, keln::kMaxTextBytes, text, keln::FileLinks::Refuse).read();
}

bool CTrackInfoDB::Store(const std::string& text, unsigned mode) const {
  // The file is the project's: a regular file there is replaced, keeping its
  // mode, unless it is read-only, which the user set to keep it as it is. A
  // link at the name is never written through nor replaced, and a file that
  // appears meanwhile is kept.
  const keln::NameUse use = keln::nameUse(fileName_);
  if (use == keln::NameUse::RegularFile && (mode & S_IWUSR) == 0)
    return false;
  keln::UserFile file;
  if (!file.open(fileName_,
                 use == keln::NameUse::RegularFile ? keln::Existing::Replace : keln::Existing::Keep,
                 static_cast<mode_t>(mode)))
    return false;
  return file.write(text.data(), text.size()) && file.commit();
}

bool CTrackInfoDB::GetValues(const std::string& key, std::string& value1, std::string& value2) {
  std::string text;
  unsigned mode = 0;
  if (!Load(text, mode))
    return false;
  if (FindTrackInfo(text, key, value1, value2))
    return true;
  // The values given stand in for the missing entry and are kept for the
  // next look-up; a file that cannot take them leaves this look-up's answer
  // as it is.
  if (IsStorableTrackInfo(key, value1, value2))
    (void)Store(SetTrackInfo(text, key, value1, value2), mode);
  return false;
}

bool CTrackInfoDB::SetValues(const std::string& key, const std::string& value1,
                             const std::string& value2) {
  std::string text;
  unsigned mode = 0;
  if (!IsStorableTrackInfo(key, value1, value2) || !Load(text, mode))
    return false;
  return Store(SetTrackInfo(text, key, value1, value2), mode);
}

}  // namespace audio
