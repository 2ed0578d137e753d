// Entry points: the tracks of a volume, their information, parameters, file
// systems, boot image and conversion.

#include "api/volumecalls.h"
#include "core/freememory.h"
#include "core/userfiles.h"
#include "volume/physical.h"
#include "volume/trackops.h"
#include "volume/treeops.h"
#include "volume/verify.h"

using namespace keln::tk;
using namespace keln::tk::api;

namespace {

volume::HostScanOptions scanOptions() {
  return {};
}

}  // namespace

extern "C" {

int tk_newtrk(uint16_t mode, TKError_t* err, TKHandle volume, int writeKind, uint32_t flags,
              TKTrackType type, uint16_t count, TKHandle device) {
  TK_TRACE(TA(mode), TA(volume), TA(writeKind), TA(flags), TA(type), TA(count), TA(device));
  return onVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call) {
    // The device handle is checked before the track is made, so a handle that deviceOrNone refuses
    // stops the call with the volume unchanged.
    if (!deviceOrNone(call, device))
      return 0;
    Failure f;
    if (!volume::newVirtualTrack(v, call.gen.Base, writeKind, flags, type, count, f))
      return call.fail(f);
    // A zero handle keeps the volume's current device. A nonzero handle replaces it only once the
    // track exists.
    if (device)
      v.device = device;
    return 1;
  });
}

int tk_newtrkext(uint16_t mode, TKError_t* err, TKHandle volume, const char* name, TKTrackType type,
                 int a, uint16_t b, uint16_t unit, int c, uint16_t d, const uint32_t* range,
                 int pregap, int e, uint64_t length, uint64_t offset, const char* extra) {
  TK_TRACE(TA(mode), TA(volume), TA(name), TA(type), TA(a), TA(b), TA(unit), TA(c), TA(d),
           TA(range), TA(pregap), TA(e), TA(length), TA(offset), TA(extra));
  return onVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call) {
    // The image file name is required. Like every host name in these calls, it is resolved through
    // call.hostPath.
    if (!needText(call, name, "the image file name"))
      return 0;
    volume::ExternalImage spec;
    spec.file = call.hostPath(name);
    spec.sectorSize = unit;
    spec.count = b;
    spec.imageMode = d;
    // When range is given, its first entry is the pregap and the pregap argument is ignored.
    // Otherwise a negative pregap counts as 0: -150 gives 0, and 150 gives 150.
    spec.pregap = range ? range[0] : static_cast<uint32_t>(pregap < 0 ? 0 : pregap);
    spec.offset = offset;
    spec.length = length;
    Failure f;
    return volume::newExternalTrack(v, call.gen.Base, type, spec, f) ? 1 : call.fail(f);
  });
}

int tk_seltrk(uint16_t mode, TKError_t* err, TKHandle volume, uint16_t track, int reserved) {
  TK_TRACE(TA(mode), TA(volume), TA(track), TA(reserved));
  // Selection is held in the open volume, not in the volume file, which is why it runs under
  // readVolume. Later track calls act on it.
  return readVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call) {
    Failure f;
    return volume::selectTrack(v, track, f) ? 1 : call.fail(f);
  });
}

int tk_deltrk(uint16_t mode, TKError_t* err, TKHandle volume, uint16_t track, int flag) {
  TK_TRACE(TA(mode), TA(volume), TA(track), TA(flag));
  return onVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call) {
    Failure f;
    std::string left;
    // deleteTrack may leave a note in left, which is passed on to the caller's lines only when it
    // is not empty.
    if (!volume::deleteTrack(v, track, f, left))
      return call.fail(f);
    if (!left.empty())
      call.lines.push_back(left);
    return 1;
  });
}

int tk_verifytrk(uint16_t mode, TKError_t* err, TKHandle volume) {
  TK_TRACE(TA(mode), TA(volume));
  return readVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call) {
    Failure f;
    // This verifies the track in v.current and reports through the call's progress.
    return volume::verifyTrack(v, v.current, call.progress, f) ? 1 : call.fail(f);
  });
}

int tk_phystrk(uint16_t mode, TKError_t* err, TKHandle volume, const char* file, int a, uint16_t b,
               uint16_t c, uint16_t d, int e, int f) {
  TK_TRACE(TA(mode), TA(volume), TA(file), TA(a), TA(b), TA(c), TA(d), TA(e), TA(f));
  return onVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call) {
    Failure fail;
    volume::Track* t = nullptr;
    // Conversion needs a selected track. t is kept so the message can name the image file that
    // convertTrack recorded on it.
    if (!volume::selectedTrack(v, t, fail))
      return call.fail(fail);
    // A null or empty file name gives an empty target.
    const std::string target = file && *file ? call.hostPath(file) : std::string();
    const bool converted = volume::convertTrack(
        v, v.current, target, existingFrom(static_cast<uint32_t>(a)), call.progress, fail);
    // The image's plan of every file is gone now, written or not.
    returnFreeMemory();
    if (!converted)
      return call.fail(fail);
    // The track's recorded physical image takes precedence over the requested target in the
    // message, which matters when the target was empty.
    call.lines.push_back("Physical image written: " +
                         (t->physicalImage.empty() ? target : t->physicalImage));
    return 1;
  });
}

