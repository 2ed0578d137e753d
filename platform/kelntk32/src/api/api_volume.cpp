// Entry points: making, opening, closing, converting and deleting volumes,
// their information, parameters, track directory and CD-Text.

#include "api/volumecalls.h"
#include "core/freememory.h"
#include "core/textfield.h"
#include "core/userfiles.h"
#include "devices/devicebackend.h"
#include "devices/recorderdevice.h"
#include "jobs/earliersession.h"
#include "volume/earlierfiles.h"
#include "volume/physical.h"
#include "volume/shortnames.h"
#include "volume/trackops.h"
#include "volume/verify.h"
#include "volume/volumefile.h"
#include "volume/volumeinfo.h"
#include "volume/volumestore.h"

#include <algorithm>
#include <cstring>

using namespace keln::tk;
using namespace keln::tk::api;
namespace fs = std::filesystem;

namespace {

// Adds a volume just made or read to the registry and makes it the volume
// of the command lines that name none.
TKHandle registerVolume(const VolumeCall& call, std::shared_ptr<OpenVolume> v, TKHandle device,
                        const char* verb) {
  // The device is set and the path copied before v is moved into the registry, because v is empty
  // after the move.
  v->device = device;
  const std::string path = v->file().string();
  TKHandle handle = core().volumes().add(std::move(v));
  // add gives 0 when the registry refuses the volume; the volume just made is then dropped and the
  // call fails naming the path.
  if (!handle) {
    call.fail(Failure{TK_CLASS_ENGINE, TK_ERR_VOLUME_IN_USE, path + " is open already"});
    return 0;
  }
  // The command-volume change runs under the engine with its own scratch record, so nothing it
  // does can write into the caller's err.
  TKError_t scratch{};
  core().run(call.function, &scratch, [&](EngineState& s) {
    s.commandVolume = handle;
    s.lines.push_back(std::string(verb) + ": " + path);
    return 1;
  });
  return handle;
}

// Forgets a volume that was closed or deleted.
void forget(TKHandle handle) {
  // The volume goes here unless a call still holds it; either way its tree
  // is freed by now or soon, and the memory goes back with this one.
  core().volumes().take(handle);
  // The command volume is cleared only when it is this one, so another volume chosen for command
  // lines stays selected.
  TKError_t scratch{};
  core().run("forget", &scratch, [&](EngineState& s) {
    if (s.commandVolume == handle)
      s.commandVolume = 0;
    return 1;
  });
  returnFreeMemory();
}

}  // namespace

