/*
 * Holds the device list's rows as values and answers the list's cell requests. Column 0 comes from
 * the scan's device. The status, action and result columns come from the view stored by the last
 * SetView. SetView reports a change only when one of the painted cells differs.
 */
#include <devices/devicelistsource.h>

namespace devices {

namespace {

// The columns of the device window's list.
enum Column : int { kName = 0, kStatus = 1, kAction = 2, kResult = 6 };

// What the list shows of a view; the bars are the progress controls' own.
bool SameCells(const RowView& a, const RowView& b) {
  // Only these five fields are compared, so a view that differs in other fields alone gives false
  // and causes no repaint.
  return a.status == b.status && a.statusImage == b.statusImage && a.action == b.action &&
         a.result == b.result && a.resultImage == b.resultImage;
}

}  // namespace

void DeviceListSource::SetDevices(std::vector<Device> devices) {
  rows_.clear();
  rows_.reserve(devices.size());
  for (Device& d : devices)
    rows_.push_back({std::move(d), std::nullopt});
}

bool DeviceListSource::SetView(int row, const RowView& view) {
  if (row < 0 || row >= RowCount())
    return false;
  std::optional<RowView>& shown = rows_[static_cast<size_t>(row)].view;
  // A row's first view always counts as a change. The new view is stored even when the cells
  // match, so the row keeps the latest values of the uncompared fields.
  const bool changed = !shown || !SameCells(*shown, view);
  shown = view;
  return changed;
}

const DeviceListSource::Row* DeviceListSource::Find(int row) const {
  return row >= 0 && row < RowCount() ? &rows_[static_cast<size_t>(row)] : nullptr;
}

std::string DeviceListSource::Text(int row, int column) const {
  const Row* r = Find(row);
  if (!r)
    return {};
  if (column == kName)
    return r->device.name;
  // A row with no view yet gives empty text for every column except the name.
  if (!r->view)
    return {};
  switch (column) {
    case kStatus:
      return r->view->status;
    case kAction:
      return r->view->action;
    case kResult:
      return r->view->result;
    default:
      return {};
  }
}

int DeviceListSource::Image(int row, int column) const {
  const Row* r = Find(row);
  if (!r)
    return -1;
  if (column == kName)
    return r->device.icon;
  if (!r->view)
    return -1;
  switch (column) {
    case kStatus:
      return r->view->statusImage;
    case kResult:
      return r->view->resultImage;
    default:
      // The action column and the bar columns have no image.
      return -1;
  }
}

}  // namespace devices
