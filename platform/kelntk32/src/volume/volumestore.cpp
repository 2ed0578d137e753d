#include "volume/volumestore.h"

#include "volume/names.h"
#include "volume/physical.h"
#include "volume/volumefile.h"

#include <kelnaw32/remover.h>
#include <kelnaw32/utf8.h>
#include <kelntk32/errors.h>

#include <algorithm>
#include <cctype>
#include <system_error>

namespace keln::tk::volume {

namespace fs = std::filesystem;

bool volumeName(const std::string& given, std::string& name, std::string& why) {
  name = given;
  if (name.size() >= 4) {
    std::string ext = name.substr(name.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".vol")
      name.resize(name.size() - 4);
  }
  if (name.empty() || name == "." || name == "..")
    return (why = "\"" + given + "\" is not a volume name", false);
  if (name.find('/') != std::string::npos)
    return (why = "\"" + given + "\" is a path, not a volume name", false);
  if (name.size() > kMaxVolumeName)
    return (why = "\"" + given + "\": a volume name holds at most 32 bytes", false);
  if (!keln::utf8Valid(name) || std::any_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
      }))
    return (why = "\"" + given + "\": a volume name is text without control characters", false);
  return true;
}

std::shared_ptr<OpenVolume> createVolume(const fs::path& folder, const std::string& given,
                                         uint32_t size, uint32_t options, Failure& f) {
  std::string name, why;
  if (!volumeName(given, name, why))
    return refuse(f, TK_ERR_INVALID_ARGUMENT, why), nullptr;
  std::error_code ec;
  if (!fs::is_directory(folder, ec))
    return refuse(f, TK_ERR_FOLDER_NOT_FOUND, "the working folder " + folder.string() + " is gone"),
           nullptr;
  if (auto existing = VolumeFile::find(folder, name))
    return refuse(f, TK_ERR_VOLUME_EXISTS, existing->string() + " is there already"), nullptr;
  auto v = std::make_shared<OpenVolume>(folder / (name + ".VOL"));
  v->vol.name = name;
  v->vol.options = options;
  v->vol.capacity = capacityFor(options, size);
  std::string error;
  if (!v->lockAgainstOthers(error))
    return refuse(f, TK_ERR_VOLUME_IN_USE, v->file().string() + ": " + error), nullptr;
  if (!VolumeFile::save(v->file(), v->vol, error, keln::Existing::Keep))
    return refuse(f, TK_ERR_FILE_IO, error), nullptr;
  v->noteFile();
  v->unsaved = false;
  return v;
}

std::shared_ptr<OpenVolume> openVolume(const fs::path& folder, const std::string& given,
                                       Failure& f) {
  std::string name, why;
  if (!volumeName(given, name, why))
    return refuse(f, TK_ERR_INVALID_ARGUMENT, why), nullptr;
  std::optional<fs::path> file = VolumeFile::find(folder, name);
  if (!file)
    return refuse(f, TK_ERR_VOLUME_NOT_FOUND, "no volume " + name + " in " + folder.string()),
           nullptr;
  auto v = std::make_shared<OpenVolume>(*file);
  std::string error;
  if (!v->lockAgainstOthers(error))
    return refuse(f, TK_ERR_VOLUME_IN_USE, file->string() + ": " + error), nullptr;
  if (!VolumeFile::load(*file, v->vol, error))
    return refuse(f, TK_ERR_VOLUME_FILE, error), nullptr;
  v->noteFile();
  v->unsaved = false;
  return v;
}

bool saveVolume(OpenVolume& v, Failure& f) {
  // What another program put at the volume file's name while the volume was
  // open is its own: it is not written over without a word.
  if (const std::string taken = v.fileTakenOver(); !taken.empty())
    return refuse(f, TK_ERR_FILE_IO,
                  v.file().string() + ": the volume is not saved, as " + taken +
                      " while the volume was open; move that away to save the volume there");
  std::string error;
  // The file there is the one this engine read or wrote; a name that was
  // freed meanwhile gets the volume anew, and keeps a file made there since.
  std::error_code ec;
  const keln::Existing existing =
      fs::exists(fs::symlink_status(v.file(), ec)) ? keln::Existing::Replace : keln::Existing::Keep;
  if (!VolumeFile::save(v.file(), v.vol, error, existing))
    return refuse(f, TK_ERR_FILE_IO, error);
  v.noteFile();
  v.unsaved = false;
  return true;
}

bool closeVolume(OpenVolume& v, Failure& f) {
  // An untouched volume's file already holds it, unless someone removed it.
  std::error_code ec;
  const bool current = !v.unsaved && fs::is_regular_file(v.file(), ec);
  if (!current && !saveVolume(v, f)) {
    f.text += "; the volume stays open and is saved again when it is closed or the engine stops";
    return false;
  }
  v.closed = true;
  v.releaseLock();
  return true;
}

bool deleteVolumeFile(const fs::path& file, std::string& stays, Failure& f) {
  stays.clear();
  const fs::path folder = file.parent_path();
  const keln::Removal gone = keln::removeFile(folder, file.filename());
  if (!gone)
    return refuse(f, TK_ERR_FILE_IO, gone.why());
  // Of the images' folder only what the conversions wrote there for this
  // volume goes: the user's own files there, a folder made for another
  // volume and renamed, a folder of the user's or a link under that name
  // stay.
  const std::string owner = file.stem().string();
  const keln::Removal images = keln::removeWritten(folder, owner + ".images", owner);
  if (!images)
    stays = images.why();
  return true;
}

bool deleteVolumeFiles(OpenVolume& v, std::string& stays, Failure& f) {
  if (!deleteVolumeFile(v.file(), stays, f))
    return false;
  v.closed = true;
  v.releaseLock();
  return true;
}

}  // namespace keln::tk::volume
