// The parts DDP sets are made of, each against what it must give back: CRCs
// joined from pieces equal the whole's, records read back as written,
// control data gives back its layers, pieces cut anywhere read as the
// whole, and the chunk runner ends on a stop or a failure.
#include "ddp/chunkrunner.h"
#include "ddp/crc32.h"
#include "ddp/ddprecords.h"
#include "ddp/dvdcontrol.h"
#include "ddp/pieces.h"
#include "ddp/tempfolder.h"

#include <kelnaw32/leftovernote.h>
#include <testsupport/hermetic.h>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

// The set fuzz entry is linked into this test and called as a plain function, so its seeds run
// under the test as well.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

using namespace keln::tk;
using namespace keln::tk::ddp;

// A main data stream's map packet.
MapPacket mainStream(uint64_t sectors, uint32_t start, const char* mode, char storage,
                     const char* name) {
  // Every packet built here has stream D0 and is unscrambled; only length in sectors, start
  // sector, CD mode, storage flag and file name vary.
  MapPacket m;
  m.stream = "D0";
  m.length = sectors;
  m.start = start;
  m.cdMode = mode;
  m.storage = storage;
  m.scrambled = '0';
  m.name = name;
  return m;
}

TEST(DdpParts, TheCrcIsTheZipCrcAndJoinsFromPiecesAtAnyCut) {
  // 0xCBF43926 is the standard CRC-32 check value of the nine ASCII digits, so this pins the
  // polynomial, the bit order and the final xor at once.
  EXPECT_EQ(crc32(0, "123456789", 9), 0xCBF43926u);
  std::string data(100000, '\0');
  // Byte i is i*7 + i/251 taken mod 256, so nearby blocks of the data differ.
  for (std::size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<char>(i * 7 + i / 251);
  const uint32_t whole = crc32(0, data.data(), data.size());
  EXPECT_EQ(whole, crc32Table(0, data.data(), data.size())) << "the fold gives the tables' CRC";
  // Lengths on both sides of 64 and 128, unaligned starts and a nonzero seed check that crc32 and
  // crc32Table agree whatever length and alignment the data has.
  for (std::size_t size : {63u, 64u, 65u, 80u, 127u, 128u, 129u, 1000u, 4097u})
    for (std::size_t offset : {0u, 1u, 3u})
      EXPECT_EQ(crc32(0x12345678, data.data() + offset, size),
                crc32Table(0x12345678, data.data() + offset, size))
          << size << " bytes from " << offset;
  // Each cut splits the data in two. Joining the parts' CRCs with the second part's length, or
  // carrying the first CRC on over the second part, must both give the whole's CRC. Cuts at 0 and
  // 100000 leave one part empty.
  for (std::size_t cut : {0u, 1u, 15u, 16u, 17u, 4096u, 99999u, 100000u}) {
    SCOPED_TRACE(cut);
    const uint32_t a = crc32(0, data.data(), cut);
    const uint32_t b = crc32(0, data.data() + cut, data.size() - cut);
    EXPECT_EQ(crc32Combine(a, b, data.size() - cut), whole);
    EXPECT_EQ(crc32(a, data.data() + cut, data.size() - cut), whole);
  }
}

TEST(DdpParts, RecordsReadBackAsWritten) {
  DdpId id;
  id.upc = "4006381333931";
  id.masterId = "MASTER 7";
  id.type = "DV";
  id.layers = 2;
  id.layer = 1;
  id.direction = 'O';
  id.scrambling = '3';
  id.copyProtectionValid = true;
  id.copyProtection = "01";
  DdpId idBack;
  std::string why;
  // Encoding and decoding in turn must keep each field set above; `why` carries the decoder's
  // reason into the failure message.
  ASSERT_TRUE(decodeId(encodeId(id), idBack, why)) << why;
  EXPECT_EQ(idBack.upc, id.upc);
  EXPECT_EQ(idBack.masterId, id.masterId);
  EXPECT_EQ(idBack.layer, 1);
  EXPECT_EQ(idBack.direction, 'O');
  EXPECT_EQ(idBack.scrambling, '3');
  EXPECT_TRUE(idBack.copyProtectionValid);

  // A large length and a nonzero start check that the numeric fields come back unchanged, not only
  // the text ones.
  const MapPacket m = mainStream(12345678, 196608, "DA", '1', "IMAGE01.DAT");
  MapPacket mBack;
  ASSERT_TRUE(decodeMapPacket(encodeMapPacket(m), mBack, why)) << why;
  EXPECT_EQ(mBack.length, m.length);
  EXPECT_EQ(mBack.start, m.start);
  EXPECT_EQ(mBack.storage, '1');
  EXPECT_EQ(mBack.name, m.name);

  PqEntry e;
  e.track = kLeadOut;
  e.index = 1;
  // 99 * 4500 + 59 * 75 + 74 = 449999 frames, the time 99:59:74 at 75 frames a second and 4500 a
  // minute.
  e.frames = 99 * 4500 + 59 * 75 + 74;
  e.controlAdr = 0x41;
  e.upc = id.upc;
  PqEntry eBack;
  ASSERT_TRUE(decodePqEntry(encodePqEntry(e), eBack, why)) << why;
  EXPECT_EQ(eBack.track, kLeadOut);
  EXPECT_EQ(eBack.frames, e.frames);
  EXPECT_EQ(eBack.controlAdr, 0x41);
}

TEST(DdpParts, ControlDataGivesBackItsLayersAndTrackPath) {
  struct Case {
    const char* name;
    DvdGeometry g;
    uint32_t layer1Start;
  };
  DvdGeometry single;
  single.layer0 = 1024;
  DvdGeometry opposite = single;
  opposite.twoLayers = true;
  opposite.layer1 = 512;
  DvdGeometry parallel = opposite;
  parallel.parallelPath = true;
  // The third field is the layer 1 start each geometry must give. The single-layer case's 0 is
  // never compared, because the check below runs only for two layers.
  const Case cases[] = {{"single", single, 0},
                        {"opposite", opposite, 0xFCFC00},
                        {"parallel", parallel, kDataZoneStart}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each geometry is written both ways controlData offers and read back with the matching sector
    // size: 2048 bytes, or 2054 when wide.
    for (bool wide : {false, true}) {
      const std::string data = controlData(c.g, wide);
      DvdGeometry back;
      std::string why;
      ASSERT_TRUE(readControlData(data, wide ? 2054 : 2048, back, why)) << why;
      EXPECT_EQ(back.layer0, c.g.layer0);
      EXPECT_EQ(back.twoLayers, c.g.twoLayers);
      EXPECT_EQ(back.parallelPath, c.g.parallelPath);
      // layer1 is compared only for an opposite track path; a parallel disc's layer 1 size is not
      // checked here.
      if (c.g.twoLayers && !c.g.parallelPath) {
        EXPECT_EQ(back.layer1, c.g.layer1);
      }
      if (c.g.twoLayers) {
        // layerStart(1) is computed from the geometry itself: 0xFCFC00 is expected for the
        // opposite path and kDataZoneStart for the parallel one.
        EXPECT_EQ(c.g.layerStart(1), c.layer1Start);
      }
    }
  }
}

TEST(DdpParts, PiecesCutAnywhereReadAsTheWhole) {
  const std::filesystem::path file = keln::test::freshFolder("pieces") / "source.bin";
  std::string source(10 * 2352, '\0');
  for (std::size_t i = 0; i < source.size(); ++i)
    source[i] = static_cast<char>(i % 253);
  std::ofstream(file, std::ios::binary) << source;
  // The pieces are 100 zeros, then 5000 bytes from byte 8 with the true flag, then 10 sectors of
  // 2352 bytes each giving 2048 bytes from offset 16 behind a 6-byte prefix, then 7 zeros.
  const std::vector<Piece> pieces = {zeros(100), bytesOf(file, 8, 5000, true),
                                     sectorsOf(file, 0, 10, 2352, 16, 2048, 6), zeros(7)};
  const uint64_t size = piecesSize(pieces);
  // 100 + 5000 + 20540 + 7 = 25647 bytes; each sector piece gives its 2048 bytes plus the 6-byte
  // prefix.
  ASSERT_EQ(size, 100u + 5000 + 10 * 2054 + 7);
  PieceReader reader;
  std::vector<uint8_t> whole(size);
  std::string why;
  ASSERT_TRUE(reader.read(pieces, 0, whole.data(), whole.size(), why)) << why;
  // whole[100] is the first byte of the second piece. With pairs swapped it holds source[9], the
  // second byte of the pair that starts at 8.
  EXPECT_EQ(whole[100], static_cast<uint8_t>(source[9])) << "samples swapped";
  // Byte 6 of the third piece comes after the first sector's 6-byte prefix, so it is that sector's
  // byte 16.
  EXPECT_EQ(whole[100 + 5000 + 6], static_cast<uint8_t>(source[16])) << "prefix, then user data";
  // The cuts fall at piece boundaries (100, 5100, and 5100 + 20540 where the last zeros begin),
  // inside pieces (50, 2100), and on a sector boundary inside the sector piece.
  for (uint64_t cut : {0u, 50u, 100u, 2100u, 5100u, 5100u + 2054u * 3, 5100u + 2054u * 10}) {
    SCOPED_TRACE(cut);
    std::vector<uint8_t> tail(size - cut);
    // The slice from `cut` to the end, read from its own start, must equal the whole's tail byte
    // for byte.
    ASSERT_TRUE(reader.read(slicePieces(pieces, cut, size), 0, tail.data(), tail.size(), why));
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), whole.begin() + cut));
  }
  std::vector<uint8_t> past(size + 1);
  // Asking for one byte more than the pieces hold must fail, not pad.
  EXPECT_FALSE(reader.read(pieces, 0, past.data(), past.size(), why));
}

