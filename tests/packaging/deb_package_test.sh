#!/usr/bin/env bash
# Builds the Debian package from a build folder whose programs are built, unpacks it into a
# scratch root and checks it: the control fields, the files it holds and their modes, the service
# unit and the menu entry, and that both programs start from the scratch root and print their
# usage. Changes nothing outside its scratch folder.
# Usage: deb_package_test.sh CPACK BUILD_DIR GUI(ON|OFF)
set -euo pipefail
cpack=$1
build=$2
gui=$3

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

for tool in "$cpack" dpkg-deb dpkg-shlibdeps desktop-file-validate systemd-analyze readelf; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps.sh" >&2; exit 1; }
done
for program in release/Release agent/Cofrex; do
    [ -x "$build/$program" ] || { echo "$build/$program is not built" >&2; exit 1; }
done

scratch=$(mktemp -d /tmp/quor-deb-test.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log" >&2
    echo "FAIL: cpack -G DEB" >&2
    exit 1
fi
debs=("$scratch"/out/quor-tools_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAIL: no single quor-tools_*.deb" >&2
    exit 1
fi
deb=${debs[0]}
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# --- Control fields: the libraries the programs link and the tools and user they need.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
needed=(libfbclient2 libzip4 libfmt9 libsimpleini1 firebird3.0-utils adduser)
[ "$gui" = ON ] && needed+=(libqt6widgets6 libqt6gui6 libqt6core6)
for package in "${needed[@]}"; do
    [[ ", $depends," =~ ,\ ${package//./\\.}[\ ,] ]] || fail "Depends does not name $package"
done
[ "$(dpkg-deb -f "$deb" Package)" = quor-tools ] || fail "package name"
version=$(dpkg-deb -f "$deb" Version)  # the release build, then the package's revision
build_number=${version%-*}
dpkg-deb -e "$deb" "$scratch/control"
grep -qx /etc/quor/cofrex.env "$scratch/control/conffiles" ||
    fail "/etc/quor/cofrex.env is not a conffile (a package upgrade would overwrite the password)"
{ [ -x "$scratch/control/postinst" ] && sh -n "$scratch/control/postinst"; } || fail "postinst"

# --- Files: exactly these (no tests, benchmarks or sample tool), with these modes and owners.
expected="-rw------- root/root ./etc/quor/cofrex.env
-rwxr-xr-x root/root ./usr/bin/Release
-rw-r--r-- root/root ./usr/lib/systemd/system/cofrex@.service
-rwxr-xr-x root/root ./usr/libexec/quor/Cofrex
-rw-r--r-- root/root ./usr/share/applications/quor-release.desktop
-rw-r--r-- root/root ./usr/share/doc/quor-tools/README.md
drwxr-xr-x root/root ./var/lib/quor/release/"
# Without the windows there is no menu entry (nor its release folder).
[ "$gui" = ON ] || expected=$(grep -v -e applications -e release/ <<<"$expected")
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ || $6 ~ /release\/$/ {print $1, $2, $6}' | LC_ALL=C sort -k3)
if [ "$actual" != "$expected" ]; then
    fail "package contents"
    diff <(echo "$expected") <(echo "$actual") >&2 || true
fi

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for program in usr/bin/Release usr/libexec/quor/Cofrex; do
    readelf -S "$root/$program" | grep -q '\.debug_info' && fail "$program is not stripped"
done

# --- The unit: valid for an installation folder that holds Conexao.ini, starting the packaged
# agent, with the password in the environment file only.
unit=$root/usr/lib/systemd/system/cofrex@.service
grep -qx 'EnvironmentFile=-/etc/quor/cofrex.env' "$unit" || fail "unit: no EnvironmentFile"
grep -q 'QUOR_DB_PASSWORD=' "$unit" && fail "unit: holds a password"
grep -q '^ExecStartPre=/usr/bin/install -m 0755 /usr/libexec/quor/Cofrex %f/Cofrex$' "$unit" ||
    fail "unit: does not copy the packaged agent"
grep -qx 'ExecStart=%f/Cofrex --no-gui' "$unit" || fail "unit: ExecStart"
installation=$scratch/installation
mkdir -p "$installation" "$scratch/units"
cp "$root/usr/libexec/quor/Cofrex" "$installation/"
touch "$installation/Conexao.ini"
cp "$unit" "$scratch/units/"
instance=$(systemd-escape --path "$installation")
if ! systemd-analyze verify "$scratch/units/cofrex@$instance.service" >"$scratch/verify.log" 2>&1 ||
    grep -q cofrex "$scratch/verify.log"; then
    cat "$scratch/verify.log" >&2
    fail "systemd-analyze verify cofrex@$instance.service"
fi

# --- The menu entry: valid, in System, starting the packaged updater.
if [ "$gui" = ON ]; then
    entry=$root/usr/share/applications/quor-release.desktop
    desktop-file-validate "$entry" || fail "desktop-file-validate"
    grep -qx 'Categories=System;' "$entry" || fail "menu entry: Categories"
    grep -qx 'Exec=Release --release-dir /var/lib/quor/release' "$entry" || fail "menu entry: Exec"
fi

# --- Both programs start from the scratch root (with the machine's libraries) and print usage.
check_usage() { # program, then texts its usage must contain
    local program=$1 output status=0
    shift
    output=$(timeout 60 "$root/$program" --help 2>&1) || status=$?
    [ "$status" -eq 0 ] || fail "$program --help exited $status: $output"
    for text in "$@"; do
        grep -qF -- "$text" <<<"$output" || fail "$program --help does not say '$text'"
    done
}
check_usage usr/bin/Release "Release $build_number:" "--no-gui" "--install-dir" "--release-dir"
check_usage usr/libexec/quor/Cofrex "Usage:" "--no-gui" "--backup-now" "--status"

# --- Every dependency resolves on this machine (a simulated install; nothing is installed).
apt-get -s install "$deb" >"$scratch/apt.log" 2>&1 || {
    cat "$scratch/apt.log" >&2
    fail "apt-get -s install"
}

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "package checks passed"
