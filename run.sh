#!/usr/bin/env bash
# Installs what is missing, builds the program keln with what it loads at run
# time (not the test programs: ./test.sh builds those) and starts it on the
# engine's built-in simulated devices. Arguments are passed on to keln:
#   ./run.sh /V ~/project.vol
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

# A missing display is said before the build, which takes minutes, not after it.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  cat >&2 <<'MSG'
There is no display to show keln's windows on (neither DISPLAY nor
WAYLAND_DISPLAY is set). To run it without a display, use Qt's offscreen
platform:

    QT_QPA_PLATFORM=offscreen ./run.sh

MSG
  exit 1
fi
./scripts/install-deps.sh
# Configure once; after that ninja configures again itself when a CMake file
# changes. The presets file is not one it watches, so a newer one than the
# last configure's cache configures again too.
if [[ ! -f build/build.ninja || CMakePresets.json -nt build/CMakeCache.txt ]]; then
  cmake --preset default >/dev/null
fi
cmake --build --preset default --target keln_program -j "$(nproc)"
exec build/bin/keln "$@"
