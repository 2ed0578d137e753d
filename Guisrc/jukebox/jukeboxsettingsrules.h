#pragma once
// What the jukebox settings show for a writer's stored medium-changer
// values in a jukebox of D drives and S slots, decided without widgets.
#include <kelntk32/records.h>

namespace jukebox {

struct ChangerSettingsView {
  bool useChanger = false;
  bool initializeChanger = false;
  int position = 1;  // 1 to positionMax
  int positionMax = 1;
  int firstSlot = 1;  // 1 to firstSlotMax
  int firstSlotMax = 1;
  int slotCount = 1;  // 1 to SlotCountMax(firstSlot)
  int slotCountMax = 1;
};

// The stored values put into the ranges of a jukebox of `drives` drives and
// `slotTotal` slots (each taken as at least 1): a position beyond the drives
// shows the last drive; a first slot outside 1 to S - 1 shows 1 (a stored
// first slot equal to S included, which leaves a one-slot range at the end
// unreachable but never starts the range past the jukebox's slots); a
// number of slots outside 1 to S - first slot + 1 shows 1.
ChangerSettingsView ViewOfChangerParams(const MediumChangerParams_t& stored, int drives,
                                        int slotTotal);

// The largest number of slots from `firstSlot` on: S - firstSlot + 1, at
// least 1.
int SlotCountMax(int slotTotal, int firstSlot);

}  // namespace jukebox
