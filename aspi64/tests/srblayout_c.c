/* The interface header read as plain C: it compiles (its offset checks
 * included) and gives C callers the same record sizes. */
#include <kelnaspi64/kelnaspi64.h>

size_t kelnaspi64_c_record_sizes(size_t* inquiry, size_t* deviceType, size_t* command);

size_t kelnaspi64_c_record_sizes(size_t* inquiry, size_t* deviceType, size_t* command) {
  *inquiry = sizeof(SRB_HAInquiry);
  *deviceType = sizeof(SRB_GDEVBlock);
  *command = sizeof(SRB_ExecSCSICmd);
  return offsetof(SRB_ExecSCSICmd, SenseArea);
}
