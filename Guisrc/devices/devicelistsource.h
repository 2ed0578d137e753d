#pragma once
// DeviceListSource: what the device window's list shows, as values: the
// scan's devices (name and icon, column 0) and, per row, the view of the
// row's state that the last refresh took (devicetexts.h: status, action and
// result with their images). The list asks it for the cells it paints; the
// 300 ms refresh replaces a row's view and repaints only a row that shows
// something new. Until its first refresh a row shows its name alone. The
// progress columns (3 to 5) hold bars, not texts.
#include <kelnui/listrowsource.h>

#include <optional>
#include <string>
#include <vector>

#include <devices/devicetexts.h>

namespace devices {

class DeviceListSource : public ui::ListRowSource {
 public:
  struct Device {
    std::string name;
    int icon = IMG_DEVICE;
  };

  // The scan's devices, one row each, none refreshed yet.
  void SetDevices(std::vector<Device> devices);
  // A row's view from the refresh; false (nothing to repaint) when the row
  // showed the same already, and for a row the list does not have.
  [[nodiscard]] bool SetView(int row, const RowView& view);

  int RowCount() const override { return static_cast<int>(rows_.size()); }
  std::string Text(int row, int column) const override;
  int Image(int row, int column) const override;

 private:
  struct Row {
    Device device;
    std::optional<RowView> view;
  };
  const Row* Find(int row) const;

  std::vector<Row> rows_;
};

}  // namespace devices
