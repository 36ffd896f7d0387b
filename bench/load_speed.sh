#!/usr/bin/env bash
# The cost of loading libPellan12.so and Slot.so, against a program that loads only the C++
# runtime, in one session: which shared objects each start maps, and the time per start
# (hyperfine, many starts each, in turns).
#
#   bench/load_speed.sh BUILD_DIR [RUNS]
set -euo pipefail

if (($# < 1)); then
    echo "usage: $0 BUILD_DIR [RUNS]" >&2
    exit 2
fi
build=$(realpath "$1")
runs=${2:-200}
probe=$build/bench/pellan_load_probe
pellan=$build/out/libPellan12.so
slot=$build/out/Slot.so

mapped() { # the shared objects a command maps, by name
    LD_DEBUG=files "$@" 2>&1 >/dev/null | sed -n 's/.*file=\([^ ]*\) .*generating link map.*/\1/p' |
        xargs -rn1 basename | tr '\n' ' '
}
echo "runtime only:          $(mapped "$probe")"
echo "libPellan12.so:        $(mapped "$probe" "$pellan")"
echo "libPellan12.so Slot.so: $(mapped "$probe" "$pellan" "$slot")"
echo "slot-odds list:        $(mapped "$build/bin/slot-odds" list)"
if mapped "$build/bin/slot-odds" list | grep -q SDL; then
    echo "slot-odds list loads SDL" >&2
    exit 1
fi
hyperfine -N --warmup 20 --runs "$runs" \
    "$probe" "$probe $pellan" "$probe $pellan $slot" "$build/bin/slot-odds list"
