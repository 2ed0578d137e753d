#pragma once
// The driver store of this platform: a folder of our own that keeps driver
// packages (their description file, copied in whole) and, for each package,
// the applications that reference it. A package stays while any reference
// remains and leaves with the last one. Nothing outside the folder changes.
//
// A package's place in the store is named after its description file and
// its contents, so installing the same file again finds the same package.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace keln::storage {

// Results, with the numbers that the driver-install library of Windows gives
// for the same outcomes, so that callers print and compare the same values.
enum class DriverStoreResult : uint32_t {
  Success = 0,
  FileNotFound = 2,       // the package's description file is missing
  InvalidData = 13,       // unreadable, larger than 1 MiB, or without a [Version] section
  WriteFault = 29,        // the store could not be written
  InvalidParameter = 87,  // a stored path that is not a package of this store
  FileNameTooLong = 206,  // a path longer than the store keeps (4095 bytes)
  DependentApplicationsExist = 0xE0000300,  // other applications still reference it
  PackageNotInStore = 0xE0000302,
};

// The application that installs or removes a package. Tabs and line breaks in
// the texts are kept as blanks.
struct DriverPackageApp {
  std::string appId;  // compared without regard to case
  std::string displayName;
  std::string productName;
  std::string manufacturer;
};

class DriverStore {
 public:
  // The store lives in `folder`, made by the first install.
  explicit DriverStore(std::filesystem::path folder);

  // Receives one line of text for each step of an install or uninstall.
  void setLog(std::function<void(const std::string&)> log) { m_log = std::move(log); }

  // Copies the package described by `inf` into the store (once for each
  // content) and adds `app`'s reference (once per application id).
  // `*restartNeeded` is set, never cleared, while the package's devices are
  // in use: while the file "devices-in-use" lies in the store's folder.
  DriverStoreResult install(const std::filesystem::path& inf, const DriverPackageApp& app,
                            bool* restartNeeded);

  // The stored description file of the package that `inf` describes.
  DriverStoreResult storedPath(const std::filesystem::path& inf,
                               std::filesystem::path* stored) const;

  // Removes `app`'s reference from the package whose stored description
  // file is `storedInf` (as storedPath() gave it). The package leaves the
  // store with its last reference; while others remain the result is
  // DependentApplicationsExist. `*restartNeeded` as for install().
  DriverStoreResult uninstall(const std::filesystem::path& storedInf, const DriverPackageApp& app,
                              bool* restartNeeded);

  // The application ids that reference the package of `storedInf`, in the
  // order they were added; empty when it is not in the store.
  std::vector<std::string> references(const std::filesystem::path& storedInf) const;

  const std::filesystem::path& folder() const { return m_folder; }

 private:
  void log(const std::string& line) const;
  DriverStoreResult readPackage(const std::filesystem::path& inf, std::string* contents,
                                std::filesystem::path* package) const;
  void noteRestart(bool* restartNeeded) const;
  [[nodiscard]] bool packageFolderOf(const std::filesystem::path& storedInf,
                                     std::filesystem::path* out) const;

  std::filesystem::path m_folder;
  std::function<void(const std::string&)> m_log;
};

}  // namespace keln::storage
