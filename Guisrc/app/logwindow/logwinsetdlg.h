#pragma once
// CLogWinSetDlg: the log window's settings: its height in lines (4 to 25)
// and a scroll-back size (25 to 150) that nothing uses. Nothing is stored.
#include <kelnui/dialog.h>

#include <cstdint>
#include <string>

namespace app {

class CLogWinSetDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_LOG_SETTINGS

  explicit CLogWinSetDlg(ui::Wnd* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

  int32_t WindowSize() const { return size_; }
  int32_t BufferSize() const { return buffer_; }

 private:
  int32_t size_ = 10;
  int32_t buffer_ = 50;
  std::string sizeLabel_;
  std::string bufferLabel_;
};

}  // namespace app
