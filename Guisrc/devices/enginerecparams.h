#pragma once
// EngineRecParams: a recorder parameter record allocated by the engine (with
// its interface and medium-changer blocks), given back on every way out.
#include <kelnapi/kelnapi.h>
#include <kelntk32/records.h>

namespace devices {

class EngineRecParams {
 public:
  explicit EngineRecParams(CKELNApi* api) : api_(api) {
    if (api_)
      api_->mf_AllocateRecParams(&rec_);
  }
  ~EngineRecParams() {
    if (rec_)
      api_->mf_DeAllocateRecParams(rec_);
  }
  EngineRecParams(const EngineRecParams&) = delete;
  EngineRecParams& operator=(const EngineRecParams&) = delete;
  RecParamsEx_t* get() const { return rec_; }

 private:
  CKELNApi* api_;
  RecParamsEx_t* rec_ = nullptr;
};

}  // namespace devices
