// Device scans of the session and their merge into the caller's chain.
#include <kelnapi/kelnapi.h>

#include "errorinfo.h"

#include <cstring>

namespace {

// Kinds written into the caller's chain for the scans that carry no kind of
// their own.
constexpr uint32_t kKindDisk = 2;
constexpr uint32_t kKindJukebox = 3;
constexpr uint32_t kKindTape = 10;

typedef int (*ScanFn)(uint16_t, TKError_t*, TKDevicePre_t**);

// Copies one engine entry into the caller's entry, keeping the caller's link.
void copyEntry(const TKDevicePre_t& from, TKDevicePre_t& to, uint32_t kind, bool withExtra) {
  to.Kind = kind;
  std::memcpy(to.Vendor, from.Vendor, 8);
  to.Vendor[8] = '\0';
  std::memcpy(to.Product, from.Product, 16);
  to.Product[16] = '\0';
  std::memcpy(to.Revision, from.Revision, 4);
  to.Revision[4] = '\0';
  if (withExtra) {
    std::memcpy(to.Extra, from.Extra, 2);
    to.Extra[2] = '\0';
  } else {
    std::memset(to.Extra, 0, sizeof to.Extra);
  }
  to.HostAdapter = from.HostAdapter;
  to.Target = from.Target;
  to.Lun = from.Lun;
}

// Runs one scan and copies what it found into the caller's chain from *next
// on. The engine's chain is walked only when the scan succeeded. Returns the
// number of entries filled.
int scanInto(ScanFn scan, uint16_t mode, TKError_t* err, TKDevicePre_t** next, bool ownKind,
             uint32_t kind) {
  TKDevicePre_t* found = nullptr;
  if (!scan(mode, err, &found))
    return 0;
  int copied = 0;
  for (const TKDevicePre_t* entry = found; entry && entry->Vendor[0] != '\0' && *next;
       entry = entry->Next) {
    copyEntry(*entry, **next, ownKind ? entry->Kind : kind, ownKind);
    *next = (*next)->Next;
    ++copied;
  }
  return copied;
}

}  // namespace

int CKELNApi::mf_ScanCDR(TKDevicePre_t** out, TKError_t* err, uint16_t mode) {
  return tk_scancdr(mf_EffectiveMode(mode), err, out);
}
int CKELNApi::mf_ScanDisk(TKDevicePre_t** out, TKError_t* err, uint16_t mode) {
  return tk_scandisk(mf_EffectiveMode(mode), err, out);
}
int CKELNApi::mf_ScanJuke(TKDevicePre_t** out, TKError_t* err, uint16_t mode) {
  return tk_scanjuke(mf_EffectiveMode(mode), err, out);
}
int CKELNApi::mf_ScanTape(TKDevicePre_t** out, TKError_t* err, uint16_t mode) {
  return tk_scantape(mf_EffectiveMode(mode), err, out);
}
int CKELNApi::mf_GetMountFolder(const char* drive, char* folder, uint32_t size, TKError_t* err,
                                uint16_t mode) {
  return tk_getmountfolder(mf_EffectiveMode(mode), err, drive, folder, size);
}

int CKELNApi::mf_ScanSCSIDevices(TKDevicePre_t* list, TKError_t* err, int recorders, int jukeboxes,
                                 int tapes, int disks, uint16_t mode) {
  if (!mf_RequireStarted(err) || !list)
    return 0;
  const uint16_t m = mf_EffectiveMode(mode);
  TKDevicePre_t* next = list;
  int copied = 0;
  if (recorders)
    copied += scanInto(&tk_scancdr, m, err, &next, true, 0);
  if (disks && next)
    copied += scanInto(&tk_scandisk, m, err, &next, false, kKindDisk);
  if (jukeboxes && next)
    copied += scanInto(&tk_scanjuke, m, err, &next, false, kKindJukebox);
  if (tapes && next)
    copied += scanInto(&tk_scantape, m, err, &next, false, kKindTape);
  return copied > 0 ? 1 : 0;
}
