#!/usr/bin/env bash
# run-shuffled.sh LIST SEED JOBS [REPEAT]
# Runs each test program named in LIST (test-programs.txt of a build: a program and the
# folder ctest runs it in, a tab apart, on each line) whole, its tests in the order SEED
# shuffles them into, at most JOBS programs at once, each in its folder with the
# environment ctest gives its tests; REPEAT times over in the same process (default 1),
# each round in a new order. A test that leans on what an earlier test in the same
# process left behind, or on being the first to set something up, fails here. Prints a line per program and, for one that
# failed, its failed tests and the end of its output (the whole of it is in
# shuffled/NAME.log beside LIST); exits 1 when any failed.
set -uo pipefail
list=$1 seed=$2 jobs=$3 repeat=${4:-1}
logs=$(dirname "$list")/shuffled
mkdir -p "$logs"
export VORTA_BACKEND=headless ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

run() {
  local program=$1 folder=$2 name log start status
  name=$(basename "$program")
  log=$logs/$name.log
  start=$SECONDS
  (cd "$folder" && timeout 1800 "$program" --gtest_shuffle --gtest_random_seed="$seed" --gtest_repeat="$repeat") </dev/null >"$log" 2>&1
  status=$?
  if [ $status -eq 0 ]; then
    echo "$name: passed in $((SECONDS - start)) s"
  else
    echo "$name: FAILED (status $status) after $((SECONDS - start)) s; all of its output is in $log"
    grep -E '^\[  FAILED  \] [^ ]+$' "$log" | sort -u
    tail -n 5 "$log"
  fi
  return $status
}

pids=()
# The list is read on a descriptor of its own: a program reading its input must not take
# the lines of the programs after it.
while IFS=$'\t' read -r -u 3 program folder; do
  [ -x "$program" ] || continue
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  run "$program" "$folder" &
  pids+=($!)
done 3<"$list"
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
