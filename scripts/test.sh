#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (clang, with the
# fuzz targets) into build/asan and runs every test through ctest.
# Extra arguments go to ctest, e.g. `scripts/test.sh -L shell`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
export CC=clang CXX=clang++
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELLAN_SANITIZE=ON -DPELLAN_FUZZ=ON
cmake --build build/asan
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build/asan
exec ctest --output-on-failure -j "$(nproc)" "$@"
