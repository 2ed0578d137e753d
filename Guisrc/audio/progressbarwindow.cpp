/*
 * Passes the percent to the dialog's bar and hands `count` on to app::PumpMessages.
 */
#include <audio/progressbarwindow.h>

#include <app/callbacks/messagepump.h>

namespace audio {

void ProgressBarWindow::SetPos(int32_t percent) {
  bar_.SetPos(percent);
}

void ProgressBarWindow::PumpMessages(int32_t count) {
  app::PumpMessages(count);
}

}  // namespace audio
