#pragma once
// The host and driver status values of an SG_IO request, as the kernel
// reports them (its DID_* and DRIVER_* codes; the C library does not
// declare them).

#include <cstdint>

namespace keln::storage::sg {

// sg_io_hdr_t::host_status
constexpr uint16_t kHostOk = 0x00;
constexpr uint16_t kHostNoConnect = 0x01;  // the target did not answer its selection
constexpr uint16_t kHostBusBusy = 0x02;
constexpr uint16_t kHostTimeOut = 0x03;  // the command ran past its time-out
constexpr uint16_t kHostBadTarget = 0x04;
constexpr uint16_t kHostAbort = 0x05;
constexpr uint16_t kHostParity = 0x06;
constexpr uint16_t kHostError = 0x07;
constexpr uint16_t kHostReset = 0x08;  // the bus or device was reset under the command

// sg_io_hdr_t::driver_status: the low four bits name the outcome; kDriverSense
// only says that sense data came back.
constexpr uint16_t kDriverMask = 0x0F;
constexpr uint16_t kDriverOk = 0x00;
constexpr uint16_t kDriverTimeOut = 0x06;
constexpr uint16_t kDriverSense = 0x08;

}  // namespace keln::storage::sg
