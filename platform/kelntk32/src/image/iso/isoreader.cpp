/*
 * Reads an ISO 9660 session back through libisofs and turns its directory tree into an ImageNode
 * tree, handing each regular file and its recorded data sections to a visitor. Sectors come either
 * from an image file (ImageFile, which maps medium sectors to file offsets) or from a caller's
 * IsoSectorReader, and SectorSource plus the source callbacks present them to libisofs as a data
 * source. importIsoSession checks the folders, imports the session, then optionally checks where
 * file data lies. readTree then walks the imported root with TreeWalk, and the public readers
 * differ only in their visitor. A stop request is polled per sector and per entry and always
 * surfaces as the bare text "stopped".
 */
#include "iso/isoreader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "iso/isodirectorycheck.h"
#include "iso/isoimport.h"
#include "iso/isolibrary.h"
#include "iso/libisofsapi.h"

namespace keln::tk::image {
namespace {

// The ISO 9660 logical block size; every lba here counts these, and as a uint64_t it makes the
// offset products below 64-bit.
constexpr uint64_t kSector = 2048;

// An open image file whose first byte is sector `fileStartSector`.
class ImageFile {
 public:
  // An open failure is kept as text instead of thrown, so callers must check isOpen() before
  // reading.
  ImageFile(const std::filesystem::path& path, uint32_t fileStartSector)
      : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)), fileStartSector_(fileStartSector) {
    if (fd_ < 0)
      openError_ = std::strerror(errno);
  }
  ~ImageFile() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  // Not copyable: the descriptor must be closed exactly once, and reader() hands out lambdas that
  // point at this object.
  ImageFile(const ImageFile&) = delete;
  ImageFile& operator=(const ImageFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  const std::string& openError() const { return openError_; }

  // Reads medium sector `lba`; false with the reason.
  bool read(uint32_t lba, uint8_t* buffer, std::string& why) const {
    // Sectors before the file's first are not in it. For example, with fileStartSector 1000 (a
    // file holding only the session), lba 1016 is read at byte (1016 - 1000) * 2048 = 32768.
    if (lba < fileStartSector_)
      return (why = "sector " + std::to_string(lba) + " lies before the start of the file", false);
    const off_t at = static_cast<off_t>((lba - fileStartSector_) * kSector);
    size_t got = 0;
    // pread may return fewer bytes than asked; the loop keeps reading until the sector is whole,
    // retries interrupted calls, and treats a zero return as a file too short for this sector.
    while (got < kSector) {
      ssize_t n = ::pread(fd_, buffer + got, kSector - got, at + static_cast<off_t>(got));
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0)
        return (why = std::string("cannot be read: ") + std::strerror(errno), false);
      if (n == 0)
        return (why = "ends before sector " + std::to_string(lba), false);
      got += static_cast<size_t>(n);
    }
    return true;
  }

  // The lambda captures this, so the ImageFile must outlive every copy of the reader; readFileTree
  // keeps it alive for the whole readTree call.
  IsoSectorReader reader() const {
    return [this](uint32_t lba, uint8_t* into, std::string& why) { return read(lba, into, why); };
  }

 private:
  int fd_ = -1;
  uint32_t fileStartSector_ = 0;
  std::string openError_;
};

// The medium as libisofs's data source.
struct SectorSource {
  IsoSectorReader read;
  // Points at the caller's IsoReadOptions::stop, which must outlive the data source.
  const std::function<bool()>* stop = nullptr;  // the reader's stop request, when it has one
  // Only the first failure is kept, so the error names the read that broke the import and not what
  // followed.
  std::string failure;                          // the first read that failed, for the error text
};

SectorSource* sourceOf(IsoDataSource* src) {
  return static_cast<SectorSource*>(src->data);
}

// Nothing to open or close: the file or device behind `read` is owned by whoever made the reader.
int sourceOpen(IsoDataSource*) {
  return ISO_SUCCESS;
}

