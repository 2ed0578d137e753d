#include "iso/isoreader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "iso/isodirectorycheck.h"
#include "iso/isolibrary.h"
#include "iso/libisofsapi.h"

namespace keln::tk::image {
namespace {

constexpr uint64_t kSector = 2048;

// The image file as libisofs's data source, sector `fileStartSector` at its
// first byte.
struct ImageFileSource {
  std::filesystem::path path;
  uint32_t fileStartSector = 0;
  const std::function<bool()>* stop = nullptr;  // the reader's stop request, when it has one
  int fd = -1;
  std::string failure;  // the first read that failed, for the error text
};

// Reads medium sector `lba` from the open file; false with the reason.
bool readSector(const ImageFileSource& file, uint32_t lba, uint8_t* buffer, std::string& why) {
  if (file.stop && *file.stop && (*file.stop)())
    return (why = "stopped", false);
  if (lba < file.fileStartSector)
    return (why = "sector " + std::to_string(lba) + " lies before the start of the file", false);
  const off_t at = static_cast<off_t>((lba - file.fileStartSector) * kSector);
  size_t got = 0;
  while (got < kSector) {
    ssize_t n = ::pread(file.fd, buffer + got, kSector - got, at + static_cast<off_t>(got));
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

ImageFileSource* sourceOf(IsoDataSource* src) {
  return static_cast<ImageFileSource*>(src->data);
}

int sourceOpen(IsoDataSource* src) {
  ImageFileSource* file = sourceOf(src);
  if (file->fd >= 0)
    return ISO_SUCCESS;
  file->fd = ::open(file->path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file->fd >= 0)
    return ISO_SUCCESS;
  file->failure = std::string("cannot be opened: ") + std::strerror(errno);
  return ISO_FILE_ERROR;
}

int sourceClose(IsoDataSource* src) {
  ImageFileSource* file = sourceOf(src);
  if (file->fd >= 0)
    ::close(file->fd);
  file->fd = -1;
  return ISO_SUCCESS;
}

int sourceReadBlock(IsoDataSource* src, uint32_t lba, uint8_t* buffer) {
  ImageFileSource* file = sourceOf(src);
  std::string why;
  if (readSector(*file, lba, buffer, why))
    return ISO_SUCCESS;
  if (file->failure.empty())
    file->failure = std::move(why);
  return static_cast<int>(ISO_DATA_SOURCE_FAILURE);
}

void sourceFree(IsoDataSource* src) {
  sourceClose(src);
  delete sourceOf(src);
}

struct ImageRelease {
  void operator()(IsoImage* image) const { iso_image_unref(image); }
};
using ImageHandle = std::unique_ptr<IsoImage, ImageRelease>;

// A file met in the walk: its node in the new tree and its data's pieces.
using FileVisit =
    std::function<bool(ImageNode& node, const std::string& path, const iso_file_section* sections,
                       int count, std::string& error)>;

class TreeWalk {
 public:
  TreeWalk(FileVisit visit, const std::function<bool()>& stop)
      : visit_(std::move(visit)), stop_(stop) {}

  static void copyAttributes(IsoNode* from, ImageNode& to) {
    to.mode = iso_node_get_mode(from);
    to.uid = iso_node_get_uid(from);
    to.gid = iso_node_get_gid(from);
    to.mtime = iso_node_get_mtime(from);
    to.atime = iso_node_get_atime(from);
    to.ctime = iso_node_get_ctime(from);
  }

  bool walk(IsoDir* dir, ImageNode& into, const std::string& path, std::string& error) {
    IsoDirIter* iter = nullptr;
    if (iso_dir_get_children(dir, &iter) < 0) {
      error = "The folder " + path + " cannot be listed";
      return false;
    }
    IsoNode* child = nullptr;
    bool ok = true;
    while (ok && iso_dir_iter_next(iter, &child) == 1) {
      if (stop_ && stop_())
        ok = (error = "stopped", false);
      else
        ok = add(child, into, path, error);
    }
    iso_dir_iter_free(iter);
    return ok;
  }

 private:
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
      if (iso_file_get_old_image_sections(file, &count, &sections, 0) < 0) {
        error = "The data of " + path + " cannot be located in the image";
        return false;
      }
      ok = visit_(*node, path, sections, count, error);
      std::free(sections);
    }
    into.children.push_back(std::move(node));
    return ok;
  }

  FileVisit visit_;
  const std::function<bool()>& stop_;
};

// Refuses folders that loop or nest too deep before libisofs follows them.
bool checkFolders(const std::filesystem::path& image, const IsoReadOptions& options,
                  const std::string& named, std::string& error) {
  ImageFileSource file{image, options.fileStartSector, &options.stop, -1, {}};
  file.fd = ::open(image.c_str(), O_RDONLY | O_CLOEXEC);
  if (file.fd < 0) {
    error = named + " cannot be opened: " + std::strerror(errno);
    return false;
  }
  std::string why;
  const bool ok = checkIsoFolders(
      options.sessionStart,
      [&file](uint32_t lba, uint8_t* into, std::string& e) {
        return readSector(file, lba, into, e);
      },
      options.stop, why);
  ::close(file.fd);
  if (!ok)
    error = why == "stopped" ? why : named + " cannot be read: " + why;
  return ok;
}

// Reads the image's tree and walks it, handing every file to `visit`.
std::unique_ptr<ImageNode> readTree(const std::filesystem::path& image,
                                    const IsoReadOptions& options, const FileVisit& visit,
                                    std::string& error) {
  if (!iso::startLibrary(error))
    return nullptr;
  const std::string named = "The ISO image \"" + image.string() + "\"";
  IsoImage* raw = nullptr;
  int rc = iso_image_new("", &raw);
  if (rc < 0) {
    error = named + " cannot be read: " + iso::libraryErrorText(rc);
    return nullptr;
  }
  ImageHandle handle(raw);
  if (!checkFolders(image, options, named, error))
    return nullptr;

  auto* file = new ImageFileSource{image, options.fileStartSector, &options.stop, -1, {}};
  // libisofs releases the data source with free() once its last reference
  // goes.
  auto* src = static_cast<IsoDataSource*>(std::malloc(sizeof(IsoDataSource)));
  if (!src) {
    delete file;
    error = named + " cannot be read: out of memory";
    return nullptr;
  }
  *src = IsoDataSource{0, 1, sourceOpen, sourceClose, sourceReadBlock, sourceFree, file};
  IsoReadOpts* readOpts = nullptr;
  rc = iso_read_opts_new(&readOpts, 0);
  if (rc >= 0) {
    iso_read_opts_set_start_block(readOpts, options.sessionStart);
    if (options.tree == IsoTree::Iso9660)
      iso_read_opts_set_no_joliet(readOpts, 1);
    else if (options.tree == IsoTree::Joliet)
      iso_read_opts_set_preferjoliet(readOpts, 1);
    rc = iso_image_import(raw, src, readOpts, nullptr);
    iso_read_opts_free(readOpts);
  }
  const std::string why = file->failure;
  iso_data_source_unref(src);
  if (rc < 0) {
    std::string messages = iso::takeLibraryMessages(iso_image_get_msg_id(raw));
    if (why == "stopped")
      return (error = why, nullptr);
    error = named + " cannot be read: " + (why.empty() ? iso::libraryErrorText(rc) : why);
    if (!messages.empty())
      error += " (" + messages + ")";
    return nullptr;
  }
  iso::takeLibraryMessages(iso_image_get_msg_id(raw));

  IsoDir* top = iso_image_get_root(raw);
  auto root = std::make_unique<ImageNode>();
  root->kind = NodeKind::Directory;
  TreeWalk walk(visit, options.stop);
  TreeWalk::copyAttributes(reinterpret_cast<IsoNode*>(top), *root);
  if (!walk.walk(top, *root, "/", error))
    return nullptr;
  return root;
}

}  // namespace

bool readIsoExtents(const std::filesystem::path& image, const IsoReadOptions& options,
                    std::vector<IsoFileExtents>& files, std::string& error) {
  files.clear();
  auto list = [&files](ImageNode& node, const std::string& path, const iso_file_section* sections,
                       int count, std::string&) {
    IsoFileExtents entry{path, node.size, {}};
    for (int i = 0; i < count; ++i) {
      if (sections[i].size > 0)
        entry.extents.push_back(IsoExtent{sections[i].block, sections[i].size});
    }
    files.push_back(std::move(entry));
    return true;
  };
  if (readTree(image, options, list, error))
    return true;
  files.clear();
  return false;
}

std::unique_ptr<ImageNode> importIsoTree(const std::filesystem::path& image,
                                         const IsoReadOptions& options, std::string& error) {
  auto place = [&image, &options](ImageNode& node, const std::string& path,
                                  const iso_file_section* sections, int count, std::string& why) {
    if (node.size == 0 || count == 0)
      return true;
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
    node.sourceOffset = (sections[0].block - options.fileStartSector) * kSector;
    return true;
  };
  return readTree(image, options, place, error);
}

}  // namespace keln::tk::image
