#!/usr/bin/env bash
# Builds what the game needs (optimised: the class library, the plug-in, the host and the data
# tree) into build/out and starts the game from there. Arguments go to the host, e.g.
# `scripts/play.sh --backend=headless`.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phases.sh
phases_begin play
phase "packages" scripts/deps.sh
phase "configure (build/release)" cmake -S . -B build/release -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLAN_OUT_DIR="$PWD/build/out"
phase "build the game" cmake --build build/release --target tavrin-slots Slot \
    machine_archive slot_art slot_sounds slot_help
exec build/out/tavrin-slots "$@"
