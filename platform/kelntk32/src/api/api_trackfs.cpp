// Entry points: the folders and files of the selected track.

#include "api/volumecalls.h"
#include "core/userfiles.h"
#include "volume/treeops.h"
#include "volume/volume.h"

#include <kelnaw32/treefolder.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

using namespace keln::tk;
using namespace keln::tk::api;

namespace {

// `reads`: the call changes nothing the volume file holds.
template <bool reads = false, typename Op>
int treeCall(const char* function, TKError_t* err, TKHandle volume, Op op) {
  // Entry points that walk, change and copy out the folders and files of a volume's selected
  // track, each built on treeCall. treeCall wraps an operation that returns true or false and
  // fills a Failure. It runs the operation under readVolume when reads is true and under onVolume
  // otherwise, and maps true to 1 and false to call.fail. tk_chmod, tk_chown and tk_chgrp share
  // attribute, which checks the path and passes the chosen Attribute and value to changeAttribute.
  // folderShown turns a caller's open folder descriptor into a readable name for texts.
  auto body = [&](OpenVolume& v, VolumeCall& call) {
    Failure f;
    return op(v, call, f) ? 1 : call.fail(f);
  };
  return reads ? readVolume(function, err, volume, body) : onVolume(function, err, volume, body);
}

int attribute(const char* function, TKError_t* err, TKHandle volume, const char* path,
              volume::Attribute which, uint32_t value, int flag) {
  return treeCall(function, err, volume, [&](OpenVolume& v, VolumeCall& call, Failure& f) {
    // needText is checked first, so changeAttribute never receives a null path. Any nonzero flag
    // counts as true.
    return needText(call, path, "the path") &&
           volume::changeAttribute(v, path, which, value, flag != 0, f);
  });
}

// Where an open folder of the caller's lies, for texts: the system's own
// name of it, or its number where the system does not say.
std::string folderShown(int fd) {
  // readlink writes no terminating null and truncates without saying so. A result that fills the
  // whole 4096-byte buffer is therefore treated like a failure, and the number is shown instead,
  // for example "the open folder 7".
  char where[4096];
  // On Linux, /proc/self/fd/N is the system's link from a descriptor to the path it refers to.
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(link.c_str(), where, sizeof where);
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof where)
    return "the open folder " + std::to_string(fd);
  return std::string(where, static_cast<std::size_t>(n));
}

}  // namespace

extern "C" {

int tk_cd(uint16_t mode, TKError_t* err, TKHandle volume, const char* path) {
  TK_TRACE(TA(mode), TA(volume), TA(path));
  // It runs with reads set, because changing the current folder leaves the volume file as it is.
  return treeCall<true>(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call, Failure& f) {
    return needText(call, path, "the path") && volume::changeFolder(v, path, f);
  });
}

int tk_getfirstfile(uint16_t mode, TKError_t* err, TKHandle volume, FileInfo_t* info) {
  TK_TRACE(TA(mode), TA(volume), TA(info));
  return readVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call) {
    Failure f;
    // The two listing calls differ only in the flag they pass to listEntry: true for
    // tk_getfirstfile, false for tk_getnextfile. A null record is refused before either reaches
    // it.
    return !info ? missingRecord(call) : volume::listEntry(v, true, *info, f) ? 1 : call.fail(f);
  });
}

int tk_getnextfile(uint16_t mode, TKError_t* err, TKHandle volume, FileInfo_t* info) {
  TK_TRACE(TA(mode), TA(volume), TA(info));
  return readVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call) {
    Failure f;
    return !info ? missingRecord(call) : volume::listEntry(v, false, *info, f) ? 1 : call.fail(f);
  });
}

int tk_copytree(uint16_t mode, TKError_t* err, TKHandle volume, const char* source,
                const char* target) {
  TK_TRACE(TA(mode), TA(volume), TA(source), TA(target));
  return treeCall(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call, Failure& f) {
    // A large tree takes a while: the caller's interrupt callback is asked
    // as it goes, which keeps its window responsive and lets the user stop.
    volume::HostScanOptions options;
    options.poll = [] { return core().userInterrupt() != 0; };
    // The source is required; a null target becomes the empty string.
    return needText(call, source, "the host folder") &&
           volume::copyHostTree(v, call.hostPath(source), target ? target : "", options,
                                call.gen.Base.MaxNrDirsInVolume, call.lines, f);
  });
}

int tk_copy(uint16_t mode, TKError_t* err, TKHandle volume, const char* file) {
  TK_TRACE(TA(mode), TA(volume), TA(file));
  return treeCall(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call, Failure& f) {
    // Unlike tk_copytree, copying a single file sets up no interrupt poll.
    return needText(call, file, "the host file") &&
           volume::copyHostFile(v, call.hostPath(file), {}, f);
  });
}

int tk_newdir(uint16_t mode, TKError_t* err, TKHandle volume, const char* name) {
  TK_TRACE(TA(mode), TA(volume), TA(name));
  return treeCall(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call, Failure& f) {
    // The new folder counts against the volume's MaxNrDirsInVolume limit, as the tree copy and the
    // TS imports do.
    return needText(call, name, "the folder name") &&
           volume::newFolder(v, name, call.gen.Base.MaxNrDirsInVolume, f);
  });
}

