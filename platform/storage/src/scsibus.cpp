/*
 * Builds a listing of SCSI devices from a sysfs tree. Each entry of class/scsi_device whose name
 * parses as host:channel:target:lun and whose type attribute reads as a number from 0 to 31
 * becomes a node with its vendor, model, revision, first sg and sr node names and, when a block
 * node exists, its queue limit in bytes. Entries that fail either check are left out with a note.
 * The result is sorted by address with duplicate addresses dropped, and readable is set only when
 * the class folder could be opened.
 */
#include <storage/scsibus.h>

#include <kelnaw32/wholefile.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <system_error>

namespace keln::storage {
namespace fs = std::filesystem;

namespace {

// Sysfs attributes are short; what lies past this is no part of one.
constexpr std::uintmax_t kAttributeLimit = 256;

// Only the first kAttributeLimit bytes are read; trailing newlines, spaces and NUL bytes are
// dropped, so 'KELNTEST  \n' gives 'KELNTEST', while leading blanks stay.
std::optional<std::string> readAttribute(const fs::path& file) {
  std::string text;
  if (!keln::readFileStart(file, kAttributeLimit, text, keln::FileLinks::Follow))
    return std::nullopt;
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\0'))
    text.pop_back();
  return text;
}

template <typename T>
bool parseNumber(std::string_view text, T* out) {
  // More than 20 characters is refused at once; 20 digits suffice for any 64-bit value.
  if (text.empty() || text.size() > 20)
    return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  // The whole text must be the number: '5x' fails, and so does a value out of range, which
  // from_chars reports as an error.
  return ec == std::errc() && end == text.data() + text.size();
}

bool parseAddress(const std::string& name, ScsiAddress* out) {
  std::array<std::string_view, 4> parts;
  std::string_view rest = name;
  for (size_t i = 0; i < parts.size(); ++i) {
    const size_t colon = rest.find(':');
    // Exactly three colons: the first three parts must end at one and the last must not, so
    // '0:0:1' and '0:0:1:0:2' both fail; an empty part fails later in parseNumber.
    if ((colon == std::string_view::npos) != (i == parts.size() - 1))
      return false;
    parts[i] = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  return parseNumber(parts[0], &out->host) && parseNumber(parts[1], &out->channel) &&
         parseNumber(parts[2], &out->target) && parseNumber(parts[3], &out->lun);
}

// The first node name in `folder` (sorted, so the answer does not depend on
// the order the file system lists them in) made of `prefix` and more.
std::string firstNode(const fs::path& folder, std::string_view prefix) {
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that cannot be listed gives no name, and an error partway ends the scan with the
  // names gathered so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!isPlainNodeName(name))
      continue;
    // The name must be longer than the prefix: 'sg' alone is skipped, 'sg0' counts. Sorting is by
    // text, so 'sg10' comes before 'sg2'.
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names.empty() ? std::string() : names.front();
}

}  // namespace

// Up to 64 ASCII letters, digits, underscores and hyphens, so a name can carry no separator or
// '..' into a path.
bool isPlainNodeName(const std::string& name) {
  if (name.empty() || name.size() > 64)
    return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

ScsiBusListing listScsiDevices(const fs::path& sysfsRoot) {
  ScsiBusListing listing;
  const fs::path classFolder = sysfsRoot / "class" / "scsi_device";
  std::error_code ec;
  fs::directory_iterator it(classFolder, ec);
  // An unopenable class folder returns an empty listing with readable left false, which tells it
  // apart from a readable folder with no devices.
  if (ec)
    return listing;
  listing.readable = true;
  for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    ScsiDeviceNode node;
    if (!parseAddress(name, &node.address)) {
      listing.notes.push_back("SCSI device entry '" + name + "' is not an address; left out");
      continue;
    }
    const fs::path device = it->path() / "device";
    const std::optional<std::string> type = readAttribute(device / "type");
    if (!type || !parseNumber(*type, &node.type) || node.type < 0 || node.type > 31) {
      listing.notes.push_back("SCSI device " + name + ": its type cannot be read; left out");
      continue;
    }
    // Missing identity attributes become empty strings; only the address and the type can exclude
    // an entry.
    node.vendor = readAttribute(device / "vendor").value_or("");
    node.model = readAttribute(device / "model").value_or("");
    node.revision = readAttribute(device / "rev").value_or("");
    node.genericNode = firstNode(device / "scsi_generic", "sg");
    node.blockNode = firstNode(device / "block", "sr");
    if (!node.blockNode.empty()) {
      uint32_t kib = 0;
      const std::string limit =
          readAttribute(device / "block" / node.blockNode / "queue" / "max_sectors_kb")
              .value_or("");
      // An unparsable or zero limit, or one whose product with 1024 would pass 32 bits (above
      // 4194303), leaves queueMaxBytes as it was; 512 gives 524288 bytes.
      if (parseNumber(limit, &kib) && kib > 0 && kib <= UINT32_MAX / 1024)
        node.queueMaxBytes = kib * 1024;
    }
    listing.devices.push_back(std::move(node));
  }
  // Sorting puts equal addresses side by side, which unique needs; which of two equal entries
  // survives is not fixed.
  std::sort(listing.devices.begin(), listing.devices.end(),
            [](const ScsiDeviceNode& a, const ScsiDeviceNode& b) { return a.address < b.address; });
  // The same device reached through two entries ("0:0:0:0" and "0:0:00:0")
  // is one device.
  listing.devices.erase(std::unique(listing.devices.begin(), listing.devices.end(),
                                    [](const ScsiDeviceNode& a, const ScsiDeviceNode& b) {
                                      return a.address == b.address;
                                    }),
                        listing.devices.end());
  return listing;
}

}  // namespace keln::storage
