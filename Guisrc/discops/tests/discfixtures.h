#pragma once
// Disc-information records as the engine fills them for the media the
// tests describe, each built from a few fields; every other byte is zero.
#include <kelntk32/records.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace discops::test {

inline constexpr uint64_t Hi(uint32_t bits) {
  return uint64_t{bits} << 32;
}

struct DiscBuilder {
  std::unique_ptr<TKDiscInfoEx_t> disc = std::make_unique<TKDiscInfoEx_t>();

  DiscBuilder& Media(uint64_t flags, uint32_t kind) {
    disc->mediaFlags = flags;
    disc->discKind = kind;
    return *this;
  }
  // The medium's capacity, which is also the lead-out until LeadOut says
  // where a written disc's data ends.
  DiscBuilder& Space(int32_t capacity, int32_t firstWritable) {
    disc->leadOut = capacity;
    disc->mediumCapacity = static_cast<uint32_t>(capacity);
    disc->firstWritable = firstWritable;
    return *this;
  }
  DiscBuilder& LeadOut(int32_t sector) {
    disc->leadOut = sector;
    return *this;
  }
  // A session of tracks first..last (first 0: unfinished).
  DiscBuilder& Session(uint32_t start, uint8_t first, uint8_t last) {
    const int n = ++disc->sessionCount;
    disc->sessions[n].startSector = start;
    disc->sessions[n].firstTrack = first;
    disc->sessions[n].lastTrack = last;
    return *this;
  }
  DiscBuilder& Track(int t, int32_t start, int32_t length, int32_t mode, int32_t packets = -1) {
    disc->tracks[t].startSector = start;
    disc->tracks[t].length = length;
    disc->tracks[t].trackMode = mode;
    disc->tracks[t].packetSize = packets;
    if (t > disc->trackCount)
      disc->trackCount = static_cast<uint8_t>(t);
    return *this;
  }
  DiscBuilder& Dvd(uint8_t layers, uint8_t path) {
    disc->dvdLayers = layers;
    disc->dvdTrackPath = path;
    disc->layerCount = static_cast<uint8_t>(layers + 1);
    disc->dvdStartSector = 0x30000;
    disc->dvdEndSector = 0x26053F;
    disc->dvdLayer0End = 0x22D7FF;
    disc->dvdLayer0Start = 0x30000;
    disc->dvdLayer1Start = 0x40000;
    disc->dvdRegion = 0x2;
    return *this;
  }
  TKDiscInfoEx_t& operator*() { return *disc; }
};

// A blank CD-R of 80 minutes.
inline DiscBuilder BlankCdr() {
  DiscBuilder b;
  b.Media(TK_MEDIA_LO_CD | TK_MEDIA_LO_APPENDABLE, 1).Space(359849, 0).Session(0, 0, 0);
  return b;
}

// A closed audio CD of three tracks.
inline DiscBuilder ClosedAudioCd() {
  DiscBuilder b;
  b.Media(TK_MEDIA_LO_CD, 0).Space(200000, -1).Session(0, 1, 3);
  b.Track(1, 0, 20000, 1).Track(2, 20150, 30000, 1).Track(3, 50300, 149550, 1);
  return b;
}

// A closed CD-R of 80 minutes holding 57 seconds of audio in three tracks,
// as the engine reports it: the lead-out where the music ends.
inline DiscBuilder ShortClosedAudioCd() {
  DiscBuilder b;
  b.Media(TK_MEDIA_LO_CD, 0).Space(359847, -1).LeadOut(4275).Session(0, 1, 3);
  b.Track(1, 0, 1500, 1).Track(2, 1500, 1500, 1).Track(3, 3000, 1275, 1);
  return b;
}

// An appendable CD-R of 80 minutes with one data session of 20000 sectors:
// its lead-out lies before the next session's first sector.
inline DiscBuilder AppendableDataCd() {
  DiscBuilder b;
  b.Media(TK_MEDIA_LO_CD | TK_MEDIA_LO_APPENDABLE, 4)
      .Space(359847, 31400)
      .LeadOut(20000)
      .Session(0, 1, 1);
  b.Track(1, 0, 20000, 0);
  return b;
}

// An appendable CD-RW: an audio session, then a data session of one Mode 1
// track and one Mode 2 track, then an unfinished session.
inline DiscBuilder MixedCdrw() {
  DiscBuilder b;
  b.Media(TK_MEDIA_LO_CD | TK_MEDIA_LO_APPENDABLE | TK_MEDIA_LO_ERASABLE, 4)
      .Space(300000, 200000)
      .Session(0, 1, 2)
      .Session(60000, 3, 4)
      .Session(200000, 0, 0);
  b.Track(1, 0, 20000, 1).Track(2, 20150, 30000, 1);
  b.Track(3, 60000, 100000, 0, 0).Track(4, 160150, 30000, 2);
  return b;
}

inline DiscBuilder DvdSingleLayer() {
  DiscBuilder b;
  b.Media(TK_MEDIA_LO_DVD | TK_MEDIA_LO_DVDR, 4).Space(2295104, -1).Session(0, 1, 1);
  b.Track(1, 0, 2295104, 0).Dvd(0, 0);
  return b;
}

inline DiscBuilder DvdOtp() {
  DiscBuilder b;
  b.Media(TK_MEDIA_LO_DVD | TK_MEDIA_LO_DVDPR | TK_MEDIA_LO_WRITE_PROTECTED, 4)
      .Space(4173824, -1)
      .Session(0, 1, 1);
  b.Track(1, 0, 4173824, 0).Dvd(1, 1);
  return b;
}

inline DiscBuilder DvdPtp() {
  DiscBuilder b;
  b.Media(TK_MEDIA_LO_DVD, 4).Space(4173824, -1).Session(0, 1, 1);
  b.Track(1, 0, 4173824, 0).Dvd(1, 0);
  return b;
}

// A BD-R of 25 GB with 1,000,000 sectors written.
inline DiscBuilder BluRay() {
  DiscBuilder b;
  b.Media(Hi(TK_MEDIA_HI_BD_R) | TK_MEDIA_LO_APPENDABLE, 4)
      .Space(12219392, 1000000)
      .Session(0, 1, 1);
  b.Track(1, 0, 1000000, 0);
  return b;
}

// A closed BD-ROM holding one data track of 14,928 sectors (29.16 MB).
inline DiscBuilder SmallClosedBluRay() {
  DiscBuilder b;
  b.Media(Hi(TK_MEDIA_HI_BD_ROM), 4).Space(14928, -1).Session(0, 1, 1);
  b.Track(1, 0, 14928, 0);
  return b;
}

// Counts and a session past the record's tables, and a lead-out before the
// first writable address.
inline DiscBuilder Damaged() {
  DiscBuilder b;
  b.Media(TK_MEDIA_LO_CD, 4).Space(1000, 5000);
  b.disc->sessionCount = 255;
  b.disc->trackCount = 250;
  for (int n = 1; n < 50; ++n) {
    b.disc->sessions[n].firstTrack = 90;
    b.disc->sessions[n].lastTrack = 255;
  }
  return b;
}

}  // namespace discops::test
