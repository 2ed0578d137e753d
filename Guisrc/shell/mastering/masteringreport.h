#pragma once
// MasteringReport: how a Tape or DDP command ends for the user, as a disc
// write ends in the device table and the log. A failure says what could
// not be made and where, then the engine's reason, in a box and in the log
// window; the box is left out when the engine showed a message of its own
// while the command ran (that message said why). A success says what was
// made and where, with its size where the program can measure it.
#include <kelntk32/records.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class QWidget;

namespace shell {

class DeviceCommandHost;

class MasteringReport {
 public:
  // Made before the engine call: `owner` owns the boxes, `caption` titles them.
  MasteringReport(DeviceCommandHost& host, QWidget* owner, std::string caption);

  // `sentence` says what failed and where; the engine's reason follows, and
  // then `details` (what was done before the failure) when given.
  void Failure(const std::string& sentence, const TKError_t& err,
               const std::string& details = {}) const;
  // In the log window, and in a box unless `logOnly`.
  void Success(const std::string& text, bool logOnly = false) const;

 private:
  DeviceCommandHost& host_;
  QWidget* owner_;
  std::string caption_;
  uint64_t shownBefore_;
};

// A UI text with three "%s" filled with a folder, the count of the files in
// it and their size: what a command made (a DDP set, restored files).
std::string MadeText(int textId, const std::filesystem::path& folder);

// The words of a failure: the sentence, an empty line, the engine's reason
// (its text, or its code when it gave none).
std::string FailureText(const std::string& sentence, const TKError_t& err);

// What a tape restore wrote, as the engine's records of the tape's files
// say: their places in the set, and the bytes of those written.
struct RestoredTapeFiles {
  std::vector<std::string> written;
  std::vector<std::string> notWritten;
  uint64_t bytes = 0;
};
RestoredTapeFiles RestoredFiles(const std::vector<TKTapeFile_t>& files);
// For a restore that failed: the files restored before the failure (when
// any), then those that were not.
std::string RestoredFilesText(const RestoredTapeFiles& restored);

}  // namespace shell
