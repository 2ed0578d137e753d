#!/usr/bin/env bash
# Checks the conventions of CONTRIBUTING.md that a machine can check:
#   - every C and C++ file is clang-formatted;
#   - every header of Guisrc declares its names in a namespace;
#   - Guisrc includes its own headers by their path from Guisrc/, in angle
#     brackets, never by a bare or relative name in quotes;
#   - the project document (Guisrc/project/model, its tests too) includes
#     of the window layer only its widget-free core (platform/ui/core) and
#     no Qt header;
#   - no planning note is left in the code;
#   - folders include only what CONTRIBUTING.md lets them, no two folders
#     include each other, and the engine keeps its include form
#     (scripts/check-includes.py); the document's row there refuses the
#     folders that hold windows.
# Prints each offence and exits 1 when there is any.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t sources < <(git ls-files -- '*.h' '*.hpp' '*.c' '*.cpp')
else
  mapfile -t sources < <(find . -path ./build\* -prune -o \( -name '*.h' -o -name '*.hpp' \
    -o -name '*.c' -o -name '*.cpp' \) -type f -print | sed 's|^\./||')
fi

failed=0
offence() {
  echo "$1" >&2
  failed=1
}

if ! clang-format --dry-run --Werror "${sources[@]}" 2>/tmp/keln-format.$$; then
  sed -n '1,40p' /tmp/keln-format.$$ >&2
  offence "Unformatted files: run clang-format -i on the files named above."
fi
rm -f /tmp/keln-format.$$

for file in "${sources[@]}"; do
  [[ "$file" == Guisrc/* ]] || continue
  if [[ "$file" == *.h ]] && ! grep -q '^namespace [a-z_:]* {' "$file"; then
    offence "$file: a header of Guisrc declares its names in a namespace"
  fi
  if grep -n '^#include "' "$file" >/dev/null; then
    offence "$file: $(grep -n '^#include "' "$file" | head -1): include Guisrc headers as <app/...>, <devices/...>"
  fi
done

# The document reaches windows only through its DocumentUI; a program of the
# model alone links no window library (its tests hold that at run time).
# Which folders it may include is its row in check-includes.py.
mapfile -t ui_core < <(ls platform/ui/core/include/kelnui)
for file in "${sources[@]}"; do
  [[ "$file" == Guisrc/project/model/* ]] || continue
  while IFS= read -r hit; do
    offence "$file:$hit: the project document includes no Qt header"
  done < <(grep -nE '^#include <Q' "$file")
  while IFS=: read -r number header; do
    header=${header#'#include <kelnui/'}
    header=${header%%>*}
    if [[ " ${ui_core[*]} " != *" $header "* ]]; then
      offence "$file:$number: <kelnui/$header> is a window header; the document may include the layer's core only (${ui_core[*]})"
    fi
  done < <(grep -n '^#include <kelnui/' "$file")
done

if grep -nE '(//|/\*).*\b(SEAM|XXX):|(//|/\*) *(TODO|FIXME)\b.*\bissue' "${sources[@]}" >&2; then
  offence "Planning notes in code (above): say why the code is as it is, or nothing."
fi

if ! python3 scripts/check-includes.py; then
  offence "Include directions (above): see CONTRIBUTING.md, Where code goes and Includes."
fi

if [[ $failed -ne 0 ]]; then
  exit 1
fi
echo "check-tree: formatting, namespaces, include form and directions, document includes: OK"