int sourceClose(IsoDataSource*) {
  return ISO_SUCCESS;
}

// The stop request is checked before reading so that stopping wins. A stop is recorded exactly
// like a read failure, under the text "stopped", which importIsoSession compares against.
// Returning ISO_DATA_SOURCE_FAILURE makes libisofs give up the import.
int sourceReadBlock(IsoDataSource* src, uint32_t lba, uint8_t* buffer) {
  SectorSource* source = sourceOf(src);
  std::string why;
  if (source->stop && *source->stop && (*source->stop)())
    why = "stopped";
  else if (source->read(lba, buffer, why))
    return ISO_SUCCESS;
  if (source->failure.empty())
    source->failure = std::move(why);
  return static_cast<int>(ISO_DATA_SOURCE_FAILURE);
}

// Called when libisofs drops the data source's last reference; it deletes the SectorSource that
// importIsoSession allocated with new.
void sourceFree(IsoDataSource* src) {
  delete sourceOf(src);
}

// Drops the image reference that iso_image_new gave, so an image is released on every return path
// of readTree.
struct ImageRelease {
  void operator()(IsoImage* image) const { iso_image_unref(image); }
};
using ImageHandle = std::unique_ptr<IsoImage, ImageRelease>;

// A file met in the walk: its node in the new tree and its data's pieces.
using FileVisit =
    std::function<bool(ImageNode& node, const std::string& path, const iso_file_section* sections,
                       int count, std::string& error)>;

// Converts libisofs nodes into ImageNodes recursively. stop_ is held by reference, so the options
// it came from must outlive the walk.
class TreeWalk {
 public:
  TreeWalk(FileVisit visit, const std::function<bool()>& stop)
      : visit_(std::move(visit)), stop_(stop) {}

  // Static so that readTree can copy the root directory's attributes, which add() never visits.
  static void copyAttributes(IsoNode* from, ImageNode& to) {
    to.mode = iso_node_get_mode(from);
    to.uid = iso_node_get_uid(from);
    to.gid = iso_node_get_gid(from);
    to.mtime = iso_node_get_mtime(from);
    to.atime = iso_node_get_atime(from);
    to.ctime = iso_node_get_ctime(from);
  }

  bool walk(IsoDir* dir, ImageNode& into, const std::string& path, std::string& error) {
    std::vector<IsoNode*> children;
    // Children are listed first, under listFolder's lock, and only walked afterwards; recursion
    // therefore never asks for that non-recursive mutex while it is held.
    if (!iso::listFolder(dir, children)) {
      error = "The folder " + path + " cannot be listed";
      return false;
    }
    for (IsoNode* child : children) {
      if (stop_ && stop_()) {
        error = "stopped";
        return false;
      }
      if (!add(child, into, path, error))
        return false;
    }
    return true;
  }

 private:
  // Only folders, files and symlinks are kept; any other node type is skipped without error. Paths
  // are built as "/" + name under the root, else parent + "/" + name: "/" and "a" give "/a", then
  // "/a" and "b" give "/a/b".
  bool add(IsoNode* child, ImageNode& into, const std::string& parent, std::string& error) {
    const enum IsoNodeType type = iso_node_get_type(child);
    if (type != LIBISO_DIR && type != LIBISO_FILE && type != LIBISO_SYMLINK)
      return true;
    auto node = std::make_unique<ImageNode>();
    node->name = iso_node_get_name(child);
    const std::string path = (parent == "/" ? "/" : parent + "/") + node->name;
    copyAttributes(child, *node);
    bool ok = true;
    if (type == LIBISO_DIR) {
      node->kind = NodeKind::Directory;
      ok = walk(reinterpret_cast<IsoDir*>(child), *node, path, error);
    } else if (type == LIBISO_SYMLINK) {
      node->kind = NodeKind::Symlink;
      node->linkTarget = iso_symlink_get_dest(reinterpret_cast<IsoSymlink*>(child));
    } else {
      auto* file = reinterpret_cast<IsoFile*>(child);
      node->kind = NodeKind::File;
      node->size = static_cast<uint64_t>(iso_file_get_size(file));
      int count = 0;
      iso_file_section* sections = nullptr;
      // libisofs allocates the section array; it is released with free() after the visitor has
      // seen it.
      if (iso_file_get_old_image_sections(file, &count, &sections, 0) < 0) {
        error = "The data of " + path + " cannot be located in the image";
        return false;
      }
      ok = visit_(*node, path, sections, count, error);
      std::free(sections);
    }
    // The node is attached even when its subtree or visit failed; on false the caller drops the
    // whole tree anyway.
    into.children.push_back(std::move(node));
    return ok;
  }

