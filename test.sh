#!/usr/bin/env bash
# Installs what is missing, builds Keln and runs every test.
# Usage: ./test.sh [preset]
#   asan     (the default) every test under AddressSanitizer and UBSan, built by clang
#   default  every test in the plain build, the one ./run.sh starts
#   tsan     the tests labelled thread under ThreadSanitizer
# Extra ctest arguments go in CTEST_ARGS, e.g. CTEST_ARGS="-R settings" ./test.sh
# (each test program is one test; GTEST_FILTER="Suite.*" picks cases in it);
# KELN_SLOW_TESTS=1 adds the tests labelled slow, KELN_SLOW_TESTS=thread only
# those of them that are also labelled thread (as CI runs them).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
preset="${1:-asan}"
./scripts/install-deps.sh
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL, when set, cap the jobs
# (a machine shared with other builds); otherwise every core is used.
build_jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
test_jobs="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
# Tests labelled slow (long runs over files of several GiB) only on request;
# those not also labelled thread are built only then.
slow="${KELN_SLOW_TESTS:-0}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$build_jobs"
if [[ "$slow" == "1" ]]; then
  cmake --build --preset "$preset" -j "$build_jobs" --target keln_slow_tests
fi
select_slow="-LE slow"
[[ "$slow" == "1" ]] && select_slow=""
# The slow thread tests run beside the others (each is one long transfer), so
# their output waits in a file until both are done.
slow_log=""
if [[ "$slow" == "thread" ]]; then
  slow_log="$(mktemp)"
  # shellcheck disable=SC2086
  ctest --preset "$preset" -L slow -L thread ${CTEST_ARGS:-} >"$slow_log" 2>&1 &
  slow_pid=$!
fi
status=0
# shellcheck disable=SC2086
ctest --preset "$preset" -j "$test_jobs" $select_slow ${CTEST_ARGS:-} || status=$?
if [[ -n "$slow_log" ]]; then
  wait "$slow_pid" || status=$?
  cat "$slow_log"
  rm -f "$slow_log"
fi
exit "$status"
