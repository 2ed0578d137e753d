/*
 * Reads a DDP image set from disk, checks its files against one another and fills DdpSetInfo with
 * the medium, tracks or DVD geometry, image segments and the list of the set's files. readDdpSet
 * finds the layer folders with setFolders, reads each folder's DDPID and DDPMS with readLayer,
 * then passes the packets to readCd or readDvd by layer 0's disc type. Every file is sized with
 * lstat before it is read, and any fault ends the read with TK_ERR_DDP_SET naming the file. readCd
 * collects all streams before decoding the PQ descriptors, since tracks are matched to segments
 * only afterwards.
 */
#include "ddp/ddpreader.h"

#include "cdtext/packs.h"
#include "ddp/ddpset.h"

#include <kelnaw32/wholefile.h>
#include <kelntk32/errors.h>

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>

namespace keln::tk::ddp {

namespace fs = std::filesystem;
using discs::TrackMode;

namespace {

// Caps that keep a damaged set from being read without bound: 512 map packets, 1024 PQ
// descriptors, 2048 packs of CD-Text.
constexpr std::size_t kMaxMapPackets = 512;
constexpr std::size_t kMaxPqEntries = 1024;
constexpr std::size_t kMaxCdTextBytes = 8 * 256 * cdtext::kPackBytes;

// Every complaint about a set carries TK_ERR_DDP_SET and the path of the file it concerns.
bool bad(Failure& f, const fs::path& file, const std::string& text) {
  return refuse(f, TK_ERR_DDP_SET, file.string() + ": " + text);
}

std::string packetLabel(std::size_t i) {
  return "packet " + std::to_string(i + 1) + ": ";
}

// The size of a regular file; links and other kinds are refused.
bool regularSize(const fs::path& file, uint64_t& size, Failure& f) {
  // lstat does not follow a symbolic link, so a link is refused as not regular; any lstat failure
  // is reported as a missing file.
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0)
    return bad(f, file, "the file is missing");
  if (!S_ISREG(st.st_mode))
    return bad(f, file, "is not a regular file");
  size = static_cast<uint64_t>(st.st_size);
  return true;
}

// Sizing first makes an oversized file fail with its size named, without being read.
bool readSmall(const fs::path& file, std::size_t most, std::string& out, Failure& f) {
  uint64_t size = 0;
  if (!regularSize(file, size, f))
    return false;
  if (size > most)
    return bad(f, file,
               "holds " + std::to_string(size) + " bytes, more than " + std::to_string(most) +
                   " such a file holds");
  // Read by the one rule: a FIFO or a link put there after the look is
  // refused too.
  if (const keln::WholeRead read = keln::readWholeFile(file, most, out, keln::FileLinks::Refuse);
      !read)
    return bad(f, file, read.why);
  return true;
}

// One layer folder with its decoded DDPID and its map packets in file order.
struct Layer {
  fs::path folder;
  DdpId id;
  std::vector<MapPacket> map;
};

// DDPID may hold 4096 bytes; DDPMS must hold one or more whole packets, at most kMaxMapPackets.
// Two packets naming one file are refused, so each stream has a file of its own and the file list
// has no duplicates.
bool readLayer(const fs::path& folder, Layer& out, Failure& f) {
  out.folder = folder;
  std::string bytes, why;
  const fs::path idFile = folder / "DDPID";
  if (!readSmall(idFile, 4096, bytes, f))
    return false;
  if (!decodeId(bytes, out.id, why))
    return bad(f, idFile, why);
  const fs::path msFile = folder / "DDPMS";
  if (!readSmall(msFile, kMaxMapPackets * kMapBytes, bytes, f))
    return false;
  if (bytes.empty() || bytes.size() % kMapBytes != 0)
    return bad(f, msFile,
               "holds " + std::to_string(bytes.size()) + " bytes, not whole packets of 128");
  std::set<std::string> names;
  for (std::size_t i = 0; i < bytes.size() / kMapBytes; ++i) {
    MapPacket p;
    if (!decodeMapPacket(std::string_view(bytes).substr(i * kMapBytes, kMapBytes), p, why))
      return bad(f, msFile, packetLabel(i) + why);
    if (!names.insert(p.name).second)
      return bad(f, msFile,
                 packetLabel(i) + "DSI (data stream identifier) " + p.name +
                     " names the file of another packet");
    out.map.push_back(p);
  }
  return true;
}

// The stream file of a packet, its size checked against the packet's length.
bool streamFile(const Layer& layer, std::size_t i, uint64_t unitBytes, fs::path& file, Failure& f) {
  // unitBytes is 1 for subcode streams, whose length counts bytes, and the sector size for the
  // rest: 10 audio sectors of 2352 need a file of exactly 23520 bytes.
  const MapPacket& p = layer.map[i];
  file = layer.folder / p.name;
  uint64_t size = 0;
  if (!regularSize(file, size, f))
    return false;
  if (size != p.length * unitBytes)
    return bad(f, layer.folder / "DDPMS",
               packetLabel(i) + "DSL (data stream length) says " + std::to_string(p.length) +
                   (unitBytes == 1 ? " bytes" : " sectors of " + std::to_string(unitBytes)) + ", " +
                   p.name + " holds " + std::to_string(size) + " bytes");
  return true;
}

// Frames as mm:ss:ff, 75 to a second and 4500 to a minute: 150 gives 00:02:00.
std::string timeText(uint32_t frames) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", frames / 4500, frames / 75 % 60, frames % 75);
  return buf;
}

