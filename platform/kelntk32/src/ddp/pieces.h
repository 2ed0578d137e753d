#pragma once
// A file of a DDP set described before it is written: its bytes, or for an
// image the pieces it is made of (zeros, bytes of a source file, or sectors
// of a source file reshaped). The set's folder, a tape and a disc staging
// file are all written from the same description, in pieces read block by
// block, so memory stays flat whatever the size of the set.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace keln::tk::ddp {

struct Piece {
  enum class Kind {
    Zeros,    // `size` zero bytes
    Bytes,    // `size` bytes of `file` from `offset`
    Sectors,  // sectors of `file` from `offset`, each `inBytes` long, become
              // `prefix` zero bytes and the `keep` bytes at `skip` of it
  };
  Kind kind = Kind::Zeros;
  std::filesystem::path file;
  uint64_t offset = 0;
  uint64_t size = 0;  // the bytes the piece gives the output
  uint32_t inBytes = 0;
  uint32_t skip = 0;
  uint32_t keep = 0;
  uint32_t prefix = 0;
  bool swapSamples = false;  // 16-bit samples with their two bytes exchanged

  uint32_t outBytes() const { return prefix + keep; }
};

inline Piece zeros(uint64_t size) {
  Piece p;
  p.size = size;
  return p;
}
Piece bytesOf(const std::filesystem::path& file, uint64_t offset, uint64_t size,
              bool swapSamples = false);
Piece sectorsOf(const std::filesystem::path& file, uint64_t offset, uint64_t sectors,
                uint32_t inBytes, uint32_t skip, uint32_t keep, uint32_t prefix = 0);

uint64_t piecesSize(const std::vector<Piece>& pieces);

// The pieces that give bytes [from, to) of what `pieces` give. Cuts inside
// a Sectors piece must fall on its output sectors.
std::vector<Piece> slicePieces(const std::vector<Piece>& pieces, uint64_t from, uint64_t to);

// Reads what pieces give, keeping its source files open. One object a
// thread.
class PieceReader {
 public:
  PieceReader() = default;
  PieceReader(const PieceReader&) = delete;
  PieceReader& operator=(const PieceReader&) = delete;
  ~PieceReader();

  // Fills `out` with bytes [from, from + size) of what `pieces` give; false
  // with `error` when a source cannot be read or ends early.
  [[nodiscard]] bool read(const std::vector<Piece>& pieces, uint64_t from, uint8_t* out,
                          std::size_t size, std::string& error);

 private:
  int open(const std::filesystem::path& file, std::string& error);
  [[nodiscard]] bool readPiece(const Piece& p, uint64_t from, uint8_t* out, std::size_t size,
                               std::string& error);

  std::map<std::filesystem::path, int> files_;
  std::vector<uint8_t> scratch_;
};

}  // namespace keln::tk::ddp
