/*
 * Ties an engine tape parameter record to this object's lifetime: allocated on construction,
 * released on destruction.
 */
#include <shell/mastering/tapeparams.h>

#include <kelnapi/kelnapi.h>

namespace shell {

TapeParams::TapeParams(CKELNApi* api) : api_(api) {
  if (api_ && !api_->mf_AllocateTapeParams(&rec_))
    rec_ = nullptr;
}

TapeParams::~TapeParams() {
  if (api_ && rec_)
    api_->mf_DeAllocateTapeParams(rec_);
}

}  // namespace shell
