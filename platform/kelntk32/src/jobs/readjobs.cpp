/*
 * Reads discs into host files as device jobs. readTrackJob, readSectorJob and readDiscJob each
 * build a JobSpec: where present, its check validates the arguments and the loaded disc on the
 * caller's thread, and its work reads the layout again and writes the output. A whole disc becomes
 * either one .iso or .img image, when every track is Mode1 and no description is asked for, or a
 * CUE sheet with one file per track plus any CD-Text file. Outputs go through UserFiles that are
 * committed only after their reads succeed, and phaseOf maps each track onto its share of the
 * total bar.
 */
#include "jobs/readjobs.h"

#include "core/userfiles.h"
#include "devices/sectorcopy.h"
#include "discs/discfolder.h"
#include "discs/wavedata.h"
#include "jobs/outputfile.h"
#include "jobs/tracklists.h"

#include <kelnaw32/leftovernote.h>
#include <kelntk32/errors.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace keln::tk::jobs {

namespace fs = std::filesystem;
using discs::DiscLayout;
using discs::DiscTrack;

namespace {

// The match ignores case, so disc.ISO and disc.Img both count as image names.
bool imageName(const fs::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".iso" || ext == ".img";
}

bool discWithContents(JobRun& run, std::size_t index, DiscLayout& disc, Failure& f) {
  if (!run.device(index).drive->layout(disc, f))
    return false;
  // An empty layout is refused here, so every caller can rely on at least one track.
  if (disc.tracks.empty())
    return refuse(f, TK_ERR_DISC_EMPTY,
                  "the disc in " + run.device(index).name + " holds no track to read");
  return true;
}

// Reads one track into a file of its own: the sectors, after a WAV header
// when `wave`.
bool readOneTrack(JobRun& run, std::size_t index, const DiscTrack& t, const fs::path& target,
                  bool wave, keln::Existing existing, Failure& f) {
  keln::UserFile out;
  if (!openOutput(out, target, existing, f))
    return false;
  // The track's size in the file is its length in sectors times the file sector size of its mode,
  // as 1000 sectors of 2352 bytes give 2352000 bytes.
  const uint64_t bytes = uint64_t{t.length} * discs::fileSectorBytes(t.mode);
  uint64_t at = 0;
  if (wave) {
    // The data length is narrowed to 32 bits for the header.
    const auto header = discs::cdWaveHeader(static_cast<uint32_t>(bytes));
    if (!out.writeAt(0, header.data(), header.size()))
      return refuse(f, TK_ERR_FILE_IO, target.string() + ": cannot be written");
    // The sectors follow the header, and the committed size counts both.
    at = header.size();
  }
  return run.device(index).drive->readTrack(t.number, out.fd(), at, run.ctx(index), f) &&
         commitOutput(out, at + bytes, f);
}

// The share of the reading of `disc` that tracks before `t` take, and `t`'s end.
void phaseOf(EngineJobContext& ctx, const DiscLayout& disc, const DiscTrack& t) {
  uint64_t total = 0, before = 0;
  for (const DiscTrack& o : disc.tracks) {
    if (o.number < t.number)
      before += o.length;
    total += o.length;
  }
  // Tracks of 300 and 700 sectors give track 2 a phase of 30 to 100; the max with 1 keeps a disc
  // of zero-length tracks from dividing by zero.
  ctx.setPhase(static_cast<int>(before * 100 / std::max<uint64_t>(total, 1)),
               static_cast<int>((before + t.length) * 100 / std::max<uint64_t>(total, 1)));
}

bool readImage(JobRun& run, const fs::path& target, Failure& f) {
  DiscLayout disc;
  if (!discWithContents(run, 0, disc, f))
    return false;
  // Checked before the file is opened, so a refused disc leaves no file behind.
  for (const DiscTrack& t : disc.tracks)
    if (t.mode != discs::TrackMode::Mode1)
      return refuse(f, TK_ERR_TRACK_KIND,
                    "track " + std::to_string(t.number) +
                        " is not a data track of 2048-byte sectors; a disc with audio or mode 2 "
                        "tracks is read to a track list (.cue), not to one image");
  keln::UserFile out;
  if (!openOutput(out, target, keln::Existing::Keep, f))
    return false;
  uint32_t end = 0;
  for (const DiscTrack& t : disc.tracks) {
    phaseOf(run.ctx(), disc, t);
    // Each track lands at its start sector times 2048, so the image keeps the disc's addresses,
    // and its size is the largest track end.
    if (!run.device().drive->readTrack(t.number, out.fd(), uint64_t{t.start} * 2048, run.ctx(), f))
      return false;
    end = std::max(end, t.end());
  }
  if (!commitOutput(out, uint64_t{end} * 2048, f))
    return false;
  run.ctx().line("Disc image written: " + target.string() + " (" + std::to_string(end) +
                 " sectors, " + std::to_string(disc.sessions.size()) + " sessions)");
  return true;
}

}  // namespace

