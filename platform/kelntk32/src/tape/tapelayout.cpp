/*
 * Turns a set plan into a list of tapes, each a list of entries with a folder, name, block length
 * and source, and builds IDENT.TXT's text from the parameters' fixed-length fields. tapeLayout
 * walks the plan's files in order and appends each to the last tape. It opens a new tape when a
 * second layer folder starts or, with a track a tape, at each image file after the first. factorOf
 * supplies and checks the blocking factor.
 */
#include "tape/tapelayout.h"

#include <kelntk32/errors.h>

#include <cstring>

namespace keln::tk::tape {

namespace {

using discs::TrackMode;

// Small files go in blocks of at most this many bytes.
constexpr uint32_t kSmallBlock = 32768;

// Copies a fixed-length character field up to its first NUL, or all N characters when it has none,
// so a field that fills its array is never read past.
template <std::size_t N>
std::string text(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// Any file on a DVD takes the DVD mode 1 factor, whatever its track mode; audio takes 6 unchecked;
// any other factor than 4, 6, 8 or 16 fails, naming the kind of track.
bool factorOf(const TKTapeParams_t& p, const ddp::PlannedFile& file, Medium medium,
              uint32_t& factor, Failure& f) {
  const char* what = "DVD";
  if (medium == Medium::DVD) {
    factor = p.DVDMode1TrackBlockingFactor;
  } else if (file.mode == TrackMode::Audio) {
    factor = 6;  // audio tracks take six sectors a block, whatever is set
    return true;
  } else if (file.mode == TrackMode::Mode2) {
    factor = p.CDMode2TrackBlockingFactor;
    what = "CD mode 2";
  } else {
    factor = p.CDMode1TrackBlockingFactor;
    what = "CD mode 1";
  }
  if (factor == 4 || factor == 6 || factor == 8 || factor == 16)
    return true;
  return refuse(f, TK_ERR_INVALID_ARGUMENT,
                std::string("the tape blocking factor of ") + what + " tracks is " +
                    std::to_string(factor) + ", not 4, 6, 8 or 16");
}

}  // namespace

bool tapeLayout(const ddp::SetPlan& plan, const TKTapeParams_t& params, Medium medium,
                const ddp::PlannedFile* ident, TapeLayout& out, Failure& f) {
  // Starts from one empty tape, and every entry goes on out.back(), so IDENT.TXT and the first
  // files land on tape one.
  out.assign(1, {});
  const bool ddpFormat =
      medium == Medium::DVD ? params.DDP2FormatTapeForDVD != 0 : params.DDP1FormatTapeForCD != 0;
  const bool trackPerTape = medium == Medium::CD && params.FileOptionForCD == 1;
  if (ident)
    out.back().push_back({"", "IDENT.TXT",
                          static_cast<uint32_t>(std::min<std::size_t>(
                              std::max<std::size_t>(ident->data.size(), 1), kSmallBlock)),
                          ident});
  bool firstTrack = true;
  std::string layer;
  for (const ddp::PlannedFile& file : plan.files) {
    TapeEntry e;
    e.source = &file;
    const std::size_t slash = file.name.find('/');
    e.folder = slash == std::string::npos ? "" : file.name.substr(0, slash);
    e.name = slash == std::string::npos ? file.name : file.name.substr(slash + 1);
    if (!file.image && !ddpFormat)
      continue;  // a tape of images alone
    // Only a change to a different non-empty folder counts: the first layer stays on the current
    // tape, a second opens a new one, and top-level files after a layer stay with it.
    if (!e.folder.empty() && e.folder != layer) {
      // Each layer of a DVD on a tape of its own.
      if (!layer.empty())
        out.emplace_back();
      layer = e.folder;
    }
    if (file.image) {
      uint32_t factor = 0;
      if (!factorOf(params, file, medium, factor, f))
        return false;
      // For example, 2048-byte sectors with a factor of 16 give 32768-byte blocks.
      e.blockBytes = file.sectorBytes * factor;
      if (trackPerTape && !firstTrack)
        out.emplace_back();
      firstTrack = false;
    } else {
      // A small file goes in one block of its own length, clamped to 1 to kSmallBlock: 0 bytes
      // gives 1, and 50000 gives 32768.
      e.blockBytes = static_cast<uint32_t>(
          std::min<std::size_t>(std::max<std::size_t>(file.data.size(), 1), kSmallBlock));
      if (file.name.find("CONTROL.DAT") != std::string::npos) {
        uint32_t factor = 0;
        if (!factorOf(params, file, medium, factor, f))
          return false;
        e.blockBytes = static_cast<uint32_t>(file.data.size() / ddp::kControlSectors) * factor;
      }
    }
    out.back().push_back(e);
  }
  out.back().push_back({"", ddp::kChecksumFile, kSmallBlock, nullptr});
  return true;
}

std::string identText(const TKTapeParams_t& p, const std::string& summary) {
  std::string out;
  auto line = [&](const char* label, const std::string& value) {
    if (!value.empty())
      out += std::string(label) + ": " + value + "\r\n";
  };
  line("Customer", text(p.CustomerName));
  line("Contact", text(p.CustomerContact));
  line("Phone", text(p.CustomerPhone));
  line("Master ID", text(p.MasterIDCode));
  line("Reference", text(p.ReferenceCode));
  line("Title", text(p.DiscTitle));
  line("Contents", summary);
  return out;
}

}  // namespace keln::tk::tape
