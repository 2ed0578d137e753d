#pragma once
// ProgressBarWindow: the progress window of the converter's window
// variants in a dialog (a busy window's bar): the bar shows the percent,
// and the GUI thread's waiting messages go through, so that the dialog
// paints and its buttons answer while the conversion runs on that thread.
#include <kelnui/controls.h>

#include <cstdint>

#include <audio/conversionprogress.h>

namespace audio {

class ProgressBarWindow final : public ConversionProgressWindow {
 public:
  explicit ProgressBarWindow(ui::ProgressCtrl bar) : bar_(bar) {}
  void SetPos(int32_t percent) override;
  void PumpMessages(int32_t count) override;

 private:
  ui::ProgressCtrl bar_;
};

}  // namespace audio
