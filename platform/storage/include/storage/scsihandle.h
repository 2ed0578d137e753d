#pragma once
// One open handle of a ScsiTransport, closed when its owner goes, so that no
// path that drops a device leaves its node open.

namespace keln::storage {

class ScsiTransport;

class ScsiHandle {
 public:
  ScsiHandle() = default;
  // Takes over `handle`, which `transport` returned from open(); the
  // transport must outlive this object.
  ScsiHandle(ScsiTransport* transport, int handle) : m_transport(transport), m_handle(handle) {}
  ~ScsiHandle() { reset(); }
  ScsiHandle(ScsiHandle&& other) noexcept;
  ScsiHandle& operator=(ScsiHandle&& other) noexcept;
  ScsiHandle(const ScsiHandle&) = delete;
  ScsiHandle& operator=(const ScsiHandle&) = delete;

  bool valid() const { return m_transport != nullptr && m_handle >= 0; }
  int get() const { return m_handle; }
  // Closes the handle now (nothing when there is none).
  void reset();

 private:
  ScsiTransport* m_transport = nullptr;
  int m_handle = -1;
};

}  // namespace keln::storage
