#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (clang, with the
# fuzz targets) into build/asan and runs every test through ctest.
# Extra arguments go to ctest, e.g. `scripts/test.sh -L shell` or `scripts/test.sh -R NAME`.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phases.sh
phases_begin test
phase "packages" scripts/deps.sh
export CC=clang CXX=clang++
phase "configure (build/asan)" cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DPELLAN_SANITIZE=ON -DPELLAN_FUZZ=ON
phase "build everything" cmake --build build/asan

# The sanitizers' settings the tests need come first; the user's own follow, so that an
# option the user set wins.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
cd build/asan

# A label or a name that selects nothing is a mistake, not a pass.
if (($# > 0)) && ctest -N "$@" 2>/dev/null | grep -q '^Total Tests: 0$'; then
    labels=$(ctest --print-labels | sed -n 's/^  *//p' | tr '\n' ' ')
    echo "test.sh: no test matches '$*'; the labels are: ${labels% }" >&2
    exit 1
fi

echo "tests (passing ones only in the log) ..."
set +e
ctest --output-on-failure --no-tests=error -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@" 2>&1 |
    tee -a "$PHASES_LOG" |
    grep --line-buffered -Ev '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +[0-9.]+ sec$|^ *Start +[0-9]+: '
rc=${PIPESTATUS[0]}
echo "(everything is in $PHASES_LOG)"
exit "$rc"
