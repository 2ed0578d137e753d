#pragma once
// SavedRecorderParams: a recorder's parameters kept aside while a job of the
// program changes them, put back when the job ends. The record's interface
// and medium-changer pointers lead to blocks of this same object, so a copy
// never points into the recorder it was read from.
#include <kelntk32/records.h>

namespace devices {

struct SavedRecorderParams {
  SavedRecorderParams() {
    head.Interface = &iface;
    head.MediumChanger = &changer;
  }
  // The blocks are the object's own: a copy would point into its source.
  SavedRecorderParams(const SavedRecorderParams&) = delete;
  SavedRecorderParams& operator=(const SavedRecorderParams&) = delete;

  RecParamsEx_t head{};
  SCSIParams_t iface{};
  MediumChangerParams_t changer{};
};

}  // namespace devices
