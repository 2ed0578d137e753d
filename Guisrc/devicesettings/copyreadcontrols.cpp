/*
 * Builds and exchanges the copy-reading controls for any window that supplies its own control ids
 * in a CopyReadIds. The read settings dialog and the sheet's copy-reading page both use it, so the
 * layout and the range check are the same in both.
 */
#include <devicesettings/copyreadcontrols.h>

#include <devicesettings/devicesettingsids.h>

namespace devicesettings {

std::vector<ui::ControlTemplate> CopyReadControls(const CopyReadIds& ids) {
  using ui::Ctl;
  // The two subcode checks are indented to x 18 under the scan box. The spin must follow the edit
  // directly, because UDS_AUTOBUDDY pairs it with the control just before it.
  return {
      {Ctl::CheckBox, ids.scan, "Scan all track &index points before copying", 8, 8, 236, 10,
       ui::WS_TABSTOP, IDS_SCAN_INDEXES},
      {Ctl::CheckBox, ids.checkATime, "&Verify absolute CD time in subcode during index scanning",
       18, 22, 226, 10, ui::WS_TABSTOP, IDS_SCAN_CHECK_ATIME},
      {Ctl::CheckBox, ids.checkCRC, "Check &CRC on subcode data during index scanning", 18, 36, 226,
       10, ui::WS_TABSTOP, IDS_SCAN_CHECK_CRC},
      {Ctl::CheckBox, ids.postgap, "Correct &postgap if smaller than 150 sectors", 8, 54, 236, 10,
       ui::WS_TABSTOP, IDS_CORRECT_POSTGAP},
      {Ctl::Static, ids.retriesLabel, "&Read retries when C2 read error occurs:", 8, 74, 160, 10, 0,
       IDS_C2_RETRIES},
      {Ctl::Edit, ids.retries, "", 170, 72, 40, 12, ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_NUMBER},
      {Ctl::UpDown, ids.retriesSpin, "", 210, 72, 11, 12,
       ui::UDS_ALIGNRIGHT | ui::UDS_AUTOBUDDY | ui::UDS_ARROWKEYS | ui::UDS_SETBUDDYINT},
  };
}

void ExchangeCopyRead(ui::DataExchange& dx, const CopyReadIds& ids, CopyReadSettings& v) {
  ui::DDX_Check(dx, ids.scan, v.scanIndexes);
  ui::DDX_Check(dx, ids.checkATime, v.checkATime);
  ui::DDX_Check(dx, ids.checkCRC, v.checkCRC);
  ui::DDX_Check(dx, ids.postgap, v.correctPostgap);
  ui::DDX_Text(dx, ids.retries, v.c2Retries);
  // This check fails the exchange when a stored retry count lies outside kC2RetriesRange, which
  // stops UpdateData(true) before any value is used.
  ui::DDV_MinMaxInt(dx, v.c2Retries, kC2RetriesRange.lo, kC2RetriesRange.hi);
}

}  // namespace devicesettings
