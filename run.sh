#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and starts it in its game folder.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORTA_TESTS=OFF >/dev/null
cmake --build build-release -j "$(nproc)"
cd build-release/game
exec ./MurkleFest "$@"
