#include <devices/deviceentry.h>

#include <kelnaw32/kelnaw32.h>

namespace devices {

DeviceEntry_t::DeviceEntry_t() = default;
DeviceEntry_t::~DeviceEntry_t() {
  if (worker.joinable())
    worker.join();
}

std::string DeviceEntry_t::ResultText() const {
  std::lock_guard<std::mutex> hold(textLock_);
  return resultText_;
}

void DeviceEntry_t::SetResultText(const std::string& text) {
  std::lock_guard<std::mutex> hold(textLock_);
  st_strcpy(resultText_, text.c_str(), sizeof resultText_ - 1);
}

TKError_t DeviceEntry_t::Error() const {
  std::lock_guard<std::mutex> hold(textLock_);
  return error_;
}

void DeviceEntry_t::SetOutcome(const TKError_t& error, const std::string& text) {
  std::lock_guard<std::mutex> hold(textLock_);
  error_ = error;
  st_strcpy(resultText_, text.c_str(), sizeof resultText_ - 1);
}

uint32_t DeviceEntry_t::ErrorCode() const {
  std::lock_guard<std::mutex> hold(textLock_);
  return error_.ErrorCode;
}

}  // namespace devices
