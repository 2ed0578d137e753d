#pragma once
// Replacing a file whole: the new contents go into a temporary file beside
// the target, and only commit() puts them under the target's name (flush the
// data, rename over the target, flush the folder). Until then the target
// stays as it was, and a file that is abandoned, or never committed, leaves
// nothing behind: no partial file is ever seen under the target's name.
//
// Every failure keeps the system's errno (error()), so the caller can say
// why ("No space left on device"), and the step that failed (failedStep()).
// One object is used by one thread at a time.
//
// The temporary file is noted (kelnaw32/leftovernote.h) while it exists, so
// one that a kill leaves behind is removed at the next start.
//
// AtomicFile is the writer of the files the program keeps for itself
// (settings, the engine's state; kelnaw32/ownfile.h holds the rest of that
// writer): it replaces a regular file of the target's name, or takes a free
// name, but never writes through a link nor over one (ELOOP), nor over a
// folder (EISDIR) or a FIFO, device or socket (EINVAL); the name is checked
// when it opens and again when it lands. The folder is held by descriptor
// from open() on, so the file lands in the folder that was checked. A file
// at a path the user chose or already has goes through keln::UserFile
// (kelnaw32/userfile.h), which never replaces one without the caller's word.

#include <kelnaw32/leftovernote.h>
#include <kelnaw32/treefolder.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace keln {

class AtomicFile {
 public:
  // What a failure was doing.
  enum class Step {
    None,
    Create,   // making the temporary file or giving it its mode
    Write,    // writing, moving, sizing or flushing its data
    Replace,  // renaming it over the target
  };

  AtomicFile() = default;
  // Abandons the file unless it was committed.
  ~AtomicFile();
  AtomicFile(AtomicFile&& other) noexcept;
  AtomicFile& operator=(AtomicFile&& other) noexcept;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file, a name of its own (never an existing file)
  // in the target's folder, open for reading and writing, not inherited by
  // child processes. Its permission bits are `mode` when given; otherwise
  // those of the file it replaces, or 0666 less the umask for a new file.
  // A name held by anything but a regular file is refused as above, before
  // anything is made. An object that was open is abandoned first.
  [[nodiscard]] bool open(const std::filesystem::path& target,
                          std::optional<mode_t> mode = std::nullopt);
  // The same for the file `name` (one part of a path, else EINVAL) in a
  // folder held by descriptor, such as one of the engine's state reached
  // without following a link (keln::openOwnFolder).
  [[nodiscard]] bool open(const TreeFolder& folder, const std::string& name,
                          std::optional<mode_t> mode = std::nullopt);

  // Writes all of `data` at the current position and moves past it.
  [[nodiscard]] bool write(const void* data, std::size_t size);
  [[nodiscard]] bool write(std::string_view data) { return write(data.data(), data.size()); }
  // Writes all of `data` at `offset`; the current position stays (headers
  // whose sizes are known last).
  [[nodiscard]] bool writeAt(uint64_t offset, const void* data, std::size_t size);
  // Moves the current position as lseek does; the new position, or -1.
  int64_t seek(int64_t offset, int whence);
  // The file's size now, or -1.
  int64_t size();
  // Cuts or extends the file to `bytes` (an extension reads as zeros and
  // takes no space where the file system keeps holes).
  [[nodiscard]] bool resize(uint64_t bytes);
  // Flushes the data written so far to the disk; commit() does it too.
  [[nodiscard]] bool flush();

  // Flushes the data, closes the file, renames it over the target (by the
  // rules above, or a UserFile's) and flushes the folder, so the new contents outlast a crash.
  // After a failure the temporary file is gone and the target is as it was. A file whose write,
  // resize or flush failed is never committed: commit() abandons it and keeps that failure's error.
  [[nodiscard]] bool commit();
  // Closes and removes the temporary file; the target stays as it was.
  void abandon();