extern "C" {

// The volume is made in the working folder and registered with no device; a creation failure is
// reported with createVolume's own Failure.
TKHandle tk_newvol(uint16_t mode, TKError_t* err, const char* name, uint32_t size,
                   uint32_t options) {
  TK_TRACE(TA(mode), TA(name), TA(size), TA(options));
  return onSession(__func__, err, TKHandle{0}, [&](VolumeCall& call) -> TKHandle {
    if (!needText(call, name, "the volume name"))
      return 0;
    Failure f;
    auto v = volume::createVolume(call.workingFolder, name, size, options, f);
    if (!v)
      return call.fail(f);
    return registerVolume(call, std::move(v), 0, "Volume created");
  });
}

// The device is checked before anything else: 0 is accepted, any other handle must belong to an
// open recorder.
TKHandle tk_openvol(uint16_t mode, TKError_t* err, const char* name, TKHandle device) {
  TK_TRACE(TA(mode), TA(name), TA(device));
  return onSession(__func__, err, TKHandle{0}, [&](VolumeCall& call) -> TKHandle {
    if (!needText(call, name, "the volume name") || !deviceOrNone(call, device))
      return 0;
    std::string plain, why;
    // A volume this engine holds already (a batch's, a project's) is adopted:
    // the caller gets its handle rather than a refusal nobody can lift.
    if (volume::volumeName(name, plain, why))
      if (auto file = volume::VolumeFile::find(call.workingFolder, plain))
        if (const TKHandle held = core().volumes().handleOf(*file)) {
          // An adopted volume skips openVolume and keeps the device it already had; only the
          // command volume and the line change.
          TKError_t scratch{};
          core().run(call.function, &scratch, [&](EngineState& s) {
            s.commandVolume = held;
            s.lines.push_back("Volume adopted: " + file->string());
            return 1;
          });
          return held;
        }
    // Otherwise the volume is read from its file and registered with the device given.
    Failure f;
    auto v = volume::openVolume(call.workingFolder, name, f);
    if (!v)
      return call.fail(f);
    return registerVolume(call, std::move(v), device, "Volume opened");
  });
}

// Builds a volume that continues the disc in a recorder: the layout is read, busy recorders and
// discs that cannot take the session are refused, the track whose files are carried over is
// chosen, and a volume sized to the space left is made with one track, saved and registered.
TKHandle tk_session(uint16_t mode, TKError_t* err, int reserved1, int reserved2, uint16_t a,
                    int reserved3, uint16_t b, TKTrackType type, const char* name,
                    TKHandle device) {
  TK_TRACE(TA(mode), TA(reserved1), TA(reserved2), TA(a), TA(reserved3), TA(b), TA(type), TA(name),
           TA(device));
  return onSession(__func__, err, TKHandle{0}, [&](VolumeCall& call) -> TKHandle {
    discs::DiscLayout disc;
    std::string id, shown;
    // The recorder and its disc layout are read under the engine; id and shown are copied out for
    // the steps after run returns.
    const int found = core().run(call.function, err, [&](EngineState& s) {
      Device* d = openRecorder(s, device, call.function, err);
      if (!d)
        return 0;
      id = d->id;
      shown = deviceText(*d);
      if (!backendFor(s, *d)->discLayout(disc))
        return fail(err, TK_CLASS_ENGINE, TK_ERR_NO_DISC,
                    format("%s: no disc in %s", call.function, shown.c_str()));
      return 1;
    });
    if (!found)
      return 0;
    auto refused = [&](uint32_t code, const std::string& why) {
      return call.fail(Failure{TK_CLASS_ENGINE, code, why});
    };
    // A recorder running a job is refused before the disc itself is checked.
    if (core().jobs().busy(id))
      return refused(TK_ERR_DEVICE_BUSY, shown + " is busy with a job");
    Failure taken;
    const std::string discName =
        "the " + discs::mediumText(disc.medium, disc.material) + " in " + shown;
    // An audio session after the disc's sessions could never be written.
    if (!discs::checkTakesSession(disc, discName, taken) ||
        !discs::checkAudioGoesFirst(disc, type == TK_TRACK_AUDIO, "the new session", discName,
                                    taken))
      return call.fail(taken);
    // The data track whose files the session takes over.
    uint16_t imported = 0;
    // With a of 0 the loop overwrites imported for each Mode 1 track, so the last one wins: Mode 1
    // tracks 1 and 3 give 3, and a disc with none leaves 0 and nothing is carried over.
    if (a == 0) {
      for (const discs::DiscTrack& t : disc.tracks)
        if (t.mode == discs::TrackMode::Mode1)
          imported = static_cast<uint16_t>(t.number);
    } else {
      // Otherwise a names the session and b the track; the track must exist and lie in that
      // session, and it is imported only when it is Mode 1.
      const discs::DiscTrack* t = disc.track(b);
      if (!t || t->session != a)
        return refused(TK_ERR_NO_TRACK, "the disc in " + shown + " has no track " +
                                            std::to_string(b) + " in session " + std::to_string(a));
      if (t->mode == discs::TrackMode::Mode1)
        imported = b;
    }
    // The project shows the earlier files as entries that stay on the disc.
    // A session that cannot be read, or whose records point outside the
    // disc's data, is refused: a new session written without its files
    // would hide them all, and one that carried the records as they are
    // would make a file read what the new session writes.
    jobs::EarlierSession earlier;
    Failure unread;
    // The earlier session is read only when a track is imported; its failure text is prefixed so
    // the message says that no session was made.
    if (imported && !jobs::readEarlierSession(call.function, device, imported, earlier, unread)) {
      unread.text = "the earlier files of the disc in " + shown +
                    " cannot be carried into a new session, so none is made: " + unread.text;
      return call.fail(unread);
    }
    // The new session's number follows the disc's sessions: a disc with 2 gets 3, and without a
    // name the volume is called SESSION03.
    const uint32_t start = discs::sessionStart(disc);
    const uint32_t number = static_cast<uint32_t>(disc.sessions.size() + 1);
    char fallback[16];
    std::snprintf(fallback, sizeof fallback, "SESSION%02u", number);
    const bool named = name && *name;
    const std::string given = named ? name : fallback;
    // The tk_newvol options of the disc's medium.
    uint32_t options = 0;
    // A CD keeps options 0; each other medium sets its own flag, plus its dual-layer flag when the
    // layout reports more than one layer.
    const bool dual = disc.layers > 1;
    switch (disc.medium) {
      case discs::Medium::CD:
        break;
      case discs::Medium::DVD:
        options = volume::kOptDvd | (dual ? uint32_t{volume::kOptDvdDual} : 0u);
        break;
      case discs::Medium::HDDVD:
        options = volume::kOptHdDvd | (dual ? uint32_t{volume::kOptHdDvdDual} : 0u);
        break;
      case discs::Medium::BD:
        options = volume::kOptBd | (dual ? uint32_t{volume::kOptBdDual} : 0u);
        break;
    }
    Failure f;
    // The size is the capacity left after the start sector, but at least 100: capacity 1000 with
    // start 950 gives 100, and capacity 5000 with start 1000 gives 4000.
    auto v = volume::createVolume(call.workingFolder, given,
                                  std::max<uint32_t>(disc.capacity - start, 100), options, f);
    if (!v)
      return call.fail(f);
    // The session number and append point are set before the track is made and before the volume
    // is saved.
    v->vol.session = static_cast<uint16_t>(number);
    v->vol.append = volume::AppendPoint{start, imported};
    // A data session on a disc whose file systems are ISO 9660 and UDF keeps
    // both: ISO 9660 alone would leave UDF readers the earlier session's
    // files, as if nothing had been added.
    const bool plainData = type == 0 || type == TK_TRACK_DATA || type == TK_TRACK_DATA_ISO9660;
    const bool keepsUdf = plainData && imported && earlier.udf;
    const int32_t trackType = keepsUdf    ? int32_t{TK_TRACK_DATA_ISO_UDF}
                              : type == 0 ? int32_t{TK_TRACK_DATA_ISO9660}
                                          : static_cast<int32_t>(type);
    uint32_t leftOut = 0;
    // Exactly one track is made; carryOverFiles fills it from the earlier tree, using the imported
    // track's start sector, and gives back how many entries it left out.
    const bool made = volume::newVirtualTrack(*v, call.gen.Base, 0, 0, trackType, 0, f);
    if (made && imported)
      leftOut = volume::carryOverFiles(v->vol.tracks.front(), *earlier.tree, earlier.files,
                                       disc.track(imported)->start);
    // Without a name of the user's the session keeps the label of the one
    // it continues: the disc is not renamed after the volume's file.
    if (made && !named && !earlier.label.empty()) {
      // The earlier label goes only into an empty VolumeIdentifier, and snprintf cuts it to the
      // field's size.
      TrackParams_t& p = v->vol.tracks.front().params;
      if (p.VolumeIdentifier[0] == '\0')
        std::snprintf(p.VolumeIdentifier, sizeof p.VolumeIdentifier, "%s", earlier.label.c_str());
    }
    // A failed track or save deletes the half-made volume's files; stays and kept are not
    // reported, only f.
    if (!made || !volume::saveVolume(*v, f)) {
      Failure kept;
      std::string stays;
      // The volume just made goes; one that cannot stays under its own name,
      // and the call's own failure is the one reported.
      (void)volume::deleteVolumeFiles(*v, stays, kept);
      return call.fail(f);
    }
    call.lines.push_back("Session " + std::to_string(number) + " of the disc in " + shown +
                         " starts at sector " + std::to_string(start) +
                         (imported ? ", taking over the files of track " + std::to_string(imported)
                                   : std::string()) +
                         (keepsUdf ? ", with its ISO 9660 and UDF file systems" : std::string()));
    if (leftOut)
      call.lines.push_back(std::to_string(leftOut) +
                           " entries of the earlier session (symbolic links, names a project "
                           "cannot hold) are not carried over");
    // The session volume is registered with the recorder's handle as its device.
    return registerVolume(call, std::move(v), device, "Session volume made");
  });
}

// Runs as a read-only call, so the close itself decides what is written; a line is added either
// way, and the call fails only when the save failed, while the registry forgets the volume once it
// is marked closed.
int tk_closevol(uint16_t mode, TKError_t* err, TKHandle volume) {
  TK_TRACE(TA(mode), TA(volume));
  int closed = readVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call) {
    Failure f;
    bool saved = volume::closeVolume(v, f);
    call.lines.push_back((saved ? "Volume saved: " : "Volume closed unsaved: ") +
                         v.file().string());
    return saved ? 1 : call.fail(f);
  });
  // A volume that could not be saved is closed all the same; its file on
  // disk is the last one saved.
  if (auto v = core().volumes().find(volume); v && v->closed)
    forget(volume);
  return closed;
}

