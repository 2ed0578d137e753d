#pragma once
// The machine's SCSI transport: the kernel's SCSI generic interface. Device
// nodes are opened non-blocking (a drive without a medium still opens) and
// close-on-exec; commands go through ioctl(SG_IO).
//
// Access is the node's: the sg and sr nodes of optical drives usually
// belong to the group "cdrom", tapes and changers to "tape" or "disk"; a user
// outside those groups gets EACCES from open().

#include <storage/scsitransport.h>

namespace keln::storage {

class SgTransport : public ScsiTransport {
 public:
  int open(const std::filesystem::path& node, OpenMode mode) override;
  void close(int handle) override;
  int execute(int handle, sg_io_hdr_t& request) override;
  // BLKSECTGET: bytes on an sg node, 512-byte sectors on a block node.
  uint32_t maxTransferBytes(int handle) override;
};

}  // namespace keln::storage
