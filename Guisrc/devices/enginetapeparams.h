#pragma once
// EngineTapeParams: a tape parameter record allocated by the engine (with
// its interface block), given back on every way out.
#include <kelnapi/kelnapi.h>
#include <kelntk32/records.h>

namespace devices {

class EngineTapeParams {
 public:
  // Without a session, or when the engine gives no record, get() is null.
  explicit EngineTapeParams(CKELNApi* api) : api_(api) {
    if (api_ && !api_->mf_AllocateTapeParams(&rec_))
      rec_ = nullptr;
  }
  ~EngineTapeParams() {
    if (rec_)
      api_->mf_DeAllocateTapeParams(rec_);
  }
  EngineTapeParams(const EngineTapeParams&) = delete;
  EngineTapeParams& operator=(const EngineTapeParams&) = delete;
  TKTapeParams_t* get() const { return rec_; }

 private:
  CKELNApi* api_;
  TKTapeParams_t* rec_ = nullptr;
};

}  // namespace devices
