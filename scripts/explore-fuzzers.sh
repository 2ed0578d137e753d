#!/usr/bin/env bash
# Explores with every libFuzzer target of a build from a new random seed,
# minutes per target: CI's short run always tries the same inputs, this looks
# where it does not. Run by hand before resolving a change to a reader of
# outside input (every target, or the reader's own); each finding becomes a
# seed in fuzz/corpus/<name> (through make-seeds.py there) and a test beside
# the reader. The summary names each target's random seed and its runs.
# Usage: scripts/explore-fuzzers.sh [build folder] [seconds per target] [name...]
#   defaults: build-asan, 300 seconds, every target; KELN_FUZZ_JOBS sets how
#   many run side by side (one per core).
set -euo pipefail
here="$(dirname "${BASH_SOURCE[0]}")"
exec "$here/run-fuzzers.sh" --random "${1:-build-asan}" "${2:-300}" "${@:3}"
