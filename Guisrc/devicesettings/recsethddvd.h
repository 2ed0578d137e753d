#pragma once
// CRecSetHDDVD: the recorder settings' HD DVD page: the HD DVD-R and
// HD DVD-RW/RAM write speeds, the two HD DVD read speeds and HD DVD
// multisession. The DVD, HD DVD and Blu-ray pages share their form and
// rules (CRecSetMedia).
#include <devicesettings/recsetmedia.h>

namespace devicesettings {

class CRecSetHDDVD : public CRecSetMedia {
 public:
  explicit CRecSetHDDVD(CRecorder* recorder) : CRecSetMedia(MediaFamily::HDDVD, recorder) {}
};

}  // namespace devicesettings