  FileVisit visit_;
  const std::function<bool()>& stop_;
};

// Reads the image's tree through `read` and walks it, handing every file to
// `visit`. `named` names the image in the texts.
std::unique_ptr<ImageNode> readTree(const IsoSectorReader& read, const IsoReadOptions& options,
                                    const std::string& named, const FileVisit& visit,
                                    std::string& error) {
  // libisofs is set up once per process; a set-up failure is reported again on every call.
  if (!iso::startLibrary(error))
    return nullptr;
  IsoImage* raw = nullptr;
  // The image starts empty and unnamed; importIsoSession fills it from the session.
  int rc = iso_image_new("", &raw);
  if (rc < 0) {
    error = named + " cannot be read: " + iso::libraryErrorText(rc);
    return nullptr;
  }
  ImageHandle handle(raw);
  if (!importIsoSession(raw, read, options, named, error))
    return nullptr;

  IsoDir* top = iso_image_get_root(raw);
  auto root = std::make_unique<ImageNode>();
  root->kind = NodeKind::Directory;
  TreeWalk walk(visit, options.stop);
  // The root's attributes come from the imported root directory, as every other node's do in
  // add().
  TreeWalk::copyAttributes(reinterpret_cast<IsoNode*>(top), *root);
  if (!walk.walk(top, *root, "/", error))
    return nullptr;
  return root;
}

// The ImageFile lives on this frame, so the reader lambda passed to readTree stays valid until
// readTree returns.
std::unique_ptr<ImageNode> readFileTree(const std::filesystem::path& image,
                                        const IsoReadOptions& options, const FileVisit& visit,
                                        std::string& error) {
  const std::string named = "The ISO image \"" + image.string() + "\"";
  const ImageFile file(image, options.fileStartSector);
  if (!file.isOpen()) {
    error = named + " cannot be opened: " + file.openError();
    return nullptr;
  }
  return readTree(file.reader(), options, named, visit, error);
}

// Whether sectors [first, end) lie inside one of `areas`.
bool inside(const std::vector<SectorRange>& areas, uint64_t first, uint64_t end) {
  // A range must fit inside one single area; a range spanning two adjacent areas is refused. With
  // areas [100,200) and [200,300), sectors [190,210) give false.
  return std::any_of(areas.begin(), areas.end(),
                     [&](const SectorRange& a) { return first >= a.first && end <= a.end; });
}

