#pragma once
// The shared-file reference counts of the pass-through layer's files: one
// count (a Dword named by the file's full path) for the 64-bit library, the
// filter driver and the 32-bit library, in the views their system folders
// belong to. A file is in use while its count exists.

#include <drvsetup/registrystore.h>

#include <filesystem>
#include <string>
#include <vector>

namespace keln::drvsetup {

class SharedReferences {
 public:
  struct Count {
    RegistryView view;
    std::string key;
    std::string name;  // the file's full path
  };

  // The files lie in `systemFolder` (the 64-bit system folder) and
  // `systemFolder32`.
  SharedReferences(RegistryStore& registry, const std::filesystem::path& systemFolder,
                   const std::filesystem::path& systemFolder32);

  // Raises each count by one (an absent count becomes 1).
  void add();
  // Lowers each count that exists by one, deleting a count of 1.
  void release();
  // Whether the filter driver's count still exists.
  bool driverReferenced() const;

  const std::vector<Count>& counts() const { return m_counts; }

 private:
  RegistryStore& m_registry;
  std::vector<Count> m_counts;
};

}  // namespace keln::drvsetup
