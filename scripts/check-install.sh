#!/usr/bin/env bash
# Checks what users get: installs the release build into a temporary prefix,
# validates the desktop entries and the AppStream data, starts the installed
# program headless on an empty batch, then builds the Debian package and
# runs lintian on it (its remaining warnings are printed, errors fail).
#   scripts/check-install.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
./scripts/install-deps.sh
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

cmake --preset release >/dev/null
cmake --build --preset release --target keln_installables
prefix="$scratch/prefix"
cmake --install build-release --prefix "$prefix" >/dev/null

echo "== desktop entries"
desktop-file-validate "$prefix"/share/applications/*.desktop
echo "== AppStream data"
appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml
echo "== MIME package"
mkdir -p "$scratch/mime/packages"
cp "$prefix"/share/mime/packages/keln.xml "$scratch/mime/packages/"
XDG_DATA_DIRS="$scratch" update-mime-database "$scratch/mime"
grep -q '^application/x-keln-vol:\*\.vol$' "$scratch/mime/globs"
echo "== licence"
# The program links GPL-2+ libraries: the package and its catalogue entry
# say it is distributed under GPL-2+, and the source carries the text.
grep -q '^License: GPL-2+$' "$prefix/share/doc/keln/copyright"
grep -q '<project_license>GPL-2.0-or-later</project_license>' \
  "$prefix"/share/metainfo/*.metainfo.xml
grep -q 'GNU GENERAL PUBLIC LICENSE' COPYING && grep -q 'Version 2, June 1991' COPYING

echo "== the installed program, headless, on an empty batch"
# Its own home, settings, engine state and no real drives: nothing of this
# machine's user is read or changed.
home="$scratch/home"
mkdir -p "$home" "$scratch/runtime" "$scratch/engine" "$scratch/tmp"
chmod 700 "$scratch/runtime"
: >"$scratch/empty.kbf"
# A build tree's libraries must not be what the installed copy finds.
unset LD_LIBRARY_PATH
if ldd "$prefix/lib/keln/keln" | grep -q "$PWD/build"; then
  echo "check-install: the installed program loads libraries from the build tree" >&2
  exit 1
fi
env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/.config" \
  XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" \
  XDG_RUNTIME_DIR="$scratch/runtime" KELN_ENGINE_STATE="$scratch/engine" \
  KELN_ENGINE_REAL_DRIVES=0 TMPDIR="$scratch/tmp" LC_ALL=C.UTF-8 \
  QT_QPA_PLATFORM=offscreen \
  timeout 120 "$prefix/bin/keln" /B /A /X "$scratch/empty.kbf"
echo "started and ended: exit 0"

echo "== the Debian package"
./scripts/make-package.sh "$scratch/package" >/dev/null
deb="$(ls "$scratch"/package/keln_*.deb)"
dpkg-deb --info "$deb" | sed -n 's/^ \(Package\|Version\|Depends\):/\1:/p'
dpkg-deb --contents "$deb" >"$scratch/contents"
grep -q '\./usr/lib/keln/keln$' "$scratch/contents"
grep -q '\./usr/bin/keln -> \.\./lib/keln/keln$' "$scratch/contents"
# lintian answers in a few seconds for a package of this size; errors fail,
# warnings are listed.
lintian --tag-display-limit 0 --fail-on error "$deb" || {
  echo "check-install: lintian found errors in the package" >&2
  exit 1
}
echo "check-install: OK"
