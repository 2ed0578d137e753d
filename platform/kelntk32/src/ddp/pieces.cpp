/*
 * Builds the pieces that describe an image file, measures and slices them, and reads the bytes
 * they give. A PieceReader keeps each source file open by path until it is destroyed and reuses
 * one scratch buffer for sector reads. slicePieces and PieceReader::read both walk the pieces in
 * order and keep a running output offset, so the same byte ranges apply to both.
 */
#include "ddp/pieces.h"

#include "core/fileio.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace keln::tk::ddp {

namespace fs = std::filesystem;

Piece bytesOf(const fs::path& file, uint64_t offset, uint64_t size, bool swapSamples) {
  Piece p;
  p.kind = Piece::Kind::Bytes;
  p.file = file;
  p.offset = offset;
  p.size = size;
  p.swapSamples = swapSamples;
  return p;
}

Piece sectorsOf(const fs::path& file, uint64_t offset, uint64_t sectors, uint32_t inBytes,
                uint32_t skip, uint32_t keep, uint32_t prefix) {
  Piece p;
  p.kind = Piece::Kind::Sectors;
  p.file = file;
  p.offset = offset;
  p.inBytes = inBytes;
  p.skip = skip;
  p.keep = keep;
  p.prefix = prefix;
  // For example, raw 2352-byte sectors with skip 16 and keep 2048 give 2048 output bytes each, so
  // 10 sectors give 20480 bytes.
  p.size = sectors * p.outBytes();
  return p;
}

uint64_t piecesSize(const std::vector<Piece>& pieces) {
  uint64_t n = 0;
  for (const Piece& p : pieces)
    n += p.size;
  return n;
}

std::vector<Piece> slicePieces(const std::vector<Piece>& pieces, uint64_t from, uint64_t to) {
  std::vector<Piece> out;
  uint64_t at = 0;
  for (const Piece& p : pieces) {
    const uint64_t start = std::max(from, at);
    const uint64_t stop = std::min(to, at + p.size);
    if (start < stop) {
      Piece q = p;
      const uint64_t skip = start - at;
      q.size = stop - start;
      if (p.kind == Piece::Kind::Bytes)
        q.offset += skip;
      else if (p.kind == Piece::Kind::Sectors)
        q.offset += skip / p.outBytes() * p.inBytes;
      out.push_back(q);
    }
    at += p.size;
    // Pieces after `to` are not visited.
    if (at >= to)
      break;
  }
  return out;
}

PieceReader::~PieceReader() {
  for (auto& [path, fd] : files_)
    ::close(fd);
}

int PieceReader::open(const fs::path& file, std::string& error) {
  auto it = files_.find(file);
  if (it != files_.end())
    return it->second;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = file.string() + ": " + std::strerror(errno);
    return -1;
  }
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  files_.emplace(file, fd);
  return fd;
}

bool PieceReader::readPiece(const Piece& p, uint64_t from, uint8_t* out, std::size_t size,
                            std::string& error) {
  if (p.kind == Piece::Kind::Zeros) {
    std::memset(out, 0, size);
    return true;
  }
  const int fd = open(p.file, error);
  if (fd < 0)
    return false;
  auto readFailed = [&] {
    error = p.file.string() + ": " +
            (errno ? std::strerror(errno) : "the file ends before the data it should hold");
    return false;
  };
  if (p.kind == Piece::Kind::Bytes) {
    if (!readAllAt(fd, out, size, p.offset + from))
      return readFailed();
  } else {
    // Whole input sectors are read, then their parts copied out.
    const uint32_t outBytes = p.outBytes();
    // For example, from 3000 and size 2000 with outBytes 2048 give sectors 1 to 2, read with one
    // call.
    const uint64_t first = from / outBytes;
    const uint64_t last = (from + size - 1) / outBytes;
    const std::size_t count = static_cast<std::size_t>(last - first + 1);
    scratch_.resize(count * p.inBytes);
    if (!readAllAt(fd, scratch_.data(), scratch_.size(), p.offset + first * p.inBytes))
      return readFailed();
    uint8_t sector[2 * 2352 + 64];
    for (std::size_t k = 0; k < count; ++k) {
      std::memset(sector, 0, p.prefix);
      std::memcpy(sector + p.prefix, scratch_.data() + k * p.inBytes + p.skip, p.keep);
      const uint64_t sectorStart = (first + k) * outBytes;
      // [a, b) is the part of this output sector that lies inside the requested range.
      const uint64_t a = std::max(sectorStart, from);
      const uint64_t b = std::min(sectorStart + outBytes, from + size);
      std::memcpy(out + (a - from), sector + (a - sectorStart), static_cast<std::size_t>(b - a));
    }
  }
  if (p.swapSamples) {
    // Pieces of audio start on a sample, so the pairs line up with `from`.
    for (std::size_t i = (from & 1); i + 1 < size; i += 2)
      std::swap(out[i], out[i + 1]);
  }
  return true;
}

bool PieceReader::read(const std::vector<Piece>& pieces, uint64_t from, uint8_t* out,
                       std::size_t size, std::string& error) {
  uint64_t at = 0;
  std::size_t done = 0;
  for (const Piece& p : pieces) {
    if (done == size)
      break;
    const uint64_t end = at + p.size;
    // Pieces that end at or before the next wanted byte are skipped; `n` stops at whichever comes
    // first, the request's end or the piece's end.
    if (from + done < end) {
      const uint64_t inPiece = from + done - at;
      const std::size_t n =
          static_cast<std::size_t>(std::min<uint64_t>(size - done, end - from - done));
      if (!readPiece(p, inPiece, out + done, n, error))
        return false;
      done += n;
    }
    at = end;
  }
  // Reached when the pieces give fewer bytes than asked; a request of size 0 returns true without
  // reading.
  if (done < size) {
    error = "the data ends before its last byte";
    return false;
  }
  return true;
}

}  // namespace keln::tk::ddp
