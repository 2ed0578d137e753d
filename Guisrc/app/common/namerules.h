#pragma once
// Rules for names the user types: project names and names of files made
// from texts (titles, artists, albums).
#include <string>
#include <string_view>

namespace app {

// The first character of the name that a project name refuses (\ " % & '
// * , . / : ; < > ? |), or '\0' when there is none.
char RefusedProjectNameChar(std::string_view name);

// "The character '%c' is not allowed in a KELN project name." for `refused`.
std::string ProjectNameMessage(char refused);

// Replaces each character that a file name cannot hold (/ \ : * ? " < > |)
// by an underscore; everything else, blanks and hyphens included, stays.
void MakeValidFileName(std::string& name);

}  // namespace app
