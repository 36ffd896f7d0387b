#!/usr/bin/env bash
# Builds everything (optimised) into build/out and starts the game from there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DPELLAN_OUT_DIR="$PWD/build/out"
cmake --build build/release
exec build/out/tavrin-slots "$@"
