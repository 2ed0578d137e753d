/*
 * Writes file sets to a tape unit, a folder of tape files, in a labelled layout and reads them
 * back. Each tape opens with a VOL1 label. Each file is HDR1 and HDR2, a mark, its data blocks, a
 * mark, EOF1 and EOF2, and a mark. writeTapes keeps a CRC-32 per file for the checksum file.
 * walkTapes reads and checks the layout and drives a TapeVisitor: Lister collects file records,
 * and Restorer writes the files, which land under their names only after every tape has been read.
 */
#include "tape/tapefiles.h"

#include <kelnaw32/remover.h>

#include "core/userfiles.h"
#include "ddp/checksums.h"
#include "ddp/crc32.h"
#include "tape/tapemedium.h"

#include <kelnaw32/treefolder.h>
#include <kelnaw32/userfile.h>
#include <kelntk32/errors.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace keln::tk::tape {

namespace fs = std::filesystem;

namespace {

// Every label has this size; walkTapes refuses a label record of any other size.
constexpr std::size_t kLabelBytes = 80;

// Pads with zeros to width digits, e.g. number(7, 4) gives "0007"; a wider value keeps all its
// digits.
std::string number(uint64_t value, int width) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%0*llu", width, static_cast<unsigned long long>(value));
  return buf;
}

// A record of 80 spaces whose first four characters are the label id.
std::string labelOf(const char* id) {
  std::string l(kLabelBytes, ' ');
  l.replace(0, 4, id);
  return l;
}

// Overwrites text.size() characters starting at at, so the label keeps its length when the text
// fits.
void put(std::string& l, std::size_t at, const std::string& text) {
  l.replace(at, text.size(), text);
}

std::string volumeLabel(int tape) {
  std::string l = labelOf("VOL1");
  // Example: tape 3 gets "KELN03" right after "VOL1".
  put(l, 4, "KELN" + number(static_cast<uint64_t>(tape), 2));
  put(l, 37, "KELN");
  put(l, 79, "3");
  return l;
}

// The folder a file belongs in as HDR1 records it (the file set identifier).
std::string folderCode(const std::string& folder) {
  // Only kTapeFolders[1] gives L0, and any other nonempty folder gives L1. walkTapes maps L0 and
  // L1 back to kTapeFolders[1] and [2].
  return folder.empty() ? "" : folder == kTapeFolders[1] ? "L0" : "L1";
}

// One function makes both HDR1 (with 0 blocks) and EOF1 (with the count written). The two
// therefore agree in columns 4 to 26, the name and folder code that walkTapes compares, and the
// count sits in columns 54 to 59.
std::string fileLabel(const char* id, const TapeEntry& e, int sequence, uint64_t blocks) {
  std::string l = labelOf(id);
  put(l, 4, e.name);
  put(l, 21, folderCode(e.folder));
  put(l, 27, "0001");
  put(l, 31, number(static_cast<uint64_t>(sequence), 4));
  put(l, 54, number(blocks, 6));
  put(l, 60, "KELN");
  return l;
}

// Record format F and the block length twice, in columns 5 to 9 and 10 to 14. walkTapes reads the
// first as the block length and compares columns 4 to 14 of HDR2 and EOF2.
std::string formatLabel(const char* id, uint32_t blockBytes) {
  std::string l = labelOf(id);
  put(l, 4, "F");
  put(l, 5, number(blockBytes, 5));
  put(l, 10, number(blockBytes, 5));
  return l;
}

std::string trimmed(const std::string& s) {
  std::size_t end = s.size();
  while (end > 0 && s[end - 1] == ' ')
    --end;
  return s.substr(0, end);
}

// Empty text is not digits, so a blank count or length is refused.
bool digits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Where a write stands, for its progress and its stop.
struct WriteProgress {
  JobContext& ctx;
  uint64_t total;
  uint64_t done = 0;
  // Adds the bytes just written and reports a percent of total capped at 100, where a total of 0
  // reads as 100. Returns false when a stop is asked, after reporting.
  bool go(uint64_t bytes) {
    done += bytes;
    const int percent = total ? static_cast<int>(std::min<uint64_t>(done * 100 / total, 100)) : 100;
    ctx.setProgress(0, percent, percent);
    return !ctx.stopRequested();
  }
};