bool readTrackList(JobRun& run, std::size_t index, const fs::path& sheet, const fs::path& folder,
                   DiscLayout& disc, Failure& f) {
  if (!discWithContents(run, index, disc, f))
    return false;
  // The sheet starts from the disc's layout, and its file names are filled in as each track is
  // read.
  discs::CueSheet cue = discs::layoutCueSheet(disc);
  const std::string stem = sheet.stem().string();
  // When the files go beside the sheet, it names them bare; otherwise it names them by full path.
  const bool beside = folder.lexically_normal() == sheet.parent_path().lexically_normal();
  for (std::size_t i = 0; i < disc.tracks.size(); ++i) {
    const DiscTrack& t = disc.tracks[i];
    char number[8];
    // At least two digits, so track 3 of disc.cue becomes disc03 with the extension that
    // trackFileName gives for its mode.
    std::snprintf(number, sizeof number, "%02u", t.number);
    const std::string name =
        stem + number + fs::path(discs::trackFileName(t.number, t.mode)).extension().string();
    phaseOf(run.ctx(index), disc, t);
    // Audio tracks are written as WAV; Existing::Keep means a name already taken refuses the read.
    if (!readOneTrack(run, index, t, folder / name, t.audio(), keln::Existing::Keep, f))
      return false;
    // cue.tracks[i].file indexes cue.files, and that entry gets the name just written.
    cue.files[cue.tracks[i].file].name = beside ? name : (folder / name).string();
  }
  // Only a disc whose sheet calls for a CD-Text file gets one, named after the sheet's stem with
  // .cdt.
  if (!cue.cdTextFile.empty()) {
    const std::string name = stem + ".cdt";
    std::string packs, error;
    if (!discs::cdTextPackFile(disc, packs, error))
      return refuse(f, TK_ERR_FILE_IO, error);
    if (!writeUserFile(folder / name, packs, keln::Existing::Keep, f))
      return false;
    cue.cdTextFile = beside ? name : (folder / name).string();
  }
  // The sheet is written last, after every file it names exists.
  return writeUserFile(sheet, discs::writeCueSheet(cue, discs::layoutCueTextCode(disc)),
                       keln::Existing::Keep, f);
}

int readTrackJob(const char* function, TKError_t* err, TKHandle device, const char* file,
                 uint32_t track, int kind, bool background, keln::Existing existing) {
  const std::string name = file ? file : "";
  JobSpec spec(function, {device}, kStateDiscInfo, background);
  // Runs on the caller's thread before the work: kind 0 writes the sectors, and kind 3 writes a
  // WAV file and needs an audio track.
  spec.check = [name, track, kind](JobRun& run, Failure& f) {
    if (name.empty())
      return refuse(f, TK_ERR_INVALID_ARGUMENT, "the file name is empty");
    if (kind != 0 && kind != 3)
      return refuse(f, TK_ERR_INVALID_ARGUMENT,
                    std::to_string(kind) + " is not an output kind (0 the sectors, 3 a WAV file)");
    DiscLayout disc;
    if (!discWithContents(run, 0, disc, f))
      return false;
    const DiscTrack* t = disc.track(track);
    if (!t)
      return refuse(f, TK_ERR_NO_TRACK,
                    "the disc in " + run.device().name + " has no track " + std::to_string(track));
    if (kind == 3 && !t->audio())
      return refuse(f, TK_ERR_TRACK_KIND,
                    "track " + std::to_string(track) + " is a data track; it is not read as WAV");
    return true;
  };
  spec.work = [name, track, kind, existing](JobRun& run, Failure& f) {
    // The layout is read again because the disc may change between the check and the work.
    DiscLayout disc;
    if (!run.device().drive->layout(disc, f))
      return false;
    const DiscTrack* t = disc.track(track);
    if (!t)
      return refuse(f, TK_ERR_NO_TRACK,
                    "the disc changed: it has no track " + std::to_string(track));
    const fs::path target = run.hostPath(name.c_str());
    if (!readOneTrack(run, 0, *t, target, kind == 3, existing, f))
      return false;
    // A read into one of the program's temporary files is logged by the
    // program under the name the file takes in the end: the passing name is
    // gone by the time the user reads the line.
    if (!keln::isTemporaryFileName(target.filename().string()))
      run.ctx().line("Track " + std::to_string(track) + " read to " + target.string());
    return true;
  };
  return runJob(spec, err);
}

