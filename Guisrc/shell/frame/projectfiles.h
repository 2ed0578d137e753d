#pragma once
// Deleting project files: a chosen file is a project only when its name
// ends in ".vol" (in any case); its track-information file is the same name
// with ".wtt" (in any case). A file of another name is never deleted, and
// every file that stays is reported.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace shell {

// The volume name of a project file ("a.b.VOL" gives "a.b"); nothing for a
// file whose name does not end in ".vol".
std::optional<std::string> ProjectVolumeName(const std::filesystem::path& file);

// The track-information files that lie beside a project file.
std::vector<std::filesystem::path> TrackInfoFilesOf(const std::filesystem::path& volumeFile);

struct DeleteProjectsResult {
  std::vector<std::string> notDeleted;  // in the order they were met
  // What stayed beside a deleted project, in the engine's words: an image
  // folder holding files the program did not write there, say.
  std::vector<std::string> kept;
  bool cancelled = false;  // files after the cancel were left alone
};

// Deletes each project in turn: the volume through `deleteVolume` (true
// when it went; `kept` then says what stayed beside it, or is empty), then
// its track-information files. `cancelRequested` is asked before each
// project. A project whose volume stays keeps its track-information file.
DeleteProjectsResult DeleteProjectFiles(
    const std::vector<std::string>& files,
    const std::function<bool(const std::string& path, std::string& kept)>& deleteVolume,
    const std::function<bool()>& cancelRequested);

// The message that lists the files that could not be deleted.
std::string NotDeletedMessage(const std::vector<std::string>& files);

// What Delete Project tells the user at its end: the files that could not
// be deleted, then under `keptHeading` what stayed beside the projects
// deleted. Empty when there is nothing to tell.
std::string DeleteProjectsMessage(const DeleteProjectsResult& result,
                                  const std::string& keptHeading);

}  // namespace shell
