#pragma once
// CRecSetDVD: the recorder settings' DVD page: the "At once" method
// (WriteMethodDVD), the DVD-R/+R and DVD-RW/+RW/RAM write speeds, the two
// DVD read speeds and DVD multisession. The DVD, HD DVD and Blu-ray pages
// share their form and rules (CRecSetMedia).
#include <devicesettings/recsetmedia.h>

namespace devicesettings {

class CRecSetDVD : public CRecSetMedia {
 public:
  explicit CRecSetDVD(CRecorder* recorder) : CRecSetMedia(MediaFamily::DVD, recorder) {}
};

}  // namespace devicesettings
