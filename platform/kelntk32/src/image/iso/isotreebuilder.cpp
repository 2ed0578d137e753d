#include "iso/isotreebuilder.h"

#include "iso/isoimport.h"
#include "iso/isolibrary.h"
#include "iso/jolietnames.h"
#include "iso/sourcefailure.h"
#include "iso/sourcestream.h"

#include <algorithm>
#include <vector>

namespace keln::tk::image::iso {
namespace {

// The largest file one ISO 9660 directory record can describe.
constexpr uint64_t kLargestSingleExtentFile = 0xFFFFFFFFull;

// "/" and "a" give "/a"; "/a" and "b" give "/a/b".
std::string childPath(const std::string& parent, const std::string& name) {
  return parent == "/" ? "/" + name : parent + "/" + name;
}

std::string quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// "boot/boot.cat" becomes "/boot/boot.cat", and an empty path becomes "/".
std::string absolute(const std::string& treePath) {
  return treePath.empty() || treePath.front() != '/' ? "/" + treePath : treePath;
}

const char* emulationName(BootEntry::Emulation emulation) {
  switch (emulation) {
    case BootEntry::Emulation::None:
      return "no emulation";
    case BootEntry::Emulation::Floppy12:
      return "1.2 MB floppy emulation";
    case BootEntry::Emulation::Floppy144:
      return "1.44 MB floppy emulation";
    case BootEntry::Emulation::Floppy288:
      return "2.88 MB floppy emulation";
    case BootEntry::Emulation::HardDisk:
      return "hard disk emulation";
  }
  return "an unknown emulation";
}

// libisofs picks the floppy kind from the image's size, so the size has to
// be the one of the kind asked for.
uint64_t floppyBytes(BootEntry::Emulation emulation) {
  // 0 means "not a floppy" and is used both for the size check and for picking the El Torito
  // emulation type.
  switch (emulation) {
    case BootEntry::Emulation::Floppy12:
      return 1200 * 1024;
    case BootEntry::Emulation::Floppy144:
      return 1440 * 1024;
    case BootEntry::Emulation::Floppy288:
      return 2880 * 1024;
    default:
      return 0;
  }
}

}  // namespace

// Returns false so that callers can write `return refuse(...)`; each call overwrites the kind and
// text stored before.
bool IsoTreeBuilder::refuse(IsoWriteError kind, std::string text) {
  kind_ = kind;
  error_ = std::move(text);
  return false;
}

// A refusal of libisofs, explained by the source that failed when one did,
// else by libisofs's own messages about this image.
bool IsoTreeBuilder::libraryRefused(int rc, const std::string& what) {
  // A failed source read makes libisofs fail with a generic code, so the source's own kind and
  // text are used first.
  if (failure_.failed())
    return refuse(failure_.kind(), failure_.text());
  std::string text = what + ": " + libraryErrorText(rc);
  // The message queue is read only for a non-negative image id, so messages of other images are
  // not consumed.
  const std::string messages = imageId_ >= 0 ? takeLibraryMessages(imageId_) : std::string();
  if (!messages.empty())
    text += " (" + messages + ")";
  return refuse(IsoWriteError::InvalidRequest, text);
}

IsoImageHandle IsoTreeBuilder::build(const ImageNode& root, IsoWriteError& kind,
                                     std::string& error) {
  // The steps run in order: the earlier session is imported, identifiers and root attributes are
  // set, children are merged or added, Joliet names are shortened once every sibling exists, and
  // boot entries, which name paths of the finished tree, come last. On any refusal the partial
  // image is dropped and a null handle returned.
  IsoImageHandle image;
  if (checkRequest(root)) {
    IsoImage* made = nullptr;
    int rc = iso_image_new(options_.volumeId.c_str(), &made);
    if (rc < 0) {
      libraryRefused(rc, "The image cannot be started");
    } else {
      image.reset(made);
      // Recorded right after creation so that any later libraryRefused reads this image's
      // messages.
      imageId_ = iso_image_get_msg_id(made);
      root_ = &root;
      // The identifiers are set after the import, so they overwrite those the earlier session
      // brought in.
      const bool started = !earlier_ || importEarlier(made);
      if (started)
        setIdentifiers(made);
      IsoDir* top = iso_image_get_root(made);
      if (started)
        setAttributes(reinterpret_cast<IsoNode*>(top), root);
      const bool filled =
          started &&
          (earlier_ ? mergeChildren(made, top, root, "/") : addChildren(made, top, root, "/")) &&
          (!options_.joliet || shortenJolietNames(made, top, "/"));
      if (!filled || !addBootEntries(made, root))
        image.reset();
    }
  }
  kind = kind_;
  error = error_;
  return image;
}

// Cheap checks of the options run first; the size walk runs only when they pass.
bool IsoTreeBuilder::checkRequest(const ImageNode& root) {
  if (!root.isDirectory())
    return refuse(IsoWriteError::InvalidRequest, "The root of an image must be a folder");
  if (options_.udf)
    return refuse(IsoWriteError::InvalidRequest,
                  "UDF was asked for: this writer makes ISO 9660 images, UDF comes from the UDF "
                  "writer");
  if (!options_.iso9660)
    return refuse(IsoWriteError::InvalidRequest,
                  "An ISO image always holds an ISO 9660 tree, and ISO 9660 was switched off");
  if (options_.isoLevel < 1 || options_.isoLevel > 3)
    return refuse(IsoWriteError::InvalidRequest,
                  "ISO level " + std::to_string(options_.isoLevel) + " does not exist (1, 2 or 3)");
  return checkSizes(root, "/");
}

// ISO level 3 allows files in several extents, so the walk is only needed below it.
bool IsoTreeBuilder::checkSizes(const ImageNode& node, const std::string& path) {
  if (options_.isoLevel >= 3)
    return true;
  for (const auto& child : node.children) {
    const std::string here = childPath(path, child->name);
    // An entry hidden from ISO 9660 is still checked when Joliet is on and still shows it. A
    // folder that neither tree shows is skipped together with everything below it.
    const bool shown = !child->hiddenFromIso || (options_.joliet && !child->hiddenFromJoliet);
    if (!shown)
      continue;
    // With kLargestSingleExtentFile at 0xFFFFFFFF, a 4294967296-byte file is refused at levels 1
    // and 2.
    if (child->kind == NodeKind::File && child->size > kLargestSingleExtentFile)
      return refuse(IsoWriteError::InvalidRequest,
                    here + " has " + std::to_string(child->size) +
                        " bytes: files of 4 GiB and more need ISO level 3");
    if (child->isDirectory() && !checkSizes(*child, here))
      return false;
  }
  return true;
}

// dataWithin is passed on, so an earlier session whose records point outside it is refused. No
// stop request is passed, so every failure here becomes SourceUnreadable.
bool IsoTreeBuilder::importEarlier(IsoImage* image) {
  IsoReadOptions read;
  read.sessionStart = earlier_->start;
  read.dataWithin = earlier_->dataWithin;
  std::string error;
  if (!importIsoSession(image, earlier_->read, read,
                        "The session at sector " + std::to_string(earlier_->start), error))
    return refuse(IsoWriteError::SourceUnreadable, error);
  // The boot entries are the options' alone; the earlier catalogue goes.
  iso_image_remove_boot_image(image);
  // The import brought the earlier session's volume id; the requested one replaces it.
  iso_image_set_volume_id(image, options_.volumeId.c_str());
  return true;
}

// Makes `dir`, a folder of the earlier session, hold what `node` holds: its
// entries that are gone are removed, files kept on the medium stay as they
// were imported, and everything else is added anew.
bool IsoTreeBuilder::mergeChildren(IsoImage* image, IsoDir* dir, const ImageNode& node,
                                   const std::string& path) {
  // A first pass removes the imported entries whose names the new tree no longer has. The nodes
  // are collected by listFolder before any is removed, so no removal happens while libisofs
  // iterates the folder.
  std::vector<IsoNode*> entries;
  if (!listFolder(dir, entries))
    return refuse(IsoWriteError::LibraryFailed, "The folder " + path + " cannot be listed");
  for (IsoNode* old : entries) {
    const char* name = iso_node_get_name(old);
    const bool kept = std::any_of(node.children.begin(), node.children.end(),
                                  [name](const auto& c) { return c->name == name; });
    if (!kept)
      iso_node_remove(old);
  }

  for (const auto& child : node.children) {
    const std::string here = childPath(path, child->name);
    IsoNode* existing = nullptr;
    // The return code is not checked: when nothing has that name, existing stays null and the type
    // becomes LIBISO_SPECIAL, which matches neither case below.
    iso_dir_get_node(dir, child->name.c_str(), &existing);
    const enum IsoNodeType type = existing ? iso_node_get_type(existing) : LIBISO_SPECIAL;
    if (child->isDirectory() && type == LIBISO_DIR) {
      setAttributes(existing, *child);
      if (!mergeChildren(image, reinterpret_cast<IsoDir*>(existing), *child, here))
        return false;
      continue;
    }
    // A file kept on the medium must still be an imported file; its node keeps the data location
    // from the earlier session, and only its attributes are updated.
    if (child->kind == NodeKind::File && child->onMedium) {
      if (type != LIBISO_FILE)
        return refuse(IsoWriteError::SourceChanged,
                      here + " is no longer a file of the session at sector " +
                          std::to_string(earlier_->start));
      setAttributes(existing, *child);
      continue;
    }
    // Everything else, including a folder that replaces a file or a file that replaces a folder,
    // is removed and added again from the new tree.
    if (existing)
      iso_node_remove(existing);
    if (!addNode(image, dir, *child, path))
      return false;
  }
  return true;
}

void IsoTreeBuilder::setIdentifiers(IsoImage* image) {
  // libisofs cuts each text to its descriptor field and maps it to the
  // characters that field allows (d- or a-characters, UCS-2 for Joliet).
  iso_image_set_volset_id(image, options_.volumeSetId.c_str());
  iso_image_set_publisher_id(image, options_.publisherId.c_str());
  iso_image_set_data_preparer_id(image, options_.preparerId.c_str());
  iso_image_set_application_id(image, options_.applicationId.c_str());
  iso_image_set_system_id(image, options_.systemId.c_str());
  iso_image_set_copyright_file_id(image, options_.copyrightFile.c_str());
  iso_image_set_abstract_file_id(image, options_.abstractFile.c_str());
  iso_image_set_biblio_file_id(image, options_.biblioFile.c_str());
}

void IsoTreeBuilder::setAttributes(IsoNode* target, const ImageNode& node) {
  // Only the permission bits are passed on. A mode of 0 counts as unset and gets read-only
  // defaults: 0555 for folders, 0777 for symlinks and 0444 for files. A time of 0 becomes now_.
  uint32_t permissions = node.mode & 07777;
  if (node.mode == 0)
    permissions = node.kind == NodeKind::Directory ? 0555
                  : node.kind == NodeKind::Symlink ? 0777
                                                   : 0444;
  iso_node_set_permissions(target, permissions);
  iso_node_set_uid(target, node.uid);
  iso_node_set_gid(target, node.gid);
  auto orNow = [this](int64_t t) { return t != 0 ? static_cast<time_t>(t) : now_; };
  iso_node_set_mtime(target, orNow(node.mtime));
  iso_node_set_atime(target, orNow(node.atime));
  iso_node_set_ctime(target, orNow(node.ctime));
  int hide = 0;
  if (node.hiddenFromIso)
    hide |= LIBISO_HIDE_ON_RR;
  if (node.hiddenFromJoliet)
    hide |= LIBISO_HIDE_ON_JOLIET;
  // Hidden flags are set only when some are asked for, so a node keeps any flags it already had
  // when none are requested.
  if (hide)
    iso_node_set_hidden(target, hide);
}

// Stops at the first child that cannot be added; that child's refusal is what build reports.
bool IsoTreeBuilder::addChildren(IsoImage* image, IsoDir* dir, const ImageNode& node,
                                 const std::string& path) {
  for (const auto& child : node.children) {
    if (!addNode(image, dir, *child, path))
      return false;
  }
  return true;
}

// An empty name is refused here, before libisofs sees it, so the error can name the folder.
bool IsoTreeBuilder::addNode(IsoImage* image, IsoDir* dir, const ImageNode& child,
                             const std::string& path) {
  const std::string here = childPath(path, child.name);
  if (child.name.empty())
    return refuse(IsoWriteError::InvalidRequest, "An entry of " + path + " has no name");
  IsoNode* made = nullptr;
  int rc = 0;
  switch (child.kind) {
    case NodeKind::Directory: {
      IsoDir* sub = nullptr;
      rc = iso_image_add_new_dir(image, dir, child.name.c_str(), &sub);
      made = reinterpret_cast<IsoNode*>(sub);
      break;
    }
    case NodeKind::File: {
      // Reached only when no imported file holds the child, so its data would be nowhere in this
      // image.
      if (child.onMedium)
        return refuse(IsoWriteError::InvalidRequest,
                      here + " lies in an earlier session that this image does not continue");
      // The stream reports read failures into failure_. When the file cannot be added, the stream
      // is released below because no file took it.
      IsoStream* stream = newSourceStream(SourceSpec{&child, root_}, failure_);
      if (!stream)
        return refuse(IsoWriteError::LibraryFailed, "Out of memory adding " + here);
      IsoFile* file = nullptr;
      rc = iso_image_add_new_file(image, dir, child.name.c_str(), stream, &file);
      if (rc < 0)
        iso_stream_unref(stream);
      made = reinterpret_cast<IsoNode*>(file);
      // Sort weights apply only when a map was given and holds this very node.
      if (rc >= 0 && sortWeights_) {
        if (auto weight = sortWeights_->find(&child); weight != sortWeights_->end())
          iso_node_set_sort_weight(made, weight->second);
      }
      break;
    }
    case NodeKind::Symlink: {
      IsoSymlink* link = nullptr;
      rc = iso_image_add_new_symlink(image, dir, child.name.c_str(), child.linkTarget.c_str(),
                                     &link);
      made = reinterpret_cast<IsoNode*>(link);
      break;
    }
  }
  // A duplicate name gets its own text, naming the clash, before the generic libisofs refusal
  // below.
  if (rc == static_cast<int>(ISO_NODE_NAME_NOT_UNIQUE))
    return refuse(IsoWriteError::InvalidRequest,
                  "Two entries of " + path + " are named " + quoted(child.name));
  if (rc < 0)
    return libraryRefused(rc, here + " cannot be added");
  setAttributes(made, child);
  // A folder's children are added only after the folder itself exists and has its attributes.
  if (child.isDirectory())
    return addChildren(image, reinterpret_cast<IsoDir*>(made), child, here);
  return true;
}

namespace {

// A twin that stands in for an entry in Joliet alone.
constexpr int kJolietOnly =
    LIBISO_HIDE_ON_RR | LIBISO_HIDE_ON_1999 | LIBISO_HIDE_ON_HFSPLUS | LIBISO_HIDE_ON_FAT;

// The children of `dir` that Joliet shows (folders and files), with the
// names of every child, which the shortened names must all keep apart from.
struct JolietChildren {
  // The three vectors run in parallel: index i in each describes the same child.
  std::vector<IsoNode*> nodes;
  std::vector<bool> shown;
  std::vector<FolderEntry> entries;
};

// Every child goes into entries, symlinks included, so no shortened name collides with any
// existing name. Only folders and files that are not hidden from Joliet count as shown.
bool listChildren(IsoDir* dir, JolietChildren& out) {
  if (!listFolder(dir, out.nodes))
    return false;
  for (IsoNode* node : out.nodes) {
    const enum IsoNodeType type = iso_node_get_type(node);
    out.shown.push_back((type == LIBISO_DIR || type == LIBISO_FILE) &&
                        !(iso_node_get_hidden(node) & LIBISO_HIDE_ON_JOLIET));
    out.entries.push_back({iso_node_get_name(node), type == LIBISO_DIR});
  }
  return true;
}

}  // namespace

// Rock Ridge (and UDF) keep every name whole; a name Joliet cannot hold gets
// a shortened one there. An entry shown in both trees is hidden from Joliet
// and a twin under the short name stands in for it in Joliet alone, sharing
// its file data; an entry Joliet alone shows just takes the short name.
bool IsoTreeBuilder::shortenJolietNames(IsoImage* image, IsoDir* dir, const std::string& path) {
  JolietChildren children;
  if (!listChildren(dir, children))
    return refuse(IsoWriteError::LibraryFailed, "The folder " + path + " cannot be listed");
  // One result per entry: a shortened name where Joliet cannot hold the name, empty otherwise.
  const std::vector<std::optional<std::string>> joliet = jolietNames(children.entries);
  for (std::size_t i = 0; i < children.nodes.size(); ++i) {
    if (!children.shown[i])
      continue;
    IsoNode* node = children.nodes[i];
    const std::string here = childPath(path, std::string(children.entries[i].name));
    const bool folder = children.entries[i].folder;
    const int hidden = iso_node_get_hidden(node);
    // A node that Rock Ridge still shows keeps its full name, is hidden from Joliet and gets a
    // twin. The twin rebuilds the whole subtree for Joliet, so the original's folder is not
    // descended.
    if (joliet[i] && !(hidden & LIBISO_HIDE_ON_RR)) {
      iso_node_set_hidden(node, hidden | LIBISO_HIDE_ON_JOLIET);
      if (!addJolietTwin(image, dir, node, *joliet[i], here))
        return false;
      continue;
    }
    // A node shown in Joliet alone is simply renamed, because no other tree needs its full name.
    if (joliet[i]) {
      const int rc = iso_image_set_node_name(image, node, joliet[i]->c_str(), 0);
      if (rc < 0)
        return libraryRefused(rc, here + " cannot take its Joliet name " + quoted(*joliet[i]));
    }
    // Only nodes that stay in Joliet themselves are descended, so their own children get shortened
    // names in turn.
    if (folder && !shortenJolietNames(image, reinterpret_cast<IsoDir*>(node), here))
      return false;
  }
  return true;
}

bool IsoTreeBuilder::addJolietTwin(IsoImage* image, IsoDir* parent, IsoNode* original,
                                   const std::string& name, const std::string& path) {
  IsoNode* twin = nullptr;
  int rc = 0;
  if (iso_node_get_type(original) == LIBISO_FILE) {
    IsoFile* file = reinterpret_cast<IsoFile*>(original);
    // The same stream: libisofs writes the data once for both.
    IsoStream* stream = iso_file_get_stream(file);
    // The twin takes its own reference to the shared stream; it is dropped again if the twin
    // cannot be added.
    iso_stream_ref(stream);
    IsoFile* made = nullptr;
    rc = iso_image_add_new_file(image, parent, name.c_str(), stream, &made);
    if (rc < 0) {
      iso_stream_unref(stream);
    } else {
      // The twin shares its original's data, so it carries the same sort weight.
      iso_node_set_sort_weight(reinterpret_cast<IsoNode*>(made), iso_file_get_sort_weight(file));
      twin = reinterpret_cast<IsoNode*>(made);
    }
  } else {
    IsoDir* made = nullptr;
    rc = iso_image_add_new_dir(image, parent, name.c_str(), &made);
    twin = reinterpret_cast<IsoNode*>(made);
  }
  if (rc < 0)
    return libraryRefused(rc, path + " cannot be named " + quoted(name) + " in Joliet");
  // The twin copies the original's permissions, owners and times, so Joliet shows the same values
  // Rock Ridge does.
  iso_node_set_permissions(twin, iso_node_get_permissions(original));
  iso_node_set_uid(twin, iso_node_get_uid(original));
  iso_node_set_gid(twin, iso_node_get_gid(original));
  iso_node_set_mtime(twin, iso_node_get_mtime(original));
  iso_node_set_atime(twin, iso_node_get_atime(original));
  iso_node_set_ctime(twin, iso_node_get_ctime(original));
  iso_node_set_hidden(twin, kJolietOnly);
  if (iso_node_get_type(original) != LIBISO_DIR)
    return true;
  // The folder's entries stand in Joliet under the twin, each with its Joliet
  // name.
  JolietChildren children;
  // Each shown child of the original gets its own twin under the twin folder, shortened where
  // needed, and this recurses through the whole subtree.
  if (!listChildren(reinterpret_cast<IsoDir*>(original), children))
    return refuse(IsoWriteError::LibraryFailed, "The folder " + path + " cannot be listed");
  const std::vector<std::optional<std::string>> joliet = jolietNames(children.entries);
  for (std::size_t i = 0; i < children.nodes.size(); ++i) {
    if (!children.shown[i])
      continue;
    const std::string own(children.entries[i].name);
    if (!addJolietTwin(image, reinterpret_cast<IsoDir*>(twin), children.nodes[i],
                       joliet[i] ? *joliet[i] : own, childPath(path, own)))
      return false;
  }
  return true;
}

bool IsoTreeBuilder::addBootEntries(IsoImage* image, const ImageNode& root) {
  if (options_.boot.empty())
    return true;
  // One catalogue holds every entry: the first entry names its place.
  const std::string catalog = absolute(options_.boot.front().catalogPath);
  // The catalogue is a new file at this path, so an existing entry there is refused rather than
  // replaced.
  if (findNode(root, catalog))
    return refuse(IsoWriteError::InvalidRequest,
                  "The boot catalogue " + catalog + " would replace an entry of the tree");
  for (size_t i = 0; i < options_.boot.size(); ++i) {
    const BootEntry& entry = options_.boot[i];
    const std::string path = absolute(entry.imagePath);
    const ImageNode* node = findNode(root, path);
    if (!node || node->kind != NodeKind::File)
      return refuse(IsoWriteError::InvalidRequest,
                    "The boot image " + path + " is not a file of the image");
    // The size check only applies to floppy emulation, where libisofs infers the floppy kind from
    // the size: a 1474560-byte image is the 1.44 MB kind.
    const uint64_t floppy = floppyBytes(entry.emulation);
    if (floppy != 0 && node->size != floppy)
      return refuse(IsoWriteError::InvalidRequest,
                    "The boot image " + path + " has " + std::to_string(node->size) + " bytes; " +
                        emulationName(entry.emulation) + " needs " + std::to_string(floppy));
    const auto type = entry.emulation == BootEntry::Emulation::None ? ELTORITO_NO_EMUL
                      : floppy != 0                                 ? ELTORITO_FLOPPY_EMUL
                                                                    : ELTORITO_HARD_DISC_EMUL;
    ElToritoBootImage* boot = nullptr;
    // The first entry creates the catalogue at `catalog`; every later entry is added to that same
    // catalogue.
    int rc = i == 0 ? iso_image_set_boot_image(image, path.c_str(), type, catalog.c_str(), &boot)
                    : iso_image_add_boot_image(image, path.c_str(), type, 0, &boot);
    if (rc < 0)
      return libraryRefused(rc, "The boot image " + path + " (" + emulationName(entry.emulation) +
                                    ") cannot be used");
    el_torito_set_boot_platform_id(boot, entry.platformId);
    el_torito_set_load_seg(boot, static_cast<short>(entry.loadSegment));
    // The load size is set only for no-emulation entries.
    if (type == ELTORITO_NO_EMUL)
      el_torito_set_load_size(boot, static_cast<short>(entry.loadSectors));
    // Bit 0 of the isolinux options asks libisofs to patch a boot info table into the boot image.
    if (entry.bootInfoTable)
      el_torito_set_isolinux_options(boot, 1, 0);
  }
  return true;
}

}  // namespace keln::tk::image::iso
