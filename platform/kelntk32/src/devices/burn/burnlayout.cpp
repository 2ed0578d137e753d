/*
 * Turns what is loaded in a libburn drive into the engine's DiscLayout. driveLayout picks the
 * path: a pseudo-drive's layout comes from its medium file, while a real drive goes through
 * realLayout. realLayout waits for the disc to be ready, maps the MMC profile with
 * mediumOfProfile, reads the table of contents, and reads CD-Text for a CD with tracks. It then
 * sets the capacity and the next writable sector. readTrackFileSystems is a separate later pass
 * over a finished layout, probing each Mode 1 track through burn_read_data.
 */
#include "devices/burn/burnlayout.h"

#include "cdtext/packs.h"
#include "devices/burn/pseudomedium.h"
#include "discs/filesystems.h"

#include <kelntk32/errors.h>

#include <libburn/libburn.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace ::burn;

namespace keln::tk::burnbackend {

using discs::DiscLayout;
using discs::DiscMaterial;
using discs::DiscState;
using discs::Medium;

namespace {

// The audio bit is tested first, so a track reporting both bits counts as Audio; a track with
// neither bit is Mode1.
discs::TrackMode trackMode(burn_track* t) {
  const int mode = burn_track_get_mode(t);
  if (mode & BURN_AUDIO)
    return discs::TrackMode::Audio;
  if (mode & BURN_MODE2)
    return discs::TrackMode::Mode2;
  return discs::TrackMode::Mode1;
}

// The sessions and tracks of the drive's table of contents.
void readToc(burn_drive* d, DiscLayout& out) {
  // A null disc means libburn has no table of contents, and the layout keeps no sessions or
  // tracks; the disc is freed at the end.
  burn_disc* disc = burn_drive_get_disc(d);
  if (!disc)
    return;
  int sessionCount = 0;
  burn_session** sessions = burn_disc_get_sessions(disc, &sessionCount);
  for (int s = 0; s < sessionCount; ++s) {
    int trackCount = 0;
    burn_track** tracks = burn_session_get_tracks(sessions[s], &trackCount);
    // Sessions without tracks are skipped and numbers come from the output's size, so sessions and
    // tracks stay consecutive: libburn sessions of 2, 0 and 3 tracks become sessions 1 and 2 with
    // tracks 1 to 5.
    if (trackCount <= 0)
      continue;
    discs::DiscSession session;
    session.number = static_cast<uint32_t>(out.sessions.size() + 1);
    for (int i = 0; i < trackCount; ++i) {
      burn_toc_entry e{};
      burn_track_get_entry(tracks[i], &e);
      discs::DiscTrack t;
      t.number = static_cast<uint32_t>(out.tracks.size() + 1);
      t.session = session.number;
      t.mode = trackMode(tracks[i]);
      // Bit 0 of extensions_valid says start_lba and track_blocks are filled; without it the start
      // comes from the entry's MSF and the length from burn_track_get_sectors.
      const bool extended = e.extensions_valid & 1;
      const int start = extended ? e.start_lba : burn_msf_to_lba(e.pmin, e.psec, e.pframe);
      // Negative starts and lengths are clamped to 0 before the unsigned cast.
      t.start = static_cast<uint32_t>(std::max(start, 0));
      t.length = static_cast<uint32_t>(
          std::max(extended ? e.track_blocks : burn_track_get_sectors(tracks[i]), 0));
      t.control = e.control;
      if (i == 0) {
        session.start = t.start;
        session.firstTrack = t.number;
      }
      session.lastTrack = t.number;
      out.tracks.push_back(std::move(t));
    }
    out.sessions.push_back(session);
  }
  burn_disc_free(disc);
}

// The CD-Text of a CD's lead-in, decoded with the packs' CRCs checked. A
// disc without any, or with packs that do not decode, has none: a damaged
// text is not shown as if it were the disc's.
void readLeadInText(burn_drive* d, DiscLayout& out) {
  unsigned char* packs = nullptr;
  int count = 0;
  // The text is decoded only when libburn reports packs; the byte count is count times kPackBytes,
  // and decodePacks' message is dropped.
  if (burn_disc_get_leadin_text(d, &packs, &count, 0) > 0 && packs && count > 0) {
    std::string ignored;
    if (!cdtext::decodePacks(packs, static_cast<std::size_t>(count) * cdtext::kPackBytes,
                             out.cdText, ignored))
      out.cdText = {};
  }
  // Reached on every path, and freeing a null pointer does nothing.
  std::free(packs);
}

bool realLayout(burn_drive* d, const BurnDevice& device, DiscLayout& out, Failure& f) {
  burn_disc_status status = burn_disc_get_status(d);
  // A drive that is still spinning up says so for a moment.
  for (int tries = 0; status == BURN_DISC_UNREADY && tries < 100; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    status = burn_disc_get_status(d);
  }
  if (status == BURN_DISC_EMPTY)
    return refuse(f, TK_ERR_NO_DISC, "no disc in " + device.name);
  int profile = 0;
  char profileName[80] = {};
  burn_disc_get_profile(d, &profile, profileName);
  out = DiscLayout{};
  if (status != BURN_DISC_BLANK && status != BURN_DISC_APPENDABLE && status != BURN_DISC_FULL)
    return refuse(
        f, TK_ERR_DRIVE_FAILED,
        device.name + ": the medium (" + profileName + ") can be neither read nor written");
  if (!mediumOfProfile(profile, out.medium, out.material))
    return refuse(f, TK_ERR_DRIVE_FAILED,
                  device.name + ": the medium (" + std::string(profileName) +
                      ") is not one the engine reads or writes");
  // A full disc becomes Closed.
  out.state = status == BURN_DISC_BLANK        ? DiscState::Blank
              : status == BURN_DISC_APPENDABLE ? DiscState::Appendable
                                               : DiscState::Closed;
  readToc(d, out);
  if (out.medium == Medium::CD && !out.tracks.empty())
    readLeadInText(d, out);
  // A closed disc has no next writable sector, and its capacity is never less than what its tracks
  // use.
  if (out.state == DiscState::Closed) {
    int capacity = 0;
    if (burn_get_read_capacity(d, &capacity, 0) > 0 && capacity > 0)
      out.capacity = static_cast<uint32_t>(capacity);
    out.capacity = std::max(out.capacity, out.used());
    return true;
  }
  int lba = 0;
  int nwa = 0;
  // The next writable sector is taken only when libburn gives a positive one; a blank disc is
  // forced to 0 either way.
  if (burn_disc_track_lba_nwa(d, nullptr, 0, &lba, &nwa) > 0 && nwa > 0)
    out.next = static_cast<uint32_t>(nwa);
  if (out.state == DiscState::Blank)
    out.next = 0;
  const off_t free = burn_disc_available_space(d, nullptr);
  // Free bytes become 2048-byte blocks, clamped so the sum stays within uint32: next 1000 with
  // 10,240,000 bytes free gives 1000 + 5000 = 6000.
  out.capacity =
      out.next + static_cast<uint32_t>(std::min<off_t>(free / 2048, UINT32_MAX - out.next));
  return true;
}

}  // namespace

// On false, medium and material are left as they were.
bool mediumOfProfile(int profile, Medium& medium, DiscMaterial& material) {
  switch (profile) {
    case 0x08:
      medium = Medium::CD, material = DiscMaterial::ROM;
      return true;
    case 0x09:
      medium = Medium::CD, material = DiscMaterial::R;
      return true;
    case 0x0a:
      medium = Medium::CD, material = DiscMaterial::RW;
      return true;
    case 0x10:
      medium = Medium::DVD, material = DiscMaterial::ROM;
      return true;
    case 0x11:
    case 0x15:
    case 0x16:
    case 0x1b:
    case 0x2b:
      medium = Medium::DVD, material = DiscMaterial::R;
      return true;
    case 0x12:
    case 0x13:
    case 0x14:
    case 0x1a:
      medium = Medium::DVD, material = DiscMaterial::RW;
      return true;
    case 0x40:
      medium = Medium::BD, material = DiscMaterial::ROM;
      return true;
    case 0x41:
    case 0x42:
      medium = Medium::BD, material = DiscMaterial::R;
      return true;
    case 0x43:
      medium = Medium::BD, material = DiscMaterial::RW;
      return true;
    case 0x50:
      medium = Medium::HDDVD, material = DiscMaterial::ROM;
      return true;
    case 0x51:
    case 0x58:
      medium = Medium::HDDVD, material = DiscMaterial::R;
      return true;
    case 0x52:
    case 0x53:
    case 0x5a:
      medium = Medium::HDDVD, material = DiscMaterial::RW;
      return true;
    default:
      return false;
  }
}

bool driveLayout(const GrabbedDrive& drive, const BurnDevice& device, DiscLayout& out, Failure& f) {
  if (!device.pseudo())
    return realLayout(drive.drive(), device, out, f);
  if (!loadPseudoMedium(device.mediumFile(), device.capacity, out, f))
    return false;
  // A file this process may only read is a closed medium (libburn's role 4).
  if (drive.role() == 4 && out.state != DiscState::Blank) {
    out.state = DiscState::Closed;
    out.next = 0;
  }
  return true;
}

void readTrackFileSystems(const GrabbedDrive& drive, DiscLayout& layout) {
  for (discs::DiscTrack& t : layout.tracks) {
    // Reset first, so tracks that are not Mode 1 end with no file systems.
    t.fileSystems = 0;
    if (t.mode != discs::TrackMode::Mode1)
      continue;
    // A sector that does not read says only that the track holds no such
    // file system: no message of libburn's (flag bit 1), no second try
    // (bit 2).
    auto read = [&](uint32_t sector, uint8_t* into) {
      off_t got = 0;
      // Sectors are relative to the track and refused past its length; the byte offset is
      // multiplied in 64 bits, so sector 3,000,000 reaches 6,144,000,000 bytes.
      return sector < t.length &&
             burn_read_data(drive.drive(), static_cast<off_t>(uint64_t{t.start + sector} * 2048),
                            reinterpret_cast<char*>(into), 2048, &got, 2 | 4) > 0 &&
             got == 2048;
    };
    // The probe gets the track start along with the reader.
    t.fileSystems = discs::probeFileSystems(read, t.start);
  }
}

}  // namespace keln::tk::burnbackend
