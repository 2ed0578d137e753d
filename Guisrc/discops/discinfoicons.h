#pragma once
// The pictures of the Disc Information dialog, drawn by the program: its
// window's icon and the icons its buttons show above their captions (the
// two switches have one for each state).
#include <QIcon>

namespace discops {

enum class DiscInfoIcon {
  Window,
  Refresh,
  AppendTo,
  CopyTrack,
  Erase,
  IsrcOn,
  IsrcOff,
  CdTextOn,
  CdTextOff,
};

QIcon DiscInfoIconOf(DiscInfoIcon which);

}  // namespace discops