// Every file below `dir` keeps its data inside `options.dataWithin`; false
// with `why` naming the first that does not (or "stopped").
bool checkFileData(IsoDir* dir, const std::string& path, const IsoReadOptions& options,
                   std::string& why) {
  // A walk of its own over the libisofs tree, run before any ImageNode is built, so that a session
  // with misplaced data is refused as a whole.
  std::vector<IsoNode*> children;
  if (!iso::listFolder(dir, children)) {
    why = "the folder " + path + " cannot be listed";
    return false;
  }
  for (IsoNode* child : children) {
    if (options.stop && options.stop()) {
      why = "stopped";
      return false;
    }
    const std::string here = (path == "/" ? "/" : path + "/") + iso_node_get_name(child);
    const enum IsoNodeType type = iso_node_get_type(child);
    if (type == LIBISO_DIR) {
      if (!checkFileData(reinterpret_cast<IsoDir*>(child), here, options, why))
        return false;
      continue;
    }
    if (type != LIBISO_FILE)
      continue;
    int count = 0;
    iso_file_section* sections = nullptr;
    if (iso_file_get_old_image_sections(reinterpret_cast<IsoFile*>(child), &count, &sections, 0) <
        0) {
      why = "the data of " + here + " cannot be located";
      return false;
    }
    // Frees the section array on every return, including the early one inside the loop.
    const std::unique_ptr<iso_file_section, decltype(&std::free)> held(sections, &std::free);
    for (int i = 0; i < count; ++i) {
      // A zero-byte section takes no sectors, so it is not checked.
      if (sections[i].size == 0)
        continue;
      const uint64_t first = sections[i].block;
      // end rounds up to whole sectors: a 5000-byte section at block 40 gives (5000 + 2047) / 2048
      // = 3, so end is 43 and the text reads "sectors 40 to 42".
      const uint64_t end = first + (uint64_t{sections[i].size} + kSector - 1) / kSector;
      if (!inside(options.dataWithin, first, end)) {
        const std::string sectors = end - first == 1 ? "sector " + std::to_string(first)
                                                     : "sectors " + std::to_string(first) + " to " +
                                                           std::to_string(end - 1);
        why = "the data of " + here + " (" + sectors + ") lies outside the data tracks of the disc";
        return false;
      }
    }
  }
  return true;
}

}  // namespace

// The order matters: folders are checked before libisofs follows them, the import runs, the read
// failure is saved before the source can be freed, libisofs's messages are drained, and file data
// is checked only after a successful import.
bool importIsoSession(IsoImage* image, const IsoSectorReader& read, const IsoReadOptions& options,
                      const std::string& named, std::string& error) {
  // Folders that loop or nest too deep are refused before libisofs follows
  // them.
  std::string why;
  if (!checkIsoFolders(options.sessionStart, read, options.stop, why)) {
    // "stopped" is passed on bare so that callers can recognise it.
    error = why == "stopped" ? why : named + " cannot be read: " + why;
    return false;
  }
  // The SectorSource is owned by the data source from here on and is deleted through sourceFree.
  auto* source = new SectorSource{read, &options.stop, {}};
  // libisofs releases the data source with free() once its last reference
  // goes.
  auto* src = static_cast<IsoDataSource*>(std::malloc(sizeof(IsoDataSource)));
  if (!src) {
    delete source;
    error = named + " cannot be read: out of memory";
    return false;
  }
  *src = IsoDataSource{0, 1, sourceOpen, sourceClose, sourceReadBlock, sourceFree, source};
  IsoReadOpts* readOpts = nullptr;
  int rc = iso_read_opts_new(&readOpts, 0);
  if (rc >= 0) {
    iso_read_opts_set_start_block(readOpts, options.sessionStart);
    // Preferred leaves libisofs's defaults alone; Iso9660 turns Joliet off; Joliet asks libisofs
    // to prefer it.
    if (options.tree == IsoTree::Iso9660)
      iso_read_opts_set_no_joliet(readOpts, 1);
    else if (options.tree == IsoTree::Joliet)
      iso_read_opts_set_preferjoliet(readOpts, 1);
    rc = iso_image_import(image, src, readOpts, nullptr);
    iso_read_opts_free(readOpts);
  }
  // Copied out before the unref, which can delete the SectorSource when it drops the last
  // reference.
  why = source->failure;
  iso_data_source_unref(src);
  // Drained on every path, success included, so this image's messages do not pile up in the
  // process-wide queue.
  std::string messages = iso::takeLibraryMessages(iso_image_get_msg_id(image));
  if (rc >= 0 && !options.dataWithin.empty() &&
      !checkFileData(iso_image_get_root(image), "/", options, why)) {
    error = why == "stopped" ? why : named + " cannot be read: " + why;
    return false;
  }
  if (rc >= 0)
    return true;
  if (why == "stopped") {
    error = why;
    return false;
  }
  // A recorded read failure explains more than libisofs's generic code, so it is used when there
  // is one.
  error = named + " cannot be read: " + (why.empty() ? iso::libraryErrorText(rc) : why);
  if (!messages.empty())
    error += " (" + messages + ")";
  return false;
}

