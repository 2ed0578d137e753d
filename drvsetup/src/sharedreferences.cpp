#include <drvsetup/sharedreferences.h>

namespace keln::drvsetup {

namespace {

constexpr char kSharedDlls[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
constexpr char kSharedDlls32[] =
    "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

}  // namespace

SharedReferences::SharedReferences(RegistryStore& registry,
                                   const std::filesystem::path& systemFolder,
                                   const std::filesystem::path& systemFolder32)
    : m_registry(registry),
      m_counts{
          {RegistryView::Native64, kSharedDlls, (systemFolder / "KelnAspi64.dll").string()},
          {RegistryView::Native64, kSharedDlls,
           (systemFolder / "drivers" / "KelnAspiWDM.sys").string()},
          {RegistryView::Wow32, kSharedDlls32, (systemFolder32 / "KelnAspi.dll").string()},
      } {}

void SharedReferences::add() {
  for (const Count& c : m_counts) {
    // A count that is not a number counts as absent.
    const auto old = m_registry.value(c.view, c.key, c.name);
    const uint32_t count = old && old->asDword() ? *old->asDword() : 0;
    // A count that cannot be written is not reported: the installation
    // stands, and the value is then simply absent or as it was.
    (void)m_registry.setValue(c.view, c.key, c.name,
                              RegistryValue::dword(count == UINT32_MAX ? count : count + 1));
  }
}

void SharedReferences::release() {
  for (const Count& c : m_counts) {
    const auto old = m_registry.value(c.view, c.key, c.name);
    if (!old)
      continue;
    const uint32_t count = old->asDword().value_or(0);
    // As add(): a count that cannot be changed is not reported.
    if (count <= 1)
      (void)m_registry.deleteValue(c.view, c.key, c.name);
    else
      (void)m_registry.setValue(c.view, c.key, c.name, RegistryValue::dword(count - 1));
  }
}

bool SharedReferences::driverReferenced() const {
  const Count& driver = m_counts[1];
  return m_registry.value(driver.view, driver.key, driver.name).has_value();
}

}  // namespace keln::drvsetup
