#pragma once
// CLayerbreakDlg: asks for a layer-break position in sectors within a
// range and a multiple of a number of sectors; it stays open until the
// value is valid or the user cancels.
#include <kelnui/dialog.h>

#include <cstdint>
#include <string>

namespace project {

class CLayerbreakDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_LAYERBREAK

  CLayerbreakDlg(uint32_t multiple, uint32_t value, uint32_t minimum, uint32_t maximum,
                 std::string message, ui::Wnd* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  void OnOK() override;

  // The accepted value after IDOK; the caller's value otherwise.
  uint32_t GetValue() const { return value_; }

 private:
  uint32_t multiple_;
  uint32_t value_;
  uint32_t typed_;
  uint32_t maximum_;
  uint32_t minimum_;
  std::string message_;
};

}  // namespace project
