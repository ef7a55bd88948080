#!/usr/bin/env bash
# Demo: builds the programs, creates a sample installation at build 9100 (embedded database, no
# server needed; issuer in SP) with a release folder holding a file of every kind an update reads,
# starts some of the suite's programs, runs a headless update and then the backup agent of the
# updated installation. The update's whole run log is kept in a file; the terminal shows its
# main parts.
# Usage: scripts/demo.sh [--uf XX]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${QUOR_BUILD_DIR:-$ROOT/build}
"$ROOT/scripts/install-deps.sh" >/dev/null
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j2 --target Release Cofrex quor-sample >/dev/null
DEMO=$(mktemp -d /tmp/quor-demo.XXXXXX)
chmod 0777 "$DEMO"
QUOR=$DEMO/QUOR
RUNLOG=$DEMO/release-run.log

echo "=== Sample installation"
"$BUILD/sample/quor-sample" --build 9100 --agent "$BUILD/agent/Cofrex" "$@" "$DEMO"
echo "release folder: $(find "$DEMO/release" -type f | wc -l) files:" \
    "$(ls "$DEMO/release" | head -12 | tr '\n' ' ')..."

# The update stops only the programs that run from the installation it updates, so the demo
# needs no sandbox; it clears the suite's desktop shortcuts, so it gets a home folder of its own.
mkdir -p "$DEMO/home/Desktop"
export HOME="$DEMO/home" XDG_CONFIG_HOME="$DEMO/home/.config"

# The processes running from the sample installation: "pid name" lines.
ours() {
    for p in /proc/[0-9]*; do
        n=$(readlink "$p/exe" 2>/dev/null) || continue
        case "$n" in "$QUOR"/*) echo "${p#/proc/} ${n##*/}" ;; esac
    done
}
running() { ours | awk '{printf "%s ", $2} END {print ""}'; }
# Whatever still runs from the sample (the PIX service the update starts) ends with the demo.
end_ours() { ours | while read -r pid _; do kill -TERM "$pid" 2>/dev/null || true; done; }
trap end_ours EXIT

# Three of the suite's programs run; the update stops and replaces them.
for p in Quor Talao Vitrine; do "$QUOR/$p" >/dev/null & done
sleep 0.5
echo "=== Programs running before the update: $(running)"
echo "=== Release --no-gui --install-dir $QUOR --release-dir $DEMO/release"
set +e
"$BUILD/release/Release" --no-gui --install-dir "$QUOR" --release-dir "$DEMO/release" >"$RUNLOG"
status=$?
set -e
echo "=== Programs running after the update: $(running)(the PIX service is started by the update)"

echo "=== Run log: $(wc -l <"$RUNLOG") lines in $RUNLOG; its main parts:"
grep -E "^Build do banco|^Programa|^Excluido|^Atualizando|^Copiando|^Arquivo não encontrado|^Retomando" \
    "$RUNLOG" | head -40
echo "  ... the reference data the alignment loads:"
grep -E "Inseridos|Insert CodigosBeneficioFiscal|carregando sql|Limpando Tabela" "$RUNLOG" |
    sed 's/^/  /' | head -20
tail -1 "$RUNLOG"
echo "=== Programs deployed (date of each file in $QUOR):"
(cd "$QUOR" && ls -l --time-style=+%Y-%m-%d Quor Talao Vitrine NotaGrande Cofrex gbak 2>&1 |
    awk '{print "  " $6 "  " $7}')
echo "=== Desktop shortcuts: $(ls "$DEMO/home/Desktop" 2>/dev/null | tr '\n' ' ')"
[ "$status" -eq 0 ] || { echo "--- Release exit status $status; the installation stays in $DEMO"; exit "$status"; }

echo "=== Release --no-gui --import-ibpt (the IBPT tables of the 27 states; rows per state)"
"$BUILD/release/Release" --no-gui --install-dir "$QUOR" \
    --release-dir "$DEMO/release" --import-ibpt >"$DEMO/import-ibpt.log"
echo "SELECT UF, COUNT(*) FROM IBPT GROUP BY UF;" |
    isql-fb -q -user SYSDBA "$QUOR/Quor.fdb" | awk 'NF == 2 && $2 ~ /^[0-9]+$/ {printf "  %s %s", $1, $2} END {print ""}'

echo "=== Cofrex --no-gui --backup-now (the updated installation's agent)"
"$QUOR/Cofrex" --no-gui --backup-now | tail -5
echo "=== $QUOR/R2:"
ls -l "$QUOR/R2" | tail -n +2 | awk '{print "  " $5 "  " $9}'
echo "--- exit status $status; the installation stays in $DEMO"
