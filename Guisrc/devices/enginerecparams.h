#pragma once
// EngineRecParams: a recorder parameter record allocated by the engine (with
// its interface and medium-changer blocks), given back on every way out.
#include <kelnapi/kelnapi.h>
#include <kelntk32/records.h>

#include <devices/engineparamsrecord.h>

namespace devices {

// A class of its own rather than an alias, so that headers can declare it.
class EngineRecParams : public EngineParamsRecord<RecParamsEx_t, &CKELNApi::mf_AllocateRecParams,
                                                  &CKELNApi::mf_DeAllocateRecParams> {
 public:
  using EngineParamsRecord::EngineParamsRecord;
};

}  // namespace devices
