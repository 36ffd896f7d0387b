#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (clang, with the
# fuzz targets) into build/asan and runs every test through ctest. The soak (thousands of games
# on every machine) runs from a second, optimised sanitizer build of the game's tests in
# build/soak: unoptimised, its drawing alone would take hours.
# Extra arguments go to ctest, e.g. `scripts/test.sh -L shell` or `scripts/test.sh -R NAME`;
# with them only build/asan's tests run (its soak at the test's own 100 games when selected).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phases.sh
phases_begin test
phase "packages" scripts/deps.sh
export CC=clang CXX=clang++
phase "configure (build/asan)" cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DPELLAN_SANITIZE=ON -DPELLAN_FUZZ=ON
phase "build everything" cmake --build build/asan
if (($# == 0)); then
    phase "configure (build/soak)" cmake -S . -B build/soak -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLAN_SANITIZE=ON
    phase "build the soak" cmake --build build/soak --target test_game
fi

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

# ctest with the passing tests' lines kept to the log.
run_ctest() {
    ctest --output-on-failure --no-tests=error -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@" 2>&1 |
        tee -a "$PHASES_LOG" |
        grep --line-buffered -Ev '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +[0-9.]+ sec$|^ *Start +[0-9]+: '
    return "${PIPESTATUS[0]}"
}

echo "tests (passing ones only in the log) ..."
set +e
soak='^game\.Catalogue/Soak\.'
if (($# == 0)); then
    run_ctest -E "$soak"
    rc=$?
    # 2,000 spins a machine unless MACHINE_SOAK_SPINS says otherwise, a second of time allowed
    # a spin; the player files in memory, since the soak is about the game's memory and money,
    # and the disk tests stand elsewhere.
    spins=${MACHINE_SOAK_SPINS:-2000}
    echo "the soak, $spins spins a machine (build/soak) ..."
    cd ../soak
    shm=$([[ -d /dev/shm && -w /dev/shm ]] && echo /dev/shm || echo "${TMPDIR:-/tmp}")
    MACHINE_SOAK_SPINS=$spins TMPDIR=$shm \
        run_ctest -R "$soak" --timeout "$((spins > 1500 ? spins : 1500))"
    soak_rc=$?
    ((rc == 0)) && rc=$soak_rc
else
    run_ctest "$@"
    rc=$?
fi
echo "(everything is in $PHASES_LOG)"
exit "$rc"