bool writeFile(TapeWriter& w, const TapeEntry& e, int sequence, const std::string* data,
               const std::vector<ddp::Piece>* pieces, uint32_t& crc, WriteProgress& progress,
               Failure& f) {
  const uint64_t size = data ? data->size() : ddp::piecesSize(*pieces);
  // Rounds up: 5000 bytes in 2048-byte blocks make 3 blocks, the last of 904 bytes. An empty file
  // has 0 blocks, and its data mark follows HDR2's mark directly.
  const uint64_t blocks = (size + e.blockBytes - 1) / e.blockBytes;
  const std::string hdr1 = fileLabel("HDR1", e, sequence, 0);
  const std::string hdr2 = formatLabel("HDR2", e.blockBytes);
  if (!w.block(hdr1.data(), hdr1.size(), f) || !w.block(hdr2.data(), hdr2.size(), f) || !w.mark(f))
    return false;
  ddp::PieceReader reader;
  std::vector<uint8_t> buffer(e.blockBytes);
  // The CRC runs across all of the file's blocks, so the caller gets the CRC of the whole file.
  crc = 0;
  for (uint64_t at = 0; at < size; at += e.blockBytes) {
    // Only the last block can be short, which is the form walkTapes accepts.
    const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(e.blockBytes, size - at));
    // Data from memory when given; otherwise the pieces are read at this offset.
    if (data) {
      std::memcpy(buffer.data(), data->data() + at, n);
    } else if (std::string why; !reader.read(*pieces, at, buffer.data(), n, why)) {
      return refuse(f, TK_ERR_FILE_IO, why);
    }
    crc = ddp::crc32(crc, buffer.data(), n);
    if (!w.block(buffer.data(), n, f))
      return false;
    if (!progress.go(n))
      return refuse(f, TK_ERR_INTERRUPTED, "stopped on request");
  }
  const std::string eof1 = fileLabel("EOF1", e, sequence, blocks);
  const std::string eof2 = formatLabel("EOF2", e.blockBytes);
  if (!w.mark(f) || !w.block(eof1.data(), eof1.size(), f) ||
      !w.block(eof2.data(), eof2.size(), f) || !w.mark(f))
    return false;
  w.fileComplete();
  return true;
}

// Reads the labelled files of the unit's tapes; `visit` is told of each
// file and its blocks.
class TapeVisitor {
 public:
  virtual ~TapeVisitor() = default;
  virtual bool begin(const TapeFileInfo& info, Failure& f) = 0;
  virtual bool data(const uint8_t* bytes, std::size_t size, Failure& f) = 0;
  virtual bool end(const TapeFileInfo& info, Failure& f) = 0;
};

