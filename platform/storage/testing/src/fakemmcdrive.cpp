/*
 * Answers SCSI requests for tests in place of a device. execute counts concurrent calls, records
 * the command, runs the optional hook without holding the lock, then either applies the next
 * queued fault or lets answer build a reply from the identity and the loaded image. The mutex
 * covers the medium, the fault queue and the record, while the counters are atomics, so the peak
 * of concurrent calls is tracked without the lock. Replies are written into the request's status,
 * sense and residue fields.
 */
#include <storage/sgstatus.h>
#include <storage/testing/fakemmcdrive.h>

#include <algorithm>
#include <cstring>

namespace keln::storage {

namespace {

constexpr uint8_t kTestUnitReady = 0x00;
constexpr uint8_t kInquiry = 0x12;
constexpr uint8_t kReadCapacity = 0x25;
constexpr uint8_t kRead10 = 0x28;

constexpr uint8_t kCheckCondition = 0x02;
constexpr uint8_t kNotReady = 0x02;
constexpr uint8_t kIllegalRequest = 0x05;

// Big-endian as in the command blocks: bytes 12 34 56 78 read as 0x12345678.
uint32_t bigEndian32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

void putBigEndian32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

// The text is padded with spaces and cut to width; 'KELNTEST' fills the 8 vendor bytes exactly.
void putPadded(uint8_t* p, size_t width, const std::string& text) {
  std::memset(p, ' ', width);
  std::memcpy(p, text.data(), std::min(width, text.size()));
}

// Copies at most mx_sb_len bytes of the 18-byte sense block and reports that count in sb_len_wr;
// masked_status is status shifted right by one, and the whole transfer counts as residue since no
// data moved.
void checkCondition(sg_io_hdr_t& r, uint8_t key, uint8_t asc, uint8_t ascq) {
  uint8_t sense[18] = {};
  sense[0] = 0x70;
  sense[2] = key;
  sense[7] = 10;
  sense[12] = asc;
  sense[13] = ascq;
  const size_t n = std::min<size_t>(r.mx_sb_len, sizeof sense);
  if (r.sbp && n)
    std::memcpy(r.sbp, sense, n);
  r.sb_len_wr = static_cast<unsigned char>(n);
  r.status = kCheckCondition;
  r.masked_status = kCheckCondition >> 1;
  r.driver_status = sg::kDriverSense;
  r.resid = static_cast<int>(r.dxfer_len);
}

// Hands `data` to a request that reads from the device.
void giveData(sg_io_hdr_t& r, const uint8_t* data, size_t size) {
  const size_t n = r.dxfer_direction == SG_DXFER_FROM_DEV ? std::min<size_t>(size, r.dxfer_len) : 0;
  if (n)
    std::memcpy(r.dxferp, data, n);
  r.resid = static_cast<int>(r.dxfer_len - n);
}

}  // namespace

FakeMmcDrive::FakeMmcDrive(FakeDriveIdentity identity) : m_identity(std::move(identity)) {}

void FakeMmcDrive::loadMedium(std::vector<uint8_t> image) {
  std::lock_guard lock(m_mutex);
  m_medium = std::move(image);
}

void FakeMmcDrive::removeMedium() {
  std::lock_guard lock(m_mutex);
  m_medium.reset();
}

void FakeMmcDrive::failNextWithErrno(int error) {
  std::lock_guard lock(m_mutex);
  m_faults.push_back({Fault::Errno, error});
}

void FakeMmcDrive::failNextWithHostStatus(uint16_t hostStatus) {
  std::lock_guard lock(m_mutex);
  m_faults.push_back({Fault::Host, hostStatus});
}

void FakeMmcDrive::failNextWithDriverStatus(uint16_t driverStatus) {
  std::lock_guard lock(m_mutex);
  m_faults.push_back({Fault::Driver, driverStatus});
}

void FakeMmcDrive::failNextWithSense(uint8_t key, uint8_t asc, uint8_t ascq) {
  std::lock_guard lock(m_mutex);
  m_faults.push_back({Fault::Sense, 0, key, asc, ascq});
}

std::vector<RecordedCommand> FakeMmcDrive::commands() const {
  std::lock_guard lock(m_mutex);
  return m_commands;
}

std::optional<FakeMmcDrive::Fault> FakeMmcDrive::takeFault() {
  std::lock_guard lock(m_mutex);
  if (m_faults.empty())
    return std::nullopt;
  Fault fault = m_faults.front();
  m_faults.pop_front();
  return fault;
}

int FakeMmcDrive::execute(sg_io_hdr_t& r) {
  const int running = ++m_running;
  int most = m_mostAtOnce.load();
  // On failure compare_exchange_weak reloads most, and the loop ends once the peak is at least
  // this call's count.
  while (running > most && !m_mostAtOnce.compare_exchange_weak(most, running)) {
  }

  RecordedCommand command;
  // The command is recorded before any fault is taken, so failed commands appear in the record
  // too.
  command.cdb.assign(r.cmdp, r.cmdp + r.cmd_len);
  command.direction = r.dxfer_direction;
  command.length = r.dxfer_len;
  command.timeoutMs = r.timeout;
  command.senseMax = r.mx_sb_len;
  {
    std::lock_guard lock(m_mutex);
    m_commands.push_back(command);
  }
  // The hook runs without the mutex held, so it may call commands() or queue a fault that this
  // same command then takes.
  if (m_hook)
    m_hook(command);

  int result = 0;
  // Every status field is cleared first, so a reused request carries nothing over from its
  // previous run.
  r.status = r.masked_status = 0;
  r.host_status = r.driver_status = 0;
  r.sb_len_wr = 0;
  r.resid = 0;
  // A fault replaces the answer entirely; an errno fault leaves the status fields clear, moves no
  // data and returns that errno.
  if (std::optional<Fault> fault = takeFault()) {
    switch (fault->kind) {
      case Fault::Errno:
        result = fault->value;
        break;
      case Fault::Host:
        r.host_status = static_cast<unsigned short>(fault->value);
        r.resid = static_cast<int>(r.dxfer_len);
        break;
      case Fault::Driver:
        r.driver_status = static_cast<unsigned short>(fault->value);
        r.resid = static_cast<int>(r.dxfer_len);
        break;
      case Fault::Sense:
        checkCondition(r, fault->key, fault->asc, fault->ascq);
        break;
    }
  } else {
    answer(r, command.cdb);
  }
  --m_running;
  return result;
}

void FakeMmcDrive::answer(sg_io_hdr_t& r, const std::vector<uint8_t>& cdb) {
  std::lock_guard lock(m_mutex);
  // An empty command block is treated as opcode 0xFF and falls to the default rejection.
  const uint8_t opcode = cdb.empty() ? 0xFF : cdb[0];
  switch (opcode) {
    case kTestUnitReady:
      if (!m_medium)
        checkCondition(r, kNotReady, 0x3A, 0x00);
      return;
    case kInquiry: {
      if (cdb.size() < 6 || (cdb[1] & 0x01)) {
        checkCondition(r, kIllegalRequest, 0x24, 0x00);
        return;
      }
      uint8_t data[36] = {};
      data[0] = m_identity.type;
      data[1] = 0x80;  // removable medium
      data[2] = 0x05;
      data[3] = 0x02;
      // Byte 4 counts the bytes after it: 36 - 5 = 31.
      data[4] = sizeof data - 5;
      putPadded(data + 8, 8, m_identity.vendor);
      putPadded(data + 16, 16, m_identity.product);
      putPadded(data + 32, 4, m_identity.revision);
      // Allocation length from bytes 3 and 4: 0x00 0x24 gives 36, and a smaller value cuts the
      // data short.
      const size_t allocation = size_t{cdb[3]} << 8 | cdb[4];
      giveData(r, data, std::min(sizeof data, allocation));
      return;
    }
    case kReadCapacity: {
      if (!m_medium) {
        checkCondition(r, kNotReady, 0x3A, 0x00);
        return;
      }
      uint8_t data[8];
      // The last block's address, not the count: a 10-block image reports 9, and an empty image
      // reports 0, the same as one block.
      const uint32_t blocks = static_cast<uint32_t>(m_medium->size() / kBlockSize);
      putBigEndian32(data, blocks ? blocks - 1 : 0);
      putBigEndian32(data + 4, kBlockSize);
      giveData(r, data, sizeof data);
      return;
    }
    case kRead10: {
      if (!m_medium) {
        checkCondition(r, kNotReady, 0x3A, 0x00);
        return;
      }
      if (cdb.size() < 10) {
        checkCondition(r, kIllegalRequest, 0x24, 0x00);
        return;
      }
      // Widened to 64 bits so lba + count cannot wrap: 0xFFFFFFFF plus 1 stays above the block
      // count and is rejected.
      const uint64_t lba = bigEndian32(&cdb[2]);
      const uint64_t count = uint64_t{cdb[7]} << 8 | cdb[8];
      const uint64_t blocks = m_medium->size() / kBlockSize;
      // A zero count inside the image passes and moves no data, leaving the whole buffer as
      // residue.
      if (lba + count > blocks) {
        checkCondition(r, kIllegalRequest, 0x21, 0x00);
        return;
      }
      giveData(r, m_medium->data() + lba * kBlockSize, count * kBlockSize);
      return;
    }
    default:
      checkCondition(r, kIllegalRequest, 0x20, 0x00);
      return;
  }
}

}  // namespace keln::storage
