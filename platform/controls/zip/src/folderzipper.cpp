// Over libzip: every entry is added by name, and libzip writes the archive
// when it is closed, reporting a fraction of the whole and asking whether to
// go on; the file being compressed is found from that fraction and the
// files' sizes.

#include <controls/zip/folderzipper.h>

#include <fcntl.h>
#include <kelnaw32/atomicfile.h>
#include <kelnaw32/ownfile.h>
#include <kelnaw32/plainfile.h>
#include <kelnaw32/remover.h>
#include <kelnaw32/userfile.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

namespace keln::controls {

namespace {

namespace fs = std::filesystem;

struct Entry {
  fs::path source;
  std::string name;  // inside the archive, "/" separated
  bool folder = false;
  uint64_t size = 0;
};

struct CloseState {
  const ZipEvents* events = nullptr;
  const std::vector<Entry>* files = nullptr;
  std::vector<uint64_t> ends;  // cumulative sizes of the files
  uint64_t total = 0;
  size_t current = 0;
  int lastPercent = -1;
  bool cancelled = false;
};

void onProgress(zip_t*, double fraction, void* user) {
  auto& s = *static_cast<CloseState*>(user);
  if (s.files->empty())
    return;
  const uint64_t done = static_cast<uint64_t>(fraction * static_cast<double>(s.total));
  size_t at = s.current;
  while (at + 1 < s.ends.size() && done >= s.ends[at])
    ++at;
  if (at != s.current) {
    if (s.events->fileProgress)
      s.events->fileProgress((*s.files)[s.current].name, 100);
    s.current = at;
    s.lastPercent = -1;
  }
  const uint64_t start = at == 0 ? 0 : s.ends[at - 1];
  const uint64_t size = s.ends[at] - start;
  const int percent =
      size == 0
          ? 100
          : static_cast<int>(std::min<uint64_t>(100, (done - std::min(done, start)) * 100 / size));
  if (percent != s.lastPercent) {
    s.lastPercent = percent;
    if (s.events->fileProgress)
      s.events->fileProgress((*s.files)[at].name, percent);
  }
  if (s.events->counts)
    s.events->counts(static_cast<int>(s.files->size()), static_cast<int>(at));
}

int onCancel(zip_t*, void* user) {
  auto& s = *static_cast<CloseState*>(user);
  if (!s.cancelled && s.events->cancelRequested && s.events->cancelRequested())
    s.cancelled = true;
  return s.cancelled ? 1 : 0;
}

ZipResult fromError(zip_error_t* error, ZipCode otherwise) {
  ZipResult result;
  result.code = zip_error_code_system(error) == ENOSPC ? ZipCode::NoSpace : otherwise;
  result.detail = zip_error_strerror(error);
  return result;
}

// The folder's own files and folders, a link or anything else refusing the
// whole set with its name: a set received from elsewhere could link to the
// user's private files.
ZipResult collect(const ZipRequest& request, std::vector<Entry>& entries) {
  std::error_code ec;
  const std::string top = request.folder.filename().string();
  entries.push_back({request.folder, top + "/", true, 0});
  std::vector<Entry> found;
  for (fs::recursive_directory_iterator it(request.folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const auto relative = it->path().lexically_relative(request.folder).generic_string();
    switch (keln::entryKind(it->path())) {
      case keln::EntryKind::Folder:
        found.push_back({it->path(), top + "/" + relative + "/", true, 0});
        break;
      case keln::EntryKind::File:
        found.push_back({it->path(), top + "/" + relative, false, it->file_size(ec)});
        break;
      case keln::EntryKind::Link:
        return {ZipCode::NotPlain, it->path().string() +
                                       " is a link; a DDP image set is zipped only with the "
                                       "files and folders it holds itself"};
      case keln::EntryKind::Other:
        return {ZipCode::NotPlain, it->path().string() + " is neither a regular file nor a folder"};
      case keln::EntryKind::Missing:
        break;  // gone since it was listed
    }
  }
  if (ec)
    return {ZipCode::ReadFailed, request.folder.string() + ": " + ec.message()};
  // Names in order make archives of one set the same on every run.
  std::sort(found.begin(), found.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
  entries.insert(entries.end(), found.begin(), found.end());
  return {ZipCode::Ok, {}};
}

// A file of the set as libzip reads it when it writes the archive: opened
// only then (so a large set holds no more than one file open) and only as
// the regular file it was when listed, never through a link swapped in
// since. The name of a file that cannot be opened is kept for the result.
struct PlainSource {
  fs::path path;
  uint64_t size = 0;
  std::string* failedName = nullptr;
  int fd = -1;
  zip_error_t error{};
};

zip_int64_t readPlain(void* user, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto& s = *static_cast<PlainSource*>(user);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      s.fd = keln::openPlainFile(s.path);
      if (s.fd < 0) {
        zip_error_set(&s.error, ZIP_ER_OPEN, errno);
        *s.failedName = s.path.string();
        return -1;
      }
      return 0;
    case ZIP_SOURCE_READ: {
      ssize_t n;
      do
        n = ::read(s.fd, data, static_cast<size_t>(length));
      while (n < 0 && errno == EINTR);
      if (n < 0) {
        zip_error_set(&s.error, ZIP_ER_READ, errno);
        *s.failedName = s.path.string();
        return -1;
      }
      return n;
    }
    case ZIP_SOURCE_CLOSE:
      if (s.fd >= 0)
        ::close(s.fd);
      s.fd = -1;
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      st->size = s.size;
      st->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&s.error, data, length);
    case ZIP_SOURCE_FREE:
      if (s.fd >= 0)
        ::close(s.fd);
      zip_error_fini(&s.error);
      delete &s;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      zip_error_set(&s.error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

zip_source_t* plainSource(zip_t* archive, const Entry& e, std::string& failedName) {
  auto* s = new PlainSource{e.source, e.size, &failedName};
  zip_error_init(&s->error);
  zip_source_t* source = zip_source_function(archive, readPlain, s);
  if (!source) {
    zip_error_fini(&s->error);
    delete s;
  }
  return source;
}

// Moves the finished archive into place: a rename, or a copy beside the
// destination that lands the same way when the folders lie on different file
// systems.
ZipResult moveIntoPlace(const fs::path& built, const fs::path& destination,
                        keln::Existing existing) {
  auto failed = [&destination](int error) {
    const ZipCode code = error == ENOSPC ? ZipCode::NoSpace
                         : error == EEXIST || error == ELOOP || error == EISDIR || error == EINVAL
                             ? ZipCode::Exists
                             : ZipCode::WriteFailed;
    return ZipResult{code, destination.string() + ": " + keln::userFileFailure(error)};
  };
  if (keln::landUserFile(built, destination, existing))
    return {ZipCode::Ok, {}};
  if (errno != EXDEV)
    return failed(errno);
  keln::UserFile out;
  if (!out.open(destination, existing))
    return failed(out.error());
  const int in = ::open(built.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0)
    return failed(errno);
  std::vector<char> buffer(1 << 20);
  bool written = true;
  ssize_t n = 0;
  while (written && (n = ::read(in, buffer.data(), buffer.size())) != 0) {
    if (n < 0 && errno == EINTR)
      continue;
    written = n > 0 && out.write(buffer.data(), static_cast<std::size_t>(n));
  }
  const int readError = n < 0 ? errno : 0;
  ::close(in);
  if (readError)
    return failed(readError);
  if (!written || !out.commit())
    return failed(out.error());
  // The archive is in place; the temporary one it was built as is noted for
  // the sweep should it stay.
  (void)keln::removeFile(built);
  return {ZipCode::Ok, {}};
}

}  // namespace

ZipResult ZipFolder(const ZipRequest& request, const ZipEvents& events) {
  std::vector<Entry> entries;
  if (ZipResult listed = collect(request, entries); listed.code != ZipCode::Ok)
    return listed;
  std::vector<Entry> files;
  for (const auto& e : entries)
    if (!e.folder)
      files.push_back(e);
  if (files.empty())
    return {ZipCode::NoFiles, request.folder.string() + " holds no file"};

  // A name of our own in the temporary folder; libzip writes beside it and
  // renames its work over it when closing.
  fs::path built;
  const int fd = keln::makeOwnFile(request.tempFolder, "kelnzip-", "", built, 0600);
  if (fd < 0) {
    const int error = errno;
    return {error == ENOSPC ? ZipCode::NoSpace : ZipCode::WriteFailed,
            request.tempFolder.string() + ": " + std::generic_category().message(error)};
  }
  // libzip keeps this file's mode for the archive it renames over it, so the
  // archive gets the mode of any new file of the user's, not mkstemp's 0600.
  // Should that fail, the archive is only the more private: nothing is lost.
  (void)keln::GiveNewFileMode(fd);
  close(fd);
  auto discard = [&built] {
    // The failure reported is the archive's; a temporary one that stays is
    // noted for the sweep.
    (void)keln::removeFile(built);
  };

  int openError = 0;
  zip_t* archive = zip_open(built.c_str(), ZIP_TRUNCATE, &openError);
  if (!archive) {
    discard();
    zip_error_t error;
    zip_error_init_with_code(&error, openError);
    ZipResult result = fromError(&error, ZipCode::WriteFailed);
    zip_error_fini(&error);
    result.detail = built.string() + ": " + result.detail;
    return result;
  }

  CloseState state;
  state.events = &events;
  state.files = &files;
  for (const auto& f : files) {
    state.total += f.size;
    state.ends.push_back(state.total);
  }
  ZipResult failed{ZipCode::Ok, {}};
  std::string failedName;
  for (const auto& e : entries) {
    if (events.cancelRequested && events.cancelRequested()) {
      failed = {ZipCode::Cancelled, {}};
      break;
    }
    zip_int64_t index = -1;
    if (e.folder) {
      index = zip_dir_add(archive, e.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      zip_source_t* source = plainSource(archive, e, failedName);
      if (source) {
        index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0)
          zip_source_free(source);
      }
    }
    if (index < 0) {
      failed = fromError(zip_get_error(archive), ZipCode::ReadFailed);
      failed.detail = e.source.string() + ": " + failed.detail;
      break;
    }
    struct stat st {};
    if (stat(e.source.c_str(), &st) == 0)
      zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), st.st_mtime, 0);
    if (e.folder)
      continue;
    bool ok = zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                       static_cast<zip_uint32_t>(request.level)) == 0;
    if (ok && !request.password.empty())
      ok = zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256,
                                   request.password.c_str()) == 0;
    if (!ok) {
      failed = fromError(zip_get_error(archive), ZipCode::WriteFailed);
      failed.detail = e.source.string() + ": " + failed.detail;
      break;
    }
  }
  if (failed.code != ZipCode::Ok) {
    zip_discard(archive);
    discard();
    return failed;
  }

  zip_register_progress_callback_with_state(archive, 0.001, onProgress, nullptr, &state);
  zip_register_cancel_callback_with_state(archive, onCancel, nullptr, &state);
  if (zip_close(archive) != 0) {
    ZipResult result = state.cancelled ? ZipResult{ZipCode::Cancelled, {}}
                       : failedName.empty()
                           ? fromError(zip_get_error(archive), ZipCode::WriteFailed)
                           : fromError(zip_get_error(archive), ZipCode::ReadFailed);
    if (!state.cancelled)
      result.detail = (failedName.empty() ? built.string() : failedName) + ": " + result.detail;
    zip_discard(archive);
    discard();
    return result;
  }
  if (events.counts)
    events.counts(static_cast<int>(files.size()), static_cast<int>(files.size()));
  ZipResult moved = moveIntoPlace(built, request.destination, request.existing);
  if (moved.code != ZipCode::Ok)
    discard();
  return moved;
}

}  // namespace keln::controls
