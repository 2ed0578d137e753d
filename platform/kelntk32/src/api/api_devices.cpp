// Entry points: the device scans, the volume list of the working folder and
// deleting a volume by name.

#include "core/calltrace.h"
#include "core/enginecore.h"
#include "core/errorrecord.h"
#include "core/textfield.h"
#include "devices/devicebackend.h"
#include "devices/mountfolder.h"
#include "volume/openvolume.h"
#include "volume/volumefile.h"
#include "volume/volumestore.h"

#include <kelntk32/engine.h>

#include <cctype>
#include <cstring>
#include <system_error>

using namespace keln::tk;
using keln::tk::volume::VolumeFile;
namespace fs = std::filesystem;

namespace {

EngineCore& core() {
  return EngineCore::instance();
}

// Recorders can cover several device kinds through isRecorderScanKind, while each of the other
// scans matches a single kind. A value outside the enumeration belongs to no scan.
bool belongs(ScanKind scan, uint32_t kind) {
  switch (scan) {
    case ScanKind::Recorders:
      return isRecorderScanKind(kind);
    case ScanKind::Disks:
      return kind == kKindDisk;
    case ScanKind::Jukeboxes:
      return kind == kKindJukebox;
    case ScanKind::Tapes:
      return kind == kKindTape;
  }
  return false;
}

// This word names the scan when a fault is looked up for it.
const char* scanWord(ScanKind scan) {
  switch (scan) {
    case ScanKind::Recorders:
      return "cdr";
    case ScanKind::Disks:
      return "disk";
    case ScanKind::Jukeboxes:
      return "juke";
    case ScanKind::Tapes:
      return "tape";
  }
  return "";
}

// Builds the engine-owned chain of one scan; *out is null when the world has
// no device of that kind.
int scan(const char* function, ScanKind kind, TKError_t* err, TKDevicePre_t** out) {
  // A missing result pointer fails before anything else. *out is then set to null first, so every
  // later failure leaves it null.
  return core().run(function, err, [&](EngineState& s) {
    if (!out)
      return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                  format("%s: the result pointer is missing", function));
    *out = nullptr;
    // A fault that fires leaves the chain of the previous scan of this kind as it was, but *out
    // stays null.
    if (const Fault* f = s.fireFault(FaultOp::Scan, scanWord(kind)))
      return fail(err, f->errorClass, f->code, format("%s: %s", function, f->text.c_str()));
    // Each scan kind has its own chain in the engine state, indexed by the enumeration. The next
    // scan of the same kind clears and refills it, so pointers handed out earlier must not be used
    // after that.
    std::vector<TKDevicePre_t>& chain = s.scanChains[static_cast<std::size_t>(kind)];
    chain.clear();
    for (const Device& d : s.world.devices) {
      if (!belongs(kind, d.kind))
        continue;
      TKDevicePre_t e{};
      e.Kind = d.kind;
      copyField(e.Vendor, d.vendor);
      copyField(e.Product, d.product);
      copyField(e.Revision, d.revision);
      // Recorders, readers and removable drives report a drive text.
      if (kind == ScanKind::Recorders || kind == ScanKind::Disks)
        copyField(e.Extra, d.drive);
      e.HostAdapter = d.address.bus;
      e.Target = d.address.target;
      e.Lun = d.address.lun;
      chain.push_back(e);
    }
    // Next links are set only once every record is in place, because a push_back that grows the
    // vector moves the records and would leave earlier links pointing at freed memory.
    for (std::size_t i = 0; i < chain.size(); ++i)
      chain[i].Next = i + 1 < chain.size() ? &chain[i + 1] : nullptr;
    // With no matching device the chain stays empty and *out stays null.
    if (!chain.empty())
      *out = chain.data();
    return 1;
  });
}

