/*
 * Answers the exported ASPI functions from a lazily built device list. Each entry point first
 * calls ensureListed, which scans until a listing finds at least one adapter; failed or empty
 * listings are retried only after retryAfter, except through installDevices. sendCommand
 * dispatches on SRB_Cmd to the adapter inquiry, the device-type query or command execution, and
 * execution notifies the caller once the device's turn has ended. m_scanLock lets one listing run
 * at a time, while m_listLock is held shared for reads of the adapter table and device list.
 */
#include "aspicontext.h"

#include <storage/sgtransport.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace keln::aspi {

namespace {

constexpr uint8_t kHostAdapterScsiId = 15;
constexpr char kManagerId[] = "KelnAspi for NT";
// Every adapter is reached directly through the kernel's nodes, as a port
// adapter is.
constexpr char kPortIdentifier[] = "ScsiPort";
constexpr char kPnpIdentifier[] = "KelnPort PnP";

// Zero-fills all 16 bytes, then copies at most 16 characters, so a text of 16 or more characters
// is cut and left without a terminating zero.
void putText(uint8_t (&field)[16], const char* text) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, text, std::min(sizeof field, std::strlen(text)));
}

// Low byte first: 0x10000 written in 4 bytes gives 00 00 01 00.
void putLittleEndian(uint8_t* p, uint32_t value, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i)
    p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The routine or event that the caller asked to hear from, once the SRB is
// complete.
void notifyCompletion(SRB_ExecSCSICmd* srb) {
  const uint8_t flags = srb->SRB_Flags;
  void* const target = srb->SRB_PostProc;
  // SRB_POSTING wins over SRB_EVENT_NOTIFY; with a null routine nothing is called and no event is
  // signalled.
  if (flags & SRB_POSTING) {
    if (target)
      reinterpret_cast<void (*)(void*)>(target)(srb);
  } else if (flags & SRB_EVENT_NOTIFY) {
    // The descriptor travels in the pointer; a value outside the int range is not written to, and
    // writing the 8-byte value 1 adds 1 to the eventfd counter.
    const intptr_t fd = reinterpret_cast<intptr_t>(target);
    const uint64_t one = 1;
    if (fd >= 0 && fd <= INT32_MAX)
      (void)!::write(static_cast<int>(fd), &one, sizeof one);
  }
}

}  // namespace

AspiContext::AspiContext(AspiOptions options) : m_options(std::move(options)) {
  if (!m_options.transport)
    m_options.transport = std::make_shared<storage::SgTransport>();
  if (!m_options.clock)
    m_options.clock = [] { return std::chrono::steady_clock::now(); };
}

void AspiContext::log(const std::string& line) const {
  if (m_options.log)
    m_options.log(line);
}

void AspiContext::ensureListed() {
  // Fast path without the lock; the acquire load pairs with the release store made after a
  // successful scan.
  if (m_listed.load(std::memory_order_acquire))
    return;
  std::lock_guard lock(m_scanLock);
  // Checked again under the lock, since another thread may have finished a listing while this one
  // waited.
  if (m_listed.load(std::memory_order_relaxed))
    return;
  // A machine without a SCSI layer would otherwise be searched on every
  // call.
  const auto now = m_options.clock();
  // With the default of 10 s, a failure at 0 s makes a call at 4 s return unlisted and a call at
  // 11 s scan again.
  if (m_lastFailure && now - *m_lastFailure < m_options.retryAfter)
    return;
  // A bus without devices is listed again as a failed listing is: a
  // recorder plugged in later is then found.
  const std::optional<uint32_t> count = scanDevices();
  if (count && *count > 0) {
    m_lastFailure.reset();
    m_listed.store(true, std::memory_order_release);
  } else {
    m_lastFailure = now;
  }
}

// Scans at once, ignoring retryAfter, with the same bookkeeping of success and failure as
// ensureListed.
uint32_t AspiContext::installDevices() {
  std::lock_guard lock(m_scanLock);
  const std::optional<uint32_t> count = scanDevices();
  if (!count || *count == 0) {
    m_lastFailure = m_options.clock();
    return 0;
  }
  m_lastFailure.reset();
  m_listed.store(true, std::memory_order_release);
  return *count;
}

AspiDevice* AspiContext::findDevice(int adapter, int target, int lun) const {
  std::shared_lock lock(m_listLock);
  for (const auto& device : m_devices) {
    if (device->adapter() == adapter && device->target() == target && device->lun() == lun)
      return device.get();
  }
  return nullptr;
}

uint32_t AspiContext::supportInfo() {
  ensureListed();
  std::shared_lock lock(m_listLock);
  // For example, 2 adapters give 0x0102 and none give 0xE800.
  return m_adapterCount == 0 ? uint32_t{SS_NO_ADAPTERS} << 8
                             : (uint32_t{SS_COMP} << 8 | m_adapterCount);
}

