#pragma once
// The entries of the project bar's project-type list, in their order: the
// UI text of each (0: the literal) and the project type it stands for.
#include <cstdint>
#include <vector>

namespace shell {

struct ProjectTypeEntry {
  int textId;
  const char* literal;
  int32_t type;
};

const std::vector<ProjectTypeEntry>& ProjectTypeEntries();

// The label of the project button: "Close" while a project is open, else
// by the chosen project type.
int ProjectButtonTextId(bool projectOpen, int32_t projectType);

}  // namespace shell
