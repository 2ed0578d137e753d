#pragma once
// DdpWriterScope: the DDP writer of one DDP command. It is a tape object of
// its own whose tape defaults name interface kind 0, so that the engine
// writes DDP sets to folders and addresses no tape unit. The scope opens it
// and marks the application's DDP writer open; when the scope ends, however
// the command ends, the writer is closed, the mark cleared, the interface
// kind the defaults had is put back and the interface keys of section Tape
// are saved.
#include <kelnapi/tape.h>
#include <kelntk32/records.h>
#include <win/profilefile.h>

#include <functional>

class CKELNApi;

namespace shell {

class DdpWriterScope {
 public:
  // `markOpen` is told true once the writer opened and false at the end;
  // `profile` (may be null) receives the interface keys.
  DdpWriterScope(CKELNApi* api, keln::win::ProfileFile* profile,
                 std::function<void(bool)> markOpen);
  ~DdpWriterScope();
  DdpWriterScope(const DdpWriterScope&) = delete;
  DdpWriterScope& operator=(const DdpWriterScope&) = delete;

  // The writer, also when it could not be opened: the dialogs take it
  // either way and the settings buttons follow IsOpen.
  CTape* Writer() { return &writer_; }
  bool IsOpen() const { return open_; }

 private:
  CTape writer_;
  keln::win::ProfileFile* profile_;
  std::function<void(bool)> markOpen_;
  // The defaults as the scope found them (their Interface pointer is not
  // kept): what goes back when they cannot be read at the end.
  TKTapeParams_t savedParams_{};
  SCSIParams_t savedInterface_{};
  bool kindRead_ = false;
  bool open_ = false;
};

}  // namespace shell
