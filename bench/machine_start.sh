#!/usr/bin/env bash
# OK in the machine selection to the new cabinet's first frame against decoding that machine's
# object library alone (bench/machine_start_bench.cpp), in one run, the two kinds in random
# turns: each repetition of a start is one start. Per machine the median and slowest start, the
# median decode and the ratio of the medians; then over every start measured.
#
#   bench/machine_start.sh BUILD_DIR [REPETITIONS] [all]
#
# "all" measures all fifty machines instead of the sample of ten.
set -euo pipefail

if (($# < 1)); then
    echo "usage: $0 BUILD_DIR [REPETITIONS] [all]" >&2
    exit 2
fi
build=$(realpath "$1")
reps=${2:-10}
if [ "${3:-}" = all ]; then
    export MACHINE_START_ALL=1
fi
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bench/machine_start_bench" --benchmark_repetitions="$reps" --benchmark_min_time=0.001 \
    --benchmark_enable_random_interleaving=true 2>/dev/null |
    awk '
        $1 ~ /\/manual_time$/ && $3 == "ms" {
            split($1, part, "/")
            kind = part[1]; id = part[2] + 0
            n = ++count[kind, id]
            value[kind, id, n] = $2
            ids[id] = 1
            if (kind == "BM_OkToCabinetFrame")
                all[++starts] = $2
        }
        /ERROR OCCURRED/ { print; failed = 1 }
        function median(kind, id,    n, i, j, t, v) {
            n = count[kind, id]
            for (i = 1; i <= n; ++i) v[i] = value[kind, id, i]
            for (i = 2; i <= n; ++i)
                for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
            return (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        }
        function slowest(kind, id,    n, i, m) {
            n = count[kind, id]; m = value[kind, id, 1]
            for (i = 2; i <= n; ++i) if (value[kind, id, i] > m) m = value[kind, id, i]
            return m
        }
        END {
            if (failed) exit 1
            printf "%-8s %12s %12s %12s %8s\n", "machine", "start med", "start max", "decode med", "ratio"
            for (id = 1; id <= 50; ++id) {
                if (!(id in ids)) continue
                s = median("BM_OkToCabinetFrame", id)
                d = median("BM_DecodeMachineLibrary", id)
                r = s / d
                ratios[++machines] = r
                printf "%-8d %9.2f ms %9.2f ms %9.3f ms %7.1fx\n", id, s, slowest("BM_OkToCabinetFrame", id), d, r
            }
            for (i = 2; i <= starts; ++i)
                for (j = i; j > 1 && all[j - 1] > all[j]; --j) { t = all[j]; all[j] = all[j - 1]; all[j - 1] = t }
            for (i = 2; i <= machines; ++i)
                for (j = i; j > 1 && ratios[j - 1] > ratios[j]; --j) { t = ratios[j]; ratios[j] = ratios[j - 1]; ratios[j - 1] = t }
            m = (starts % 2) ? all[(starts + 1) / 2] : (all[starts / 2] + all[starts / 2 + 1]) / 2
            q = (machines % 2) ? ratios[(machines + 1) / 2] : (ratios[machines / 2] + ratios[machines / 2 + 1]) / 2
            printf "all %d starts of %d machines: median %.2f ms, fastest %.2f ms, slowest %.2f ms\n", starts, machines, m, all[1], all[starts]
            printf "ratio to decoding the library alone: median %.1fx, range %.1fx..%.1fx over the machines\n", q, ratios[1], ratios[machines]
        }'
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
