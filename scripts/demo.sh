#!/usr/bin/env bash
# Demo: builds Release and quor-sample, creates a sample installation at build 9100 (embedded
# database, no server needed) in a temporary folder and runs a headless update of it. The run
# log goes to standard output; message boxes and progress texts to standard error.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${QUOR_BUILD_DIR:-$ROOT/build}
"$ROOT/scripts/install-deps.sh" >/dev/null
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j2 --target Release quor-sample >/dev/null
DEMO=$(mktemp -d /tmp/quor-demo.XXXXXX)
chmod 0777 "$DEMO"
"$BUILD/sample/quor-sample" --build 9100 "$DEMO"
echo "--- Release --no-gui --install-dir $DEMO/QUOR --release-dir $DEMO/release"
# An update stops every program of the suite on the machine and clears the suite's desktop
# shortcuts: the demo runs in a process namespace and a home folder of its own, so it touches
# nothing outside its sample.
mkdir -p "$DEMO/home"
sandbox=(unshare --pid --fork --mount-proc)
[ "$(id -u)" -eq 0 ] || sandbox=(unshare --user --map-root-user --pid --fork --mount-proc)
"${sandbox[@]}" true 2>/dev/null || {
    echo "note: no process namespace here; the update stops the suite's programs on this machine" >&2
    sandbox=()
}
set +e
"${sandbox[@]}" env HOME="$DEMO/home" "$BUILD/release/Release" --no-gui \
    --install-dir "$DEMO/QUOR" --release-dir "$DEMO/release"
status=$?
set -e
echo "--- exit status $status; the installation stays in $DEMO"
exit $status
