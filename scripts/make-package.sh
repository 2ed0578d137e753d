#!/usr/bin/env bash
# Builds the Debian package of the program from the release preset:
#   scripts/make-package.sh [output folder]
# Installs the build's Debian packages where they are missing, builds what
# the install takes (not the tests), and leaves keln_<version>_amd64.deb in
# the output folder (build-release/package by default). Install it with
#   sudo apt install ./build-release/package/keln_*_amd64.deb
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
out="${1:-build-release/package}"
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target keln_installables
mkdir -p "$out"
out="$(cd "$out" && pwd)"
(cd build-release && cpack -G DEB -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
ls "$out"/keln_*.deb
