#!/usr/bin/env bash
# Takes the README's pictures (docs/*.png) from real runs of the built programs on sample
# installations (embedded engine, no server needed), on a virtual X display with the openbox
# window manager, so that boxes have their title bar:
#   release-window.png       Release after an update of a sample at build 9150
#   release-message-box.png  the first box of a sample at build 9099, over the window
#   release-refused.png      the same window once the refused run has ended
#   agent-window.png         Cofrex of the updated installation after its start-up backup
#   agent-error-box.png      Cofrex whose Conexao.ini cannot be read
# Needs xvfb, openbox, xdotool, scrot and x11-utils (apt-get install ...). Release runs in a process namespace of its own (as in demo.sh):
# an update stops the suite's programs, and must stop none but the sample's.
# Usage: scripts/take-screenshots.sh [build folder]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-${QUOR_BUILD_DIR:-$ROOT/build}}
OUT=$ROOT/docs
for tool in Xvfb openbox xdotool scrot xdpyinfo; do
    command -v "$tool" >/dev/null ||
        { echo "missing $tool (apt-get install xvfb openbox xdotool scrot x11-utils)" >&2; exit 1; }
done
cmake --build "$BUILD" -j2 --target Release Cofrex quor-sample >/dev/null

WORK=$(mktemp -d /tmp/quor-shots.XXXXXX)
chmod 0777 "$WORK"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

# A display of our own: the first free number from 90 on.
n=90
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$n" QT_QPA_PLATFORM=xcb
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
# The window manager draws the boxes' title bars and lets xdotool activate windows.
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
mkdir -p "$WORK/home/Desktop"
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config
sandbox=(unshare --pid --fork --kill-child --mount-proc)
[ "$(id -u)" -eq 0 ] || sandbox=(unshare --user --map-root-user --pid --fork --kill-child --mount-proc)
"${sandbox[@]}" true 2>/dev/null || { echo "no process namespace here: not running an update" >&2; exit 1; }

# The first window whose title matches, waiting up to 60 s for it.
window() { timeout 60 xdotool search --sync --onlyvisible --name "$1" | head -1; }
# The window's area (x,y,w,h), `margin` pixels wider on each side.
area() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    local m=${2:-0}
    echo "$((X - m)),$((Y - m)),$((WIDTH + 2 * m)),$((HEIGHT + 2 * m))"
}
shoot() { sleep 2; scrot -o -a "$2" "$OUT/$1"; echo "docs/$1"; }
# Waits up to `seconds` for the file to contain the text.
wait_for() {
    for _ in $(seq $(($3 * 10))); do grep -qs -- "$2" $1 && return 0; sleep 0.1; done
    echo "timed out waiting for \"$2\" in $1" >&2
    return 1
}
release() { "${sandbox[@]}" "$BUILD/release/Release" --install-dir "$1/QUOR" --release-dir "$1/release" --no-backup & }

# --- Release: a whole update of a sample at build 9150 ---
"$BUILD/sample/quor-sample" --build 9150 --agent "$BUILD/agent/Cofrex" "$WORK/a" >/dev/null
release "$WORK/a"
pids+=($!)
w=$(window "Instalador Corvane")
xdotool windowactivate --sync "$w" key Return
wait_for "$WORK/a/QUOR/logs/Release_*.log" "ATUALIZAÇÃO CONCLUÍDA" 600
shoot release-window.png "$(area "$w")"
xdotool windowactivate --sync "$w" key Return  # "Fechar"

# --- Cofrex of the updated installation, and one whose Conexao.ini cannot be read ---
(cd "$WORK/a/QUOR" && exec ./Cofrex) &
pids+=($!)
mkdir -p "$WORK/broken/R2" "$WORK/broken/Conexao.ini"  # a folder where the file goes
cp "$WORK/a/QUOR/Cofrex" "$WORK/broken/"
(cd "$WORK/broken" && exec ./Cofrex) &
pids+=($!)

# --- Release refusing a sample at build 9099: its first box, then its end ---
"$BUILD/sample/quor-sample" --build 9099 "$WORK/b" >/dev/null
release "$WORK/b"
pids+=($!)
w=$(window "Instalador Corvane")
xdotool windowactivate --sync "$w" key Return
box=$(window "^Erro$")
shoot release-message-box.png "$(area "$w" 12)"
xdotool windowactivate --sync "$box" key Return
box=$(window "^Erro$")
xdotool windowactivate --sync "$box" key Return
wait_for "$WORK/b/QUOR/logs/Release_*.log" "ATUALIZAÇÃO RECUSADA" 60
shoot release-refused.png "$(area "$w")"
xdotool windowactivate --sync "$w" key Return

# Cofrex starts 30 s after it was started; the backup follows.
wait_for "$WORK/a/QUOR/R2/BackupRetagurda_*.log" "backup concluido!" 120
w=$(timeout 60 xdotool search --sync --name "^FMain$" | head -1)
xdotool windowmap "$w" windowactivate --sync "$w"
shoot agent-window.png "$(area "$w")"
box=$(window "^Cofrex$")
xdotool windowactivate --sync "$box"
shoot agent-error-box.png "$(area "$box" 40)"  # with its title bar above
