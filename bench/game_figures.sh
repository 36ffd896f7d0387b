#!/usr/bin/env bash
# The real program's figures on an X display of its own (Xvfb, 1280 x 960, as the screen tests
# run it: SDL's x11 video with its software renderer), started as a returning player starts it:
# a player whose last machine resumes at once (bench/figure_player), sound on through SDL's
# AUDIO driver (disk by default: there is no sound card; the sound goes to a file). Each run
# has a fresh player file and registry.
#
#   bench/game_figures.sh cpu BUILD_DIR [RUNS] [SECONDS]
#       The game's CPU, every thread (/proc/PID/stat utime + stime, and per thread), as a share
#       of one core over SECONDS (30) of wall time: first with the cabinet shown and nothing
#       moving (checked: the screen the same at both ends), then while the reels spin, kept
#       going by Space (Bet Max) sent every 250 ms; the games played come from the player's
#       stored record after Ctrl+Q. The X server's CPU and the load average are reported
#       beside it.
#   bench/game_figures.sh start BUILD_DIR [RUNS]
#       The command to the cabinet's first frame (bench/frame_probe): once with the splash left
#       to close by itself (its sound's end), once with a key sent the moment it shows.
#
# BUILD_DIR is a build of the game (e.g. build/release as scripts/play.sh configures it); the
# game runs from its output folder (PELLAN_OUT_DIR). MACHINE (25) chooses the machine, AUDIO
# the SDL audio driver (disk or dummy), SCREEN the X screen (1280x960: the window is scaled to
# fit it; a larger one shows the desktop unscaled).
set -euo pipefail