  bool isOpen() const { return fd_ >= 0; }
  // The open file, for code that writes through the descriptor itself
  // (pwrite at its own offsets); -1 when not open. Never closed by others.
  int fd() const { return fd_; }
  const std::filesystem::path& target() const { return target_; }
  // The temporary file while open; empty otherwise. For a file opened in a
  // folder held by descriptor, a path for texts only.
  const std::filesystem::path& temporaryPath() const { return temporary_; }

  // The errno of the latest failure, 0 when there was none.
  int error() const { return error_; }
  Step failedStep() const { return step_; }

 protected:
  // How commit() puts the file under the target's name.
  enum class Landing {
    Own,               // over a regular file or a free name: a file the program keeps for itself
    WithoutReplacing,  // only while the name is free; EEXIST when it is taken meanwhile
    OverRegularFile,   // over a regular file there (the user's word), never over a link
                       // (ELOOP), a folder (EISDIR) or anything else (EINVAL)
  };
  // open() with the landing commit() will use.
  [[nodiscard]] bool openLanding(const std::filesystem::path& target, std::optional<mode_t> mode,
                                 Landing landing);
  // The same for the file `name` (one part of a path) in `folder`: the
  // temporary file, the target and the rename between them are reached
  // through the folder's descriptor alone.
  [[nodiscard]] bool openLandingIn(const TreeFolder& folder, const std::string& name,
                                   std::optional<mode_t> mode, Landing landing);
  // commit() that keeps the file open afterwards, for writes that go on at
  // its end under the target's name (a log); the next commit() flushes and
  // closes it.
  [[nodiscard]] bool commitKeepingOpen();
  // An open() of `target` refused before anything was made.
  bool refuseOpen(const std::filesystem::path& target, int error);
  bool fail(Step step, int error);

 private:
  // Renames the temporary file to the target as landing_ says; the errno of
  // a failure, or 0.
  int land() const;
  // Takes the folder `folder` (shown in texts as `shown`) for the target
  // restart() named, checks what has that name and makes the temporary file.
  [[nodiscard]] bool openIn(const TreeFolder& folder, const std::filesystem::path& shown,
                            std::optional<mode_t> mode);
  // Makes the temporary file in folder_; `shown` is the folder for
  // temporaryPath() and `noted` for the note of leftovers.
  [[nodiscard]] bool makeTemporary(const std::filesystem::path& shown,
                                   const std::filesystem::path& noted, std::optional<mode_t> mode);
  // Forgets the folder of the latest open.
  void closeFolder();
  // Drops what an earlier open left and starts afresh for `target`, made
  // as `name` in the folder the file is made in.
  void restart(const std::filesystem::path& target, const std::filesystem::path& name,
               Landing landing);
  // Flushes, renames and forgets the temporary name; the file stays open
  // when `keepOpen`.
  [[nodiscard]] bool finish(bool keepOpen);
  // A failed write, resize or flush: the contents are not what the caller
  // meant.
  bool spoil(int error);

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  // The folder the names below are in, a descriptor of our own while open.
  static constexpr int kNoFolder = -1;
  int folder_ = kNoFolder;
  std::filesystem::path targetName_;
  std::filesystem::path temporaryName_;
  LeftoverNote note_;
  int fd_ = -1;
  int error_ = 0;
  Step step_ = Step::None;
  bool spoiled_ = false;
  Landing landing_ = Landing::Own;
};

// Gives a file that mkstemp made (readable by its owner alone) the mode any
// new file of the user's gets: 0666 under the process's umask. Files the
// user keeps are made that way and renamed into place. False with errno set
// when the mode cannot be changed.
[[nodiscard]] bool GiveNewFileMode(int fd);

// Renames `from` to `to` only while no file of that name exists, in one step
// that a file appearing meanwhile cannot slip into: a name taken, even by a
// dangling link, stays as it was and the answer is false with errno EEXIST.
// Where the file system cannot rename so, a hard link takes the name and
// `from` goes. False with errno set on any other failure; `from` then stays.
[[nodiscard]] bool renameWithoutReplacing(const std::filesystem::path& from,
                                          const std::filesystem::path& to);

}  // namespace keln