// Drive texts are compared without their colon and without regard to case.
bool sameDrive(std::string a, std::string b) {
  // Each side loses one trailing colon and is upper-cased. A text that is empty after this matches
  // nothing, so "" never equals ":".
  for (std::string* t : {&a, &b}) {
    if (!t->empty() && t->back() == ':')
      t->pop_back();
    for (char& c : *t)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return !a.empty() && a == b;
}

// Turns away empty texts, "." and "..", and any text with a slash, so that the name stays a single
// entry in the working folder.
bool validVolumeName(const char* name) {
  if (!name || !*name)
    return false;
  std::string_view n(name);
  return n != "." && n != ".." && n.find('/') == std::string_view::npos;
}

}  // namespace

extern "C" {

int tk_scancdr(uint16_t mode, TKError_t* err, TKDevicePre_t** out) {
  TK_TRACE(TA(mode), TA(out));
  return scan(__func__, ScanKind::Recorders, err, out);
}

int tk_scandisk(uint16_t mode, TKError_t* err, TKDevicePre_t** out) {
  TK_TRACE(TA(mode), TA(out));
  return scan(__func__, ScanKind::Disks, err, out);
}

int tk_scanjuke(uint16_t mode, TKError_t* err, TKDevicePre_t** out) {
  TK_TRACE(TA(mode), TA(out));
  return scan(__func__, ScanKind::Jukeboxes, err, out);
}

int tk_scantape(uint16_t mode, TKError_t* err, TKDevicePre_t** out) {
  TK_TRACE(TA(mode), TA(out));
  return scan(__func__, ScanKind::Tapes, err, out);
}

int tk_getmountfolder(uint16_t mode, TKError_t* err, const char* drive, char* folder,
                      uint32_t size) {
  TK_TRACE(TA(mode), TA(drive), TA(folder), TA(size));
  return core().run(__func__, err, [&](EngineState& s) {
    // A size of 0 is refused because even an empty result needs its terminator.
    if (!drive || !folder || size == 0)
      return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                  "tk_getmountfolder: the drive text or the buffer is missing");
    // The buffer is emptied first, so a failure below leaves an empty text.
    folder[0] = '\0';
    // The first device whose drive text matches is used.
    for (Device& d : s.world.devices) {
      if (d.drive.empty() || !sameDrive(d.drive, drive))
        continue;
      fs::path mount;
      std::string error;
      if (!mountFolder(s.stateFolder, d, mount, error))
        return fail(err, TK_CLASS_ENGINE, TK_ERR_FILE_IO,
                    format("tk_getmountfolder: %s", error.c_str()));
      // A simulated disc shows its files as a mounted disc would; while a
      // job works on the disc the folder shows it as it was.
      if (d.burnAddress.empty() && !core().jobs().working(d.id) &&
          !syncMountFolder(s.stateFolder, d, *backendFor(s, d), error))
        s.lines.push_back(format("The files of the disc in %s %s cannot all be shown in %s: %s",
                                 d.vendor.c_str(), d.product.c_str(), mount.c_str(),
                                 error.c_str()));
      // A failed synchronisation above only adds a line; the mount folder is still reported.
      const std::string text = mount.string();
      // The buffer must be longer than the path: a 20-byte path needs a size of at least 21, and
      // the failure names that number.
      if (text.size() >= size)
        return fail(err, TK_CLASS_ENGINE, TK_ERR_BUFFER_TOO_SMALL,
                    format("tk_getmountfolder: the mount folder of %s needs %zu bytes",
                           d.drive.c_str(), text.size() + 1));
      std::memcpy(folder, text.c_str(), text.size() + 1);
      return 1;
    }
    return fail(err, TK_CLASS_ENGINE, TK_ERR_NO_RECORDER,
                format("tk_getmountfolder: no drive has the drive text \"%s\"", drive));
  });
}

