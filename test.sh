#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with ctest (under Xvfb, so the
# window and pixel tests have a display), then each test program once more, whole and
# shuffled (scripts/run-shuffled.sh). Benchmarks are built but not run (./bench.sh).
#   ./test.sh             normal build in build/
#   ./test.sh --sanitize  AddressSanitizer + UBSan build in build-sanitize/
#   ./test.sh --tsan      ThreadSanitizer build in build-tsan/
#   ./test.sh --fuzz N    builds the fuzz targets with clang and runs each for N seconds
#   VORTA_SHUFFLE_SEED=N ./test.sh  shuffles as the run that printed seed N did
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

mode=normal
fuzz_seconds=60
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitize) mode=sanitize ;;
    --tsan) mode=tsan ;;
    --fuzz)
      mode=fuzz
      if [[ "${2:-}" =~ ^[0-9]+$ ]]; then fuzz_seconds="$2"; shift; fi ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done

jobs=${VORTA_JOBS:-$(nproc)}
case "$mode" in
  normal)
    dir=build
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null ;;
  sanitize)
    dir=build-sanitize
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORTA_SANITIZE=ON >/dev/null ;;
  tsan)
    dir=build-tsan
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORTA_SANITIZE_THREAD=ON >/dev/null ;;
  fuzz)
    dir=build-fuzz
    CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DVORTA_SANITIZE=ON -DVORTA_FUZZ=ON >/dev/null ;;
esac

if [ "$mode" = fuzz ]; then
  cmake --build "$dir" -j "$jobs" --target fuzz_targets
  status=0
  for f in "$dir"/bin/*_fuzz; do
    [ -x "$f" ] || continue
    name=$(basename "$f")
    corpus="$dir/corpus/$name"; mkdir -p "$corpus"
    seeds="fuzz/corpus/$name"; [ -d "$seeds" ] || seeds=""
    echo "== $name for ${fuzz_seconds}s"
    "$f" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 "$corpus" $seeds || status=1
  done
  exit $status
fi

# Set before the build too: the content generator runs during it, sanitized.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp}"
# The content generator holds some 3 GB of pictures: past 4 GB the checker drops its
# oldest access history, so two generators at once fit beside the rest of the suite.
export TSAN_OPTIONS="${TSAN_OPTIONS:-suppressions=$PWD/scripts/tsan.supp:second_deadlock_stack=1:memory_limit_mb=4096}"
cmake --build "$dir" -j "$jobs"
if [ "$mode" = tsan ]; then
  # The checker keeps the whole call stack of every allocation: a script recursing to the
  # end of an 8 MB stack (the interpreters' stack overflow tests) costs it some 15 GB. On
  # 4 MB the recursion ends at half the depth, for a fifth of that.
  ulimit -s 4096
fi
cd "$dir"
xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j "$jobs" --timeout 600
# ctest gives every test a process of its own; run whole, a program's tests share one, and
# one test must not lean on what another left behind. A new order each time, printed.
# CI repeats one order known to pass, so a landing is judged on its change and not on
# a newly drawn order; a developer's run draws a new order each time. CI runs every
# program twice over in one process, so no test leans on being the first to set
# something up either (VORTA_SHUFFLE_REPEAT=N sets the rounds).
if [ -n "${CI:-}" ]; then
  default_seed=10856 default_repeat=2
else
  default_seed=$((RANDOM % 99999 + 1)) default_repeat=1
fi
seed=${VORTA_SHUFFLE_SEED:-$default_seed}
repeat=${VORTA_SHUFFLE_REPEAT:-$default_repeat}
echo "== each test program whole, shuffled with seed $seed, $repeat round(s) (VORTA_SHUFFLE_SEED=$seed VORTA_SHUFFLE_REPEAT=$repeat ./test.sh repeats it)"
xvfb-run -a -s "-screen 0 1280x720x24" ../scripts/run-shuffled.sh "$PWD/test-programs.txt" "$seed" "$jobs" "$repeat"
