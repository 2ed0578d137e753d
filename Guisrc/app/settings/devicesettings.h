#pragma once
// Device sections of the settings file: the interface keys shared by every
// device kind, each recorder's own section, and the hard disk.
//
// The loads fill a caller's record from the keys, each with its default when
// missing; the saves write the same keys and save the file. Both return
// false for a null record. A record whose Interface (or MediumChanger)
// pointer is null has that block left alone, and the call returns false to
// say so; the rest of the record is still loaded or saved. A save also
// returns false for a refused value or a failed save (see the profile's
// errorText()).

#include <kelntk32/records.h>
#include <win/profilefile.h>

#include <string>

namespace app {

// The section of a recorder: "Recording_" and its name, cleaned of what
// would break a section header ("]" and control characters).
std::string RecorderSectionName(const char* deviceName);

// The interface keys in `section`, the kind under `kindKey` (CDRInterface,
// TapeInterface or DiskInterface). The three path texts default to what the
// record holds. AspiDLLName is kept for the settings dialogs only: nothing
// loads a library because of it.
[[nodiscard]] bool LoadInterfaceParams(const keln::win::ProfileFile& profile, const char* section,
                                       SCSIParams_t* params, const char* kindKey);
// Writes the kind and the buffer and address keys, never the three path
// texts, which are only read.
[[nodiscard]] bool SaveInterfaceParams(keln::win::ProfileFile& profile, const char* section,
                                       const SCSIParams_t* params, const char* kindKey);

// The recorder's section (interface first, then its own keys), Generic/
// MSBAudio and the medium-changer keys of section Recording, which all
// recorders share. The HD DVD and Blu-ray speeds and multisession flags
// and the number of copies have no keys and are left as they are.
[[nodiscard]] bool LoadRecorderParams(const keln::win::ProfileFile& profile, const char* deviceName,
                                      RecParamsEx_t* params);
[[nodiscard]] bool SaveRecorderParams(keln::win::ProfileFile& profile, const char* deviceName,
                                      const RecParamsEx_t* params);

// Section HardDisk, kind key DiskInterface.
[[nodiscard]] bool LoadDiskParams(const keln::win::ProfileFile& profile, SCSIParams_t* params);
[[nodiscard]] bool SaveDiskParams(keln::win::ProfileFile& profile, const SCSIParams_t* params);

// The interface keys without saving the file; for the section writers that
// save once at their end.
[[nodiscard]] bool PutInterfaceKeys(keln::win::ProfileFile& profile, const char* section,
                                    const SCSIParams_t& params, const char* kindKey);

}  // namespace app
