/*
 * Feeds one track's sectors from a host file to libburn as a burn_source and couples libburn's
 * writer thread to the job's thread. `newTrackFeed` opens the file and wraps a TrackFeed in a
 * source. libburn then calls `feedSize`, and later `readSector` for each sector. At every block
 * boundary `readSector` stops in `FeedGate::blockDone` until the job, looping on `waitBlock` and
 * `answer`, lets it go or `abandon` stops it. `noteWriter` records the first foreign thread to
 * call a source, and its thread_local WriterEnd clears that record when the thread ends, which
 * `waitForWriter` waits for.
 */
#include "devices/burn/trackfeed.h"

#include "core/fileio.h"
#include "devices/sectorcopy.h"

#include <kelntk32/errors.h>

#include <libburn/libburn.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace ::burn;

namespace keln::tk::burnbackend {

namespace {

// Owned by the burn_source through its data pointer and deleted by `freeFeed`; the destructor
// closes the file.
struct TrackFeed {
  int fd = -1;
  TrackSource track;
  uint32_t number = 0;
  uint64_t pregap = 0;     // zero sectors before the file's
  uint64_t sectors = 0;    // sectors in all, the pregap's included
  uint32_t fileBytes = 0;  // bytes of a sector in the file
  uint32_t skip = 0;       // bytes of a file sector before its data
  uint32_t discBytes = 0;  // bytes of a sector on the disc
  uint64_t next = 0;       // the next sector to deliver
  std::shared_ptr<FeedGate> gate;
  std::vector<uint8_t> buffer;

  ~TrackFeed() {
    if (fd >= 0)
      ::close(fd);
  }
};

TrackFeed* feedOf(burn_source* s) {
  return static_cast<TrackFeed*>(s->data);
}

// Returns `size` for a delivered sector, 0 once every sector is delivered, and -1 on a wrong size,
// a failed read or a stop from the gate.
int readSector(burn_source* s, unsigned char* out, int size) {
  TrackFeed& feed = *feedOf(s);
  noteWriter(feed.gate);
  if (feed.next >= feed.sectors)
    return 0;
  // Each call must ask for exactly one disc sector.
  if (size != static_cast<int>(feed.discBytes))
    return -1;
  // Pregap sectors are delivered as these zeros.
  std::memset(out, 0, feed.discBytes);
  if (feed.next >= feed.pregap) {
    const uint64_t index = feed.next - feed.pregap;
    // The file byte of this sector, e.g. offset 0, fileBytes 2352 and index 3 give byte 7056.
    const uint64_t at = feed.track.offset + index * feed.fileBytes;
    const uint64_t end = feed.track.offset + feed.track.bytes;
    // The last sector of a file that ends inside it is padded with zeros.
    const uint64_t available = std::min<uint64_t>(feed.fileBytes, end > at ? end - at : 0);
    // Zeroed on every call so a short or absent read leaves zero padding.
    feed.buffer.assign(feed.fileBytes, 0);
    if (available && !readAllAt(feed.fd, feed.buffer.data(), available, at))
      return -1;
    // Raw file sectors drop their first `skip` bytes; the disc sector is the next discBytes bytes.
    std::memcpy(out, feed.buffer.data() + feed.skip, feed.discBytes);
  }
  ++feed.next;
  // `total` is the running byte count including this sector.
  const uint64_t total = feed.gate->bytes.fetch_add(feed.discBytes) + feed.discBytes;
  feed.gate->track.store(feed.number);
  // The remainder falls below one sector's bytes only on the sector that reaches or crosses a
  // multiple of kCopyBlockBytes, so the gate is asked once per block.
  if (total % kCopyBlockBytes < feed.discBytes && !feed.gate->blockDone(total, feed.number))
    return -1;
  return size;
}

// Reports pregap and file sectors together, in disc sector bytes.
off_t feedSize(burn_source* s) {
  const TrackFeed& feed = *feedOf(s);
  noteWriter(feed.gate);
  return static_cast<off_t>(feed.sectors * feed.discBytes);
}

// Accepts any size without changing the feed.
int setSize(burn_source*, off_t) {
  return 1;
}

void freeFeed(burn_source* s) {
  delete feedOf(s);
}

// Reports success without doing anything; a stop goes through the gate instead.
int cancelFeed(burn_source*) {
  return 1;
}

}  // namespace

// The gates of the writes this thread called sources for, told when the
// thread ends: thread_local objects are destroyed after the thread's own
// function has returned, so libburn is done with the drive by then.
struct WriterEnd {
  // Holds a reference to each gate so the gates outlive the write until this thread ends.
  std::vector<std::shared_ptr<FeedGate>> gates;