// At least two descriptors are needed, as the shortest set is one track's index 1 and the
// lead-out. Times must rise strictly, every descriptor must have Q mode 1, and any UPC must agree
// with DDPID's and with every other descriptor's.
bool readPq(const fs::path& file, const std::string& bytes, const std::string& idUpc,
            DdpSetInfo& out, Failure& f) {
  if (bytes.size() % kPqBytes != 0 || bytes.size() < 2 * kPqBytes)
    return bad(
        f, file,
        "holds " + std::to_string(bytes.size()) + " bytes, not two or more descriptors of 64");
  const std::size_t count = bytes.size() / kPqBytes;
  if (count > kMaxPqEntries)
    return bad(f, file, "holds more than 1024 descriptors");
  std::string why;
  std::string upc = idUpc;
  bool leadOut = false;
  int lastIndex = -1;
  uint32_t lastFrames = 0;
  for (std::size_t i = 0; i < count; ++i) {
    PqEntry e;
    const std::string label = "descriptor " + std::to_string(i + 1) + ": ";
    if (!decodePqEntry(std::string_view(bytes).substr(i * kPqBytes, kPqBytes), e, why))
      return bad(f, file, label + why);
    if (leadOut)
      return bad(f, file, label + "follows the lead-out");
    if (i > 0 && e.frames <= lastFrames)
      return bad(f, file,
                 label + "starts at " + timeText(e.frames) + ", not after " + timeText(lastFrames) +
                     " where the one before starts");
    if ((e.controlAdr & 0x0F) != 1)
      return bad(f, file,
                 label + "CB1 (control byte 1) names Q mode " +
                     std::to_string(e.controlAdr & 0x0F) + ", not 1");
    if (!e.upc.empty()) {
      if (upc.empty())
        upc = e.upc;
      else if (e.upc != upc)
        return bad(f, file, label + "UPC (UPC/EAN code) " + e.upc + " differs from " + upc);
    }
    lastFrames = e.frames;
    if (e.track == kLeadOut) {
      if (out.tracks.empty())
        return bad(f, file, label + "the lead-out comes before any track");
      leadOut = true;
      out.leadOut = e.frames;
      continue;
    }
    // A descriptor for a track other than the last one's starts a new track, which must be the
    // next number, begin at index 0 or 1, and follow a track that reached index 1.
    const bool next = out.tracks.empty() || e.track != out.tracks.back().number;
    if (next) {
      const uint32_t expected = out.tracks.empty() ? 1 : out.tracks.back().number + 1;
      if (e.track != expected)
        return bad(f, file,
                   label + "TRK (track number) is " + std::to_string(e.track) + " where track " +
                       std::to_string(expected) + " comes next");
      if (!out.tracks.empty() && lastIndex < 1)
        return bad(f, file,
                   label + "track " + std::to_string(out.tracks.back().number) + " has no index 1");
      if (e.index > 1)
        return bad(f, file,
                   label + "IDX (index number) is " + std::to_string(e.index) +
                       "; a track starts with index 0 or 1");
      SetTrack t;
      t.number = e.track;
      t.index0 = e.frames;
      t.index1 = e.frames;
      t.control = static_cast<uint8_t>(e.controlAdr >> 4);
      // Only data versus audio is known here; readCd replaces this with the mode of the segment
      // holding the track.
      t.mode = (t.control & 0x4) ? TrackMode::Mode1 : TrackMode::Audio;
      t.isrc = e.isrc;
      out.tracks.push_back(t);
      lastIndex = e.index;
      continue;
    }
    // Later indexes of a track count up by one and repeat its control nibble and ISRC; index 1
    // moves index1 off the index 0 frame.
    SetTrack& t = out.tracks.back();
    if (e.index != lastIndex + 1)
      return bad(f, file,
                 label + "IDX (index number) is " + std::to_string(e.index) + " after index " +
                     std::to_string(lastIndex));
    if ((e.controlAdr >> 4) != t.control)
      return bad(f, file, label + "CB1 (control byte 1) differs from the track's first index");
    if (e.isrc != t.isrc)
      return bad(f, file, label + "ISRC (recording code) differs from the track's first index");
    if (e.index == 1)
      t.index1 = e.frames;
    lastIndex = e.index;
  }
  if (!leadOut)
    return bad(f, file, "the lead-out (TRK AA) is missing");
  if (lastIndex < 1)
    return bad(f, file, "the last track has no index 1");
  // Track 1's index 1 may not lie before kLeadPregap; the message names 00:02:00.
  if (out.tracks.front().index1 < kLeadPregap)
    return bad(f, file,
               "track 1 starts at " + timeText(out.tracks.front().index1) + ", before 00:02:00");
  // Each track ends where the next one's index0 begins, the last at the lead-out, so a pregap
  // belongs to the track it precedes.
  for (std::size_t i = 0; i < out.tracks.size(); ++i)
    out.tracks[i].end = i + 1 < out.tracks.size() ? out.tracks[i + 1].index0 : out.leadOut;
  out.catalog = upc;
  return true;
}

