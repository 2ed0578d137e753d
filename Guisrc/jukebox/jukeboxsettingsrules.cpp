/*
 * Turns a writer's stored medium-changer values into the ranges and starting values the settings
 * dialog shows, without touching any widget.
 */
#include <jukebox/jukeboxsettingsrules.h>

#include <algorithm>

namespace jukebox {

int SlotCountMax(int slotTotal, int firstSlot) {
  // Example: 10 slots starting from slot 4 give 7; a first slot past the end still gives 1.
  return std::max(1, slotTotal - firstSlot + 1);
}

ChangerSettingsView ViewOfChangerParams(const MediumChangerParams_t& stored, int drives,
                                        int slotTotal) {
  drives = std::max(1, drives);
  slotTotal = std::max(1, slotTotal);
  ChangerSettingsView v;
  v.useChanger = stored.UseMediumChanger != 0;
  v.initializeChanger = stored.InitializeMediumChanger != 0;
  v.positionMax = drives;
  const int position = stored.DriveNrInMediumChanger;
  // Example: with 2 drives, a stored position of 5 shows position 2.
  v.position = position >= 1 && position <= drives ? position : drives;
  v.firstSlotMax = slotTotal;
  const int first = stored.FirstSlotNumber;
  v.firstSlot = first >= 1 && first < slotTotal ? first : 1;
  v.slotCountMax = SlotCountMax(slotTotal, v.firstSlot);
  const int count = stored.NrOfSlotsInitialized;
  // Example: 10 slots, first slot 4 and a stored count of 8 exceed the maximum of 7, so the count
  // shows 1.
  v.slotCount = count >= 1 && count <= v.slotCountMax ? count : 1;
  return v;
}

}  // namespace jukebox