// count always gets the total number of open volumes, even when capacity holds fewer: 5 open with
// a capacity of 3 copies 3 handles and sets count to 5; a capacity of 0 with no array asks for the
// count only.
int tk_openvolumes(uint16_t mode, TKError_t* err, TKHandle* handles, int capacity, int* count) {
  TK_TRACE(TA(mode), TA(capacity));
  if (!count || capacity < 0 || (capacity > 0 && !handles))
    return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                "the list of open volumes needs a count and room for its handles");
  const std::vector<TKHandle> open = core().volumes().handles();
  const std::size_t copied = std::min(open.size(), static_cast<std::size_t>(capacity));
  std::copy_n(open.begin(), copied, handles);
  *count = static_cast<int>(open.size());
  return 1;
}

// Files are deleted inside the volume call; stays, when not empty, is added as a line and passed
// to succeed, and the registry forgets the handle only when the call succeeded.
int tk_delvol(uint16_t mode, TKError_t* err, TKHandle volume, int reserved) {
  TK_TRACE(TA(mode), TA(volume), TA(reserved));
  int deleted = onVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call) {
    Failure f;
    std::string stays;
    if (!volume::deleteVolumeFiles(v, stays, f))
      return call.fail(f);
    if (!stays.empty())
      call.lines.push_back(stays);
    call.lines.push_back("Volume deleted: " + v.file().string());
    return succeed(err, stays);
  });
  if (deleted)
    forget(volume);
  return deleted;
}

