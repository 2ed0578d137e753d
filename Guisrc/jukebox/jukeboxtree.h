#pragma once
// The elements of a jukebox as the Jukebox bar and the jukebox tree dialog
// show them, decided without widgets: the items of the tree built from the
// engine's JukeInfo_t, the rules for dragging and dropping media, the names
// of elements in the status line and the targets the move-to list offers.
//
// Element numbers are those of CJukebox::mf_MoveMedium: slot i (from 0) is
// i + 1, drive i is 1001 + i, the mailbox is 2001. Texts come from the
// registered UI texts.
#include <kelntk32/records.h>

#include <string>
#include <vector>

namespace jukebox {

// An item's kind, which is also its image in the jukebox image list.
enum ItemKind : int {
  KIND_MAILBOX = 0,
  KIND_DRIVE_FULL = 1,
  KIND_DRIVE_GROUP = 2,
  KIND_SLOT_FULL = 3,
  KIND_SLOT_GROUP = 4,
  KIND_ROOT = 5,
  KIND_DRIVE_EMPTY = 6,
  KIND_SLOT_EMPTY = 7,
  // An empty slot whose flags carry bit 6 (0x40): drawn with its own image.
  KIND_SLOT_EMPTY_MARKED = 8,
  KIND_COUNT = 9,
};

inline constexpr int kMailboxElement = 2001;
inline constexpr int kFirstDriveElement = 1001;
inline constexpr int kMaxSlots = 1000;
inline constexpr int kMaxDrives = 40;

// The slots and drives a record describes: its counts, never more than its
// flag arrays hold (1000 slots, 40 drives).
struct JukeboxCounts {
  int slotTotal = 0;
  int drives = 0;
};
JukeboxCounts CountsOf(const JukeInfo_t& info);

// A fixed-size text field of the record, read up to its first NUL and never
// past the field, even when the engine filled it to the end.
std::string FieldText(const char* field, size_t size);

// "vendor product revision": the jukebox's entry in the Jukebox bar's list.
std::string JukeboxIdentity(const JukeInfo_t& info);

// One item of the tree. `parent` is the index of the parent item in the
// built list, -1 for the root. `data` is the item data the tree carries:
// the element number for the mailbox, drives and slots, the kind for the
// root and the two groups.
struct JukeboxItem {
  int kind = 0;
  int data = 0;
  std::string text;
  int parent = -1;
};

// The items in insertion order: the root; the mailbox; the drive group and
// one item per drive; the slot group and one item per slot.
std::vector<JukeboxItem> BuildJukeboxTree(const JukeInfo_t& info);

// A drag may start on a medium: the mailbox, a drive or slot that holds one,
// and a slot of bit 6 (which the record says nothing else about).
bool CanDragFrom(int kind);
// A drop moves the medium only onto the mailbox, an empty drive or an
// empty plain slot.
bool CanDropOn(int kind);
// While dragging, the cursor shows "no drop" over these kinds (the root,
// the groups and the occupied elements); elsewhere it is the arrow.
bool ShowsNoDropCursor(int kind);
// A right click on an item with a medium opens the move-to list; on an
// empty drive or slot it offers "Load disc".
bool OffersMoveTo(int kind);
bool OffersLoadDisc(int kind);

// "Mailbox", "Drive 2" or "Slot 7": an element's name in the status line.
std::string ElementName(int element);
// "Moving medium from %s to %s ...".
std::string MovingText(int source, int target);

// One entry of the move-to list: the mailbox first, then every empty drive,
// then every empty slot.
struct MoveTarget {
  int element = 0;
  int image = 0;
  std::string text;
};
std::vector<MoveTarget> MoveTargets(const JukeInfo_t& info);

}  // namespace jukebox