TEST(DdpParts, TheChunkRunnerEndsOnAStopOrAFailure) {
  std::string error;
  std::atomic<int> worked{0};
  auto work = [&](std::size_t, std::string&) {
    ++worked;
    return true;
  };
  // The tick always answers true here, so all 50 chunks must run and the runner must end Done.
  EXPECT_EQ(runChunks(
                50, work, [](std::size_t) { return true; }, error),
            ChunksEnd::Done);
  EXPECT_EQ(worked, 50);
  // Chunks past the first wait until the stop is said, so it comes while
  // chunks are still to do however fast the workers run.
  std::atomic<bool> told{false};
  worked = 0;
  // Chunk 0 runs at once and every other chunk waits on `told`. The tick's false answer sets
  // `told` and wakes them; without the notify the waiting workers would block and the runner could
  // not end.
  EXPECT_EQ(runChunks(
                1000,
                [&](std::size_t i, std::string&) {
                  if (i > 0)
                    told.wait(false);
                  ++worked;
                  return true;
                },
                [&](std::size_t) {
                  told = true;
                  told.notify_all();
                  return false;
                },
                error),
            ChunksEnd::Stopped);
  EXPECT_LT(worked, 1000);
  // Each chunk writes its own text into `why`, but only chunk 7 fails. The error must be that
  // chunk's text, not another's.
  EXPECT_EQ(runChunks(
                100,
                [](std::size_t i, std::string& why) {
                  why = "chunk " + std::to_string(i);
                  return i != 7;
                },
                [](std::size_t) { return true; }, error),
            ChunksEnd::Failed);
  EXPECT_EQ(error, "chunk 7");
}

