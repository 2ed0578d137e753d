#include "jobs/tracklists.h"

#include "core/textfield.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace keln::tk::jobs {

namespace {

struct Held {
  std::unique_ptr<TKCDDescr_t> record;
  std::filesystem::path sheet;
};

std::mutex g_mutex;
std::map<uint64_t, Held>& held() {
  static std::map<uint64_t, Held> h;
  return h;
}

}  // namespace

uint32_t descriptionFlags(const discs::DiscLayout& disc) {
  uint32_t flags = disc.medium == discs::Medium::BD      ? 0x100000
                   : disc.medium == discs::Medium::HDDVD ? 0x2000
                   : disc.medium == discs::Medium::DVD   ? 0x1000
                                                         : 0;
  if (disc.layers > 1)
    flags |= 0x10000;
  return flags;
}

TKCDDescr_t* holdDescription(const std::filesystem::path& sheet, uint32_t flags, uint16_t tracks) {
  std::lock_guard lock(g_mutex);
  const uint64_t ref = held().size() + 1;
  auto record = std::make_unique<TKCDDescr_t>();
  copyField(record->DescrName, sheet.string());
  record->DescrFlags = flags;
  record->TrackCount = tracks;
  record->EngineRef = ref;
  TKCDDescr_t* out = record.get();
  held().emplace(ref, Held{std::move(record), sheet});
  return out;
}

std::optional<std::filesystem::path> describedFile(const TKCDDescr_t* descr) {
  if (!descr)
    return std::nullopt;
  std::lock_guard lock(g_mutex);
  // The caller may pass a copy of the record: its reference and name must
  // both be those of a description the engine made.
  // A copy of the reference: the record is packed, and find binds a
  // reference to its key.
  const uint64_t ref = descr->EngineRef;
  auto it = held().find(ref);
  if (it == held().end() ||
      std::string(descr->DescrName, strnlen(descr->DescrName, sizeof descr->DescrName)) !=
          std::string(it->second.record->DescrName))
    return std::nullopt;
  return it->second.sheet;
}

}  // namespace keln::tk::jobs