int tk_vdir(uint16_t mode, TKError_t* err, _TKVDirVolumeInfo_t** out) {
  TK_TRACE(TA(mode), TA(out));
  return core().run(__func__, err, [&](EngineState& s) {
    if (!out)
      return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                  "tk_vdir: the result pointer is missing");
    *out = nullptr;
    std::error_code ec;
    // A working folder that no longer exists fails the call rather than giving an empty list.
    if (!fs::is_directory(s.workingFolder, ec))
      return fail(err, TK_CLASS_ENGINE, TK_ERR_FOLDER_NOT_FOUND,
                  format("tk_vdir: the working folder %s is gone", s.workingFolder.c_str()));
    std::vector<_TKVDirVolumeInfo_t>& chain = s.volumeChain;
    chain.clear();
    std::vector<fs::path> files = VolumeFile::list(s.workingFolder);
    // Room for every listed file is reserved at once, so emplace_back never reallocates while
    // records are filled; skipped files just leave reserved room unused.
    chain.reserve(files.size());
    for (const fs::path& file : files) {
      volume::VolumeSummary h;
      std::string error;
      // A volume whose summary cannot be read is left out, with a line saying why.
      if (!VolumeFile::readSummary(file, h, error)) {
        s.lines.push_back("Skipped: " + error);
        continue;
      }
      std::string path = file.string();
      // A path cut short would name another file: leave such a volume out.
      if (path.size() >= sizeof(_TKVDirVolumeInfo_t::VolumePath)) {
        s.lines.push_back("Skipped: " + path + ": the path is too long");
        continue;
      }
      // Built in place: the record is too large for the stack.
      _TKVDirVolumeInfo_t& e = chain.emplace_back();
      copyField(e.VolumeName, h.name);
      copyField(e.VolumePath, path);
      e.VolumeSize = h.size;
      e.SessionNumber = h.session;
      // The in-use flag stored in the summary is dropped and worked out again below.
      e.VolumeFlags = h.flags & ~uint32_t{volume::kVolInUse};
      e.FirstTrackType = h.firstTrackType;
      // Open here it is ours to use; open in another process it is not.
      if (!core().volumes().handleOf(file) && volume::OpenVolume::lockedByOthers(file))
        e.VolumeFlags |= volume::kVolInUse;
    }
    for (std::size_t i = 0; i < chain.size(); ++i)
      chain[i].Next = i + 1 < chain.size() ? &chain[i + 1] : nullptr;
    if (!chain.empty())
      *out = chain.data();
    return 1;
  });
}

int tk_delvol_byname(uint16_t mode, TKError_t* err, const char* name, int reserved) {
  TK_TRACE(TA(mode), TA(name), TA(reserved));
  return core().run(__func__, err, [&](EngineState& s) {
    // The name is checked before it is used to look up a file in the working folder.
    if (!validVolumeName(name))
      return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                  format("tk_delvol_byname: \"%s\" is not a volume name", name ? name : ""));
    std::optional<fs::path> file = VolumeFile::find(s.workingFolder, name);
    if (!file)
      return fail(err, TK_CLASS_ENGINE, TK_ERR_VOLUME_NOT_FOUND,
                  format("tk_delvol_byname: no volume %s in %s", name, s.workingFolder.c_str()));
    // A volume open in this engine or locked by another process is refused, so an open volume
    // never loses its file.
    if (core().volumes().handleOf(*file) || volume::OpenVolume::lockedByOthers(*file))
      return fail(err, TK_CLASS_ENGINE, TK_ERR_VOLUME_IN_USE,
                  format("tk_delvol_byname: %s is open", file->c_str()));
    Failure f;
    std::string stays;
    if (!volume::deleteVolumeFile(*file, stays, f))
      return fail(err, TK_CLASS_ENGINE, TK_ERR_FILE_IO, "tk_delvol_byname: " + f.text);
    // Whatever `stays` reports is written as a line and also handed to succeed with the result.
    if (!stays.empty())
      s.lines.push_back(stays);
    s.lines.push_back("Volume deleted: " + file->string());
    return succeed(err, stays);
  });
}

}  // extern "C"
