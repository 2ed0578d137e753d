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
#   - dialog, control and text ids are declared in the ids headers of their
#     concerns (*ids.h) and command ids in Guisrc/resource/commands.h, each
#     name once; no two dialog templates share an id, no UI text number has
#     two names, and every named UI text is in the English text table;
#   - UI texts are looked up by name, never by a bare number;
#   - folders include only what CONTRIBUTING.md lets them, no two folders
#     include each other, and the engine keeps its include form
#     (scripts/check-includes.py); the document's row there refuses the
#     folders that hold windows;
#   - files are written where the user chose or has files only through the
#     writer of the user's files, keln::UserFile (scripts/check-writers.py
#     lists the few files that write the program's own files otherwise),
#     and deleted only through the remover (keln::removeFile and
#     removeFolder); the program's own files only through the writer of the
#     program's own files (kelnaw32/ownfile.h, keln::AtomicFile), never by a
#     raw open for writing; the check's patterns pass their own self-test;
#   - files are read whole only through the one reader (keln::readWholeFile,
#     kelnaw32/wholefile.h: a regular file within a size limit);
#     scripts/check-readers.py lists the few that read pieces of a file
#     otherwise, and its patterns pass their own self-test;
#   - every function of the tree's headers whose result says whether it
#     worked is [[nodiscard]], but for the queries that
#     scripts/check-nodiscard.py lists;
#   - the rule that puts sources into unity batches passes its tests
#     (cmake/unity_batches_test.py).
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

# One clang-format a core, each over its share of the files.
if ! printf '%s\0' "${sources[@]}" | xargs -0 -n 100 -P "$(nproc)" \
    clang-format --dry-run --Werror 2>/tmp/keln-format.$$; then
  sed -n '1,40p' /tmp/keln-format.$$ >&2
  offence "Unformatted files: run clang-format -i on the files named above."
fi
rm -f /tmp/keln-format.$$

guisrc=()
guisrc_headers=()
for file in "${sources[@]}"; do
  if [[ "$file" == Guisrc/* ]]; then
    guisrc+=("$file")
    [[ "$file" == *.h ]] && guisrc_headers+=("$file")
  fi
done
while IFS= read -r file; do
  offence "$file: a header of Guisrc declares its names in a namespace"
done < <(grep -L '^namespace [a-z_:]* {' "${guisrc_headers[@]}")
declare -A quoted=()
while IFS=: read -r file number line; do
  [[ -n "${quoted[$file]:-}" ]] && continue
  quoted[$file]=1
  offence "$file: $number:$line: include Guisrc headers as <app/...>, <devices/...>"
done < <(grep -n '^#include "' "${guisrc[@]}")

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

# The program's numbers. Each ids header holds lines of the form
# "inline constexpr int NAME = NUMBER;".
mapfile -t id_headers < <(printf '%s\n' "${sources[@]}" | grep -E '^Guisrc/.*ids\.h$|^Guisrc/resource/commands\.h$')
if strays=$(grep -nE '^\s*(inline |static )?constexpr (int|unsigned) (ID[DCS]?|IDR)_[A-Z0-9_]+ =' \
    $(printf '%s\n' "${sources[@]}" | grep '^Guisrc/' | grep -vE 'ids\.h$|^Guisrc/resource/(commands|strings)\.h$')); then
  echo "$strays" >&2
  offence "Ids declared outside the ids headers (above): dialog, control and text ids go in the concern's *ids.h, command ids in Guisrc/resource/commands.h."
fi
id_table=$(awk 'match($0, /^inline constexpr (int|unsigned) [A-Z][A-Z0-9_]* = [0-9]+;/) {
    split(substr($0, RSTART, RLENGTH), w, /[ =;]+/); print FILENAME, w[4], w[5] }' "${id_headers[@]}")
if dups=$(awk '{ n[$2]++; f[$2] = f[$2] " " $1 } END { for (k in n) if (n[k] > 1) print k ":" f[k] }' <<<"$id_table") && [[ -n "$dups" ]]; then
  echo "$dups" >&2
  offence "Ids declared twice (above): a name is declared in one ids header only."
fi
for kind in IDD IDS; do
  if dups=$(awk -v kind="$kind" 'index($2, kind "_") == 1 { v[$3] = v[$3] " " $2 }
      END { for (k in v) if (split(v[k], a, " ") > 1) print k ":" v[k] }' <<<"$id_table") && [[ -n "$dups" ]]; then
    echo "$dups" >&2
    offence "$kind numbers with two names (above): a dialog template or UI text has one name."
  fi
done
if missing=$(awk 'NR == FNR { have[$1] = 1; next } index($2, "IDS_") == 1 && !($3 in have) { print $1 ": " $2 " = " $3 }' \
    <(grep -oE '^ *\{[0-9]+,' langmod/en/uitext_en.cpp | tr -dc '0-9\n') - <<<"$id_table") && [[ -n "$missing" ]]; then
  echo "$missing" >&2
  offence "Named UI texts missing from langmod/en/uitext_en.cpp (above)."
fi
if bare=$(grep -nE '\b(UiText|GetUIText|HelpText|textOr)\(\s*([^();]*\?\s*)?[0-9]' \
    $(printf '%s\n' "${sources[@]}" | grep '^Guisrc/')); then
  echo "$bare" >&2
  offence "UI texts looked up by a bare number (above): name the text in the concern's ids header."
fi
if ! python3 scripts/check-includes.py; then
  offence "Include directions (above): see CONTRIBUTING.md, Where code goes and Includes."
fi
if ! python3 scripts/check-writers.py --self-test; then
  offence "The writers' and removers' check misses or misreads the lines above."
fi
if ! python3 scripts/check-writers.py; then
  offence "Files written or deleted outside the writer of the user's files and the remover (above)."
fi
if ! python3 scripts/check-readers.py --self-test; then
  offence "The readers' check misses or misreads the lines above."
fi
if ! python3 scripts/check-readers.py; then
  offence "Files read whole outside the one reader (above)."
fi
if ! python3 scripts/check-nodiscard.py; then
  offence "Results that say whether an operation worked can be dropped (above): see scripts/check-nodiscard.py."
fi
if ! python3 scripts/check_nodiscard_test.py 2>/tmp/keln-nodiscard.$$; then
  cat /tmp/keln-nodiscard.$$ >&2
  offence "The [[nodiscard]] check fails its tests (above)."
fi
rm -f /tmp/keln-nodiscard.$$
# The rule that puts sources into unity batches (cmake/unity_batches.py).
if ! python3 cmake/unity_batches_test.py 2>/tmp/keln-unity.$$; then
  cat /tmp/keln-unity.$$ >&2
  offence "The unity batches' rule fails its tests (above): see CONTRIBUTING.md, Builds and tests."
fi
rm -f /tmp/keln-unity.$$

if [[ $failed -ne 0 ]]; then
  exit 1
fi
echo "check-tree: formatting, namespaces, include form and directions, ids, document includes, writers and removers, readers, results not dropped, unity batches: OK"
