#pragma once
// The file-system tree that the image writers lay out: what a data track holds
// once the engine has settled its names and sources. Plain values, no engine
// state, so every writer (ISO 9660 with Joliet and Rock Ridge, UDF, the bridge
// of both) is a function of a tree and its options and can be tested alone.

#include <kelnaw32/userfile.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace keln::tk::image {

enum class NodeKind { Directory, File, Symlink };

struct ImageNode {
  NodeKind kind = NodeKind::File;
  std::string name;  // one path component, UTF-8, as the volume holds it
  // A file's bytes: `size` bytes of the host file `source` from `sourceOffset`
  // (a file imported from an earlier session or image reads from that image).
  // A file without a source is `size` zero bytes. A plain string: a path
  // object keeps its components as well, several hundred bytes a file.
  std::string source;
  uint64_t sourceOffset = 0;
  uint64_t size = 0;
  // A file of the earlier session that a later session continues: its data
  // stays where that session put it on the medium, and the later session's
  // records point there (no `source`). Only a writer that continues that
  // session (iso/isowriter.h, IsoSessionLayout::earlier) can write it.
  bool onMedium = false;
  std::string linkTarget;  // symbolic links only
  // POSIX attributes as Rock Ridge and UDF carry them. `mode` holds the type
  // bits too (S_IFDIR, S_IFREG, S_IFLNK).
  uint32_t mode = 0;
  uint32_t uid = 0;
  uint32_t gid = 0;
  int64_t mtime = 0;  // seconds since 1970, UTC
  int64_t atime = 0;
  int64_t ctime = 0;
  bool hiddenFromIso = false;     // left out of the ISO 9660 (and Rock Ridge) tree
  bool hiddenFromJoliet = false;  // left out of the Joliet tree
  bool hiddenFromUdf = false;     // left out of the UDF tree
  std::vector<std::unique_ptr<ImageNode>> children;  // directories only

  bool isDirectory() const { return kind == NodeKind::Directory; }
};

// An El Torito boot entry: the boot image is a file of the tree (by its path
// from the root, '/'-separated) and the catalogue a file the writer adds.
struct BootEntry {
  enum class Emulation { None = 0, Floppy12 = 1, Floppy144 = 2, Floppy288 = 3, HardDisk = 4 };
  std::string imagePath;
  std::string catalogPath = "boot.catalog";
  Emulation emulation = Emulation::None;
  uint8_t platformId = 0;  // 0 x86, 0xEF EFI
  uint16_t loadSegment = 0;
  uint16_t loadSectors = 4;  // 512-byte sectors to load, no-emulation images only
  bool bootInfoTable = false;
};

struct ImageOptions {
  // File systems to write. At least one; the writer refuses what it cannot.
  bool iso9660 = true;
  bool joliet = true;
  // An HFS+ file system over the same file data, for Macintosh readers
  // (ISO 9660 images only).
  bool hfsPlus = false;
  bool rockRidge = true;
  bool udf = false;
  int isoLevel = 2;              // 1, 2 or 3 (3: files of 4 GiB and more as several extents)
  uint16_t udfRevision = 0x102;  // 0x102, 0x150, 0x200 or 0x201

  // Volume descriptor texts (UTF-8; each writer cuts and maps them to the
  // characters its file system allows).
  std::string volumeId;
  std::string volumeSetId;
  std::string publisherId;
  std::string preparerId;
  std::string applicationId;
  std::string systemId;
  std::string copyrightFile;
  std::string abstractFile;
  std::string biblioFile;
  int64_t creationTime = 0;  // seconds since 1970; 0: the time of writing

  // The sector at which the image starts on the medium (a later session).
  uint32_t startSector = 0;
  std::vector<BootEntry> boot;

  // What the writer may do with a file at the image's name: keep it (the
  // write fails naming it) unless the caller's user agreed to lose it.
  keln::Existing existing = keln::Existing::Keep;
};

// Why a writer failed: an engine error code (kelntk32/errors.h: TK_ERR_FILE_IO
// for a source or output that cannot be read or written, TK_ERR_INTERRUPTED
// when Progress asked to stop, the file-system codes otherwise) and a text
// that names what failed.
struct ImageError {
  uint32_t code = 0;
  std::string text;
};

// Progress of a writer: bytes written and the total, as it goes. Answering
// false asks the writer to stop; it then fails with a text that says so.
using Progress = std::function<bool(uint64_t done, uint64_t total)>;

// The sum of the file sizes below `node`.
uint64_t totalFileBytes(const ImageNode& node);
// The number of nodes below `node`, itself included.
uint64_t countNodes(const ImageNode& node);
// The node at `path` ('/'-separated, from `root`), or null.
const ImageNode* findNode(const ImageNode& root, const std::string& path);

}  // namespace keln::tk::image