// Reads every tape from 1 to tapeCount in order and checks each file's labels, marks and blocks.
// The visitor is called for each file that begins and each data block. Any fault stops the whole
// walk with its tape named.
bool walkTapes(const fs::path& unitFolder, TapeVisitor& visit, Failure& f) {
  const int tapes = tapeCount(unitFolder);
  if (tapes == 0)
    return refuse(f, TK_ERR_TAPE_FORMAT, "the tape unit holds no written tape");
  std::vector<uint8_t> rec;
  for (int t = 1; t <= tapes; ++t) {
    const std::string tapeName = "tape " + std::to_string(t);
    // Puts the tape's name before the message and refuses with TK_ERR_TAPE_FORMAT.
    auto bad = [&](const std::string& what) {
      return refuse(f, TK_ERR_TAPE_FORMAT, tapeName + ": " + what);
    };
    TapeReader r;
    if (!r.open(tapeFile(unitFolder, t), f))
      return false;
    TapeReader::Record kind;
    // Accepts only a block of exactly 80 bytes that starts with id and whose bytes all lie between
    // 0x20 and 0x7E.
    auto label = [&](const char* id, std::string& out) {
      if (!r.next(kind, rec, f))
        return false;
      if (kind != TapeReader::Record::Block || rec.size() != kLabelBytes ||
          std::memcmp(rec.data(), id, 4) != 0)
        return bad(std::string("where a ") + id + " label belongs there is none");
      out.assign(rec.begin(), rec.end());
      for (char c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
          return bad(std::string("the ") + id + " label holds bytes that are not printable");
      return true;
    };
    auto markNext = [&](const char* where) {
      if (!r.next(kind, rec, f))
        return false;
      // True on a mark; otherwise refuses through bad, which returns false.
      return kind == TapeReader::Record::Mark || bad(std::string("no file mark ") + where);
    };
    std::string vol;
    if (!label("VOL1", vol))
      return false;
    int sequence = 0;
    for (;;) {
      if (!r.next(kind, rec, f))
        return false;
      if (kind != TapeReader::Record::Block)
        break;  // the second file mark (or the end) ends the tape's files
      if (rec.size() != kLabelBytes || std::memcmp(rec.data(), "HDR1", 4) != 0)
        return bad("where a HDR1 label belongs there is none");
      const std::string hdr1(rec.begin(), rec.end());
      std::string hdr2, eof1, eof2;
      if (!label("HDR2", hdr2) || !markNext("after the HDR2 label"))
        return false;
      TapeFileInfo info;
      info.tape = t;
      // Name from columns 4 to 20 and folder code from 21 to 26, with trailing spaces cut off, as
      // fileLabel lays them out.
      info.name = trimmed(hdr1.substr(4, 17));
      const std::string code = trimmed(hdr1.substr(21, 6));
      // A name that fails validStreamName stops the walk before any of the file reaches the
      // visitor.
      if (!ddp::validStreamName(info.name))
        return refuse(f, TK_ERR_TAPE_NAME,
                      tapeName + ": the file name \"" + info.name +
                          "\" is not a plain name; nothing is restored from this tape");
      // An empty code means the restore folder itself; L0 and L1 map to layer folders, and any
      // other code is refused.
      if (code == "L0" || code == "L1")
        info.folder = kTapeFolders[code == "L0" ? 1 : 2];
      else if (!code.empty())
        return refuse(
            f, TK_ERR_TAPE_NAME,
            tapeName + ": " + info.name + " names the folder \"" + code + "\", which no set has");
      const std::string length = hdr2.substr(5, 5);
      // HDR2 must say F and give five nonzero digits in columns 5 to 9, so stoul cannot throw or
      // give 0 below.
      if (hdr2[4] != 'F' || !digits(length) || std::stoul(length) == 0)
        return bad(info.name + ": the HDR2 label's record format or block length is malformed");
      const uint32_t blockBytes = static_cast<uint32_t>(std::stoul(length));
      ++sequence;
      if (!visit.begin(info, f))
        return false;
      uint64_t blocks = 0;
      bool shortBlock = false;
      for (;;) {
        if (!r.next(kind, rec, f))
          return false;
        if (kind == TapeReader::Record::Mark)
          break;
        if (kind == TapeReader::Record::End)
          return bad(info.name + ": the tape ends inside the file");
        // A block longer than the file's length, or any block after a short one, is refused.
        // Example: with length 2048, blocks of 2048, 904 and 2048 fail at block 3.
        if (rec.size() > blockBytes || shortBlock)
          return bad(info.name + ": block " + std::to_string(blocks + 1) +
                     " does not have the file's block length");
        shortBlock = rec.size() < blockBytes;
        ++blocks;
        // restoreTapes sums these bytes for its progress total.
        info.bytes += rec.size();
        if (!visit.data(rec.data(), rec.size(), f))
          return false;
      }
      if (!label("EOF1", eof1) || !label("EOF2", eof2) || !markNext("after the EOF2 label"))
        return false;
      // EOF1 must repeat HDR1's name and folder code.
      if (eof1.substr(4, 23) != hdr1.substr(4, 23))
        return bad(info.name + ": the EOF1 label names another file");
      const std::string count = eof1.substr(54, 6);
      // The count in EOF1 must equal the blocks read; an empty file's 000000 matches 0 blocks.
      if (!digits(count) || std::stoull(count) != blocks)
        return bad(info.name + ": the EOF1 label counts " + count + " blocks, the tape holds " +
                   std::to_string(blocks));
      if (eof2.substr(4, 11) != hdr2.substr(4, 11))
        return bad(info.name + ": the EOF2 label differs from HDR2");
      if (!visit.end(info, f))
        return false;
    }
  }
  return true;
}

// Records a file only at its end, so only files that passed every trailing check are listed.
class Lister : public TapeVisitor {
 public:
  explicit Lister(std::vector<TapeFileInfo>& out) : out_(out) {}
  bool begin(const TapeFileInfo&, Failure&) override { return true; }
  bool data(const uint8_t*, std::size_t, Failure&) override { return true; }
  bool end(const TapeFileInfo& info, Failure&) override {
    out_.push_back(info);
    return true;
  }

 private:
  std::vector<TapeFileInfo>& out_;
};

// Writes each file into the folder held open for it: the restore's folder
// or a layer folder entered from it, so a link put in place of a layer
// folder meanwhile cannot move a file elsewhere. Each file is written whole
// under its temporary name; they all take their names only once every file
// of the tapes is read, so a restore that fails on the way (a full disk, a
// damaged tape, a stop) leaves none of the set's files without the others.
// Those not landed go with the restorer.
class Restorer : public TapeVisitor {
 public:
  Restorer(const keln::TreeFolder& folder, const std::map<std::string, keln::TreeFolder>& layers,
           TapeRestore& restore, JobContext& ctx, uint64_t total)
      : folder_(folder), layers_(layers), restore_(restore), ctx_(ctx), total_(total) {}
  bool begin(const TapeFileInfo& info, Failure& f) override {
    // Names on the agreed list open with Existing::Replace and all others with Existing::Keep.
    const keln::Existing existing =
        restore_.agreed.count(info.relative()) ? keln::Existing::Replace : keln::Existing::Keep;
    const auto layer = layers_.find(info.folder);
    const keln::TreeFolder& in =
        info.folder.empty() || layer == layers_.end() ? folder_ : layer->second;
    // A file in a layer folder that restoreTapes did not open is refused, not put into the restore
    // folder.
    if (!info.folder.empty() && layer == layers_.end())
      return refuse(f, TK_ERR_TAPE_FORMAT,
                    info.relative().string() + " lies in a folder the tapes did not list");
    // Kept in written_ before the open is tried; data always writes to the last entry.
    written_.push_back({info.relative(), std::make_unique<keln::UserFile>()});
    keln::UserFile& out = *written_.back().file;
    return out.open(in, info.name, existing, 0644) ||
           refuseUserFile(f, in.path() / info.name, out.error());
  }
  bool data(const uint8_t* bytes, std::size_t size, Failure& f) override {
    // walkTapes calls data only between a file's begin and its end, so the last entry is the file
    // being read.
    keln::UserFile& out = *written_.back().file;
    if (!out.write(bytes, size))
      return refuseUserFile(f, out.target(), out.error());
    done_ += size;
    // Percent of the bytes listed beforehand; a total of 0 reads as 100.
    const int percent = total_ ? static_cast<int>(done_ * 100 / total_) : 100;
    ctx_.setProgress(0, percent, percent);
    if (ctx_.stopRequested())
      return refuse(f, TK_ERR_INTERRUPTED, "stopped on request");
    return true;
  }
  // Nothing happens at a file's end: the file stays under its temporary name until land.
  bool end(const TapeFileInfo&, Failure&) override { return true; }
  // Puts every file under its name, in the tapes' order; the first that
  // cannot take its name stops there.
  bool land(Failure& f) {
    // Files committed before a failing one keep their names and stay in restore.restored.
    for (Written& w : written_) {
      if (!commitUserFile(*w.file, f))
        return false;
      restore_.restored.push_back(w.relative);
    }
    return true;
  }

 private:
  struct Written {
    fs::path relative;
    std::unique_ptr<keln::UserFile> file;
  };
  const keln::TreeFolder& folder_;
  const std::map<std::string, keln::TreeFolder>& layers_;
  TapeRestore& restore_;
  JobContext& ctx_;
  uint64_t total_;
  uint64_t done_ = 0;
  std::vector<Written> written_;
};

// The names a restore takes in `folder`, checked before anything is written.
bool checkPlaces(const fs::path& folder, const std::vector<TapeFileInfo>& files,
                 const TapeRestore& restore, Failure& f) {
  // Each layer folder is checked once, the first time a file names it.
  std::set<std::string> layers;
  std::string taken;
  for (const TapeFileInfo& info : files) {
    // When a list of files is given, a file that the list lacks means the tapes changed after they
    // were listed.
    if (restore.listed && !restore.listed->count(info.relative()))
      return refuse(f, TK_ERR_TAPE_FORMAT,
                    "the tapes hold " + info.relative().string() +
                        ", which the list of their files did not name: the tapes changed; "
                        "nothing is restored");
    if (!info.folder.empty() && layers.insert(info.folder).second) {
      // A layer folder is taken when it is a real folder, never through a link.
      const keln::NameUse use = keln::nameUse(folder / info.folder);
      if (use != keln::NameUse::Free && use != keln::NameUse::Folder)
        return refuse(f, TK_ERR_NOT_PLAIN_FILE,
                      (folder / info.folder).string() +
                          " is a link or a file where a folder of the set goes; nothing is "
                          "restored through it");
    }
    const fs::path target = folder / info.relative();
    // A free name passes, and a regular file passes only when its name is agreed. Anything else
    // stops the check at once.
    switch (keln::nameUse(target)) {
      case keln::NameUse::Free:
        break;
      case keln::NameUse::RegularFile:
        if (!restore.agreed.count(info.relative()))
          taken += (taken.empty() ? "" : ", ") + info.relative().string();
        break;
      default:
        return refuse(f, TK_ERR_NOT_PLAIN_FILE,
                      target.string() +
                          " is a link, a folder or a device where a file of the "
                          "set goes; nothing is restored over it");
    }
  }
  if (!taken.empty())
    return refuse(f, TK_ERR_FILE_EXISTS,
                  folder.string() + " holds files of the names the tapes restore (" + taken +
                      "); nothing is restored over them");
  return true;
}

}  // namespace