// Subcode packets are read into memory: the one whose subcode is "PQ DESCR" as PQ descriptors, any
// other as CD-Text, at most one of each. Every other packet is a main data segment.
bool readCd(const Layer& layer, DdpSetInfo& out, Failure& f) {
  const fs::path ms = layer.folder / "DDPMS";
  const MapPacket* pq = nullptr;
  const MapPacket* text = nullptr;
  std::string pqBytes, textBytes;
  for (std::size_t i = 0; i < layer.map.size(); ++i) {
    const MapPacket& p = layer.map[i];
    fs::path file;
    if (p.subcodeData()) {
      const bool isPq = p.subcode == "PQ DESCR";
      if ((isPq ? pq : text) != nullptr)
        return bad(f, ms, packetLabel(i) + "a second " + p.subcode + " stream");
      const std::size_t most = isPq ? kMaxPqEntries * kPqBytes : kMaxCdTextBytes;
      if (p.length > most)
        return bad(f, ms,
                   packetLabel(i) + "DSL (data stream length) " + std::to_string(p.length) +
                       " is more than such a stream holds");
      if (!streamFile(layer, i, 1, file, f) ||
          !readSmall(file, most, isPq ? pqBytes : textBytes, f))
        return false;
      (isPq ? pq : text) = &p;
      continue;
    }
    if (p.controlData() || p.cdMode == "DV")
      return bad(f, ms, packetLabel(i) + "a DVD stream in a set whose TYPE (disc type) is CD");
    SetSegment s;
    // "DA" is audio, "02" mode 2, any other text mode 1; SSM 1 marks byte-swapped audio and is
    // refused for data.
    s.mode = p.cdMode == "DA"   ? TrackMode::Audio
             : p.cdMode == "02" ? TrackMode::Mode2
                                : TrackMode::Mode1;
    s.sectorBytes = discs::fileSectorBytes(s.mode);
    if (p.storage == '1' && s.mode != TrackMode::Audio)
      return bad(f, ms, packetLabel(i) + "SSM (source storage mode) 1 is for audio only");
    s.msbAudio = p.storage == '1';
    s.start = *p.start;
    s.sectors = static_cast<uint32_t>(p.length);
    // Both values are capped at 450000 frames, 100 minutes of 60 seconds of 75 frames, one past
    // 99:59:74.
    if (p.length > 450000 || s.start > 450000)
      return bad(f, ms, packetLabel(i) + "the stream lies past 99:59:74");
    if (!streamFile(layer, i, s.sectorBytes, s.file, f))
      return false;
    out.segments.push_back(s);
  }
  if (!pq)
    return bad(f, ms, "there is no PQ DESCR stream");
  if (out.segments.empty())
    return bad(f, ms, "there is no main data stream (DST D0)");
  // The PQ descriptors are read once every packet is known, with DDPID's catalogue as the UPC they
  // must agree with.
  if (!readPq(layer.folder / pq->name, pqBytes, out.catalog, out, f))
    return false;
  // Sorted by start, segments may not overlap and must end by the lead-out; gaps between them are
  // allowed.
  std::sort(out.segments.begin(), out.segments.end(),
            [](const SetSegment& a, const SetSegment& b) { return a.start < b.start; });
  for (std::size_t k = 0; k < out.segments.size(); ++k) {
    const SetSegment& s = out.segments[k];
    if (k > 0 && s.start < out.segments[k - 1].end())
      return bad(
          f, ms,
          s.file.filename().string() + " overlaps " + out.segments[k - 1].file.filename().string());
    if (s.end() > out.leadOut)
      return bad(
          f, ms,
          s.file.filename().string() + " runs past the lead-out at " + timeText(out.leadOut));
  }
  // A track's sectors from index 1 to its end must lie in one segment, its pregap need not. Its PQ
  // data bit must match whether that segment holds audio, and it takes the segment's mode, so a
  // data track in a mode 2 file becomes mode 2.
  for (SetTrack& t : out.tracks) {
    auto holder = std::find_if(out.segments.begin(), out.segments.end(), [&](const SetSegment& s) {
      return s.start <= t.index1 && t.end <= s.end();
    });
    const std::string label = "track " + std::to_string(t.number);
    if (t.end <= t.index1)
      return bad(f, layer.folder / pq->name, label + " has no sectors");
    if (holder == out.segments.end())
      return bad(f, ms,
                 label + " (" + timeText(t.index1) + " to " + timeText(t.end) +
                     ") does not lie in one main data stream");
    const bool data = (t.control & 0x4) != 0;
    if (data == (holder->mode == TrackMode::Audio))
      return bad(f, ms,
                 label + " is " + (data ? "data" : "audio") + " in the PQ descriptors, " +
                     holder->file.filename().string() + " holds " + (data ? "audio" : "data"));
    t.mode = holder->mode;
  }
  // Without a CD-Text stream out.cdText keeps its reset value.
  if (text) {
    cdtext::CdText read;
    std::string why;
    if (!cdtext::decodePacks(reinterpret_cast<const uint8_t*>(textBytes.data()), textBytes.size(),
                             read, why))
      return bad(f, layer.folder / text->name, why);
    out.cdText = std::move(read);
  }
  return true;
}

