#pragma once
// CAudioEditorGetValue: asks for one or two whole numbers with spin buttons
// (the editor's Amplify, Normalize, Fade and Time Stretch). A one-row
// dialog hides its second row, whose value then stays as it was set.
#include <kelnui/dialog.h>

#include <cstdint>
#include <string>

namespace audio {

class CAudioEditorGetValue : public ui::Dialog {
 public:
  static const int IDD;  // IDD_AUDIO_EDITOR_GET_VALUE

  CAudioEditorGetValue(const std::string& title, bool singleRow, ui::Wnd* parent = nullptr);

  // Fills row 1 or 2; any other row does nothing.
  void SetValue(int row, const std::string& label, int32_t value, int32_t minimum, int32_t maximum,
                int32_t step);
  // The rows' values after OK, each within its minimum and maximum.
  void GetValues(int32_t& value1, int32_t& value2) const;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnVScroll(int ctrlId, int pos) override;

 private:
  struct Row {
    int32_t value = 0, minimum = 0, maximum = 0, step = 1;
    std::string label;
  };
  Row rows_[2];
  bool singleRow_;
  std::string title_;
};

}  // namespace audio