// A job's temporary folder is noted while it lives: killed, its process
// leaves it to the next start's sweep; kept (renamed into place), it is the
// user's and no note leads there. Each job's prefix is one the sweep takes
// for the program's own.
TEST(DdpParts, ATemporaryFolderOfAKilledJobIsSweptAndAKeptOneIsNot) {
  namespace fs = std::filesystem;
  // Both job prefixes must be ones the sweep takes for the program's own.
  for (const char* prefix : {".ddp-part-", ".keln-tape-"}) {
    SCOPED_TRACE(prefix);
    const fs::path dir = keln::test::freshFolder("ddptemp");
    // The child sends the path of the folder it made up this pipe.
    int up[2];
    ASSERT_EQ(::pipe(up), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      TemporaryFolder part;
      Failure f;
      if (part.make(dir, prefix, f, 0777))
        (void)!::write(up[1], part.path().c_str(), part.path().string().size());
      ::_exit(0);  // killed: the folder stays
    }
    ::close(up[1]);
    char buf[4096];
    const ssize_t n = ::read(up[0], buf, sizeof buf);
    ::close(up[0]);
    ::waitpid(child, nullptr, 0);
    ASSERT_GT(n, 0);
    const fs::path left(std::string(buf, static_cast<std::size_t>(n)));
    ASSERT_TRUE(fs::is_directory(left));

    // The second folder is made in this process and kept, as a finished set is when it is renamed
    // into place.
    TemporaryFolder kept;
    Failure f;
    ASSERT_TRUE(kept.make(dir, prefix, f, 0777)) << f.text;
    const fs::path set = kept.path();
    kept.keep();
    std::vector<std::string> lines;
    // After the sweep, the killed job's folder is gone, one line reports it, the kept folder
    // stays, and no note is left behind.
    keln::sweepLeftoverNotes(lines);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_TRUE(fs::is_directory(set));
    EXPECT_TRUE(fs::is_empty(keln::leftoverNotesFolder()));
  }
}

