#pragma once
// The rules of the DDP transfer window without widgets: the job it is given,
// the queue of a DDP set or of its zip file, the choice between the two send
// paths, the proxy of the settings, the log's length, the buttons each state
// offers, and the name proposed for a new server folder.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <delivery/ftpcontrol.h>
#include <delivery/ftpprofile.h>

namespace delivery {

// What the transfer window sends, built by its caller.
struct FTPJob_t {
  bool autoSend = false;      // connect a second after the window opens and send
  bool sendFolder = false;    // every file of the set's folder; otherwise its zip file
  std::string localFolder;    // the set's folder, or the folder that holds the zip
  std::string folderSetName;  // the set's name, only when the folder is sent
  std::string setName;        // the set's name; the zip is setName + ".zip"
  FTPProfile_t profile;
  FTPSettings_t settings;
};

// One row of the queue or of the server list. A file of a layer folder is
// named "SIDEALAYER0/<file>".
struct FTPQueueEntry_t {
  std::string name;
  int64_t size = 0;
  bool folder = false;
};

// The sub-folders of a set with two layers or sides, sent with it.
inline constexpr const char* kLayerFolders[] = {"SIDEALAYER0", "SIDEALAYER1"};

// The queue of a job: the files at the top of the set's folder and those of
// its layer folders (names compared without case), in name order; other
// sub-folders are left out. For the zip: its one file, or nothing with
// `zipMissing` set when it cannot be read. Only regular files and folders
// are sent: a link, or an entry that is neither, at the top, in a layer
// folder or as the zip itself, leaves the queue empty with its path in
// `refused` (empty otherwise).
std::vector<FTPQueueEntry_t> BuildTransferQueue(const FTPJob_t& job, bool& zipMissing,
                                                std::string& refused);

// The proxy the settings switch on (none when they do not): kind 1 is
// SOCKS version 5, any other version 4; the port's low 16 bits.
keln::controls::FtpProxy FtpProxyOf(const FTPSettings_t& settings);

// The zip file a job sends.
std::filesystem::path JobZipFile(const FTPJob_t& job);

// Files of 4 GiB and more take the large-file path.
bool NeedsLargeFilePath(const std::vector<FTPQueueEntry_t>& queue);

// A log of at most kMaxLogLines lines: the oldest goes first.
inline constexpr size_t kMaxLogLines = 251;
void AppendLogLine(std::deque<std::string>& log, const std::string& line);
// A text as one log line: line ends become spaces.
std::string AsLogLine(std::string text);

// The buttons of the window for the control's state.
struct TransferButtons {
  bool connect = false;
  bool cancel = false;
  bool folderCommands = false;  // send, refresh, delete, new folder, rename, up
  bool close = false;
};
TransferButtons ButtonsFor(int state, bool cancelling);

// "DIR0", "DIR1", ...: the first not in `entries` (compared without case).
std::string ProposedFolderName(const std::vector<FTPQueueEntry_t>& entries);

// Whether `entries` holds `name`, compared without case.
bool HoldsName(const std::vector<FTPQueueEntry_t>& entries, const std::string& name);

// "Sending... 42%", or "Sent" at 100.
std::string SendStatusText(int percent);

}  // namespace delivery
