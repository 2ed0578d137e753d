#pragma once
// Names of the audio files the program makes from tracks and other audio
// files, and putting a finished one under its name without taking the name
// of a file the user already has.
#include <string>

namespace app {

// The title of an audio file: its name without folder and extension.
std::string AudioFileTitle(const std::string& file);

// "<folder>/<title>.<extension>", or with `unique` the first of that name
// and "<title>_000.<extension>", "<title>_001.<extension>", ... that names
// no existing file.
std::string UniqueWaveFileName(bool unique, const std::string& source, const std::string& extension,
                               const std::string& folder);

// Renames the finished file `from` to "<folder>/<name>" through the writer
// of the user's files: over a regular file of that name only when `replace`
// (the user's word), never over a link; otherwise to the first free
// name UniqueWaveFileName gives for `name`, in a step that never lands on a
// file that appeared meanwhile (the next free name is taken then). The path
// the file took, or empty with errno set; `from` stays then.
std::string RenameToFreeName(const std::string& from, const std::string& folder,
                             const std::string& name, bool replace);

}  // namespace app