int readSectorJob(const char* function, TKError_t* err, TKHandle device, TKSectorReadInfo_t* rec) {
  JobSpec spec(function, {device}, kStateReading);
  // rec is checked only in the work, so a null record still claims the device and fails as the
  // job's outcome.
  spec.work = [rec](JobRun& run, Failure& f) {
    if (!rec)
      return refuse(f, TK_ERR_INVALID_ARGUMENT, "the record is missing");
    std::vector<uint8_t> data;
    if (!run.device().drive->readSector(rec->Sector, data, f))
      return false;
    // The buffer is cleared first, so bytes past a short sector are zero; a longer sector is cut
    // to the buffer, and SectorSize says how much was kept.
    std::memset(rec->Data, 0, sizeof rec->Data);
    std::memcpy(rec->Data, data.data(), std::min(data.size(), sizeof rec->Data));
    rec->SectorSize = static_cast<uint32_t>(std::min(data.size(), sizeof rec->Data));
    return true;
  };
  return runJob(spec, err);
}

int readDiscJob(const char* function, TKError_t* err, TKHandle device, const char* file,
                const char* folder, TKCDDescr_t** out, bool background) {
  const std::string name = file ? file : "";
  const std::string into = folder ? folder : "";
  if (out)
    *out = nullptr;
  // The description is handed out when the call returns; a caller that
  // wants one waits for it.
  JobSpec spec(function, {device}, kStateDiscInfo, background && !out);
  spec.check = [name](JobRun& run, Failure& f) {
    if (name.empty())
      return refuse(f, TK_ERR_INVALID_ARGUMENT, "the file name is empty");
    DiscLayout disc;
    return discWithContents(run, 0, disc, f);
  };
  spec.work = [name, into, out](JobRun& run, Failure& f) {
    // An empty folder means the track files go beside the sheet.
    const fs::path folder = into.empty() ? fs::path() : run.hostPath(into.c_str());
    const fs::path named(name);
    // A relative name with a folder goes into that folder; an absolute name, or no folder, is a
    // host path taken from the working folder.
    const fs::path sheet = !folder.empty() && named.is_relative()
                               ? (folder / named).lexically_normal()
                               : run.hostPath(name.c_str());
    // A .iso or .img name with no description asked for reads one image; any other name, or a
    // request for a description, becomes a track list.
    if (!out && imageName(sheet))
      return readImage(run, sheet, f);
    const fs::path files = folder.empty() ? sheet.parent_path() : folder;
    std::error_code ec;
    // Makes the files' folder and any missing parents; a folder that already exists is no error.
    fs::create_directories(files, ec);
    if (ec)
      return refuse(f, TK_ERR_FILE_IO, files.string() + ": cannot be made: " + ec.message());
    DiscLayout disc;
    if (!readTrackList(run, 0, sheet, files, disc, f))
      return false;
    if (out)
      *out =
          holdDescription(sheet, descriptionFlags(disc), static_cast<uint16_t>(disc.tracks.size()));
    run.ctx().line("Disc read to the track list " + sheet.string());
    return true;
  };
  return runJob(spec, err);
}

}  // namespace keln::tk::jobs
