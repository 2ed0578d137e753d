#pragma once
// The copy-reading controls that the recorder settings' copy-reading page
// and the read settings dialog share: index scanning with its two checks,
// postgap correction and the C2 read retries with their spin.
#include <kelnui/dataexchange.h>
#include <kelnui/dlgtemplate.h>

#include <vector>

#include <devicesettings/recsetrules.h>

namespace devicesettings {

struct CopyReadIds {
  int scan, checkATime, checkCRC, postgap, retriesLabel, retries, retriesSpin;
};

// The controls from the top of the window down, 236 units wide.
std::vector<ui::ControlTemplate> CopyReadControls(const CopyReadIds& ids);
// The values in both directions; the retries are checked to 0..1000.
void ExchangeCopyRead(ui::DataExchange& dx, const CopyReadIds& ids, CopyReadSettings& values);

}  // namespace devicesettings