// Verification goes through readVolume with the call's progress, so it counts as a call that
// changes nothing the volume file holds.
int tk_verifyvol(uint16_t mode, TKError_t* err, TKHandle volume) {
  TK_TRACE(TA(mode), TA(volume));
  return readVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call) {
    Failure f;
    return volume::verifyVolume(v, call.progress, f) ? 1 : call.fail(f);
  });
}

// Works by volume name, not handle: the file is found in the working folder, the open volume's
// tree is used when one is registered and can be entered, and otherwise the file is loaded; each
// name becomes a line "path (Joliet: name)".
int tk_shortenednames(uint16_t mode, TKError_t* err, const char* name, int track, char* buffer,
                      int size, uint32_t* count) {
  TK_TRACE(TA(mode), TA(name), TA(track), TA(size));
  std::filesystem::path file;
  std::shared_ptr<OpenVolume> open;
  const int found = core().run(__func__, err, [&](EngineState& s) {
    // A track of 0 means every track; a negative track, a missing buffer or count, or a size of 0
    // or less is refused.
    if (!buffer || size <= 0 || !count || track < 0)
      return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                  "the list of shortened names needs a buffer, a count and a track from 1 "
                  "(0 for every track)");
    std::string plain, why;
    if (!volume::volumeName(name ? name : "", plain, why))
      return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT, why);
    std::optional<fs::path> there = volume::VolumeFile::find(s.workingFolder, plain);
    if (!there)
      return fail(err, TK_CLASS_ENGINE, TK_ERR_VOLUME_NOT_FOUND,
                  "no volume " + plain + " in " + s.workingFolder.string());
    file = *there;
    if (TKHandle h = core().volumes().handleOf(file))
      open = core().volumes().find(h);
    return 1;
  });
  if (!found)
    return 0;
  // Outside the engine's lock: a call on the open volume may hold it.
  std::vector<volume::ShortenedName> names;
  // When enter fails, or no volume is open, the file on disk is read instead; the Leave guard
  // calls leave on every way out of this block.
  if (open && open->enter()) {
    struct Leave {
      OpenVolume& v;
      ~Leave() { v.leave(); }
    } leave{*open};
    names = volume::shortenedNames(open->vol);
  } else {
    volume::Volume vol;
    std::string error;
    if (!volume::VolumeFile::load(file, vol, error))
      return fail(err, TK_CLASS_ENGINE, TK_ERR_VOLUME_FILE, error);
    names = volume::shortenedNames(vol);
  }
  // The track filter runs after listing, so count reports only the names of the chosen track.
  if (track > 0)
    names.erase(std::remove_if(names.begin(), names.end(),
                               [track](const volume::ShortenedName& n) {
                                 return n.track != static_cast<std::size_t>(track);
                               }),
                names.end());
  *count = static_cast<uint32_t>(names.size());
  // Lines are added while the text stays below size, which leaves a byte for the terminator: with
  // size 10 and a first line of 12 characters the buffer gets an empty string while count still
  // tells how many names there are.
  std::string text;
  for (const volume::ShortenedName& n : names) {
    std::string line = n.path + " (Joliet: " + n.joliet + ")\n";
    if (text.size() + line.size() >= static_cast<std::size_t>(size))
      break;
    text += line;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return 1;
}

