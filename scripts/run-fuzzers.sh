#!/usr/bin/env bash
# Runs the libFuzzer targets of a build: each over every one of its committed
# seeds, then exploring from them for its time.
# Usage: scripts/run-fuzzers.sh [--random] [build folder] [seconds per target] [name...]
#   defaults: build-asan (the preset that builds the targets), 10 seconds,
#   every target of the build (or only the named ones: cuesheet, volume, ...).
# Each seed must pass on its own: an input that once crashed, froze or blew
# up a reader stays fixed for good. The exploration starts from a fixed
# random seed, so the same tree tries the same inputs in the same order
# (a slower machine just gets less far in the time); --random takes a new
# seed each run, as scripts/explore-fuzzers.sh does to look further. (A
# reader that runs beside a thread of its own or names temporary files at
# random can still take another path from the same seed.)
# The targets run side by side, one per core (KELN_FUZZ_JOBS sets how many),
# each for its full time; the results are printed in the targets' order.
# New inputs go to a scratch folder, never into fuzz/corpus; a crash, leak,
# hang or sanitizer report fails the run, with the input left in the scratch
# folder and the target's output printed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root="$PWD"
seed=1
if [[ "${1:-}" == --random ]]; then
  seed=random
  shift
fi
build="${1:-build-asan}"
seconds="${2:-10}"
shift $(($# < 2 ? $# : 2))
shopt -s nullglob
targets=()
if (($# == 0)); then
  targets=("$build"/bin/keln_fuzz_*)
else
  for name in "$@"; do
    if [[ ! -x "$build/bin/keln_fuzz_$name" ]]; then
      echo "run-fuzzers: no fuzz target $name in $build/bin" >&2
      exit 1
    fi
    targets+=("$build/bin/keln_fuzz_$name")
  done
fi
if ((${#targets[@]} == 0)); then
  echo "run-fuzzers: no fuzz targets in $build/bin (build the asan preset first)" >&2
  exit 1
fi
if [[ "$seed" == random ]]; then
  scratch="$(mktemp -d)"
else
  # The same folder each time, as the paths a reader compares are part of
  # what a run repeats; one such run a build folder at a time.
  scratch="$(cd "$build" && pwd)/fuzz-run"
  exec 9>"$scratch.lock"
  if ! flock -n 9; then
    echo "run-fuzzers: another run uses $scratch" >&2
    exit 1
  fi
  rm -rf "$scratch"
  mkdir -p "$scratch"
fi
parallel="${KELN_FUZZ_JOBS:-$(nproc)}"
# -timeout: an input that takes this long is a hang; -rss_limit_mb: a
# blow-up.
limits=(-timeout=10 -rss_limit_mb=2048)

# The random seed libFuzzer explored from, so a run can be repeated.
usedSeed() {
  grep -o 'INFO: Seed: [0-9]*' "$1" | tail -1 | grep -o '[0-9]*$' || echo "?"
}

# What else a fixed seed needs to repeat a run: libFuzzer learns from the
# values a run compares, addresses among them, so the address space is laid
# out the same way each time; and it does not read its output folder again
# on a timer (nothing else writes there), which would put the inputs it
# finds back at a moment that depends on the machine's speed.
norandom=()
from=()
if [[ "$seed" != random ]]; then
  from=(-seed="$seed" -reload=0)
  if setarch "$(uname -m)" -R true 2>/dev/null; then
    norandom=(setarch "$(uname -m)" -R)
  fi
fi

# Runs one target; its verdict goes to $scratch/<name>/verdict.
fuzz_one() {
  local program="$1" name="${1##*/keln_fuzz_}"
  [[ "$program" == /* ]] || program="$root/$program"
  local dir="$scratch/$name" corpus="$root/fuzz/corpus/$name"
  local seeds=("$corpus"/*)
  mkdir -p "$dir/new"
  # The files a target reads go to a folder of its own there (fuzz/scratch.h).
  export KELN_FUZZ_SCRATCH="$dir/files"
  if ((${#seeds[@]} == 0)); then
    echo "run-fuzzers: $name has no seeds in fuzz/corpus/$name" >"$dir/log"
    echo "no seeds" >"$dir/verdict"
    return
  fi
  # Files as arguments: each runs once, and the first that fails stops the
  # run, its name on the log's last "Running:" line.
  if ! (cd "$dir" && "$program" "${limits[@]}" "${seeds[@]}") >"$dir/log" 2>&1; then
    echo "the seed $(grep -o 'Running: .*' "$dir/log" | tail -1 | sed "s|^Running: $root/||")" \
      "failed" >"$dir/verdict"
    return
  fi
  if ((${#seeds[@]} == 1)); then
    echo "its seed passed" >"$dir/seeds"
  else
    echo "its ${#seeds[@]} seeds passed" >"$dir/seeds"
  fi
  # The seeds folder comes second, so it is only read.
  if (cd "$dir" && "${norandom[@]}" "$program" "${from[@]}" -max_total_time="$seconds" "${limits[@]}" \
    -print_final_stats=1 new "$corpus") >>"$dir/log" 2>&1; then
    echo passed >"$dir/verdict"
  else
    echo "exploring from random seed $(usedSeed "$dir/log")" >"$dir/verdict"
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
  verdict="$(cat "$scratch/$name/verdict" 2>/dev/null || echo "not run")"
  if [[ "$verdict" == passed ]]; then
    runs="$(grep -o 'number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")"
    echo "fuzz $name: $(cat "$scratch/$name/seeds"), $runs runs from random seed $(usedSeed "$log")"
  else
    echo "fuzz $name: FAILED ($verdict; inputs and log in $scratch/$name)"
    tail -40 "$log"
    failed=1
  fi
done
if ((failed == 0)); then
  rm -rf "$scratch"
fi
exit "$failed"