// Every packet must be DV; SSM 1 means 2054-byte sectors whose first six bytes are skipped, else
// 2048. A layer needs exactly one control stream of kControlSectors at kControlZoneStart and one
// main stream of whole ECC blocks within 24 bits, which is appended to out.segments. Layer 0's
// control data sets out.dvd; layer 1's must agree on layers, path and both layer sizes.
bool readDvdLayer(const Layer& layer, int index, DdpSetInfo& out, std::string& controlBytes,
                  Failure& f) {
  const fs::path ms = layer.folder / "DDPMS";
  int controls = 0, mains = 0;
  for (std::size_t i = 0; i < layer.map.size(); ++i) {
    const MapPacket& p = layer.map[i];
    if (p.subcodeData() || p.cdMode != "DV")
      return bad(f, ms, packetLabel(i) + "a CD stream in a set whose TYPE (disc type) is DV");
    const uint32_t bytes = p.storage == '1' ? 2054 : 2048;
    fs::path file;
    if (p.controlData()) {
      ++controls;
      if (p.length != kControlSectors)
        return bad(f, ms,
                   packetLabel(i) + "DSL (data stream length) of the control data is " +
                       std::to_string(p.length) + ", not 16");
      if (*p.start != kControlZoneStart)
        return bad(f, ms,
                   packetLabel(i) + "DSS (data stream start) of the control data is " +
                       std::to_string(*p.start) + ", not 193024");
      if (!streamFile(layer, i, bytes, file, f) ||
          !readSmall(file, kControlSectors * 2054, controlBytes, f))
        return false;
      std::string why;
      DvdGeometry g;
      if (!readControlData(controlBytes, bytes, g, why))
        return bad(f, file, why);
      if (index == 0)
        out.dvd = g;
      else if (g.twoLayers != out.dvd.twoLayers || g.parallelPath != out.dvd.parallelPath ||
               g.layer0 != out.dvd.layer0 || g.layer1 != out.dvd.layer1)
        return bad(f, file, "the control data differs from layer 0's");
    } else {
      ++mains;
      SetSegment s;
      s.layer = index;
      s.mode = TrackMode::Mode1;
      s.sectorBytes = bytes;
      s.skip = bytes - 2048;
      s.start = *p.start;
      if (p.length == 0 || p.length % kEccBlockSectors != 0 || p.length > 0xFFFFFF)
        return bad(f, ms,
                   packetLabel(i) + "DSL (data stream length) " + std::to_string(p.length) +
                       " is not whole ECC blocks of 16 sectors");
      s.sectors = static_cast<uint32_t>(p.length);
      if (!streamFile(layer, i, bytes, s.file, f))
        return false;
      out.segments.push_back(s);
    }
  }
  if (controls != 1 || mains != 1)
    return bad(f, ms,
               "a DVD layer has one control data stream (D2) and one main data stream "
               "(D0); this one has " +
                   std::to_string(controls) + " and " + std::to_string(mains));
  return true;
}

