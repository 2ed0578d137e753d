#pragma once
// The device window's image list: 16-pixel pictures by index, drawn by the
// program (0 reader or recorder, 7 jukebox, 8 result with an error, 9 a job
// the user stopped, 10 result without error, 12 tape or removable disk, 13
// locked, 14 available).
#include <kelnui/imagelist.h>

#include <QIcon>

namespace devices {

inline constexpr int kDeviceImageCount = 15;

// The picture of an index; a null icon outside the list.
QIcon DeviceImageIcon(int index);
// The list of all of them, as the device list shows them.
ui::ImageList DeviceImageList();

}  // namespace devices
