// Entry points: the tape unit. One unit is open at a time, so the calls take
// no handle; tk_inittape opens the unit at the tape defaults' bus and target.
// A unit's tapes are files of the engine's state, tapes/<device id>/tapeNN.dat,
// holding what was written to them (tape/tapemedium.h). Interface kind 0 in
// the defaults names the null device instead: a DDP writer that needs no
// tape unit and offers every DDP variant, file strategy, sector size and
// blocking factor.

#include "core/calltrace.h"
#include "core/enginecore.h"
#include "core/errorrecord.h"
#include "core/recordcalls.h"
#include "core/textfield.h"
#include "jobs/tapejobs.h"
#include "jobs/tracklists.h"
#include "world/tapeparams.h"

#include <kelntk32/engine.h>

#include <system_error>

using namespace keln::tk;
namespace fs = std::filesystem;

namespace {

// Opens, describes and closes the single tape unit kept in EngineState::tape, and starts the tape
// jobs that write volumes, images and discs to it or read its files back. tk_inittape has to
// succeed first: tk_exittape, tk_tapeunitinfo and the parameter calls here check s.tape.open and
// fail through tapeClosed otherwise. The open record holds either the device id of a unit found by
// bus and target or the nullDevice flag, and openTapeText, tk_tapeunitinfo and tk_exittape branch
// on that flag. Parameters are copied from the tape defaults at open, and later edits change only
// that copy, which tk_exittape discards.
EngineCore& core() {
  return EngineCore::instance();
}

// Every call here that needs an open unit fails the same way, with TK_ERR_TAPE_CLOSED and the
// caller's name at the start of the text.
int tapeClosed(TKError_t* err, const char* function) {
  return fail(err, TK_CLASS_ENGINE, TK_ERR_TAPE_CLOSED,
              format("%s: no tape unit is open", function));
}

// What the null device reports: DDP 1 and 2 with gaps and pauses for every
// track mode and the four file strategies; every sector size and blocking
// factor.
constexpr uint32_t kNullCapabilities = 0x00F700F7;
constexpr uint32_t kNullSectorSizes = 0x00BB00BB;
constexpr uint32_t kNullBlockFactors = 0x00FF00FF;
// When the tape defaults carry this interface kind, tk_inittape opens the null device instead of
// looking for a unit on a bus.
constexpr uint16_t kNullInterfaceKind = 0;
// This vendor and product are what tk_tapeunitinfo reports for the null device, and openTapeText
// joins them with a space to name it in texts.
constexpr const char* kNullVendor = "KELN";
constexpr const char* kNullProduct = "DDP Writer";

// The open unit as texts name it: the null device by the model it reports.
std::string openTapeText(const EngineState& s) {
  if (s.tape.nullDevice)
    return std::string(kNullVendor) + " " + kNullProduct;
  const Device* unit = s.world.findDevice(s.tape.deviceId);
  // A device id that is no longer in the world falls back to a generic name instead of failing, so
  // messages can still be built.
  return unit ? deviceText(*unit) : std::string("the tape unit");
}

const Device* tapeAt(const World& world, uint8_t bus, uint8_t target) {
  // Returns the first tape-kind device whose bus and target match, or nullptr when none does. The
  // logical unit number is not compared, so if two tapes share a bus and target, only the earlier
  // one in world.devices is found.
  for (const Device& d : world.devices)
    if (d.kind == kKindTape && d.address.bus == bus && d.address.target == target)
      return &d;
  return nullptr;
}

}  // namespace

