#!/usr/bin/env bash
# Runs every libFuzzer target of a build briefly over its committed seeds.
# Usage: scripts/run-fuzzers.sh [build folder] [seconds per target]
#   defaults: build-asan (the preset that builds the targets), 10 seconds.
# New inputs go to a scratch folder, never into fuzz/corpus; a crash, leak,
# hang or sanitizer report fails the run, with the input left in the scratch
# folder and the target's output printed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build="${1:-build-asan}"
seconds="${2:-10}"
shopt -s nullglob
targets=("$build"/bin/keln_fuzz_*)
if ((${#targets[@]} == 0)); then
  echo "run-fuzzers: no fuzz targets in $build/bin (build the asan preset first)" >&2
  exit 1
fi
scratch="$(mktemp -d)"
failed=0
for target in "${targets[@]}"; do
  name="${target##*/keln_fuzz_}"
  seeds="fuzz/corpus/$name"
  if [[ ! -d "$seeds" ]]; then
    echo "run-fuzzers: $name has no seeds in $seeds" >&2
    failed=1
    continue
  fi
  mkdir -p "$scratch/$name/new"
  log="$scratch/$name/log"
  # -timeout: an input that takes this long is a hang; -rss_limit_mb: a
  # blow-up. The seeds folder comes second, so it is only read.
  if (cd "$scratch/$name" && "$OLDPWD/$target" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=0 new "$OLDPWD/$seeds") >"$log" 2>&1; then
    echo "fuzz $name: $(grep -o 'Done [0-9]* runs' "$log" | tail -1 || true)"
  else
    echo "fuzz $name: FAILED (inputs and log in $scratch/$name)"
    tail -40 "$log"
    failed=1
  fi
done
if ((failed == 0)); then
  rm -rf "$scratch"
fi
exit "$failed"
