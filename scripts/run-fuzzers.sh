#!/usr/bin/env bash
# Runs every libFuzzer target of a build briefly over its committed seeds.
# Usage: scripts/run-fuzzers.sh [build folder] [seconds per target]
#   defaults: build-asan (the preset that builds the targets), 10 seconds.
# The targets run side by side, one per core (KELN_FUZZ_JOBS sets how many),
# each for its full time; the results are printed in the targets' order.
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
parallel="${KELN_FUZZ_JOBS:-$(nproc)}"

# Runs one target; its verdict goes to $scratch/<name>/verdict.
fuzz_one() {
  local target="$1" name="${1##*/keln_fuzz_}"
  local seeds="fuzz/corpus/$name" dir="$scratch/$name"
  mkdir -p "$dir/new"
  if [[ ! -d "$seeds" ]]; then
    echo "run-fuzzers: $name has no seeds in $seeds" >"$dir/log"
    echo failed >"$dir/verdict"
    return
  fi
  # -timeout: an input that takes this long is a hang; -rss_limit_mb: a
  # blow-up. The seeds folder comes second, so it is only read.
  if (cd "$dir" && "$OLDPWD/$target" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=0 new "$OLDPWD/$seeds") >"$dir/log" 2>&1; then
    echo passed >"$dir/verdict"
  else
    echo failed >"$dir/verdict"
  fi
}

for target in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= parallel)); do
    wait -n || true
  done
  fuzz_one "$target" &
done
wait

failed=0
for target in "${targets[@]}"; do
  name="${target##*/keln_fuzz_}"
  log="$scratch/$name/log"
  if [[ "$(cat "$scratch/$name/verdict" 2>/dev/null)" == passed ]]; then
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
