#!/usr/bin/env bash
# Starts or stops a local Firebird 3 server on 127.0.0.1:3050 without systemd.
# The SYSDBA password is taken from QUOR_DB_PASSWORD (default: config/db-password.default).
set -euo pipefail
cmd=${1:-start}
root=$(cd "$(dirname "$0")/.." && pwd)
PASSWORD=${QUOR_DB_PASSWORD:-$(head -n1 "$root/config/db-password.default")}
SECURITY_DB=/var/lib/firebird/3.0/system/security3.fdb
RUN_DIR=/run/firebird3.0
PIDFILE=$RUN_DIR/firebird.pid
SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"

port_open() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

stop_server() {
  if [ -f "$PIDFILE" ]; then
    $SUDO kill -TERM "$(cat "$PIDFILE")" 2>/dev/null || true
  fi
  $SUDO pkill -TERM -x fbguard 2>/dev/null || true
  for _ in $(seq 50); do pgrep -x firebird >/dev/null || break; sleep 0.1; done
  $SUDO pkill -KILL -x firebird 2>/dev/null || true
}

case "$cmd" in
  start)
    if port_open; then echo "firebird already listening on 127.0.0.1:3050"; exit 0; fi
    # With the server stopped, set the SYSDBA password through the embedded engine.
    echo "create or alter user SYSDBA password '$PASSWORD';" | $SUDO isql-fb -q -user SYSDBA "$SECURITY_DB" >/dev/null
    $SUDO chown firebird:firebird "$SECURITY_DB"
    $SUDO install -d -o firebird -g firebird -m 0770 "$RUN_DIR"
    $SUDO su -s /bin/sh firebird -c "/usr/sbin/fbguard -daemon -forever -pidfile $PIDFILE"
    for _ in $(seq 100); do port_open && { echo "firebird listening on 127.0.0.1:3050"; exit 0; }; sleep 0.1; done
    echo "firebird did not start; see /var/log/firebird/firebird3.0.log" >&2; exit 1 ;;
  stop) stop_server ;;
  *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