extern "C" {

int tk_inittape(uint16_t mode, TKError_t* err, int reserved) {
  TK_TRACE(TA(mode), TA(reserved));
  return core().run(__func__, err, [&](EngineState& s) {
    // A second open is refused while either kind of unit is open, so tk_exittape has to come
    // first.
    if (s.tape.open)
      return fail(err, TK_CLASS_ENGINE, TK_ERR_TAPE_OPEN,
                  format("tk_inittape: the tape unit %s is already open", openTapeText(s).c_str()));
    // The null device needs no lookup, fault check or folder. It is marked open with the defaults
    // copied and no deviceId set.
    if (s.tapeDefaults.interface.InterfaceKind == kNullInterfaceKind) {
      s.tape.open = true;
      s.tape.nullDevice = true;
      s.tape.params = s.tapeDefaults;
      s.lines.push_back("Tape unit opened: " + openTapeText(s));
      return 1;
    }
    const uint8_t bus = s.tapeDefaults.interface.BusID;
    const uint8_t target = s.tapeDefaults.interface.TargetID;
    const Device* unit = tapeAt(s.world, bus, target);
    if (!unit)
      return fail(err, TK_CLASS_ENGINE, TK_ERR_TAPE_NOT_FOUND,
                  format("tk_inittape: there is no tape unit at bus %u, target %u",
                         static_cast<unsigned>(bus), static_cast<unsigned>(target)));
    // Injected Open faults are checked only after the unit has been found, so a missing unit
    // reports not-found rather than the fault.
    if (const Fault* f = s.fireFault(FaultOp::Open, unit->id))
      return fail(err, f->errorClass, f->code, format("tk_inittape: %s", f->text.c_str()));
    // Each unit keeps its tape files in its own folder under the state folder, named by device id.
    // create_directories reports no error when the folder already exists, so reopening a unit
    // reuses what it held before.
    const fs::path folder = s.stateFolder / "tapes" / unit->id;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
      return fail(err, TK_CLASS_ENGINE, TK_ERR_STATE_FOLDER,
                  format("tk_inittape: the tape folder %s cannot be made: %s", folder.c_str(),
                         ec.message().c_str()));
    // The record is filled only after every check above has passed, so any failure leaves the unit
    // closed.
    s.tape.open = true;
    s.tape.deviceId = unit->id;
    // The parameters are a copy of the defaults taken now. tk_settapeparms changes only this copy,
    // and tk_exittape discards it.
    s.tape.params = s.tapeDefaults;
    s.lines.push_back(format("Tape unit opened: %s at %u:%u:%u", deviceText(*unit).c_str(),
                             static_cast<unsigned>(bus), static_cast<unsigned>(target),
                             static_cast<unsigned>(unit->address.lun)));
    return 1;
  });
}

int tk_exittape(uint16_t mode, TKError_t* err) {
  TK_TRACE(TA(mode));
  return core().run(__func__, err, [&](EngineState& s) {
    if (!s.tape.open)
      return tapeClosed(err, "tk_exittape");
    // Only a real unit is checked for a running job on its device id; the null device always
    // closes at once.
    if (!s.tape.nullDevice && core().jobs().busy(s.tape.deviceId))
      return fail(
          err, TK_CLASS_ENGINE, TK_ERR_DEVICE_BUSY,
          format("tk_exittape: the tape unit %s is busy with a job", openTapeText(s).c_str()));
    // The message is pushed before the reset because openTapeText reads the record that the next
    // line clears.
    s.lines.push_back("Tape unit closed: " + openTapeText(s));
    // Replacing the record with a default OpenTape resets open, nullDevice, deviceId and params
    // together, so the next tk_inittape starts again from the defaults.
    s.tape = OpenTape{};
    return 1;
  });
}

int tk_tapeunitinfo(uint16_t mode, TKError_t* err, TapeUnitInfo_t* info) {
  TK_TRACE(TA(mode), TA(info));
  return core().run(__func__, err, [&](EngineState& s) {
    if (!s.tape.open)
      return tapeClosed(err, "tk_tapeunitinfo");
    if (!info)
      return missingRecord(err, "tk_tapeunitinfo");
    // The null device has no entry in the world, so its details come from the constants. Revision
    // stays as the zeroed record leaves it.
    if (s.tape.nullDevice) {
      *info = TapeUnitInfo_t{};
      copyField(info->Vendor, kNullVendor);
      copyField(info->Product, kNullProduct);
      info->CapabilityFlags = kNullCapabilities;
      info->SectorSizeFlags = kNullSectorSizes;
      info->BlockFactorFlags = kNullBlockFactors;
      return 1;
    }
    // A real unit's strings and flags come from its world entry, but only after any injected Info
    // fault has had the chance to fail the call.
    const Device* unit = s.world.findDevice(s.tape.deviceId);
    if (const Fault* f = s.fireFault(FaultOp::Info, unit->id))
      return fail(err, f->errorClass, f->code, format("tk_tapeunitinfo: %s", f->text.c_str()));
    *info = TapeUnitInfo_t{};
    copyField(info->Vendor, unit->vendor);
    copyField(info->Product, unit->product);
    copyField(info->Revision, unit->revision);
    info->CapabilityFlags = unit->tape.capabilityFlags;
    info->SectorSizeFlags = unit->tape.sectorSizeFlags;
    info->BlockFactorFlags = unit->tape.blockFactorFlags;
    return 1;
  });
}

int tk_gettapeparms(uint16_t mode, TKError_t* err, TKTapeParams_t* rec) {
  TK_TRACE(TA(mode), TA(rec));
  return readRecord(__func__, err, rec, [&](EngineState& s, TKTapeParams_t& r) {
    if (!s.tape.open)
      return tapeClosed(err, "tk_gettapeparms");
    // This reads the open unit's working copy, not the defaults, so it shows any changes
    // tk_settapeparms has made since the unit was opened.
    readTapeParams(s.tape.params, r);
    return 1;
  });
}

int tk_settapeparms(uint16_t mode, TKError_t* err, const TKTapeParams_t* rec) {
  TK_TRACE(TA(mode), TA(rec));
  return writeRecord(__func__, err, rec, [&](EngineState& s, const TKTapeParams_t& r) {
    if (!s.tape.open)
      return tapeClosed(err, "tk_settapeparms");
    writeTapeParams(r, s.tape.params);
    return 1;
  });
}

int tk_writetape_handle(uint16_t mode, TKError_t* err, TKHandle volume) {
  TK_TRACE(TA(mode), TA(volume));
  // A zero handle is refused inside core().run, so the refusal goes through the engine's usual
  // error path like any other failure.
  if (!volume)
    return core().run(__func__, err, [&](EngineState&) {
      return fail(err, TK_CLASS_ENGINE, TK_ERR_BAD_HANDLE,
                  "tk_writetape_handle: needs an open volume: none was given");
    });
  // Both write-from-volume entry points share one job: this one passes the handle with an empty
  // name, and tk_writetape_vol passes a name with a zero handle.
  return jobs::writeTapeFromVolume(__func__, err, "", volume);
}

int tk_writetape_vol(uint16_t mode, TKError_t* err, const char* name) {
  TK_TRACE(TA(mode), TA(name));
  return jobs::writeTapeFromVolume(__func__, err, name ? name : "", 0);
}

int tk_writetape_ext(uint16_t mode, TKError_t* err, const char* file, uint16_t kind) {
  TK_TRACE(TA(mode), TA(file), TA(kind));
  // A null file name becomes the empty string, and no description flags are passed.
  return jobs::writeTapeFromImage(__func__, err, file ? file : "", kind, std::nullopt);
}

int tk_writetape_descr(uint16_t mode, TKError_t* err, TKCDDescr_t* descr) {
  TK_TRACE(TA(mode), TA(descr));
  // describedFile yields the track-list file behind the record only when the record is one of the
  // engine's descriptions. Otherwise the call is refused before any job starts.
  const std::optional<fs::path> sheet = jobs::describedFile(descr);
  if (!sheet)
    return core().run(__func__, err, [&](EngineState&) {
      return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                  "tk_writetape_descr: the record is not a track-list description of the "
                  "engine's");
    });
  return jobs::writeTapeFromImage(__func__, err, sheet->string(), 12, uint32_t{descr->DescrFlags});
}

