#include <devices/deviceentry.h>

#include <kelnaw32/kelnaw32.h>

namespace devices {

DeviceEntry_t::DeviceEntry_t() = default;

DeviceEntry_t::~DeviceEntry_t() {
  // The job reads the row's recorder and job: it is stopped and joined
  // before they go.
  worker.reset();
}

std::string DeviceEntry_t::ResultText() const {
  return resultText_;
}

void DeviceEntry_t::SetResultText(const std::string& text) {
  st_strcpy(resultText_, text.c_str(), sizeof resultText_ - 1);
}

TKError_t DeviceEntry_t::Error() const {
  return error_;
}

void DeviceEntry_t::SetOutcome(const TKError_t& error, const std::string& text) {
  error_ = error;
  st_strcpy(resultText_, text.c_str(), sizeof resultText_ - 1);
}

uint32_t DeviceEntry_t::ErrorCode() const {
  return error_.ErrorCode;
}

}  // namespace devices
