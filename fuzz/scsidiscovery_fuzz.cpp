// Any bytes as the kernel's sysfs listing of SCSI devices, from which the
// pass-through layer finds its adapters and devices: the input is lines
// "path=text" (a file), "path/" (a folder) or "path->target" (a link inside
// the tree) below a root of its own. Never a crash; only optical drives,
// tapes and medium changers are offered, on at most 16 adapters, each at an
// address an SRB can carry.
#include "aspicontext.h"
#include "scratch.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class OpeningTransport : public keln::storage::ScsiTransport {
 public:
  int open(const fs::path&, keln::storage::OpenMode) override { return 3; }
  void close(int) override {}
  int execute(int, sg_io_hdr_t&) override { return EIO; }
  uint32_t maxTransferBytes(int) override { return 0; }
};

// A path of the tree: relative, without "." or ".." parts, not too deep.
bool insideTree(const fs::path& p) {
  if (p.empty() || p.is_absolute())
    return false;
  int depth = 0;
  for (const fs::path& part : p) {
    if (part == "." || part == ".." || part.empty() || ++depth > 12)
      return false;
  }
  return true;
}

void makeTree(const fs::path& root, const std::string& text) {
  std::istringstream lines(text);
  std::error_code ec;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t link = line.find("->");
    const std::size_t equals = line.find('=');
    if (link != std::string::npos && (equals == std::string::npos || link < equals)) {
      const fs::path at = line.substr(0, link), target = line.substr(link + 2);
      // A link points down from its own folder, so the tree has no cycle.
      if (insideTree(at) && insideTree(target)) {
        fs::create_directories((root / at).parent_path(), ec);
        fs::create_symlink(target, root / at, ec);
      }
    } else if (equals != std::string::npos) {
      const fs::path at = line.substr(0, equals);
      if (insideTree(at)) {
        fs::create_directories((root / at).parent_path(), ec);
        const std::string content = line.substr(equals + 1) + "\n";
        fuzz::WriteInput(root / at, reinterpret_cast<const uint8_t*>(content.data()),
                         content.size());
      }
    } else if (!line.empty() && line.back() == '/' && insideTree(line.substr(0, line.size() - 1))) {
      fs::create_directories(root / line, ec);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace keln::aspi;
  const fs::path sys = fuzz::ScratchFolder("scsidiscovery") / "sys";
  std::error_code ec;
  fs::remove_all(sys, ec);
  fs::create_directories(sys, ec);
  makeTree(sys, std::string(reinterpret_cast<const char*>(data), size));

  AspiOptions options;
  options.sysfsRoot = sys;
  options.deviceRoot = sys.parent_path() / "dev";
  options.transport = std::make_shared<OpeningTransport>();
  AspiContext context(options);
  const uint32_t info = context.supportInfo();
  const uint32_t adapters = (info >> 8) == SS_COMP ? (info & 0xFF) : 0;
  if (adapters > AspiContext::kMaxAdapters)
    __builtin_trap();
  for (uint8_t id = 0; id < AspiContext::kMaxAdapters + 1; ++id) {
    SRB_HAInquiry inquiry{};
    inquiry.SRB_Cmd = SC_HA_INQUIRY;
    inquiry.SRB_HaId = id;
    context.sendCommand(&inquiry);
    for (uint8_t target = 0; id < adapters && target < 32; ++target) {
      SRB_GDEVBlock type{};
      type.SRB_Cmd = SC_GET_DEV_TYPE;
      type.SRB_HaId = id;
      type.SRB_Target = target;
      if (context.sendCommand(&type) == SS_COMP && type.SRB_DeviceType != 5 &&
          type.SRB_DeviceType != 1 && type.SRB_DeviceType != 8)
        __builtin_trap();
    }
  }
  context.installDevices();
  return 0;
}