bool readDvd(const std::vector<Layer>& layers, DdpSetInfo& out, Failure& f) {
  // The folder count must equal layer 0's NLAYER; each DDPID must be DV, name its own layer and
  // agree with layer 0 on NLAYER and SSCRST.
  const DdpId& first = layers[0].id;
  if (layers.size() != first.layers)
    return bad(f, layers[0].folder / "DDPID",
               "NLAYER (number of layers) is " + std::to_string(first.layers) + ", the set has " +
                   std::to_string(layers.size()) + " layer folder" +
                   (layers.size() == 1 ? "" : "s"));
  std::string control0;
  for (std::size_t l = 0; l < layers.size(); ++l) {
    const DdpId& id = layers[l].id;
    const fs::path idFile = layers[l].folder / "DDPID";
    if (!id.dvd())
      return bad(f, idFile, "TYPE (disc type) is " + id.type + " in a DVD set");
    if (id.layer != l)
      return bad(f, idFile,
                 "LAYER (layer) is " + std::to_string(id.layer) + " in the folder of layer " +
                     std::to_string(l));
    if (id.layers != first.layers || id.scrambling != first.scrambling)
      return bad(f, idFile, "NLAYER or SSCRST differs from layer 0's");
    std::string control;
    if (!readDvdLayer(layers[l], static_cast<int>(l), out, control, f))
      return false;
    if (l == 0)
      control0 = control;
    // readDvdLayer appends exactly one main segment, so back() is this layer's image.
    const SetSegment& s = out.segments.back();
    const fs::path ms = layers[l].folder / "DDPMS";
    if (l == 0 && (out.dvd.twoLayers ? 2 : 1) != id.layers)
      return bad(f, idFile,
                 "NLAYER (number of layers) is " + std::to_string(id.layers) +
                     ", the control data names " + (out.dvd.twoLayers ? "2" : "1"));
    if (l == 0 && s.sectors != out.dvd.layer0)
      return bad(f, ms,
                 "the image of layer 0 holds " + std::to_string(s.sectors) +
                     " sectors, the control data says " + std::to_string(out.dvd.layer0));
    // On an opposite path layer 1 must hold the control data's layer1 sectors; on a parallel path
    // its size is taken from the image.
    if (l == 1) {
      const char expected = out.dvd.parallelPath ? 'I' : 'O';
      if (id.direction != expected)
        return bad(f, idFile,
                   std::string("DIR (direction of translation) is ") + id.direction +
                       ", the control data names a " +
                       (out.dvd.parallelPath ? "parallel" : "opposite") + " track path");
      if (!out.dvd.parallelPath && s.sectors != out.dvd.layer1)
        return bad(f, ms,
                   "the image of layer 1 holds " + std::to_string(s.sectors) +
                       " sectors, the control data says " + std::to_string(out.dvd.layer1));
      if (out.dvd.parallelPath)
        out.dvd.layer1 = s.sectors;
    } else if (id.direction != 'I') {
      return bad(f, idFile, "DIR (direction of translation) of layer 0 is O");
    }
    // Each image must start where layerStart puts its layer in the geometry from layer 0's control
    // data.
    if (s.start != out.dvd.layerStart(static_cast<int>(l)))
      return bad(f, ms,
                 "DSS (data stream start) of the image is " + std::to_string(s.start) + ", layer " +
                     std::to_string(l) + " starts at " +
                     std::to_string(out.dvd.layerStart(static_cast<int>(l))));
    out.dvdSectors += s.sectors;
  }
  // CSS is reported for every SSCRST other than '0'.
  out.css = first.scrambling != '0';
  return true;
}

