/*
 * Implements the recorder settings sheet's rules, which need no widgets and keep no state. It
 * picks the sheet's pages from a device's features and builds the CD and DVD write-method lists
 * from flag bits, with MethodIndex finding a stored method in such a list. NearestSupportedSpeed
 * moves a speed to one that a zero-ended list holds, using ListHolds and so relying on the list
 * ascending. CopyReadSettings copies the copy-reading options out of and back into the parameter
 * record, and BufferSizeText formats a buffer size.
 */
#include <devicesettings/recsetrules.h>

#include <app/common/commonids.h>
#include <devicesettings/devicesettingsids.h>

namespace devicesettings {

namespace {

// The longest speed list that is scanned; an entry of 0 ends a list sooner.
constexpr int kMaxSpeeds = 64;

// Whether the first 64 entries hold x; the list ascends, so the scan stops
// at the first larger entry. 0 is never held.
bool ListHolds(const uint16_t* list, uint16_t x) {
  if (x == 0)
    return false;
  for (int i = 0; i < kMaxSpeeds && list[i] != 0; ++i) {
    if (list[i] > x)
      return false;
    if (list[i] == x)
      return true;
  }
  return false;
}

}  // namespace

std::vector<RecSetPage> RecorderSheetPages(bool devicesReady, bool readSettingsOnly,
                                           const RecorderFeatures& f) {
  // Features are not looked at here: a device that is not ready gets only the Driver page.
  if (!devicesReady)
    return {RecSetPage::Driver};
  if (readSettingsOnly) {
    if (f.cd)
      return {RecSetPage::AdvRead};
    return {};
  }
  // Pages are pushed in RecSetPage's tab order; a CD and DVD writer, for example, gets CD,
  // AdvRead, DVD, Common, Advanced, Driver and DeviceInfo.
  std::vector<RecSetPage> pages;
  if (f.cd) {
    pages.push_back(RecSetPage::CD);
    pages.push_back(RecSetPage::AdvRead);
  }
  if (f.dvd)
    pages.push_back(RecSetPage::DVD);
  if (f.hddvd)
    pages.push_back(RecSetPage::HDDVD);
  if (f.bd)
    pages.push_back(RecSetPage::BD);
  if (f.writes)
    pages.push_back(RecSetPage::Common);
  pages.push_back(RecSetPage::Advanced);
  pages.push_back(RecSetPage::Driver);
  pages.push_back(RecSetPage::DeviceInfo);
  return pages;
}

std::vector<MethodEntry> CDMethodEntries(uint64_t flags, int trackWriteKind) {
  std::vector<MethodEntry> entries;
  // Entries follow this order, not the bit order: flags 0x13 give Disc at once (1), then the raw
  // entry with text id 0 (5), then Track at once (2).
  if (flags & 0x1)
    entries.push_back({app::IDS_DISC_AT_ONCE, 1});
  if (flags & 0x10)
    entries.push_back({0, 5});
  if (flags & 0x2)
    entries.push_back({app::IDS_TRACK_AT_ONCE, 2});
  // An open project's packet track adds its own entry, with kind 3 giving method 3 and kind 4
  // giving method 4.
  if (trackWriteKind == 3)
    entries.push_back({IDS_FIXED_PACKETS, 3});
  if (trackWriteKind == 4)
    entries.push_back({IDS_VARIABLE_PACKETS, 4});
  return entries;
}

bool CDMethodListEnabled(int trackWriteKind, std::size_t entries) {
  // A kind other than 0 always fixes the list, and one entry alone leaves nothing to choose.
  return trackWriteKind == 0 && entries > 1;
}

std::vector<MethodEntry> DVDMethodEntries(uint64_t flags) {
  if (flags & 0x10000)
    return {{IDS_AT_ONCE, 1}};
  return {};
}

int MethodIndex(const std::vector<MethodEntry>& entries, uint32_t method) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The first match wins, so a duplicated method yields its lower index.
    if (entries[i].method == method)
      return static_cast<int>(i);
  }
  return -1;
}

uint16_t NearestSupportedSpeed(uint16_t v, const uint16_t* list) {
  if (!list)
    return 0;
  // The downward search comes first: with {4, 8, 16} and v = 10, x tries 10 and 9, then returns 8.
  // For v = 0 this loop does not run.
  for (int x = v; x >= 1; --x) {
    if (ListHolds(list, static_cast<uint16_t>(x)))
      return static_cast<uint16_t>(x);
  }
  // This is reached only when nothing from v down to 1 is held. In an ascending list the last
  // nonzero entry is the largest, so with {4, 8, 16} and v = 2 the upward loop returns 4.
  uint16_t largest = 0;
  for (int i = 0; i < kMaxSpeeds && list[i] != 0; ++i)
    largest = list[i];
  for (int x = v; x <= largest; ++x) {
    if (ListHolds(list, static_cast<uint16_t>(x)))
      return static_cast<uint16_t>(x);
  }
  // An empty list (first entry 0) leaves largest at 0, so the upward loop finds nothing and 0 is
  // returned.
  return 0;
}

CopyReadSettings CopyReadSettings::From(const RecParamsEx_t& p) {
  CopyReadSettings s;
  s.c2Retries = p.C2ReadErrorRetries;
  s.scanIndexes = p.ScanIndexes != 0;
  s.checkATime = p.ScanIndexCheckATime != 0;
  s.checkCRC = p.ScanIndexCheckCRC != 0;
  s.correctPostgap = p.CorrectPostgap != 0;
  return s;
}

void CopyReadSettings::StoreInto(RecParamsEx_t& p) const {
  // The retry count is narrowed to 16 bits on the way back.
  p.C2ReadErrorRetries = static_cast<uint16_t>(c2Retries);
  p.ScanIndexes = scanIndexes ? 1 : 0;
  p.ScanIndexCheckATime = checkATime ? 1 : 0;
  p.ScanIndexCheckCRC = checkCRC ? 1 : 0;
  p.CorrectPostgap = correctPostgap ? 1 : 0;
}

std::string BufferSizeText(uint32_t bytes) {
  // Integer division rounds down: 33554432 gives "32768 KB" and 1500 gives "1 KB".
  return std::to_string(bytes / 1024) + " KB";
}

}  // namespace devicesettings
