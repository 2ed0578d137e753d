#!/usr/bin/env bash
# Installs what is missing, builds Keln and runs every test.
# Usage: ./test.sh [preset]   (default, asan, tsan; extra ctest arguments via CTEST_ARGS;
# KELN_SLOW_TESTS=1 adds the tests labelled slow)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
preset="${1:-default}"
./scripts/install-deps.sh
jobs="$(nproc)"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
build_dir="build"
[[ "$preset" != "default" ]] && build_dir="build-$preset"
# Tests labelled slow (long runs over images of several GiB) only on request.
select_slow="-LE slow"
[[ "${KELN_SLOW_TESTS:-0}" == "1" ]] && select_slow=""
# shellcheck disable=SC2086
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" $select_slow ${CTEST_ARGS:-}
