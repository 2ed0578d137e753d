#include <win/drivetype.h>

#include <kelnaw32/wholefile.h>

#include <array>
#include <sstream>
#include <system_error>
#include <vector>

namespace keln::win {
namespace fs = std::filesystem;

namespace {

// The system's attribute files report a page as their size.
constexpr std::uintmax_t kLongestAttribute = 4096;

struct Mount {
  std::string device;  // "8:17"
  std::string fsType;
};

// mountinfo writes blanks, tabs, newlines and backslashes in paths as "\ooo".
std::string unescapeOctal(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 3 < s.size()) {
      const std::string digits = s.substr(i + 1, 3);
      if (digits.find_first_not_of("01234567") == std::string::npos) {
        out += static_cast<char>(std::stoi(digits, nullptr, 8));
        i += 3;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

std::string comparable(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::path(path).lexically_normal();
  if (fs::exists(p, ec)) {
    fs::path c = fs::canonical(p, ec);
    if (!ec)
      p = c;
  }
  std::string s = p.string();
  while (s.size() > 1 && s.back() == '/')
    s.pop_back();
  return s;
}

// Calls `row` with the fields of each well-formed line of the table and the
// place of its "-" separator; false when the table cannot be read.
template <typename Row>
bool forEachMount(const fs::path& table, Row row) {
  std::string text;
  if (!keln::readWholeFile(table, keln::kMaxTextBytes, text, keln::FileLinks::Follow))
    return false;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string w; fields >> w;)
      f.push_back(w);
    size_t dash = 0;
    for (size_t i = 6; i < f.size(); ++i) {
      if (f[i] == "-") {
        dash = i;
        break;
      }
    }
    if (dash == 0 || dash + 1 >= f.size())
      continue;
    row(f, dash);
  }
  return true;
}

// The last mount on that point: a later mount hides the earlier ones.
bool findMount(const fs::path& table, const std::string& point, Mount* out) {
  bool found = false;
  forEachMount(table, [&](const std::vector<std::string>& f, size_t dash) {
    if (unescapeOctal(f[4]) != point)
      return;
    out->device = f[2];
    out->fsType = f[dash + 1];
    found = true;
  });
  return found;
}

// The first word of a system attribute's file; empty when it cannot be read.
std::string readAttribute(const fs::path& file) {
  std::string text;
  if (!keln::readWholeFile(file, kLongestAttribute, text, keln::FileLinks::Follow))
    return {};
  std::istringstream in(text);
  std::string value;
  in >> value;
  return value;
}

}  // namespace

DriveType driveType(const std::string& path, const DriveProbe& probe) {
  if (path.empty())
    return DriveType::NotADrive;
  Mount mount;
  if (!findMount(probe.mountInfo, comparable(path), &mount))
    return DriveType::NotADrive;
  static const std::array<const char*, 5> kRemote = {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs"};
  for (const char* remote : kRemote) {
    if (mount.fsType == remote)
      return DriveType::Remote;
  }
  std::error_code ec;
  fs::path node = fs::canonical(probe.sysfs / "dev" / "block" / mount.device, ec);
  if (ec)
    return DriveType::Other;
  // A partition's attributes are its disk's.
  if (fs::exists(node / "partition", ec))
    node = node.parent_path();
  if (readAttribute(node / "device" / "type") == "5" ||
      node.filename().string().rfind("sr", 0) == 0)
    return DriveType::CdRom;
  if (readAttribute(node / "removable") == "1")
    return DriveType::Removable;
  return DriveType::Fixed;
}

std::string mountPointOf(const std::string& node, const DriveProbe& probe) {
  if (node.empty())
    return {};
  const std::string wanted = comparable(node);
  std::string point;
  forEachMount(probe.mountInfo, [&](const std::vector<std::string>& f, size_t dash) {
    if (dash + 2 >= f.size())
      return;
    const std::string source = unescapeOctal(f[dash + 2]);
    if (source == node || comparable(source) == wanted)
      point = unescapeOctal(f[4]);
  });
  return point;
}

}  // namespace keln::win
