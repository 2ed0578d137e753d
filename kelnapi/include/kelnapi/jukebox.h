#pragma once
// A jukebox (medium changer), driven through the device handle of the
// recorder that sits in it. The recorder is not owned and must outlive the
// jukebox object.

#include <kelnapi/toolkitobject.h>
#include <kelntk32/records.h>

#include <cstdint>

class CRecorder;

// Element numbers of mf_MoveMedium: slot i is i + 1 (1 to 1000), drive i is
// 1001 + i, the mailbox is 2001. Every method passes the object's command
// mode. The recorder's open state is not checked: with a closed (or no)
// recorder the engine receives the null handle and fails, filling err.
class KELNAPI_EXPORT CJukebox : public CToolkitObject {
 public:
  explicit CJukebox(CRecorder* recorder);
  ~CJukebox();
  CJukebox(const CJukebox&) = default;
  // The copy drives the same recorder.
  CJukebox& operator=(const CJukebox&) = default;

  // Slots, drives and mailbox, and which of them hold a medium.
  [[nodiscard]] int mf_GetMediaInfo(JukeInfo_t* info, TKError_t* err);
  // Moves the medium of element `from` to the empty element `to`.
  [[nodiscard]] int mf_MoveMedium(uint16_t from, uint16_t to, TKError_t* err);
  // Lets the changer take an inventory of its media; blocking.
  [[nodiscard]] int mf_MediaScan(TKError_t* err);

 private:
  TKHandle mf_DeviceHandle() const;

  CRecorder* m_pRecorder;
};
