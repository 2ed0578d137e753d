#pragma once
// EngineTapeParams: a tape parameter record allocated by the engine (with
// its interface block), given back on every way out.
#include <kelnapi/kelnapi.h>
#include <kelntk32/records.h>

#include <devices/engineparamsrecord.h>

namespace devices {

// A class of its own rather than an alias, so that headers can declare it.
class EngineTapeParams : public EngineParamsRecord<TKTapeParams_t, &CKELNApi::mf_AllocateTapeParams,
                                                   &CKELNApi::mf_DeAllocateTapeParams> {
 public:
  using EngineParamsRecord::EngineParamsRecord;
};

}  // namespace devices
