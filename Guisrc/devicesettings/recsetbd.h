#pragma once
// CRecSetBD: the recorder settings' Blu-ray page: the BD-R and BD-RE
// write speeds, the BD-ROM/-R and BD-RE read speeds and Blu-ray
// multisession. The DVD, HD DVD and Blu-ray pages share their form and
// rules (CRecSetMedia).
#include <devicesettings/recsetmedia.h>

namespace devicesettings {

class CRecSetBD : public CRecSetMedia {
 public:
  explicit CRecSetBD(CRecorder* recorder) : CRecSetMedia(MediaFamily::BD, recorder) {}
};

}  // namespace devicesettings
