#!/usr/bin/env bash
# Builds and runs every benchmark program (window benchmarks under Xvfb).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j "$(nproc)"
for b in build-bench/bin/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  (cd build-bench && VORTA_BACKEND="${VORTA_BACKEND:-}" xvfb-run -a -s "-screen 0 1280x720x24" "../$b" "$@")
done
