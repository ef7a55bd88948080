#!/usr/bin/env bash
# Installs what is missing, builds, starts the tests' own Firebird server (127.0.0.1, a port of its
# own, stopped again at the end) and runs every test.
# Usage: scripts/run-tests.sh [build-dir]
#   QUOR_SANITIZE=1     an ASan/UBSan build (every test but those labelled `unsanitized`)
#   QUOR_UNSANITIZED=1  builds and runs only the tests a sanitized build cannot run (label
#                       `unsanitized`: the package, the fuzz targets); CI runs the rest sanitized
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
"$root/scripts/install-deps.sh"
# ccache (CMake uses it when installed) shares its cache with clones in other folders, for the
# precompiled headers too.
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
server_dir=$build/firebird-server
"$root/scripts/firebird-server.sh" start "$server_dir"
trap '"$root/scripts/firebird-server.sh" stop "$server_dir"' EXIT
# The server's address, port and folders, for the tests and the client library.
. "$server_dir/env.sh"
extra=()
targets=()
tests=()
if [ "${QUOR_SANITIZE:-0}" = 1 ]; then
  extra+=(-DQUOR_SANITIZE=ON -DQUOR_BUILD_FUZZ=OFF)
  # The client library keeps its allocations for the life of the process: leaks are not ours.
  export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
if [ "${QUOR_UNSANITIZED:-0}" = 1 ]; then
  targets+=(--target unsanitized_checks)
  tests+=(-L unsanitized)
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}"
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "${tests[@]}"
