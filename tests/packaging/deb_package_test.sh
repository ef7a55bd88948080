#!/usr/bin/env bash
# Builds the Debian packages from a build folder whose programs are built, unpacks them into a
# scratch root and checks them: lintian, the control fields and the split (quor-tools without
# Qt, quor-tools-gui with the windows), the files and their modes, the manual pages, the service
# unit (valid, its sandbox's exposure at most 3.0) and the menu entry; then runs the headless
# programs from the scratch root: usage, version, no display, and a backup as an unprivileged
# user after root used the embedded engine on the same installation, also under the unit's
# restrictions applied by hand. Changes nothing outside its scratch folder.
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

for tool in "$cpack" dpkg-deb dpkg-shlibdeps desktop-file-validate systemd-analyze readelf lintian \
    file help2man; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps.sh" >&2; exit 1; }
done
programs=(release/headless/Release agent/headless/Cofrex sample/quor-sample)
[ "$gui" = ON ] && programs+=(release/Release agent/Cofrex)
[ "$gui" = ON ] || programs=(release/Release agent/Cofrex sample/quor-sample)
for program in "${programs[@]}"; do
    [ -x "$build/$program" ] || { echo "$build/$program is not built" >&2; exit 1; }
done

scratch=$(mktemp -d /tmp/quor-deb-test.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
# The unprivileged user of the checks below must reach the unpacked programs.
chmod 0755 "$scratch"

if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log" >&2
    echo "FAIL: cpack -G DEB" >&2
    exit 1
fi
deb=$(ls "$scratch"/out/quor-tools_*.deb)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
debs=("$deb")
if [ "$gui" = ON ]; then
    gui_deb=$(ls "$scratch"/out/quor-tools-gui_*.deb)
    echo "package: $(basename "$gui_deb"), $(stat -c %s "$gui_deb") bytes"
    debs+=("$gui_deb")
fi

# --- lintian: no error, no warning (overrides carry their reason in packaging/lintian-overrides).
if ! lintian --fail-on error,warning --tag-display-limit 0 "${debs[@]}" >"$scratch/lintian.log" 2>&1; then
    cat "$scratch/lintian.log" >&2
    fail "lintian"
fi

# --- Control fields: the libraries the programs link and the tools and user they need; a server
# installs quor-tools without Qt.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libfbclient2 libzip4 libfmt9 libsimpleini1 firebird3.0-utils adduser; do
    [[ ", $depends," =~ ,\ ${package//./\\.}[\ ,] ]] || fail "Depends does not name $package"
done
[[ "$depends" == *libqt* ]] && fail "quor-tools depends on Qt"
[ "$(dpkg-deb -f "$deb" Package)" = quor-tools ] || fail "package name"
version=$(dpkg-deb -f "$deb" Version)  # the release build, then the package's revision
build_number=${version%-*}
if [ "$gui" = ON ]; then
    gui_depends=$(dpkg-deb -f "$gui_deb" Depends)
    echo "Depends (gui): $gui_depends"
    for package in libqt6widgets6 libqt6gui6 libqt6core6 "quor-tools (= $version)"; do
        [[ "$gui_depends" == *"$package"* ]] || fail "quor-tools-gui Depends does not name $package"
    done
fi
dpkg-deb -e "$deb" "$scratch/control"
grep -qx /etc/quor/cofrex.env "$scratch/control/conffiles" ||
    fail "/etc/quor/cofrex.env is not a conffile (a package upgrade would overwrite the password)"
for script in postinst prerm postrm; do
    { [ -x "$scratch/control/$script" ] && sh -n "$scratch/control/$script"; } || fail "$script"
done
grep -q "stop 'cofrex@\*.service'" "$scratch/control/prerm" || fail "prerm does not stop the agents"
grep -q daemon-reload "$scratch/control/postrm" || fail "postrm does not reload systemd"

# --- Files: exactly these (no tests, benchmarks or sample tool), with these modes and owners.
expected="-rw------- root/root ./etc/quor/cofrex.env
-rwxr-xr-x root/root ./usr/bin/Release
-rw-r--r-- root/root ./usr/lib/systemd/system/cofrex@.service
-rwxr-xr-x root/root ./usr/libexec/quor/Cofrex
lrwxrwxrwx root/root ./usr/libexec/quor/gbak
-rw-r--r-- root/root ./usr/share/doc/quor-tools/README.md
-rw-r--r-- root/root ./usr/share/doc/quor-tools/changelog.Debian.gz
-rw-r--r-- root/root ./usr/share/doc/quor-tools/copyright
-rw-r--r-- root/root ./usr/share/lintian/overrides/quor-tools
-rw-r--r-- root/root ./usr/share/man/man1/Release.1.gz
-rw-r--r-- root/root ./usr/share/man/man8/Cofrex.8.gz
drwxr-xr-x root/root ./var/lib/quor/release/"
listing() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ || $6 ~ /release\/$/ {print $1, $2, $6}' | LC_ALL=C sort -k3; }
actual=$(listing "$deb")
if [ "$actual" != "$expected" ]; then
    fail "quor-tools contents"
    diff <(echo "$expected") <(echo "$actual") >&2 || true
fi
dpkg-deb -c "$deb" | grep ' ./usr/libexec/quor/gbak -> \.\./\.\./bin/gbak$' >/dev/null || fail "gbak link"
if [ "$gui" = ON ]; then
    expected_gui="-rwxr-xr-x root/root ./usr/libexec/quor/gui/Cofrex
-rwxr-xr-x root/root ./usr/libexec/quor/gui/Release
lrwxrwxrwx root/root ./usr/libexec/quor/gui/gbak
-rw-r--r-- root/root ./usr/share/applications/quor-release.desktop
-rw-r--r-- root/root ./usr/share/doc/quor-tools-gui/changelog.Debian.gz
-rw-r--r-- root/root ./usr/share/doc/quor-tools-gui/copyright
-rw-r--r-- root/root ./usr/share/lintian/overrides/quor-tools-gui"
    actual_gui=$(listing "$gui_deb")
    if [ "$actual_gui" != "$expected_gui" ]; then
        fail "quor-tools-gui contents"
        diff <(echo "$expected_gui") <(echo "$actual_gui") >&2 || true
    fi
fi

root=$scratch/root
for package in "${debs[@]}"; do dpkg-deb -x "$package" "$root"; done
# What firebird3.0-utils would bring into this root: the backup tool the agents' links name.
ln -s /usr/bin/gbak "$root/usr/bin/gbak"
headless=(usr/bin/Release usr/libexec/quor/Cofrex)
# Listings are searched with a plain grep: grep -q would stop reading early and, under pipefail,
# the writer's broken pipe would fail the check.
for program in "${headless[@]}"; do
    readelf -S "$root/$program" | grep '\.debug_info' >/dev/null && fail "$program is not stripped"
    readelf -d "$root/$program" | grep -i 'libQt' >/dev/null && fail "$program links Qt"
    # Full RELRO and BIND_NOW and the stack protector, as the hardening flags give them.
    readelf -lW "$root/$program" | grep GNU_RELRO >/dev/null || fail "$program: no RELRO"
    readelf -dW "$root/$program" | grep 'BIND_NOW' >/dev/null || fail "$program: no BIND_NOW"
    readelf -sW --dyn-syms "$root/$program" | grep '__stack_chk_fail' >/dev/null || fail "$program: no stack protector"
done
# Fortified functions appear in a binary only where the code calls one with a known size, so
# the flag is checked where every source is compiled.
unfortified=$(awk '/"command"/ && !/-D_FORTIFY_SOURCE=2/ { n++ } END { print n + 0 }' \
    "$build/compile_commands.json")
[ "$unfortified" -eq 0 ] || fail "$unfortified sources compiled without -D_FORTIFY_SOURCE=2"

# --- Manual pages: both programs, their options as --help says them.
for page in man1/Release.1.gz man8/Cofrex.8.gz; do
    text=$(zcat "$root/usr/share/man/$page")
    for option in --no-gui --install-dir --version; do
        grep -qF -- "${option//-/\\-}" <<<"$text" || fail "$page does not describe $option"
    done
done

# --- The unit: valid, running the packaged agent in place with the instance's folder, the
# password in the environment file only, restarted only after a crash, sandboxed.
unit=$root/usr/lib/systemd/system/cofrex@.service
grep -qx 'EnvironmentFile=-/etc/quor/cofrex.env' "$unit" || fail "unit: no EnvironmentFile"
grep -q 'QUOR_DB_PASSWORD=' "$unit" && fail "unit: holds a password"
grep -qx 'ExecStart=/usr/libexec/quor/Cofrex --no-gui --install-dir %f' "$unit" || fail "unit: ExecStart"
grep -q '^ExecStartPre' "$unit" && fail "unit: puts programs into the installation folder"
for setting in Restart=on-abnormal UMask=0027 KillMode=control-group; do
    grep -qx "$setting" "$unit" || fail "unit: no $setting"
done
mkdir -p "$scratch/units" "$scratch/installation"
touch "$scratch/installation/Conexao.ini"
# The unit as installed, its program taken from the scratch root (verify checks that it exists;
# the manual page is checked above).
sed "s|/usr/libexec/quor/Cofrex|$root/usr/libexec/quor/Cofrex|" "$unit" >"$scratch/units/cofrex@.service"
# An installation folder that exists and one that does not exist yet.
for folder in "$scratch/installation" "$scratch/not-yet"; do
    instance=$(systemd-escape --path "$folder")
    if ! systemd-analyze verify --man=no "$scratch/units/cofrex@$instance.service" \
        >"$scratch/verify.log" 2>&1 || grep -q cofrex "$scratch/verify.log"; then
        cat "$scratch/verify.log" >&2
        fail "systemd-analyze verify cofrex@$instance.service"
    fi
done
exposure=$(systemd-analyze security --offline=true --no-pager "$scratch/units/cofrex@$instance.service" 2>&1 |
    sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\).*/\1/p')
echo "unit exposure: ${exposure:-unknown}"
awk -v e="${exposure:-99}" 'BEGIN { exit !(e <= 3.0) }' || fail "unit exposure ${exposure:-unknown} above 3.0"

# --- The menu entry: valid, in System, starting the packaged updater.
if [ "$gui" = ON ]; then
    entry=$root/usr/share/applications/quor-release.desktop
    desktop-file-validate "$entry" || fail "desktop-file-validate"
    grep -qx 'Categories=System;' "$entry" || fail "menu entry: Categories"
    grep -qx 'Exec=/usr/libexec/quor/gui/Release --release-dir /var/lib/quor/release' "$entry" ||
        fail "menu entry: Exec"
fi

# --- The headless programs start from the scratch root (with the machine's libraries): usage
# under their own names, their version, and one line instead of a window without a display.
run() { # program, arguments...: output and status of the program without a display
    local program=$1
    shift
    timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/$program" "$@" 2>&1
}
expect() { # status, program, arguments..., then -- and texts the output must contain
    local want=$1 program=$2 output status=0 args=()
    shift 2
    while [ $# -gt 0 ] && [ "$1" != -- ]; do args+=("$1"); shift; done
    [ $# -eq 0 ] || shift  # the "--" (a call may name no texts)
    output=$(run "$program" "${args[@]}") || status=$?
    [ "$status" -eq "$want" ] || fail "$program ${args[*]} exited $status, not $want: $output"
    for text in "$@"; do
        grep -qF -- "$text" <<<"$output" || fail "$program ${args[*]} does not say '$text': $output"
    done
    echo "$output"
}
expect 0 usr/bin/Release --help -- "Release $build_number:" "--no-gui" "--install-dir" \
    "--release-dir" "--version" >/dev/null
expect 0 usr/libexec/quor/Cofrex --help -- "Usage: Cofrex [OPTIONS]" "--no-gui" "--backup-now" \
    "--install-dir" >/dev/null
expect 0 usr/bin/Release --version -- "Release $build_number (revision " >/dev/null
expect 0 usr/libexec/quor/Cofrex --version -- "Cofrex $build_number (revisao " >/dev/null
for program in "${headless[@]}"; do
    output=$(expect 64 "$program" -- "--no-gui")
    [ "$(wc -l <<<"$output")" -eq 1 ] || fail "$program without a display: $output"
done

# --- A release folder without the suite's files is refused before anything happens.
sample=$build/sample/quor-sample
shop=$scratch/shop
unset FIREBIRD FIREBIRD_LOCK FIREBIRD_TMP QUOR_DB_PASSWORD
"$sample" "$shop" --build 9175 --empty-release >"$scratch/sample.log" 2>&1 ||
    { cat "$scratch/sample.log" >&2; fail "quor-sample"; }
installation=$shop/QUOR
mkdir -p "$scratch/empty-release"
expect 2 usr/bin/Release --no-gui --install-dir "$installation" --release-dir "$scratch/empty-release" \
    -- "Erro: " "$scratch/empty-release/" >/dev/null
[ -e "$installation/Release.lock" ] && fail "a refused release folder left a lock file"

# --- One embedded engine lock folder per installation: root runs the updater on the
# installation's database, then an unprivileged user backs it up. The installation belongs to
# that user's group, as it belongs to the group quor on a shop's server.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
    group=$(id -gn nobody)
    chown -R "nobody:$group" "$shop"
    chmod 2770 "$installation"
    expect 0 usr/bin/Release --no-gui --plan --install-dir "$installation" >/dev/null
    [ -d "$installation/.firebird" ] || fail "no engine folder in the installation"
    as_nobody=(setpriv --reuid=nobody --regid="$group" --clear-groups --inh-caps=-all)
    if ! output=$(cd "$scratch" && timeout 120 "${as_nobody[@]}" "$root/usr/libexec/quor/Cofrex" \
        --no-gui --backup-now --install-dir "$installation" 2>&1); then
        echo "$output" >&2
        fail "backup as nobody after root used the embedded engine"
    fi
    ls "$installation"/R2/CopiaSeguranca_*_Quor.zip >/dev/null 2>&1 || fail "no backup archive"

    # The unit's sandbox by hand (no systemd runs here): the file system read-only but for the
    # installation folder and /tmp, no privileges, no capabilities, umask 0027; then a backup
    # and the test restore of it.
    if unshare --mount --propagation private true 2>/dev/null; then
        rm -f "$installation"/R2/CopiaSeguranca_*_Quor.zip
        sandboxed=$(unshare --mount --propagation private sh -c '
            mount --bind "$1" "$1" && mount --bind /tmp /tmp && mount -o remount,bind,ro / &&
            umask 0027 && shift && exec "$@"' sandbox "$installation" \
            "${as_nobody[@]}" --no-new-privs --bounding-set=-all sh -c '
                "$1" --no-gui --backup-now --install-dir "$2" &&
                "$1" --no-gui --verify --install-dir "$2"' verify \
            "$root/usr/libexec/quor/Cofrex" "$installation" 2>&1) ||
            { echo "$sandboxed" >&2; fail "backup and test restore under the unit's restrictions"; }
        ls "$installation"/R2/CopiaSeguranca_*_Quor.zip >/dev/null 2>&1 || fail "no archive in the sandbox"
    else
        echo "skipped: the unit's restrictions (no mount namespace here)"
    fi
else
    echo "skipped: the two-user backup (needs root, setpriv and the user nobody)"
fi

# --- Every dependency resolves on this machine (a simulated install; nothing is installed).
apt-get -s install "${debs[@]}" >"$scratch/apt.log" 2>&1 || {
    cat "$scratch/apt.log" >&2
    fail "apt-get -s install"
}

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "package checks passed"
