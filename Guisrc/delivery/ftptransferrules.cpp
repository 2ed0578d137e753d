/*
 * Gives the transfer window its rules as plain functions with no widgets or shared state.
 * BuildTransferQueue lists what a job sends: it either walks the set's folder through addFolder or
 * checks the single zip that JobZipFile names, and it refuses links and special entries. The other
 * functions turn settings into a proxy, pick the large-file path, bound the log, choose the
 * buttons for a control state and propose a free folder name. Names are compared without case
 * wherever they meet.
 */
#include <delivery/ftptransferrules.h>

#include <kelnaw32/plainfile.h>
#include <strings.h>

#include <algorithm>

#include <app/common/apptexts.h>
#include <delivery/deliveryids.h>

namespace delivery {

namespace fs = std::filesystem;

namespace {

bool sameNoCase(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

bool isLayerFolder(const std::string& name) {
  return std::any_of(std::begin(kLayerFolders), std::end(kLayerFolders),
                     [&](const char* layer) { return sameNoCase(name, layer); });
}

// The files of `folder` (and, at the top, of its layer folders) under
// `prefix`. A folder that cannot be read adds nothing. A link, or an entry
// that is neither a file nor a folder, at the top or in a layer folder,
// ends the walk with its path in `refused`: a set received from elsewhere
// could link to the user's private files.
bool addFolder(const fs::path& folder, const std::string& prefix,
               std::vector<FTPQueueEntry_t>& queue, std::string& refused) {
  // An error while opening or stepping ends the listing; entries read before it are kept.
  std::error_code ec;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(*it);
  // Sorted by file name, compared as paths with case, so the queue order does not depend on
  // directory order.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  for (const fs::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    switch (keln::entryKind(entry.path())) {
      case keln::EntryKind::Folder:
        // Layer folders are walked only at the top, where the prefix is empty; their own
        // sub-folders and every other folder are skipped. A refusal inside a layer folder ends the
        // whole walk.
        if (prefix.empty() && isLayerFolder(name) && !addFolder(entry.path(), name, queue, refused))
          return false;
        continue;
      case keln::EntryKind::File:
        break;
      case keln::EntryKind::Missing:
        continue;
      case keln::EntryKind::Link:
      case keln::EntryKind::Other:
        refused = entry.path().string();
        return false;
    }
    std::error_code kind;
    // A file whose size cannot be read is left out.
    const uintmax_t size = entry.file_size(kind);
    if (kind)
      continue;
    // A file in a layer folder is named with the folder's name as found on disk, e.g.
    // "SIDEALAYER0/DDPMS".
    queue.push_back(
        {prefix.empty() ? name : prefix + "/" + name, static_cast<int64_t>(size), false});
  }
  return true;
}

}  // namespace

fs::path JobZipFile(const FTPJob_t& job) {
  return fs::path(job.localFolder) / (job.setName + ".zip");
}

std::vector<FTPQueueEntry_t> BuildTransferQueue(const FTPJob_t& job, bool& zipMissing,
                                                std::string& refused) {
  std::vector<FTPQueueEntry_t> queue;
  zipMissing = false;
  refused.clear();
  if (job.sendFolder) {
    // A refusal drops what was gathered, so the queue is empty whenever refused is set.
    if (!addFolder(job.localFolder, "", queue, refused))
      queue.clear();
    return queue;
  }
  std::error_code ec;
  const fs::path zip = JobZipFile(job);
  switch (keln::entryKind(zip)) {
    case keln::EntryKind::File:
      break;
    case keln::EntryKind::Missing:
    // A folder where the zip should be counts as a missing zip.
    case keln::EntryKind::Folder:
      zipMissing = true;
      return queue;
    case keln::EntryKind::Link:
    case keln::EntryKind::Other:
      refused = zip.string();
      return queue;
  }
  const uintmax_t size = fs::file_size(zip, ec);
  if (ec) {
    zipMissing = true;
    return queue;
  }
  queue.push_back({job.setName + ".zip", static_cast<int64_t>(size), false});
  return queue;
}

keln::controls::FtpProxy FtpProxyOf(const FTPSettings_t& settings) {
  keln::controls::FtpProxy proxy;
  if (!settings.useProxy)
    return proxy;
  proxy.kind = settings.proxyKind == 1 ? keln::controls::FtpProxyKind::Socks5
                                       : keln::controls::FtpProxyKind::Socks4;
  proxy.host = settings.proxyAddress;
  // Only the low 16 bits are kept: 70000 becomes 4464.
  proxy.port = static_cast<uint16_t>(settings.proxyPort & 0xFFFF);
  proxy.login = settings.proxyLogin;
  proxy.password = settings.proxyPassword;
  return proxy;
}

bool NeedsLargeFilePath(const std::vector<FTPQueueEntry_t>& queue) {
  return std::any_of(queue.begin(), queue.end(),
                     [](const FTPQueueEntry_t& e) { return (e.size >> 32) > 0; });
}

void AppendLogLine(std::deque<std::string>& log, const std::string& line) {
  // The oldest lines go first until there is room: with kMaxLogLines lines, one is dropped, so the
  // size stays at kMaxLogLines.
  while (log.size() >= kMaxLogLines)
    log.pop_front();
  log.push_back(line);
}

std::string AsLogLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '\r', ' ');
  return text;
}

TransferButtons ButtonsFor(int state, bool cancelling) {
  TransferButtons b;
  // State 1 offers none of the four buttons, and cancelling removes cancel and close whatever the
  // state.
  b.connect = state < 1;
  b.cancel = state > 2 && !cancelling;
  b.folderCommands = state == 2;
  b.close = (state == 2 || state < 1) && !cancelling;
  return b;
}

bool HoldsName(const std::vector<FTPQueueEntry_t>& entries, const std::string& name) {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const FTPQueueEntry_t& e) { return sameNoCase(e.name, name); });
}

std::string ProposedFolderName(const std::vector<FTPQueueEntry_t>& entries) {
  // Ends because entries are finite: with DIR0 and dir1 present, the answer is DIR2.
  for (int n = 0;; ++n) {
    const std::string name = "DIR" + std::to_string(n);
    if (!HoldsName(entries, name))
      return name;
  }
}

std::string SendStatusText(int percent) {
  // Values above 100 also read as sent; negative values are shown as they are.
  if (percent >= 100)
    return app::UiText(IDS_FTP_SENT);
  return app::UiText(IDS_FTP_SENDING) + " " + std::to_string(percent) + "%";
}

}  // namespace delivery
