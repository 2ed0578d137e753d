#!/usr/bin/env bash
# Installs what is missing, builds Keln and starts the program keln on the
# engine's built-in simulated devices. Arguments are passed on to keln:
#   ./run.sh /V ~/project.vol
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  cat >&2 <<'MSG'
There is no display to show keln's windows on (neither DISPLAY nor
WAYLAND_DISPLAY is set). To run it without a display, use Qt's offscreen
platform:

    QT_QPA_PLATFORM=offscreen ./run.sh

MSG
  exit 1
fi
exec build/bin/keln "$@"
