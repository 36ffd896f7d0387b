# Sourced by the scripts: runs the steps of a build as phases, one line each on the terminal,
# with everything they print kept in one log file. A phase that fails shows its errors in full.
#
#   phases_begin NAME      the log becomes build/logs/NAME.log (its path is printed)
#   phase TITLE CMD...     runs CMD with its output in the log; on failure prints the errors
#                          and exits with CMD's status

phases_begin() {
    mkdir -p build/logs
    PHASES_LOG="$PWD/build/logs/$1.log"
    : >"$PHASES_LOG"
    echo "log: $PHASES_LOG"
}

phase() {
    local title=$1
    shift
    local out
    out=$(mktemp)
    local start=$SECONDS
    printf '%s ... ' "$title"
    local rc=0
    "$@" >"$out" 2>&1 || rc=$?
    { echo "=== $title: $*"; cat "$out"; } >>"$PHASES_LOG"
    if ((rc == 0)); then
        echo "done ($((SECONDS - start)) s)"
        rm -f "$out"
        return 0
    fi
    echo "FAILED (exit $rc)"
    # The build tool marks each failed step; show from the first one on, else all of it.
    if grep -q '^FAILED: ' "$out"; then
        sed -n '/^FAILED: /,$p' "$out"
    else
        cat "$out"
    fi
    echo "(everything is in $PHASES_LOG)"
    rm -f "$out"
    exit "$rc"
}
