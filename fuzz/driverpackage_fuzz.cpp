// Any bytes as the files of the driver installer's store: a package's
// description file as it is installed, and (after a 16-bit length of the
// description) the store's own record of the applications that reference
// it, as a damaged or foreign store would hold it. Install, look up,
// reference and uninstall: refused or done, never a crash, and nothing is
// written outside the store's folder.
#include "scratch.h"

#include <storage/driverstore.h>

#include <cstddef>
#include <cstdint>

namespace {

namespace fs = std::filesystem;

bool inside(const fs::path& folder, const fs::path& path) {
  const fs::path relative = path.lexically_normal().lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace keln::storage;
  if (size < 2)
    return 0;
  const fs::path root = fuzz::ScratchFolder("driverpackage");
  const fs::path store = root / "DriverStore", inf = root / "package" / "KelnAspiWDM.inf";
  std::error_code ec;
  fs::remove_all(store, ec);
  fs::create_directories(inf.parent_path(), ec);
  const std::size_t length = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
  fuzz::WriteInput(inf, data + 2, length);

  DriverStore drivers(store);
  const DriverPackageApp a{"{A}", "App A", "Keln ASPI Drivers", "Keln Software"};
  const DriverPackageApp b{"{B}", "App B", "Keln ASPI Drivers", "Keln Software"};
  bool restart = false;
  if (drivers.install(inf, a, &restart) != DriverStoreResult::Success)
    return 0;
  fs::path stored;
  if (drivers.storedPath(inf, &stored) != DriverStoreResult::Success || !inside(store, stored))
    __builtin_trap();
  // The rest of the input replaces every other file the package's folder
  // holds: the store's record of its references.
  for (fs::directory_iterator it(stored.parent_path(), ec), end; !ec && it != end; it.increment(ec))
    if (it->path() != stored)
      fuzz::WriteInput(it->path(), data + 2 + length, size - 2 - length);
  drivers.references(stored);
  drivers.install(inf, b, &restart);
  drivers.uninstall(stored, a, &restart);
  drivers.uninstall(stored, b, &restart);
  drivers.uninstall(root / "package" / ".." / ".." / "elsewhere.inf", a, &restart);
  return 0;
}