// The filename is upper-cased before comparing, so the match ignores case only when name is in
// capitals.
bool sameName(const fs::path& p, const char* name) {
  std::string a = p.filename().string();
  std::transform(a.begin(), a.end(), a.begin(), ::toupper);
  return a == name;
}

}  // namespace

// CD sets give 0; DVD sets give 0x1000 with one more bit each for two layers, a parallel path
// (with two layers only) and CSS.
uint32_t DdpSetInfo::descrFlags() const {
  if (medium != Medium::DVD)
    return 0;
  uint32_t flags = 0x1000;
  if (dvd.twoLayers)
    flags |= 0x10000;
  if (dvd.twoLayers && dvd.parallelPath)
    flags |= 0x20000;
  if (css)
    flags |= 0x80000;
  return flags;
}

// If folder holds a kLayerFolders[0] subfolder it is the root and its layer subfolders are the
// layers, layer 1 only if present. Otherwise folder is layer 0 itself; layer 1 is second if given,
// else a kLayerFolders[1] sibling when folder bears layer 0's name, in which case the root is its
// parent. A trailing separator is dropped first so the name can be compared; filesystem errors
// count as absent.
void setFolders(const fs::path& folder, const fs::path& second, std::vector<fs::path>& layers,
                fs::path& root) {
  layers.clear();
  std::error_code ec;
  const fs::path given = folder.lexically_normal();
  fs::path base = given;
  if (base.has_parent_path() && base.filename().empty())
    base = base.parent_path();
  if (fs::is_directory(base / kLayerFolders[0], ec)) {
    root = base;
    layers.push_back(base / kLayerFolders[0]);
    if (fs::exists(base / kLayerFolders[1], ec))
      layers.push_back(base / kLayerFolders[1]);
    return;
  }
  root = base;
  layers.push_back(base);
  if (!second.empty()) {
    layers.push_back(second.lexically_normal());
  } else if (sameName(base, kLayerFolders[0]) &&
             fs::exists(base.parent_path() / kLayerFolders[1], ec)) {
    layers.push_back(base.parent_path() / kLayerFolders[1]);
  }
  if (sameName(base, kLayerFolders[0]))
    root = base.parent_path();
}

// out is reset first. Every folder must be a directory before any file is read; level, master ID
// and catalogue come from layer 0's DDPID, and a CD set with a second folder is refused.
bool readDdpSet(const fs::path& folder, const fs::path& second, DdpSetInfo& out, Failure& f) {
  out = DdpSetInfo{};
  if (folder.empty())
    return refuse(f, TK_ERR_INVALID_ARGUMENT, "the DDP folder name is empty");
  std::vector<fs::path> folders;
  setFolders(folder, second, folders, out.root);
  std::error_code ec;
  for (const fs::path& p : folders)
    if (!fs::is_directory(p, ec))
      return refuse(f, TK_ERR_FOLDER_NOT_FOUND, p.string() + " is not a folder");
  std::vector<Layer> layers(folders.size());
  for (std::size_t l = 0; l < folders.size(); ++l)
    if (!readLayer(folders[l], layers[l], f))
      return false;
  out.layerFolders = folders;
  out.level = layers[0].id.level;
  out.masterId = layers[0].id.masterId;
  out.catalog = layers[0].id.upc;
  bool ok;
  if (layers[0].id.dvd()) {
    out.medium = Medium::DVD;
    ok = readDvd(layers, out, f);
  } else {
    if (layers.size() > 1)
      return bad(f, folders[1], "a CD set has one layer");
    out.medium = Medium::CD;
    ok = readCd(layers[0], out, f);
  }
  if (!ok)
    return false;
  // The files relative to the root, DDPID and DDPMS of each layer first.
  std::vector<std::string> files;
  // Paths are relative to the root with '/' separators, a layer folder that is the root getting no
  // prefix; each layer lists DDPID, DDPMS, then every packet's file in map order.
  for (std::size_t l = 0; l < folders.size(); ++l) {
    const fs::path rel = folders[l].lexically_relative(out.root);
    const std::string prefix = rel.empty() || rel == "." ? "" : rel.generic_string() + "/";
    files.push_back(prefix + "DDPID");
    files.push_back(prefix + "DDPMS");
    for (const MapPacket& p : layers[l].map)
      files.push_back(prefix + p.name);
  }
  out.files = files;
  return true;
}

}  // namespace keln::tk::ddp
