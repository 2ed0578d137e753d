/*
 * Builds what the jukebox windows show from one JukeInfo_t: a flat list of tree items in which
 * each item names its parent by index, the list of move targets, and the texts for elements and
 * moves. The drag, drop and menu predicates test the element kinds assigned here, so a kind must
 * mean the same thing in BuildJukeboxTree, MoveTargets and those predicates. Every loop stops at
 * the counts from CountsOf, which keeps each index inside the flag arrays.
 */
#include <jukebox/jukeboxtree.h>

#include <app/common/apptexts.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <jukebox/jukeboxids.h>

namespace jukebox {

namespace {

// kMediumPresent and kMarkedSlot test a drive's or slot's flag byte; kMailboxNamed tests
// MailboxFlags and chooses the mailbox's text.
constexpr uint8_t kMediumPresent = 0x01;
constexpr uint8_t kMarkedSlot = 0x40;
constexpr uint8_t kMailboxNamed = 0x01;

// "%s %d: %s" of the element's word, its number from 1 and its state.
std::string ElementItemText(int wordId, int number, bool present) {
  char buf[256];
  // snprintf cuts the text at 256 bytes instead of writing past the buffer.
  std::snprintf(buf, sizeof buf, "%s %d: %s", app::UiText(wordId).c_str(), number,
                app::UiText(present ? IDS_JUKEBOX_MEDIUM_PRESENT : IDS_JUKEBOX_EMPTY).c_str());
  return buf;
}

}  // namespace

JukeboxCounts CountsOf(const JukeInfo_t& info) {
  JukeboxCounts c;
  // The counts the record gives are cut to the sizes of its flag arrays, so indexing SlotFlags or
  // DriveFlags by a count stays in bounds.
  c.slotTotal = std::min<int>(info.NrOfSlots, static_cast<int>(sizeof info.SlotFlags));
  c.drives = std::min<int>(info.NrOfDrives, static_cast<int>(sizeof info.DriveFlags));
  return c;
}

std::string FieldText(const char* field, size_t size) {
  const void* end = std::memchr(field, '\0', size);
  // A fixed-size field may use its whole size with no terminating zero; the text then takes all
  // size bytes.
  return std::string(field, end ? static_cast<const char*>(end) - field : size);
}

std::string JukeboxIdentity(const JukeInfo_t& info) {
  return FieldText(info.Vendor, sizeof info.Vendor) + " " +
         FieldText(info.Product, sizeof info.Product) + " " +
         FieldText(info.Revision, sizeof info.Revision);
}

std::vector<JukeboxItem> BuildJukeboxTree(const JukeInfo_t& info) {
  const JukeboxCounts counts = CountsOf(info);
  std::vector<JukeboxItem> items;
  // Room for the root, the mailbox and the two groups, plus one item for each drive and each slot.
  items.reserve(static_cast<size_t>(4 + counts.slotTotal + counts.drives));
  items.push_back(
      {KIND_ROOT, KIND_ROOT, app::UiText(IDS_JUKEBOX) + ": " + JukeboxIdentity(info), -1});
  const int mailboxText =
      (info.MailboxFlags & kMailboxNamed) ? IDS_JUKEBOX_MAILBOX : IDS_JUKEBOX_MAILBOX_ELEMENT;
  items.push_back({KIND_MAILBOX, kMailboxElement, app::UiText(mailboxText), 0});

  const int driveGroup = static_cast<int>(items.size());
  items.push_back({KIND_DRIVE_GROUP, KIND_DRIVE_GROUP, app::UiText(IDS_JUKEBOX_DRIVE_ELEMENT), 0});
  for (int i = 0; i < counts.drives; ++i) {
    const bool present = info.DriveFlags[i] & kMediumPresent;
    // Drives are numbered as elements from kFirstDriveElement, while their text counts from 1.
    items.push_back({present ? KIND_DRIVE_FULL : KIND_DRIVE_EMPTY, kFirstDriveElement + i,
                     ElementItemText(IDS_JUKEBOX_DRIVE_ITEM, i + 1, present), driveGroup});
  }

  const int slotGroup = static_cast<int>(items.size());
  items.push_back({KIND_SLOT_GROUP, KIND_SLOT_GROUP, app::UiText(IDS_JUKEBOX_STORAGE_ELEMENT), 0});
  for (int i = 0; i < counts.slotTotal; ++i) {
    const uint8_t flags = info.SlotFlags[i];
    const bool present = flags & kMediumPresent;
    // A medium outranks the mark: a slot holding a medium is KIND_SLOT_FULL whether or not it is
    // marked.
    const int kind = present                 ? KIND_SLOT_FULL
                     : (flags & kMarkedSlot) ? KIND_SLOT_EMPTY_MARKED
                                             : KIND_SLOT_EMPTY;
    items.push_back({kind, i + 1, ElementItemText(IDS_JUKEBOX_SLOT, i + 1, present), slotGroup});
  }
  return items;
}

bool CanDragFrom(int kind) {
  // A marked empty slot can be dragged from but not dropped on, and it shows the no-drop cursor.
  return kind == KIND_MAILBOX || kind == KIND_DRIVE_FULL || kind == KIND_SLOT_FULL ||
         kind == KIND_SLOT_EMPTY_MARKED;
}

bool CanDropOn(int kind) {
  return kind == KIND_MAILBOX || kind == KIND_DRIVE_EMPTY || kind == KIND_SLOT_EMPTY;
}

bool ShowsNoDropCursor(int kind) {
  return kind == KIND_DRIVE_FULL || kind == KIND_DRIVE_GROUP || kind == KIND_SLOT_FULL ||
         kind == KIND_SLOT_GROUP || kind == KIND_ROOT || kind == KIND_SLOT_EMPTY_MARKED;
}

bool OffersMoveTo(int kind) {
  return kind == KIND_MAILBOX || kind == KIND_DRIVE_FULL || kind == KIND_SLOT_FULL;
}

// Empty drives and slots offer Load disc in place of Move to.
bool OffersLoadDisc(int kind) {
  return kind == KIND_DRIVE_EMPTY || kind == KIND_SLOT_EMPTY;
}

std::string ElementName(int element) {
  if (element == kMailboxElement)
    return app::UiText(IDS_JUKEBOX_MAILBOX);
  char buf[128];
  // An element above 1000 is read as a drive numbered element - 1000, and any other as a slot:
  // 1002 reads as drive 2 and 7 as slot 7.
  if (element > 1000)
    std::snprintf(buf, sizeof buf, "%s %d", app::UiText(IDS_JUKEBOX_DRIVE).c_str(), element - 1000);
  else
    std::snprintf(buf, sizeof buf, "%s %d", app::UiText(IDS_JUKEBOX_SLOT).c_str(), element);
  return buf;
}

std::string MovingText(int source, int target) {
  const std::string withSource =
      app::FillText(app::UiText(IDS_JUKEBOX_MOVING), ElementName(source));
  return app::FillText(withSource, ElementName(target));
}

std::vector<MoveTarget> MoveTargets(const JukeInfo_t& info) {
  const JukeboxCounts counts = CountsOf(info);
  std::vector<MoveTarget> targets;
  // The mailbox is offered first every time, whatever its state; drives and slots are offered only
  // when they hold no medium.
  targets.push_back({kMailboxElement, KIND_MAILBOX, app::UiText(IDS_JUKEBOX_MAILBOX)});
  for (int i = 0; i < counts.drives; ++i)
    if (!(info.DriveFlags[i] & kMediumPresent))
      targets.push_back({kFirstDriveElement + i, KIND_DRIVE_EMPTY,
                         app::FillNumber(app::UiText(IDS_JUKEBOX_DRIVE_EMPTY), i + 1)});
  for (int i = 0; i < counts.slotTotal; ++i)
    if (!(info.SlotFlags[i] & kMediumPresent))
      targets.push_back(
          {i + 1, KIND_SLOT_EMPTY, app::FillNumber(app::UiText(IDS_JUKEBOX_SLOT_EMPTY), i + 1)});
  return targets;
}

}  // namespace jukebox