bool writeTapes(const TapeLayout& layout, const std::string& setName, const keln::TreeFolder& unit,
                uint64_t capacity, JobContext& ctx, Failure& f) {
  // Counts only entries with a source, so the checksum file is not included; WriteProgress caps at
  // 100 while it is written.
  uint64_t total = 0;
  for (const auto& tape : layout)
    for (const TapeEntry& e : tape)
      total += e.source ? e.source->size() : 0;
  // A tape that cannot go is no tape of the engine's: nothing is written
  // at its name, nor after it.
  for (int n = tapeCount(unit.path()); n > 0; --n) {
    if (const keln::Removal gone = keln::removeFile(unit.path(), tapeName(n)); !gone)
      return refuse(f, TK_ERR_FILE_IO, gone.why() + "; nothing is written to tape");
  }
  ctx.setState(kStateWriting);
  WriteProgress progress{ctx, total};
  std::vector<ddp::ChecksumEntry> sums;
  for (std::size_t t = 0; t < layout.size(); ++t) {
    TapeWriter w;
    // Tapes are numbered from 1, and the VOL1 label is each tape's first block.
    const std::string volume = volumeLabel(static_cast<int>(t + 1));
    if (!w.open(unit, static_cast<int>(t + 1), capacity, f) ||
        !w.block(volume.data(), volume.size(), f))
      return false;
    w.fileComplete();
    int sequence = 0;
    for (const TapeEntry& e : layout[t]) {
      uint32_t crc = 0;
      bool ok;
      if (e.source) {
        const ddp::PlannedFile& p = *e.source;
        // A planned file held in memory is written from data, an image file from its pieces.
        ok = writeFile(w, e, ++sequence, p.image ? nullptr : &p.data, p.image ? &p.pieces : nullptr,
                       crc, progress, f);
        // Layer files are summed under folder/name; the failure check below returns before a
        // failed file's sum is used.
        sums.push_back({e.folder.empty() ? e.name : e.folder + "/" + e.name, crc});
      } else {
        // An entry without a source is the checksum file, built from the sums of the files written
        // before it.
        const std::string text = ddp::checksumText(setName, sums);
        ok = writeFile(w, e, ++sequence, &text, nullptr, crc, progress, f);
      }
      if (!ok) {
        // Puts the tape number before the message.
        f.text = "tape " + std::to_string(t + 1) + ": " + f.text;
        Failure ignored;
        // The write's failure is the one reported.
        (void)w.rollBack(ignored);
        return false;
      }
    }
    if (!w.finish(f))
      return false;
    // No line is printed after the last tape.
    if (t + 1 < layout.size())
      ctx.line("Tape " + std::to_string(t + 1) + " is written; the unit takes the next tape");
  }
  return true;
}

