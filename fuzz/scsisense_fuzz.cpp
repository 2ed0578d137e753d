// Any bytes as a device's answer to a SCSI command sent through the
// pass-through layer: the status, host and driver statuses, the sense data
// and the data the kernel hands back, for a command whose direction, data
// length, command block length and sense length also come from the input.
// Never a crash and never a byte outside the caller's buffers (the sanitizer
// watches them); a command reported complete has a good status.
#include "aspicontext.h"
#include "scratch.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What the device answers, read from the input as the kernel would fill an
// SG_IO request: never more sense bytes than asked for, never more data
// than the buffer holds.
struct Answer {
  bool refused = false;
  uint8_t status = 0;
  uint16_t host = 0;
  uint16_t driver = 0;
  const uint8_t* sense = nullptr;
  std::size_t senseBytes = 0;
  const uint8_t* data = nullptr;
  std::size_t dataBytes = 0;
};

class AnsweringTransport : public keln::storage::ScsiTransport {
 public:
  int open(const fs::path&, keln::storage::OpenMode) override { return 3; }
  void close(int) override {}
  int execute(int, sg_io_hdr_t& r) override {
    if (answer.refused)
      return EIO;
    r.status = answer.status;
    r.host_status = answer.host;
    r.driver_status = answer.driver;
    const std::size_t sense = std::min<std::size_t>(answer.senseBytes, r.mx_sb_len);
    if (sense)
      std::memcpy(r.sbp, answer.sense, sense);
    r.sb_len_wr = static_cast<unsigned char>(sense);
    if (r.dxfer_direction == SG_DXFER_FROM_DEV) {
      const std::size_t data = std::min<std::size_t>(answer.dataBytes, r.dxfer_len);
      if (data)
        std::memcpy(r.dxferp, answer.data, data);
      r.resid = static_cast<int>(r.dxfer_len - data);
    }
    return 0;
  }
  uint32_t maxTransferBytes(int) override { return 0; }
  Answer answer;
};

struct Layer {
  std::shared_ptr<AnsweringTransport> transport = std::make_shared<AnsweringTransport>();
  std::unique_ptr<keln::aspi::AspiContext> context;
};

// One optical drive at 0:0:1:0 with its sg node, listed once.
Layer& layer() {
  static Layer l = [] {
    Layer made;
    const fs::path sys = fuzz::ScratchFolder("scsisense") / "sys";
    const fs::path device = sys / "class" / "scsi_device" / "0:0:1:0" / "device";
    fs::create_directories(device / "scsi_generic" / "sg1");
    for (const auto& [name, text] : {std::pair{"type", "5\n"},
                                     {"vendor", "KELN\n"},
                                     {"model", "FUZZ DRIVE\n"},
                                     {"rev", "1.00\n"}})
      fuzz::WriteInput(device / name, reinterpret_cast<const uint8_t*>(text), std::strlen(text));
    keln::aspi::AspiOptions options;
    options.sysfsRoot = sys;
    options.deviceRoot = sys.parent_path() / "dev";
    options.transport = made.transport;
    made.context = std::make_unique<keln::aspi::AspiContext>(options);
    if (made.context->supportInfo() != (uint32_t{SS_COMP} << 8 | 1))
      __builtin_trap();
    return made;
  }();
  return l;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  constexpr std::size_t kHead = 12 + 16;
  if (size < kHead)
    return 0;
  Layer& l = layer();
  SRB_ExecSCSICmd srb{};
  srb.SRB_Cmd = SC_EXEC_SCSI_CMD;
  srb.SRB_Target = 1;
  // The direction bits only: posting calls what SRB_PostProc points at.
  srb.SRB_Flags = data[0] & (SRB_DIR_IN | SRB_DIR_OUT);
  srb.SRB_CDBLen = data[1];
  srb.SRB_SenseLen = data[2];
  srb.SRB_BufLen = data[3] | data[4] << 8;
  std::vector<uint8_t> buffer(srb.SRB_BufLen);
  srb.SRB_BufPointer = (data[5] & 1) || buffer.empty() ? nullptr : buffer.data();
  Answer& a = l.transport->answer;
  a.refused = data[5] & 2;
  a.status = data[6];
  a.host = static_cast<uint16_t>(data[7] | data[8] << 8);
  a.driver = static_cast<uint16_t>(data[9] | data[10] << 8);
  const std::size_t senseBytes = data[11];
  std::memcpy(srb.CDBByte, data + 12, 16);
  const uint8_t* rest = data + kHead;
  const std::size_t left = size - kHead;
  a.sense = rest;
  a.senseBytes = std::min(senseBytes, left);
  a.data = rest + a.senseBytes;
  a.dataBytes = left - a.senseBytes;
  const uint32_t status = l.context->sendCommand(&srb);
  if (status == SS_COMP && (srb.SRB_TargStat != 0 || srb.SRB_HaStat != HASTAT_OK))
    __builtin_trap();
  return 0;
}