int tk_cdtotape(uint16_t mode, TKError_t* err, int fromDrive, const char* name, int rwSubcode,
                TKHandle source) {
  TK_TRACE(TA(mode), TA(fromDrive), TA(name), TA(rwSubcode), TA(source));
  // 0 reads the disc through a folder made under `name`, 1 directly.
  return jobs::writeTapeFromDisc(__func__, err, source, fromDrive == 0, name ? name : "",
                                 rwSubcode);
}

int tk_readtape(uint16_t mode, TKError_t* err, const char* folder) {
  TK_TRACE(TA(mode), TA(folder));
  // A default TapeRestore has no list of files, unlike the one in tk_restoretape, whose list is
  // always present.
  tape::TapeRestore restore;
  return jobs::readTapeJob(__func__, err, folder ? folder : "", restore);
}

int tk_tapefiles(uint16_t mode, TKError_t* err, TKTapeFile_t* files, int capacity, int* count) {
  TK_TRACE(TA(mode), TA(files), TA(capacity), TA(count));
  // count is required. A capacity of 0 with a null files pointer is allowed, so a caller can ask
  // for the number of files alone.
  if (!count || capacity < 0 || (capacity > 0 && !files))
    return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                "tk_tapefiles: a count and room for the files are needed");
  std::vector<tape::TapeFileInfo> listed;
  // On failure, neither files nor count is written.
  if (!jobs::listTapeJob(__func__, err, listed))
    return 0;
  // At most capacity records are filled, but count receives the full number listed. For example,
  // with capacity 2 and five files, two records are written and count is 5, so the caller can call
  // again with more room.
  for (std::size_t i = 0; i < listed.size() && i < static_cast<std::size_t>(capacity); ++i) {
    files[i] = TKTapeFile_t{};
    copyField(files[i].Path, listed[i].relative().generic_string());
    files[i].Bytes = listed[i].bytes;
    files[i].Tape = listed[i].tape;
  }
  *count = static_cast<int>(listed.size());
  return 1;
}

int tk_restoretape(uint16_t mode, TKError_t* err, const char* folder, TKTapeFile_t* files,
                   int count) {
  TK_TRACE(TA(mode), TA(folder), TA(files), TA(count));
  // files may be null only when count is 0.
  if (count < 0 || (count > 0 && !files))
    return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                "tk_restoretape: the list of the tapes' files is needed");
  tape::TapeRestore restore;
  // listed is made present even when it is empty (count 0), which sets this restore apart from
  // tk_readtape's, where listed is left unset.
  restore.listed.emplace();
  auto placeOf = [](TKTapeFile_t& file) {
    // tidyField edits the caller's Path in place. The same tidied path is used both to build the
    // sets and later to match the restored files.
    tidyField(file.Path);
    return fs::path(file.Path);
  };
  for (int i = 0; i < count; ++i) {
    const fs::path place = placeOf(files[i]);
    restore.listed->insert(place);
    // Files marked Replace go into agreed as well as into listed.
    if (files[i].Replace)
      restore.agreed.insert(place);
    // Restored is cleared before the job, so a file that is not restored reports 0.
    files[i].Restored = 0;
  }
  const int result = jobs::readTapeJob(__func__, err, folder ? folder : "", restore);
  // Each caller's file is compared with every restored path. This marking also runs when the job
  // fails, using whatever the job put in restored.
  for (int i = 0; i < count; ++i)
    for (const fs::path& done : restore.restored)
      if (done == placeOf(files[i]))
        files[i].Restored = 1;
  return result;
}

}  // extern "C"