namespace {

// A visit that lists every file with the pieces of its data.
FileVisit listExtents(std::vector<IsoFileExtents>& files) {
  // The lambda captures `files` by reference; the vector must outlive every call. Zero-byte
  // sections are dropped, so an empty file gets no extents.
  return [&files](ImageNode& node, const std::string& path, const iso_file_section* sections,
                  int count, std::string&) {
    IsoFileExtents entry{path, node.size, {}};
    for (int i = 0; i < count; ++i) {
      if (sections[i].size > 0)
        entry.extents.push_back(IsoExtent{sections[i].block, sections[i].size});
    }
    files.push_back(std::move(entry));
    return true;
  };
}

}  // namespace

bool readIsoExtents(const std::filesystem::path& image, const IsoReadOptions& options,
                    std::vector<IsoFileExtents>& files, std::string& error) {
  // Cleared before and after a failed read, so a caller never sees a partial list.
  files.clear();
  if (readFileTree(image, options, listExtents(files), error))
    return true;
  files.clear();
  return false;
}

std::unique_ptr<ImageNode> importIsoTree(const std::filesystem::path& image,
                                         const IsoReadOptions& options, std::string& error) {
  auto place = [&image, &options](ImageNode& node, const std::string& path,
                                  const iso_file_section* sections, int count, std::string& why) {
    // A file without data needs no source, so it is left as it is.
    if (node.size == 0 || count == 0)
      return true;
    // Each section must start right after the previous one's rounded-up end. A first section at
    // block 100 of 4294965248 bytes (2097151 sectors) must be followed by one at block 2097251;
    // the sum is done in 64 bits.
    for (int i = 1; i < count; ++i) {
      const uint64_t expected =
          sections[i - 1].block + (sections[i - 1].size + kSector - 1) / kSector;
      if (sections[i].block != expected) {
        why = path + " is stored in pieces that are not contiguous in the image";
        return false;
      }
    }
    if (sections[0].block < options.fileStartSector) {
      why = "The data of " + path + " lies before the start of the image file";
      return false;
    }
    node.source = image;
    // A file whose data starts at block 1050 in a file starting at sector 1000 gets offset 50 *
    // 2048 = 102400.
    node.sourceOffset = (sections[0].block - options.fileStartSector) * kSector;
    return true;
  };
  return readFileTree(image, options, place, error);
}

std::unique_ptr<ImageNode> importSessionTree(const IsoSectorReader& read,
                                             const IsoReadOptions& options,
                                             const std::string& named, std::string& error) {
  // Only marks the file; its data stays where the earlier session put it.
  auto keep = [](ImageNode& node, const std::string&, const iso_file_section*, int, std::string&) {
    node.onMedium = true;
    return true;
  };
  return readTree(read, options, named, keep, error);
}

std::unique_ptr<ImageNode> readSessionFiles(const IsoSectorReader& read,
                                            const IsoReadOptions& options, const std::string& named,
                                            std::vector<IsoFileExtents>& files,
                                            std::string& error) {
  files.clear();
  // `list` lives on this frame, and `keep` captures it by reference for the whole readTree call.
  const FileVisit list = listExtents(files);
  auto keep = [&list](ImageNode& node, const std::string& path, const iso_file_section* sections,
                      int count, std::string& why) {
    node.onMedium = true;
    return list(node, path, sections, count, why);
  };
  std::unique_ptr<ImageNode> tree = readTree(read, options, named, keep, error);
  // A failed read leaves no partial list behind.
  if (!tree)
    files.clear();
  return tree;
}

}  // namespace keln::tk::image
