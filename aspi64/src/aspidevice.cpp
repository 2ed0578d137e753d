#include "aspidevice.h"

#include <storage/sgstatus.h>

#include <algorithm>
#include <cstring>
#include <system_error>

namespace keln::aspi {

namespace {

// SG_DXFER_* for the SRB, or 0 when it cannot be sent: data must have
// exactly one direction. Guessing one would turn a write into a read or the
// other way round, so a length without a direction is refused rather than
// inferred.
int dataDirection(uint8_t flags, uint32_t length) {
  const bool in = flags & SRB_DIR_IN;
  const bool out = flags & SRB_DIR_OUT;
  if (length == 0)
    return SG_DXFER_NONE;
  if (in == out)
    return 0;
  return in ? SG_DXFER_FROM_DEV : SG_DXFER_TO_DEV;
}

// The host status of the SRB for a request that reached the driver; the
// kernel reports time-outs, resets and lost devices there with SCSI status
// 0, so these decide failure as much as the SCSI status does.
uint8_t hostStatusOf(const sg_io_hdr_t& r) {
  switch (r.host_status) {
    case storage::sg::kHostOk:
      break;
    case storage::sg::kHostTimeOut:
    case storage::sg::kHostAbort:
      return HASTAT_COMMAND_TIMEOUT;
    case storage::sg::kHostReset:
      return HASTAT_BUS_RESET;
    case storage::sg::kHostParity:
      return HASTAT_PARITY_ERROR;
    case storage::sg::kHostBusBusy:
      return HASTAT_BUS_FREE;
    default:
      return HASTAT_SEL_TO;
  }
  switch (r.driver_status & storage::sg::kDriverMask) {
    case storage::sg::kDriverOk:
    case storage::sg::kDriverSense:
      return HASTAT_OK;
    case storage::sg::kDriverTimeOut:
      return HASTAT_COMMAND_TIMEOUT;
    default:
      return HASTAT_SEL_TO;
  }
}

}  // namespace

AspiDevice::AspiDevice(int adapter, const storage::ScsiDeviceNode& node,
                       storage::ScsiTransport* transport, storage::ScsiHandle commands,
                       std::filesystem::path blockNode, uint32_t maxTransfer)
    : m_adapter(adapter),
      m_address(node.address),
      m_type(static_cast<uint8_t>(node.type)),
      m_transport(transport),
      m_commands(std::move(commands)),
      m_blockNode(std::move(blockNode)),
      m_maxTransfer(maxTransfer) {}

uint32_t AspiDevice::setTimeout(uint32_t seconds) {
  const uint32_t effective =
      seconds == 0 ? kDefaultTimeoutSeconds : std::min(seconds, kMaxTimeoutSeconds);
  m_timeoutSeconds.store(effective);
  return effective;
}

uint8_t AspiDevice::execute(SRB_ExecSCSICmd* srb, std::chrono::milliseconds wait) {
  const uint32_t length = srb->SRB_BufLen;
  uint8_t* const buffer = srb->SRB_BufPointer;
  const uint8_t cdbLength = srb->SRB_CDBLen;
  const int direction = dataDirection(srb->SRB_Flags, length);
  // The command block field holds 16 bytes: a longer length would send what
  // lies behind it.
  if (cdbLength == 0 || cdbLength > sizeof m_cdb || direction == 0 ||
      (length > 0 && buffer == nullptr)) {
    srb->SRB_Status = SS_INVALID_SRB;
    return SS_INVALID_SRB;
  }

  if (!takeTurn(wait))
    return SS_ASPI_IS_BUSY;
  const uint8_t status = runRequest(srb, direction);
  endTurn();
  return status;
}

bool AspiDevice::takeTurn(std::chrono::milliseconds wait) {
  std::unique_lock lock(m_turnLock);
  if (!m_turnFree.wait_for(lock, wait, [this] { return !m_requestBusy; }))
    return false;
  m_requestBusy = true;
  return true;
}

void AspiDevice::endTurn() {
  {
    std::lock_guard lock(m_turnLock);
    m_requestBusy = false;
  }
  m_turnFree.notify_one();
}

uint8_t AspiDevice::runRequest(SRB_ExecSCSICmd* srb, int direction) {
  const uint32_t length = srb->SRB_BufLen;
  const uint8_t cdbLength = srb->SRB_CDBLen;
  std::memset(&m_request, 0, sizeof m_request);
  std::memset(m_sense, 0, sizeof m_sense);
  std::memset(m_cdb, 0, sizeof m_cdb);
  std::memcpy(m_cdb, srb->CDBByte, cdbLength);
  const uint8_t senseWanted = srb->SRB_SenseLen;
  m_request.interface_id = 'S';
  m_request.dxfer_direction = direction;
  m_request.cmd_len = cdbLength;
  m_request.cmdp = m_cdb;
  m_request.mx_sb_len = std::min(senseWanted, kRequestSenseSize);
  m_request.sbp = m_sense;
  m_request.dxfer_len = direction == SG_DXFER_NONE ? 0 : length;
  m_request.dxferp = direction == SG_DXFER_NONE ? nullptr : srb->SRB_BufPointer;
  m_request.timeout = m_timeoutSeconds.load() * 1000u;
  srb->SRB_Status = SS_PENDING;

  if (m_transport->execute(m_commands.get(), m_request) != 0) {
    srb->SRB_HaStat = HASTAT_SEL_TO;
    srb->SRB_TargStat = 0;
    srb->SRB_Status = SS_ERR;
    return SS_ERR;
  }
  const size_t senseCopied = std::min<size_t>(senseWanted, sizeof srb->SenseArea);
  std::memcpy(srb->SenseArea, m_sense, senseCopied);
  const uint8_t hostStatus = hostStatusOf(m_request);
  srb->SRB_HaStat = hostStatus;
  srb->SRB_TargStat = m_request.status;
  srb->SRB_Status = m_request.status == 0 && hostStatus == HASTAT_OK ? SS_COMP : SS_ERR;
  return srb->SRB_Status;
}

bool AspiDevice::claim(std::string* reason) {
  std::lock_guard lock(m_claimLock);
  if (m_claim.valid() || m_blockNode.empty())
    return true;
  const int handle = m_transport->open(m_blockNode, storage::OpenMode::Exclusive);
  if (handle < 0) {
    *reason = std::generic_category().message(-handle);
    return false;
  }
  m_claim = storage::ScsiHandle(m_transport, handle);
  return true;
}

void AspiDevice::release() {
  std::lock_guard lock(m_claimLock);
  m_claim.reset();
}

}  // namespace keln::aspi
