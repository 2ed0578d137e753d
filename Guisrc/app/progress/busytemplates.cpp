/*
 * Builds the two busy-window templates from one layout. The only difference is the style of the
 * three text lines: kBusy adds SS_PATHELLIPSIS, so a long path loses its middle on screen. Each
 * template is registered by a namespace-scope TemplateRegistration object, and the two accessors
 * return those same registered objects.
 */
#include <app/progress/busytemplates.h>

#include <app/progress/busydlg.h>
#include <app/progress/newbusydlg.h>
#include <app/progress/progressids.h>

namespace app {

namespace {

using namespace ui;

// lineStyle reaches only the three line statics; the clip, progress bar, time text and Cancel
// button are identical in both templates.
DialogTemplate make(int id, Style lineStyle) {
  return DialogTemplate{
      id,
      "< Busy >",
      257,
      108,
      0,
      8,
      {
          {Ctl::Animation, IDC_BUSY_ANIMATE, "", 7, 7, 237, 37, ACS_TRANSPARENT | ACS_AUTOPLAY},
          {Ctl::Static, IDC_BUSY_LINE1, "", 7, 48, 236, 8, lineStyle},
          {Ctl::Static, IDC_BUSY_LINE2, "", 7, 60, 236, 8, lineStyle},
          {Ctl::Static, IDC_BUSY_LINE3, "", 7, 72, 236, 8, lineStyle},
          {Ctl::Progress, IDC_BUSY_PROGRESS, "", 6, 84, 188, 8, WS_BORDER},
          {Ctl::Static, IDC_BUSY_TIME, "", 7, 96, 189, 8, SS_NOPREFIX},
          {Ctl::Button, IDCANCEL, "Cancel", 202, 90, 49, 14, WS_TABSTOP},
      }};
}

// Both templates are defined before the registrations that take them, and definitions in one
// translation unit initialise in this order, so the registrations never see an unbuilt template.
const DialogTemplate kBusy = make(CBusyDlg::IDD, SS_NOPREFIX | SS_PATHELLIPSIS);
const DialogTemplate kNewBusy = make(CNewBusyDlg::IDD, SS_NOPREFIX);
const TemplateRegistration kBusyRegistration(kBusy);
const TemplateRegistration kNewBusyRegistration(kNewBusy);

}  // namespace

const DialogTemplate& BusyTemplate() {
  return kBusy;
}
const DialogTemplate& NewBusyTemplate() {
  return kNewBusy;
}

}  // namespace app
