#pragma once
// Whole reads and writes at a file offset: the short counts and interrupted
// calls of pread and pwrite are retried until every byte is moved.

#include <cstddef>
#include <cstdint>

namespace keln::tk {

// False when the file ends first (errno 0) or a read fails.
[[nodiscard]] bool readAllAt(int fd, void* data, std::size_t size, uint64_t offset);
[[nodiscard]] bool writeAllAt(int fd, const void* data, std::size_t size, uint64_t offset);

}  // namespace keln::tk