TEST(DdpParts, TheSetFuzzEntryTakesItsSeedsAndCutsOfThem) {
  // A minimal CD set as the fuzz entry takes it: file index, length, bytes
  // (the image's zeros left to the entry).
  auto file = [](uint8_t index, const std::string& bytes, std::size_t length = 0) {
    // The length defaults to the bytes' size; the image passes 151 * 2352 and no bytes, so the
    // entry makes up the zeros.
    length = length ? length : bytes.size();
    std::string r(1, static_cast<char>(index));
    // The length goes in three bytes, lowest byte first, after the one-byte file index.
    for (int k = 0; k < 3; ++k)
      r += static_cast<char>(length >> (8 * k));
    return r + bytes;
  };
  DdpId id;
  MapPacket pq;
  pq.stream = "S0";
  // Three PQ entries are encoded below, so the subcode stream is three entries long.
  pq.length = 3 * kPqBytes;
  pq.subcode = "PQ DESCR";
  pq.name = "PQDESCR";
  const MapPacket image = mainStream(151, 0, "DA", '0', "IMAGE.DAT");
  PqEntry e;
  e.index = 0;
  std::string entries = encodePqEntry(e);
  e.index = 1;
  e.frames = 150;
  entries += encodePqEntry(e);
  e.track = kLeadOut;
  e.frames = 151;
  entries += encodePqEntry(e);
  // The set holds the ID as file 0, the two map packets as file 1, the PQ entries as file 2 and
  // the image as file 4. The entries put index 1 at frame 150 and the lead-out at 151, matching
  // the image's 151 sectors.
  const std::string set = file(0, encodeId(id)) +
                          file(1, encodeMapPacket(pq) + encodeMapPacket(image)) + file(2, entries) +
                          file(4, "", 151 * 2352);
  // Each prefix seven bytes longer than the last, the empty one included, is fed in; cut sets must
  // be turned away without harm.
  for (std::size_t n = 0; n <= set.size(); n += 7)
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(set.data()), n);
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(set.data()), set.size());
}

}  // namespace