uint32_t AspiContext::sendCommand(void* srb) {
  if (!srb)
    return SS_ERR;
  ensureListed();
  auto* header = static_cast<SRB_Header*>(srb);
  // All three records share the 8-byte header, so SRB_Cmd can be read before the type is known.
  switch (header->SRB_Cmd) {
    case SC_HA_INQUIRY:
      return hostAdapterInquiry(static_cast<SRB_HAInquiry*>(srb));
    case SC_GET_DEV_TYPE:
      return deviceType(static_cast<SRB_GDEVBlock*>(srb));
    case SC_EXEC_SCSI_CMD:
      return execScsiCommand(static_cast<SRB_ExecSCSICmd*>(srb));
    default:
      return SS_INVALID_CMD;
  }
}

uint8_t AspiContext::hostAdapterInquiry(SRB_HAInquiry* srb) const {
  const uint8_t id = srb->SRB_HaId;
  // Any id below 16 is answered, even past the adapter count: such ids get the PnP identifier and
  // the zeroed limits of an unused table entry.
  if (id >= kMaxAdapters) {
    srb->SRB_Status = SS_INVALID_HA;
    return SS_INVALID_HA;
  }
  std::shared_lock lock(m_listLock);
  const Adapter& adapter = m_adapters[id];
  srb->HA_Count = static_cast<uint8_t>(m_adapterCount);
  srb->HA_SCSI_ID = kHostAdapterScsiId;
  putText(srb->HA_ManagerId, kManagerId);
  putText(srb->HA_Identifier, id < m_adapterCount ? kPortIdentifier : kPnpIdentifier);
  putLittleEndian(&srb->HA_Unique[0], adapter.alignmentMask, 2);
  srb->HA_Unique[2] = 0;  // no residual byte count
  srb->HA_Unique[3] = static_cast<uint8_t>(adapter.maxTargets);
  putLittleEndian(&srb->HA_Unique[4], adapter.maxTransfer, 4);
  srb->SRB_Status = SS_COMP;
  return SS_COMP;
}

uint8_t AspiContext::deviceType(SRB_GDEVBlock* srb) const {
  // Preset so that the early return for an unlisted target reports no device.
  srb->SRB_Status = SS_NO_DEVICE;
  const uint8_t id = srb->SRB_HaId;
  const uint8_t target = srb->SRB_Target;
  {
    std::shared_lock lock(m_listLock);
    if (id >= m_adapterCount) {
      srb->SRB_Status = SS_INVALID_HA;
      return SS_INVALID_HA;
    }
    // The range test comes first, so the mask is never shifted by 32 or more.
    if (target >= 32 || !(m_targetMasks[id] >> target & 1u))
      return srb->SRB_Status;
  }
  // Called after the shared lock is released, because findDevice takes its own; the device pointer
  // stays valid since devices keep their address for the context's life.
  if (const AspiDevice* device = findDevice(id, target, srb->SRB_Lun)) {
    srb->SRB_DeviceType = device->type();
    srb->SRB_Status = SS_COMP;
  }
  return srb->SRB_Status;
}

uint8_t AspiContext::execScsiCommand(SRB_ExecSCSICmd* srb) {
  AspiDevice* device = findDevice(srb->SRB_HaId, srb->SRB_Target, srb->SRB_Lun);
  if (!device) {
    srb->SRB_Status = SS_NO_DEVICE;
    return SS_NO_DEVICE;
  }
  const uint8_t status = device->execute(srb, m_options.lockWait);
  // A busy device leaves the SRB untouched and nobody is notified.
  if (status == SS_ASPI_IS_BUSY)
    return status;
  // After the device is free again, so that a post routine may send the
  // next command to it; the status is kept first because a post routine
  // may free the SRB.
  notifyCompletion(srb);
  return status;
}

uint32_t AspiContext::driveLetter(int, int, int) {
  // Devices here have nodes, not letters.
  return 0;
}

uint32_t AspiContext::maxTransferSize(int adapter, int target, int lun) {
  ensureListed();
  const AspiDevice* device = findDevice(adapter, target, lun);
  return device ? device->maxTransfer() : kDefaultMaxTransfer;
}

uint32_t AspiContext::notifyMediaChange(int adapter, int target, int lun) {
  // The kernel follows media changes itself; only the device is checked.
  ensureListed();
  return findDevice(adapter, target, lun) ? 0 : 1;
}

uint32_t AspiContext::blockDevice(int adapter, int target, int lun, int block) {
  ensureListed();
  AspiDevice* device = findDevice(adapter, target, lun);
  if (!device)
    return 1;
  std::string reason;
  // Releasing and a refused claim both return 0; a refusal is only logged.
  if (!block)
    device->release();
  else if (!device->claim(&reason))
    log("device " + std::to_string(adapter) + ":" + std::to_string(target) + ":" +
        std::to_string(lun) + " cannot be claimed exclusively: " + reason);
  return 0;
}

uint32_t AspiContext::setTimeout(int adapter, int target, int lun, uint32_t seconds) {
  ensureListed();
  AspiDevice* device = findDevice(adapter, target, lun);
  return device ? device->setTimeout(seconds) : UINT32_MAX;
}

}  // namespace keln::aspi
