#pragma once
// The way SCSI commands reach a device. On the machine that is the kernel's
// SCSI generic interface (SG_IO on an sg or sr node, SgTransport); tests put
// a scripted drive behind the same calls (FakeScsiTransport), so nothing
// above this interface asks which one it talks to.

#include <scsi/sg.h>

#include <cstdint>
#include <filesystem>

namespace keln::storage {

enum class OpenMode {
  // For commands: read and write, without waiting for a medium, shared with
  // other programs.
  Commands,
  // A block node claimed against mounts and other exclusive openers
  // (O_EXCL); no commands are sent through it.
  Exclusive,
};

// Every call may come from any thread. A caller never sends two commands on
// one handle at once.
class ScsiTransport {
 public:
  virtual ~ScsiTransport() = default;

  // A handle (0 or more) to the device node, or the negated errno.
  virtual int open(const std::filesystem::path& node, OpenMode mode) = 0;

  // Closes a handle that open() returned; once for each.
  virtual void close(int handle) = 0;

  // Sends the command of `request` (an SG_IO request: direction, command
  // block, data buffer, sense buffer, time-out) and waits for it. 0 when the
  // request reached the device's driver: `request` then carries the SCSI
  // status, the host and driver statuses and the sense length. Otherwise the
  // errno of the refusal, and nothing of `request` is to be trusted.
  virtual int execute(int handle, sg_io_hdr_t& request) = 0;

  // The largest transfer in bytes that the device's queue takes; 0 when the
  // node does not say.
  virtual uint32_t maxTransferBytes(int handle) = 0;
};

}  // namespace keln::storage