// Only a is used, through existingFrom; b to e are traced and nothing more. A missing or empty
// file name writes the images to the volume's own image folder.
int tk_physvol(uint16_t mode, TKError_t* err, TKHandle volume, const char* file, int a, int b,
               int c, int d, int e) {
  TK_TRACE(TA(mode), TA(volume), TA(file), TA(a), TA(b), TA(c), TA(d), TA(e));
  return onVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call) {
    const std::string folder = file && *file ? call.hostPath(file) : std::string();
    Failure f;
    if (!volume::convertVolume(v, folder, existingFrom(static_cast<uint32_t>(a)), call.progress, f))
      return call.fail(f);
    call.lines.push_back("Physical images written: " +
                         (folder.empty() ? volume::imageFolder(v).string() : folder));
    // The images the volume now names are kept with it.
    return volume::saveVolume(v, f) ? 1 : call.fail(f);
  });
}

// Each call ends only the first track with writeKind 1 that is still open, so a second call ends
// the next one; with none left the call fails.
int tk_endipw(uint16_t mode, TKError_t* err, TKHandle volume, int reserved) {
  TK_TRACE(TA(mode), TA(volume), TA(reserved));
  return onVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call) {
    for (volume::Track& t : v.vol.tracks) {
      if (t.writeKind != 1 || t.incrementalEnded)
        continue;
      t.incrementalEnded = true;
      call.lines.push_back("Incremental writing ended: " + v.file().string());
      return 1;
    }
    return call.fail(Failure{TK_CLASS_ENGINE, TK_ERR_NO_PACKET_TRACK,
                             "the volume has no open incrementally written track"});
  });
}

// The volume's parameter record is copied whole into the caller's.
int tk_getvolparms_ex(uint16_t mode, TKError_t* err, TKHandle volume, CurVolumeParamsEx_t* rec) {
  TK_TRACE(TA(mode), TA(volume), TA(rec));
  return readVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call) {
    if (!rec)
      return missingRecord(call);
    *rec = v.vol.params;
    return 1;
  });
}

// Goes through onVolume and storeVolumeParams rather than a plain copy, so the change is saved
// with the volume.
int tk_setvolparms_ex(uint16_t mode, TKError_t* err, TKHandle volume,
                      const CurVolumeParamsEx_t* rec) {
  TK_TRACE(TA(mode), TA(volume), TA(rec));
  return onVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call) {
    if (!rec)
      return missingRecord(call);
    volume::storeVolumeParams(v.vol, *rec);
    return 1;
  });
}

int tk_getvolinfo(uint16_t mode, TKError_t* err, TKHandle volume, CurVolumeInfo_t* info) {
  TK_TRACE(TA(mode), TA(volume), TA(info));
  return readVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call) {
    if (!info)
      return missingRecord(call);
    volume::fillVolumeInfo(v, *info);
    return 1;
  });
}

int tk_tdir(uint16_t mode, TKError_t* err, TKHandle volume, TKTDirInfo_t* rec) {
  TK_TRACE(TA(mode), TA(volume), TA(rec));
  return readVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call) {
    if (!rec)
      return missingRecord(call);
    volume::fillTrackDirectory(v.vol, *rec);
    return 1;
  });
}

// The CD-Text record is allocated on first use and overwritten whole by each later call.
int tk_addcdtext(uint16_t mode, TKError_t* err, TKHandle volume, const TKCDTextDiscInfo_t* rec) {
  TK_TRACE(TA(mode), TA(volume), TA(rec));
  return onVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call) {
    if (!rec)
      return missingRecord(call);
    if (!v.vol.cdText)
      v.vol.cdText = std::make_unique<TKCDTextDiscInfo_t>();
    std::memcpy(v.vol.cdText.get(), rec, sizeof *rec);
    return 1;
  });
}

// A volume without CD-Text gives an all-zero record rather than a failure.
int tk_getcdtext(uint16_t mode, TKError_t* err, TKHandle volume, TKCDTextDiscInfo_t* rec) {
  TK_TRACE(TA(mode), TA(volume), TA(rec));
  return readVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call) {
    if (!rec)
      return missingRecord(call);
    if (v.vol.cdText)
      std::memcpy(rec, v.vol.cdText.get(), sizeof *rec);
    else
      std::memset(rec, 0, sizeof *rec);
    return 1;
  });
}

}  // extern "C"
