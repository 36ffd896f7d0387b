#!/usr/bin/env bash
# The exact odds of every machine (`slot-odds odds all`) by this build against a reference
# build of an older commit, run in turns in one session on the same machine archive. Every
# output of either tool must equal the first reference output byte for byte; the figures are
# CPU seconds (user + system) of each run, their medians and the ratio of the medians.
#
#   bench/odds_speed.sh REFERENCE_SLOT_ODDS NEW_SLOT_ODDS DATA_DIR [RUNS]
#
# DATA_DIR holds slots/machines.bin (the out/ folder of a build).
set -euo pipefail

if (($# < 3)); then
    echo "usage: $0 REFERENCE_SLOT_ODDS NEW_SLOT_ODDS DATA_DIR [RUNS]" >&2
    exit 2
fi
reference=$(realpath "$1")
new=$(realpath "$2")
data=$3
runs=${4:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$data"

run() { # tool, output file; prints the CPU seconds
    /usr/bin/time -f "%U %S" -o "$work/time" "$1" odds all >"$2"
    awk '{ printf "%.3f\n", $1 + $2 }' "$work/time"
}

run "$reference" "$work/expected" >/dev/null # warms the file cache; the output to compare with
: >"$work/ref.times"
: >"$work/new.times"
for ((i = 0; i < runs; ++i)); do
    run "$reference" "$work/out" >>"$work/ref.times"
    cmp -s "$work/expected" "$work/out" || { echo "reference output changed between runs" >&2; exit 1; }
    run "$new" "$work/out" >>"$work/new.times"
    if ! cmp -s "$work/expected" "$work/out"; then
        echo "the outputs differ:" >&2
        diff "$work/expected" "$work/out" | head -20 >&2
        exit 1
    fi
done

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ref=$(median "$work/ref.times")
cur=$(median "$work/new.times")
echo "outputs: $(wc -l <"$work/expected") lines, byte for byte the same in all $((2 * runs + 1)) runs"
echo "reference CPU s: $(tr '\n' ' ' <"$work/ref.times")(median $ref)"
echo "new CPU s:       $(tr '\n' ' ' <"$work/new.times")(median $cur)"
awk -v a="$ref" -v b="$cur" 'BEGIN { if (b > 0) printf "speed-up: %.1fx\n", a / b; else print "speed-up: new run below the timer resolution" }'
