#!/usr/bin/env bash
# Installs what is missing, builds Keln and runs every test.
# Usage: ./test.sh [preset]
#   asan     (the default) every test under AddressSanitizer and UBSan, built by clang
#   default  every test in the plain build, the one ./run.sh starts
#   tsan     the tests labelled thread under ThreadSanitizer
# Extra ctest arguments go in CTEST_ARGS, e.g. CTEST_ARGS="-R Settings" ./test.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
preset="${1:-asan}"
./scripts/install-deps.sh
jobs="$(nproc)"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
# shellcheck disable=SC2086
ctest --preset "$preset" -j "$jobs" ${CTEST_ARGS:-}
