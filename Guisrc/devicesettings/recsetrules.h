#pragma once
// Rules of the recorder settings sheet, without widgets or an engine: which
// pages a device gets, the write methods a page offers, the nearest speed a
// list holds, the ranges of the pages' fields and the texts of the buffer
// sizes.
#include <kelntk32/records.h>

#include <cstdint>
#include <string>
#include <vector>

namespace devicesettings {

// The pages of the recorder settings sheet, in the order of their tabs.
enum class RecSetPage { CD, AdvRead, DVD, HDDVD, BD, Common, Advanced, Driver, DeviceInfo };

// What the page choice asks of the device.
struct RecorderFeatures {
  bool cd = false;  // reads or writes CDs
  bool dvd = false;
  bool hddvd = false;
  bool bd = false;
  bool writes = false;  // writes CDs or DVDs
};

// Before the device scan has finished only the Driver page; in read-settings
// mode only the copy-reading page, and that only for a CD device (no page
// at all otherwise); else the media pages of the device, the Common page for
// a writer, and the Advanced, Driver and Capabilities pages.
std::vector<RecSetPage> RecorderSheetPages(bool devicesReady, bool readSettingsOnly,
                                           const RecorderFeatures& features);

// One entry of a write-method list: its text id (0 for "Raw disc at once",
// which has no text of the language modules) and its TKWriteMethod value.
struct MethodEntry {
  int textId;
  uint32_t method;
  bool operator==(const MethodEntry&) const = default;
};
inline constexpr const char* kRawDiscAtOnceText = "Raw disc at once";

// The CD page's methods from the supported write-method flags and the write
// kind of the open project's track (0 without a project).
std::vector<MethodEntry> CDMethodEntries(uint64_t writeMethodFlags, int trackWriteKind);
// The list is fixed by an open project's track, else usable with a choice.
bool CDMethodListEnabled(int trackWriteKind, std::size_t entries);
// The DVD page's one method, "At once", when bit 16 of the flags is set.
std::vector<MethodEntry> DVDMethodEntries(uint64_t writeMethodFlags);
// The index of `method` in the entries, or -1: a stored method that is not
// offered stays as it is until the user picks one.
int MethodIndex(const std::vector<MethodEntry>& entries, uint32_t method);

// The nearest speed of a zero-ended list of at most 64 ascending entries:
// the first held value from v down to 1, else from v up to the largest
// entry; 0 when the list holds none.
uint16_t NearestSupportedSpeed(uint16_t v, const uint16_t* list);

// The text beside a buffer slider: the size in whole kilobytes and "KB".
std::string BufferSizeText(uint32_t bytes);

// The copy-reading options, as the copy-reading page and the read settings
// dialog edit them.
struct CopyReadSettings {
  int32_t c2Retries = 0;
  int scanIndexes = 0, checkATime = 0, checkCRC = 0, correctPostgap = 0;

  static CopyReadSettings From(const RecParamsEx_t& params);
  void StoreInto(RecParamsEx_t& params) const;
};

// Ranges of the pages' fields.
struct Range {
  int32_t lo, hi;
};
inline constexpr Range kCopiesRange{1, 9999};
inline constexpr Range kDiscInfoRetriesRange{0, 30};
inline constexpr Range kDiscInfoRetriesSpin{0, 255};
inline constexpr Range kC2RetriesRange{0, 1000};
inline constexpr Range kBusTargetRange{0, 15};
inline constexpr Range kDriverBufferRange{32768, 65536};
inline constexpr Range kCyclicBuffersRange{16, 200};
inline constexpr Range kWriteBufferRange{32768, 33554432};
inline constexpr Range kReadBufferRange{32768, 4194304};

}  // namespace devicesettings