int tk_rename(uint16_t mode, TKError_t* err, TKHandle volume, const char* oldName,
              const char* newName) {
  TK_TRACE(TA(mode), TA(volume), TA(oldName), TA(newName));
  return treeCall(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call, Failure& f) {
    return needText(call, oldName, "the old name") && needText(call, newName, "the new name") &&
           volume::renameEntry(v, oldName, newName, f);
  });
}

int tk_delete(uint16_t mode, TKError_t* err, TKHandle volume, const char* path) {
  TK_TRACE(TA(mode), TA(volume), TA(path));
  return treeCall(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call, Failure& f) {
    // tk_delete and tk_deltree share removeEntry: the flag is false here and true in tk_deltree.
    return needText(call, path, "the path") && volume::removeEntry(v, path, false, f);
  });
}

int tk_deltree(uint16_t mode, TKError_t* err, TKHandle volume, const char* path) {
  TK_TRACE(TA(mode), TA(volume), TA(path));
  return treeCall(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call, Failure& f) {
    return needText(call, path, "the path") && volume::removeEntry(v, path, true, f);
  });
}

int tk_readfile(uint16_t mode, TKError_t* err, TKHandle volume, const char* path,
                const char* hostFile, int flags, uint32_t* size) {
  TK_TRACE(TA(mode), TA(volume), TA(path), TA(hostFile), TA(flags), TA(size));
  // It runs with reads set: the entry is copied out to a host file, and the volume file is not
  // changed.
  return treeCall<true>(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call, Failure& f) {
    uint64_t bytes = 0;
    if (!needText(call, path, "the path") || !needText(call, hostFile, "the host file") ||
        !volume::readEntry(v, path, call.hostPath(hostFile),
                           existingFrom(static_cast<uint32_t>(flags)), bytes, f))
      return false;
    // The size field holds 32 bits; larger files report its largest value.
    if (size)
      *size = static_cast<uint32_t>(std::min<uint64_t>(bytes, UINT32_MAX));
    return true;
  });
}

int tk_readfileat(uint16_t mode, TKError_t* err, TKHandle volume, const char* path, int hostFolder,
                  const char* name, int flags, uint32_t* size) {
  TK_TRACE(TA(mode), TA(volume), TA(path), TA(hostFolder), TA(name), TA(flags), TA(size));
  return treeCall<true>(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call, Failure& f) {
    if (!needText(call, path, "the path") || !needText(call, name, "the host file"))
      return false;
    // The caller's descriptor stays the caller's; ours goes with this call.
    keln::TreeFolder folder;
    // adopt takes the caller's descriptor along with a name for texts. If it is not an open
    // folder, the call is refused with TK_ERR_FOLDER_NOT_FOUND and nothing is read.
    if (!folder.adopt(hostFolder, folderShown(hostFolder)))
      return refuse(
          f, TK_ERR_FOLDER_NOT_FOUND,
          "the host folder to write " + std::string(name) + " into is not an open folder");
    uint64_t bytes = 0;
    // The file is created by name inside the adopted folder rather than at a host path.
    if (!volume::readEntryAt(v, path, folder, name, existingFrom(static_cast<uint32_t>(flags)),
                             bytes, f))
      return false;
    // This is the same 32-bit clamp as in tk_readfile.
    if (size)
      *size = static_cast<uint32_t>(std::min<uint64_t>(bytes, UINT32_MAX));
    return true;
  });
}

int tk_chmod(uint16_t mode, TKError_t* err, TKHandle volume, const char* path, const char* modeText,
             int flag) {
  TK_TRACE(TA(mode), TA(volume), TA(path), TA(modeText), TA(flag));
  uint32_t value = 0;
  // Only a non-empty string of octal digits is accepted. For example, "755" gives 7, then
  // 7*8+5=61, then 61*8+5=493, which is 0755.
  bool parsed = modeText && *modeText;
  for (const char* p = modeText; parsed && *p; ++p) {
    // Testing value before each multiply stops the digits once the value passes 07777, so a long
    // string cannot overflow. "77777" reaches 32767 and fails the check after the loop, and a
    // sixth digit would fail here.
    parsed = *p >= '0' && *p <= '7' && value <= 07777;
    value = value * 8 + static_cast<uint32_t>(*p - '0');
  }
  if (!parsed || value > 07777)
    return treeCall(__func__, err, volume, [&](OpenVolume&, VolumeCall&, Failure& f) {
      f = Failure{
          TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
          "\"" + std::string(modeText ? modeText : "") + "\" is not an octal mode of at most 7777"};
      return false;
    });
  return attribute(__func__, err, volume, path, volume::Attribute::Mode, value, flag);
}

int tk_chown(uint16_t mode, TKError_t* err, TKHandle volume, const char* path, int uid, int flag) {
  TK_TRACE(TA(mode), TA(volume), TA(path), TA(uid), TA(flag));
  // The int owner keeps its bit pattern when converted to 32 bits, so -1 arrives as 4294967295.
  return attribute(__func__, err, volume, path, volume::Attribute::Owner,
                   static_cast<uint32_t>(uid), flag);
}

int tk_chgrp(uint16_t mode, TKError_t* err, TKHandle volume, const char* path, int gid, int flag) {
  TK_TRACE(TA(mode), TA(volume), TA(path), TA(gid), TA(flag));
  // Group ids are converted the same way as in tk_chown.
  return attribute(__func__, err, volume, path, volume::Attribute::Group,
                   static_cast<uint32_t>(gid), flag);
}

}  // extern "C"