int tk_gettrackparms(uint16_t mode, TKError_t* err, TKHandle volume, TrackParams_t* rec) {
  TK_TRACE(TA(mode), TA(volume), TA(rec));
  return readVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call) {
    // A null record is refused before the selected track is looked up.
    if (!rec)
      return missingRecord(call);
    Failure f;
    volume::Track* t = nullptr;
    // The selected track's whole parameter record is copied out, in the same record type that
    // tk_settrackparms takes back.
    if (!volume::selectedTrack(v, t, f))
      return call.fail(f);
    *rec = t->params;
    return 1;
  });
}

int tk_settrackparms(uint16_t mode, TKError_t* err, TKHandle volume, const TrackParams_t* rec) {
  TK_TRACE(TA(mode), TA(volume), TA(rec));
  return onVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call) {
    if (!rec)
      return missingRecord(call);
    Failure f;
    // All checks on the new parameters happen in setTrackParams; this call only rejects a null
    // record.
    return volume::setTrackParams(v, *rec, f) ? 1 : call.fail(f);
  });
}

int tk_gettrackinfo(uint16_t mode, TKError_t* err, TKHandle volume, CurTrackInfo_t* info) {
  TK_TRACE(TA(mode), TA(volume), TA(info));
  return readVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call) {
    if (!info)
      return missingRecord(call);
    Failure f;
    volume::Track* t = nullptr;
    if (!volume::selectedTrack(v, t, f))
      return call.fail(f);
    volume::fillTrackInfo(v, *t, *info);
    return 1;
  });
}

int tk_importvideots(uint16_t mode, TKError_t* err, TKHandle volume, const char* folder) {
  TK_TRACE(TA(mode), TA(volume), TA(folder));
  return onVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call) {
    if (!needText(call, folder, "the VIDEO_TS folder"))
      return 0;
    Failure f;
    // true marks a VIDEO_TS import. The folder limit comes from the volume's general settings, and
    // texts produced by the import go to call.lines.
    return volume::importTsFolder(v, call.hostPath(folder), true, scanOptions(),
                                  call.gen.Base.MaxNrDirsInVolume, call.lines, f)
               ? 1
               : call.fail(f);
  });
}

int tk_importaudiots(uint16_t mode, TKError_t* err, TKHandle volume, const char* folder) {
  TK_TRACE(TA(mode), TA(volume), TA(folder));
  return onVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call) {
    if (!needText(call, folder, "the AUDIO_TS folder"))
      return 0;
    Failure f;
    // This is the same import as tk_importvideots, with false for an AUDIO_TS folder.
    return volume::importTsFolder(v, call.hostPath(folder), false, scanOptions(),
                                  call.gen.Base.MaxNrDirsInVolume, call.lines, f)
               ? 1
               : call.fail(f);
  });
}

int tk_checkimportts(uint16_t mode, TKError_t* err, TKHandle volume, const char* folder,
                     int video) {
  TK_TRACE(TA(mode), TA(volume), TA(folder), TA(video));
  return readVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call) {
    // video chooses which folder the texts name and which kind checkTsFolder checks. Any nonzero
    // value means VIDEO_TS.
    if (!needText(call, folder, video ? "the VIDEO_TS folder" : "the AUDIO_TS folder"))
      return 0;
    Failure f;
    // It runs under readVolume: the folder is checked against the volume without being imported.
    return volume::checkTsFolder(v, call.hostPath(folder), video != 0, scanOptions(), f)
               ? 1
               : call.fail(f);
  });
}

int tk_importbootimage(uint16_t mode, TKError_t* err, TKHandle volume, const char* file,
                       TKBootCDMediaType_t mediaType) {
  TK_TRACE(TA(mode), TA(volume), TA(file), TA(mediaType));
  return onVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call) {
    if (!needText(call, file, "the boot image file name"))
      return 0;
    Failure f;
    return volume::importBootImage(v, call.hostPath(file), mediaType, f) ? 1 : call.fail(f);
  });
}

int tk_setactivefilesystems(TKError_t* err, TKHandle volume, int a, int b, int c) {
  TK_TRACE(TA(volume), TA(a), TA(b), TA(c));
  return onVolume(__func__, err, volume, [&](OpenVolume& v, VolumeCall& call) {
    Failure f;
    // The three values go to setActiveFileSystems unchanged, and a failure there is reported
    // through call.fail.
    return volume::setActiveFileSystems(v, a, b, c, f) ? 1 : call.fail(f);
  });
}

}  // extern "C"
