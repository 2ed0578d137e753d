#pragma once
// Volumes on disk: making a new volume file, opening one, saving it when it
// is closed, and deleting it with its images.

#include "core/errorrecord.h"
#include "volume/openvolume.h"

#include <filesystem>
#include <memory>
#include <string>

namespace keln::tk::volume {

// The volume name of a name given to tk_newvol or tk_openvol: a last
// extension ".VOL" (any case) is dropped. False with `why` for a name that
// cannot name a volume (empty, a path, longer than 32 bytes, control
// characters).
[[nodiscard]] bool volumeName(const std::string& given, std::string& name, std::string& why);

// Makes "NAME.VOL" in `folder` and opens it; fails when a volume of that
// name is there (in any case of the extension).
std::shared_ptr<OpenVolume> createVolume(const std::filesystem::path& folder,
                                         const std::string& name, uint32_t size, uint32_t options,
                                         Failure& f);
// Opens the volume `name` of `folder`; a damaged, truncated or foreign file
// is refused and nothing of it is kept.
std::shared_ptr<OpenVolume> openVolume(const std::filesystem::path& folder, const std::string& name,
                                       Failure& f);
// Saves the volume whole; the file on disk stays as it was when that fails.
[[nodiscard]] bool saveVolume(OpenVolume& v, Failure& f);
// Saves and gives the volume up (and its lock against other processes); a
// volume unchanged since it was last saved or opened is not written again.
// A volume that cannot be saved stays open, so nothing of it is lost: the
// call fails and the next close, or the engine's stop, saves it again.
[[nodiscard]] bool closeVolume(OpenVolume& v, Failure& f);
// Removes the volume file `file` and then, from the image folder of its
// conversions, what they recorded writing there for this volume, and the
// folder once nothing else is left. A link at the file's name is refused
// and nothing is removed. An image folder that stays (it holds what the
// engine did not write there for this volume, was made for another volume,
// or is no folder the engine made) leaves `stays` saying which and why;
// else `stays` is empty.
[[nodiscard]] bool deleteVolumeFile(const std::filesystem::path& file, std::string& stays,
                                    Failure& f);
// The same for an open volume, which is then closed.
[[nodiscard]] bool deleteVolumeFiles(OpenVolume& v, std::string& stays, Failure& f);

}  // namespace keln::tk::volume
