#!/usr/bin/env bash
# Installs what is missing, builds, starts the tests' own Firebird server (127.0.0.1, a port of its
# own, stopped again at the end) and runs every test.
# Usage: scripts/run-tests.sh [build-dir]   (QUOR_SANITIZE=1 for an ASan/UBSan build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
"$root/scripts/install-deps.sh"
server_dir=$build/firebird-server
"$root/scripts/firebird-server.sh" start "$server_dir"
trap '"$root/scripts/firebird-server.sh" stop "$server_dir"' EXIT
# The server's address, port and folders, for the tests and the client library.
. "$server_dir/env.sh"
extra=()
if [ "${QUOR_SANITIZE:-0}" = 1 ]; then
  extra+=(-DQUOR_SANITIZE=ON -DQUOR_BUILD_FUZZ=OFF)
  # The client library keeps its allocations for the life of the process: leaks are not ours.
  export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}"
cmake --build "$build" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
