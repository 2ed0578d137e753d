#pragma once
// TapeParams: a tape parameter record the engine allocates (with its
// interface block), freed on every way out of the scope that holds it.
#include <kelntk32/records.h>

class CKELNApi;

namespace shell {

class TapeParams {
 public:
  // Without a session, or when the engine gives no record, get() is null.
  explicit TapeParams(CKELNApi* api);
  ~TapeParams();
  TapeParams(const TapeParams&) = delete;
  TapeParams& operator=(const TapeParams&) = delete;

  TKTapeParams_t* get() const { return rec_; }

 private:
  CKELNApi* api_;
  TKTapeParams_t* rec_ = nullptr;
};

}  // namespace shell
