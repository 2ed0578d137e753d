/*
 * Copies the whole file through its stream buffer, in binary mode, into a string; a file that
 * cannot be opened gives an empty one.
 */
#include <testsupport/hermetic.h>

#include <fstream>
#include <sstream>

namespace keln::test {

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return {};
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace keln::test
