#include <audio/trackinfodb.h>

#include <sys/stat.h>
#include <win/atomicfile.h>

#include <cerrno>
#include <fstream>
#include <iterator>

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
  struct stat st {};
  if (::stat(fileName_.c_str(), &st) != 0)
    return errno == ENOENT;
  if (!S_ISREG(st.st_mode))
    return false;
  mode = st.st_mode & 07777;
  std::ifstream in(fileName_, std::ios::binary);
  if (!in)
    return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool CTrackInfoDB::Store(const std::string& text, unsigned mode) const {
  return keln::win::WriteFileAtomically(fileName_, text, static_cast<mode_t>(mode)).ok;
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
