#!/usr/bin/env bash
# Installs what is missing, builds Keln and runs every test.
# Usage: ./test.sh [preset]
#   asan     (the default) every test under AddressSanitizer and UBSan, built by clang
#   default  every test in the plain build, the one ./run.sh starts
#   tsan     the tests labelled thread under ThreadSanitizer
# Extra ctest arguments go in CTEST_ARGS, e.g. CTEST_ARGS="-R settings" ./test.sh
# (each test program is one test; GTEST_FILTER="Suite.*" picks cases in it);
# KELN_SLOW_TESTS=1 adds the tests labelled slow.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
preset="${1:-asan}"
./scripts/install-deps.sh
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL, when set, cap the jobs
# (a machine shared with other builds); otherwise every core is used.
build_jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
test_jobs="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$build_jobs"
# Tests labelled slow (long runs over images of several GiB) only on request.
select_slow="-LE slow"
[[ "${KELN_SLOW_TESTS:-0}" == "1" ]] && select_slow=""
# shellcheck disable=SC2086
ctest --preset "$preset" -j "$test_jobs" $select_slow ${CTEST_ARGS:-}
