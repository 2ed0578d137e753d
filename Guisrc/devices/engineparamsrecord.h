#pragma once
// EngineParamsRecord: a parameter record the engine allocates (with the
// blocks hanging from it), given back on every way out. EngineRecParams and
// EngineTapeParams name the recorder's and the tape's.
#include <kelnapi/kelnapi.h>

namespace devices {

template <typename Record, int (CKELNApi::*Allocate)(Record**), int (CKELNApi::*Free)(Record*)>
class EngineParamsRecord {
 public:
  // Without a session, or when the engine gives no record, get() is null.
  explicit EngineParamsRecord(CKELNApi* api) : api_(api) {
    if (api_ && !(api_->*Allocate)(&rec_))
      rec_ = nullptr;
  }
  ~EngineParamsRecord() {
    if (rec_)
      (api_->*Free)(rec_);
  }
  EngineParamsRecord(const EngineParamsRecord&) = delete;
  EngineParamsRecord& operator=(const EngineParamsRecord&) = delete;
  Record* get() const { return rec_; }

 private:
  CKELNApi* api_;
  Record* rec_ = nullptr;
};

}  // namespace devices