if (($# < 2)); then
    echo "usage: $0 cpu|start BUILD_DIR [RUNS] [SECONDS]" >&2
    exit 2
fi
what=$1
build=$(realpath "$2")
runs=${3:-5}
seconds=${4:-30}
machine=${MACHINE:-25}
audio=${AUDIO:-disk}
screen=${SCREEN:-1280x960}
out=$(sed -n 's/^PELLAN_OUT_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
game=$out/tavrin-slots
player=$build/bench/figure_player
probe=$build/bench/frame_probe
hz=$(getconf CLK_TCK)
work=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 5 -screen 0 "${screen}x24" -nolisten tcp 5>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
export DISPLAY=:$(head -1 "$work/display")
export SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
export SDL_AUDIODRIVER=$audio SDL_DISKAUDIOFILE=$work/sound.raw

fresh() { # a new player file and registry, the machine to resume
    rm -rf "$work/config"
    mkdir -p "$work/config"
    export TAVRIN_CONFIG_DIR=$work/config
    "$player" resume "$machine" "${1:-100}"
}
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# "name ticks" of each thread of a process.
threads() { for t in /proc/"$1"/task/*; do echo "$(cat "$t/comm") $(awk '{ print $14 + $15 }' "$t/stat")"; done; }
share() { awk -v t="$1" -v hz="$hz" -v s="$2" 'BEGIN { printf "%.3f", 100 * t / hz / s }'; }
load() { cut -d' ' -f1 /proc/loadavg; }
window() { xdotool search --name "^Tavrin Slots" | head -1; }
shot() { import -window root "$1"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
spread() { sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%s..%s", lo, hi }'; }
summary() { # name file: the median and the range of a file of numbers
    echo "$1: median $(median <"$2"), range $(spread <"$2") over $(wc -l <"$2") runs"
}

size() { stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0; }
# The bytes of sound written in a stretch, and how many of them are not silence (zero).
sound() {
    if [ "$audio" != disk ]; then
        echo "-"
        return
    fi
    echo "$(($2 - $1))/$(tail -c +$(($1 + 1)) "$SDL_DISKAUDIOFILE" | head -c $(($2 - $1)) | tr -d '\0' | wc -c)"
}

# A stretch of the game's and the X server's CPU over the wall interval; prints
# "game% server% load-before load-after sound-bytes/not-silent per-thread..." with the wall
# time measured.
measure() {
    local pid=$1 g0 x0 t0 l0 before g1 x1 t1 l1 wall s0 s1
    before=$(threads "$pid")
    s0=$(size)
    l0=$(load)
    g0=$(ticks "$pid")
    x0=$(ticks "$xvfb")
    t0=$(date +%s.%N)
    sleep "$seconds"
    g1=$(ticks "$pid")
    x1=$(ticks "$xvfb")
    t1=$(date +%s.%N)
    l1=$(load)
    s1=$(size)
    wall=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
    local per
    per=$(paste <(echo "$before") <(threads "$pid") |
        awk -v hz="$hz" -v s="$wall" '{ printf "%s=%.3f%% ", $1, 100 * ($4 - $2) / hz / s }')
    echo "$(share $((g1 - g0)) "$wall") $(share $((x1 - x0)) "$wall") $l0 $l1 $(sound "$s0" "$s1") $per"
}

case $what in
cpu)
    : >"$work/idle"
    : >"$work/spin"
    echo "machine $machine, SDL audio driver '$audio', X screen $screen, $seconds s a stretch, CLK_TCK $hz, $(nproc) cores"
    for ((r = 1; r <= runs; ++r)); do
        fresh 200
        "$game" --backend=sdl 2>/dev/null &
        pid=$!
        # The splash ends with its sound, then the buy-in counts up; the cabinet then stands.
        sleep 12
        w=$(window)
        shot "$work/idle-before.png"
        idle=$(measure "$pid")
        shot "$work/idle-after.png"
        moved=$(compare -metric AE "$work/idle-before.png" "$work/idle-after.png" null: 2>&1 || true)
        if [ "$moved" != 0 ]; then
            echo "run $r: the screen changed while idle ($moved pixels)" >&2
            exit 1
        fi
        (
            end=$(($(date +%s) + seconds + 1))
            while (($(date +%s) < end)); do
                xdotool key --window "$w" space
                sleep 0.25
            done
        ) &
        presser=$!
        sleep 0.5 # the first spin under way
        spin=$(measure "$pid")
        wait "$presser"
        sleep 6 # the last spin and its count-up end: the game may then close
        xdotool key --window "$w" ctrl+q
        for _ in $(seq 100); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$pid" 2>/dev/null; then
            echo "run $r: the game did not quit" >&2
            kill "$pid"
            exit 1
        fi
        wait "$pid" || true
        played=$("$player" played)
        if ((played < 1)); then
            echo "run $r: no game was played: the machine did not stand" >&2
            exit 1
        fi
        read -r gi xi li0 li1 si pi <<<"$idle"
        read -r gs xs ls0 ls1 ss ps <<<"$spin"
        echo "run $r idle: game $gi% ($pi) X server $xi%, load $li0 -> $li1, sound bytes/not zero $si"
        echo "run $r spin: game $gs% ($ps) X server $xs%, load $ls0 -> $ls1, sound bytes/not zero $ss, $played games played"
        echo "$gi" >>"$work/idle"
        echo "$gs" >>"$work/spin"
    done
    summary "idle, % of one core" "$work/idle"
    summary "spinning with sound, % of one core" "$work/spin"
    ;;
start)
    : >"$work/own"
    : >"$work/keyed"
    : >"$work/splash"
    # The patch: the middle of the cabinet's upper part (its marquee and pay table), felt and
    # then splash before the cabinet stands.
    patch=(520 340 240 200)
    for ((r = 1; r <= runs; ++r)); do
        for mode in own keyed; do
            fresh
            args=(--seconds 10)
            [ "$mode" = keyed ] && args+=(--key-at-splash)
            l0=$(load)
            "$probe" "${args[@]}" "${patch[@]}" -- "$game" --backend=sdl >"$work/probe" 2>/dev/null ||
                { echo "run $r ($mode): $(tr '\n' ' ' <"$work/probe")" >&2; exit 1; }
            settled=$(awk '$1 == "settled" { print $2 }' "$work/probe")
            splash=$(awk '$1 == "splash" { print $2 }' "$work/probe")
            echo "run $r ($mode): $(tr '\n' ' ' <"$work/probe")load $l0"
            echo "$settled" >>"$work/$mode"
            echo "$splash" >>"$work/splash"
        done
    done
    summary "command to the splash on screen, ms" "$work/splash"
    summary "command to the cabinet, splash closed by a key at once, ms" "$work/keyed"
    summary "command to the cabinet, splash left to its end, ms" "$work/own"
    ;;
*)
    echo "usage: $0 cpu|start BUILD_DIR [RUNS] [SECONDS]" >&2
    exit 2
    ;;
esac