bool listTapes(const fs::path& unitFolder, std::vector<TapeFileInfo>& out, Failure& f) {
  out.clear();
  Lister lister(out);
  return walkTapes(unitFolder, lister, f);
}

bool restoreTapes(const fs::path& unitFolder, const fs::path& folder, TapeRestore& restore,
                  JobContext& ctx, Failure& f) {
  restore.restored.clear();
  keln::TreeFolder root;
  // The folder is opened once and held, and each layer folder is entered from this descriptor.
  if (keln::nameUse(folder) != keln::NameUse::Folder || !root.open(folder))
    return refuse(f, TK_ERR_FOLDER_NOT_FOUND, folder.string() + " is not a folder");
  std::vector<TapeFileInfo> files;
  if (!listTapes(unitFolder, files, f))
    return false;
  std::set<fs::path> seen;
  uint64_t total = 0;
  for (const TapeFileInfo& info : files) {
    // A path that appears twice would make two files land at one name.
    if (!seen.insert(info.relative()).second)
      return refuse(f, TK_ERR_TAPE_FORMAT,
                    info.relative().string() + " is on the tapes twice; nothing is restored");
    total += info.bytes;
  }
  if (!checkPlaces(folder, files, restore, f))
    return false;
  // Each layer folder is made (or taken, when a real folder) and held open
  // from here on; the files are made in it through its descriptor.
  std::map<std::string, keln::TreeFolder> layers;
  for (const TapeFileInfo& info : files) {
    if (info.folder.empty() || layers.count(info.folder))
      continue;
    keln::TreeFolder layer;
    if (!root.enter(info.folder, true, layer)) {
      // errno is saved at once, before anything else can change it.
      const int e = errno;
      const fs::path sub = folder / info.folder;
      // These codes mean something other than a real folder stands at the name, possibly one put
      // there after checkPlaces ran.
      if (e == ELOOP || e == ENOTDIR || e == EINVAL)
        return refuse(f, TK_ERR_NOT_PLAIN_FILE,
                      sub.string() +
                          " is a link or a file where a folder of the set goes; nothing is "
                          "restored through it");
      return refuse(f, TK_ERR_FILE_IO, sub.string() + ": " + std::strerror(e));
    }
    layers.emplace(info.folder, std::move(layer));
  }
  ctx.setState(kStateReading);
  // The tapes are read a second time, now writing the files; the first pass only listed them.
  Restorer restorer(root, layers, restore, ctx, total);
  // land runs only after the whole walk succeeds, so a failed read leaves no file under its final
  // name.
  if (!walkTapes(unitFolder, restorer, f) || !restorer.land(f))
    return false;
  ctx.line("Restored " + std::to_string(restore.restored.size()) + " files from tape into " +
           folder.string());
  return true;
}

}  // namespace keln::tk::tape
