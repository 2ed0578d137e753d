#pragma once
// MasteringCommands: the main frame's Tape and DDP commands. A project, an
// external image or a track-list file is written to the tape unit of the
// selected device row or to a DDP set on disk; a disc is converted to
// either; the files of a tape are restored into a folder. Each runs on the
// GUI thread under a progress window and ends with a report: what was made
// and where (with its size), or what could not be made, where and why.
#include <kelntk32/records.h>

#include <cstdint>
#include <string>

class CTape;

namespace shell {

class MasteringHost;

class MasteringCommands {
 public:
  explicit MasteringCommands(MasteringHost& host) : host_(host) {}

  void OnWriteProjectToTape();
  void OnProjectToDDP();
  void OnDiscToTape();
  void OnDiscToDDP();
  // DDP to disc: the disc copy dialog with a DDP set as its source.
  void OnDDPToDisc();
  void OnRestoreTapeFiles();

  // The write of the open project by its type onto the tape (to tape when
  // `destination` is empty, else to the DDP set `setName` in it). Nonzero
  // when the engine wrote it.
  int WriteProject(CTape& tape, const std::string& destination, const std::string& setName,
                   TKError_t& err);

 private:
  MasteringHost& host_;
};

}  // namespace shell