  // Runs at thread exit and releases each gate's waitForWriter.
  ~WriterEnd() {
    for (const std::shared_ptr<FeedGate>& gate : gates) {
      std::lock_guard lock(gate->mutex_);
      gate->writerRunning_ = false;
      gate->cv_.notify_all();
    }
  }
};

void noteWriter(const std::shared_ptr<FeedGate>& gate) {
  // The job thread's own calls, such as size queries while setting up, never count as the writer.
  if (std::this_thread::get_id() == gate->job_)
    return;
  {
    std::lock_guard lock(gate->mutex_);
    // Only the first foreign thread is recorded per gate; later threads are not tracked.
    if (gate->writerSeen_)
      return;
    gate->writerSeen_ = true;
    gate->writerRunning_ = true;
  }
  // One WriterEnd per thread, made on its first call; gates of every write the thread fed collect
  // in it.
  thread_local WriterEnd end;
  end.gates.push_back(gate);
}

// Must be built on the job's thread, since that thread's id is what `noteWriter` excludes.
FeedGate::FeedGate() : job_(std::this_thread::get_id()) {}

void FeedGate::waitForWriter() {
  std::unique_lock lock(mutex_);
  // Returns at once when no writer was seen or it has already ended.
  cv_.wait(lock, [&] { return !writerRunning_; });
}

// Publishes the block and waits for the job's answer; an abandoned gate returns false at once.
bool FeedGate::blockDone(uint64_t done, uint32_t number) {
  std::unique_lock lock(mutex_);
  if (abandoned_)
    return false;
  pending_ = true;
  // Clears an earlier answer so it cannot release this block.
  answered_ = false;
  pendingBytes_ = done;
  pendingTrack_ = number;
  cv_.notify_all();
  cv_.wait(lock, [&] { return answered_ || abandoned_; });
  pending_ = false;
  // An abandon without an answer means stop.
  return answered_ && go_;
}

bool FeedGate::waitBlock(std::chrono::milliseconds wait, uint64_t& done, uint32_t& number) {
  std::unique_lock lock(mutex_);
  // Returns false on timeout, on abandon, or when no block waits unanswered.
  cv_.wait_for(lock, wait, [&] { return (pending_ && !answered_) || abandoned_; });
  if (!pending_ || answered_ || abandoned_)
    return false;
  done = pendingBytes_;
  number = pendingTrack_;
  return true;
}

// Releases the waiting block; an answer with no block pending is cleared by the next `blockDone`.
void FeedGate::answer(bool go) {
  std::lock_guard lock(mutex_);
  go_ = go;
  answered_ = true;
  cv_.notify_all();
}

// Permanent: nothing clears abandoned_.
void FeedGate::abandon() {
  std::lock_guard lock(mutex_);
  abandoned_ = true;
  cv_.notify_all();
}

uint64_t feedSectors(const TrackSource& track, bool pregapInStream) {
  // E.g. 1000 sectors with a 150-sector pregap give 1150 when the pregap is streamed, else 1000.
  return uint64_t{track.sectors()} + (pregapInStream ? track.pregap : 0);
}

burn_source* newTrackFeed(const TrackSource& track, uint32_t number, bool pregapInStream,
                          std::shared_ptr<FeedGate> gate, Failure& f) {
  auto feed = std::make_unique<TrackFeed>();
  // O_CLOEXEC keeps the descriptor out of any child process.
  feed->fd = ::open(track.file.c_str(), O_RDONLY | O_CLOEXEC);
  if (feed->fd < 0) {
    refuse(f, TK_ERR_FILE_IO, track.file.string() + ": " + std::strerror(errno));
    return nullptr;
  }
  feed->track = track;
  feed->number = number;
  feed->pregap = pregapInStream ? track.pregap : 0;
  feed->sectors = feedSectors(track, pregapInStream);
  feed->fileBytes = discs::fileSectorBytes(track.fileMode);
  feed->discBytes = discs::discSectorBytes(track.mode());
  const bool raw =
      track.fileMode == discs::TrackMode::Mode1Raw || track.fileMode == discs::TrackMode::Mode2Raw;
  // Raw sectors in the file carry 16 bytes before their data.
  feed->skip = raw ? 16 : 0;
  feed->gate = std::move(gate);
  // libburn frees the source with free(), after free_data.
  auto* s = static_cast<burn_source*>(std::calloc(1, sizeof(burn_source)));
  // The unique_ptr still owns the feed here, so returning deletes it and closes the file.
  if (!s) {
    refuse(f, TK_ERR_OUT_OF_MEMORY, "no memory for a track's source");
    return nullptr;
  }
  // This reference is the caller's, released with burn_source_free.
  s->refcount = 1;
  // The source offers only the extended reader.
  s->read = nullptr;
  s->version = 1;
  s->read_xt = readSector;
  s->get_size = feedSize;
  s->set_size = setSize;
  s->free_data = freeFeed;
  s->cancel = cancelFeed;
  // From here the source owns the feed; `freeFeed` deletes it.
  s->data = feed.release();
  return s;
}

}  // namespace keln::tk::burnbackend
