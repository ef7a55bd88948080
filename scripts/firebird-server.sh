#!/usr/bin/env bash
# The tests' own Firebird 3 server: started from the Debian package's binaries with a root folder
# of its own (configuration, security database, lock and temporary folders) under DIR, bound to
# 127.0.0.1 on a port of its own, and stopped by the pid it recorded once that process proves to
# be this server: it runs with DIR/root as its FIREBIRD folder, which no other server has. The
# machine's own server, its configuration and its passwords are never touched.
#
# Usage: scripts/firebird-server.sh start|stop DIR
#   start writes DIR/env.sh: the QUOR_TEST_DB_* and FIREBIRD* settings the tests need (source it).
# The SYSDBA password is QUOR_DB_PASSWORD (default: config/db-password.default); the port is
# QUOR_TEST_DB_PORT when set, else the first free one from 3057 on.
set -euo pipefail
cmd=${1:-}
dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 start|stop DIR" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
HOST=127.0.0.1
PACKAGE_ROOT=/usr/lib/x86_64-linux-gnu/firebird/3.0
SERVER=/usr/sbin/firebird
PIDFILE=$dir/firebird.pid

port_open() { (exec 3<>"/dev/tcp/$HOST/$1") 2>/dev/null; }

# The pid in PIDFILE when it is still our server process: the server's executable (which the
# machine's own server runs too) started with our root folder in its environment.
our_pid() {
    [ -f "$PIDFILE" ] || return 1
    local pid
    pid=$(cat "$PIDFILE")
    [[ "$pid" =~ ^[0-9]+$ ]] && [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$SERVER" ] || return 1
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "FIREBIRD=$dir/root" || return 1
    echo "$pid"
}

stop_server() {
    local pid
    pid=$(our_pid) || { rm -f "$PIDFILE"; return 0; }
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 100); do our_pid >/dev/null || break; sleep 0.1; done
    if our_pid >/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
    rm -f "$PIDFILE"
}

# A SQL string literal: quotes doubled.
sql_quote() { printf "'%s'" "${1//\'/\'\'}"; }

start_server() {
    stop_server
    local port=${QUOR_TEST_DB_PORT:-}
    if [ -z "$port" ]; then
        for p in $(seq 3057 3099); do port_open "$p" || { port=$p; break; }; done
        [ -n "$port" ] || { echo "no free port between 3057 and 3099 on $HOST" >&2; exit 1; }
    elif port_open "$port"; then
        echo "port $HOST:$port is taken; unset QUOR_TEST_DB_PORT or choose a free one" >&2
        exit 1
    fi
    [ -x "$SERVER" ] && [ -d "$PACKAGE_ROOT/plugins" ] ||
        { echo "Firebird 3 server package missing ($SERVER); run scripts/install-deps.sh" >&2; exit 1; }

    rm -rf "$dir/root" "$dir/lock" "$dir/tmp"
    mkdir -p "$dir/root" "$dir/lock" "$dir/tmp"
    for f in UDF firebird.msg lib plugins plugins.conf fbtrace.conf; do
        ln -s "$PACKAGE_ROOT/$f" "$dir/root/$f"
    done
    # The character sets' module is matched by its real path: a linked one loads but then serves
    # no character set ("CHARACTER SET WIN1252 is not defined"), so it is copied.
    mkdir "$dir/root/intl"
    cp "$PACKAGE_ROOT/intl/libfbintl.so" "$dir/root/intl/"
    ln -s "$PACKAGE_ROOT/intl/fbintl.conf" "$dir/root/intl/fbintl.conf"
    cat >"$dir/root/firebird.conf" <<EOF
RemoteServicePort = $port
RemoteBindAddress = $HOST
SecurityDatabase = $dir/security3.fdb
IpcName = QUOR_TEST_$port
EOF
    echo "security.db = $dir/security3.fdb" >"$dir/root/databases.conf"

    export FIREBIRD=$dir/root FIREBIRD_LOCK=$dir/lock FIREBIRD_TMP=$dir/tmp
    local password=${QUOR_DB_PASSWORD:-$(head -n1 "$root/config/db-password.default")}
    # A fresh security database of our own, its SYSDBA set through the embedded engine.
    rm -f "$dir/security3.fdb"
    {
        echo "create database '$dir/security3.fdb';"
        cat /usr/share/firebird/3.0/security.sql
        echo "create or alter user SYSDBA password $(sql_quote "$password");"
        echo "commit;"
    } | isql-fb -q -user SYSDBA >"$dir/security.log" 2>&1 ||
        { echo "could not create the security database; see $dir/security.log" >&2; exit 1; }

    # The server converts database paths from UTF-8 to its own locale's character set: in the "C"
    # locale a folder such as "Gestão" cannot be opened.
    LC_ALL=C.UTF-8 setsid "$SERVER" >"$dir/server.log" 2>&1 </dev/null &
    echo $! >"$PIDFILE"
    # Up to 30 s: a machine busy building starts it slowly.
    for _ in $(seq 300); do
        if port_open "$port"; then
            cat >"$dir/env.sh" <<EOF
export QUOR_TEST_DB_HOST=$HOST QUOR_TEST_DB_PORT=$port
export FIREBIRD=$dir/root FIREBIRD_LOCK=$dir/lock FIREBIRD_TMP=$dir/tmp
EOF
            echo "firebird (pid $(cat "$PIDFILE")) listening on $HOST:$port"
            return 0
        fi
        our_pid >/dev/null || break
        sleep 0.1
    done
    echo "firebird did not start on $HOST:$port; see $dir/server.log" >&2
    stop_server
    exit 1
}

case "$cmd" in
    start) start_server ;;
    stop) stop_server ;;
    *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
