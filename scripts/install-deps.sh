#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent, non-interactive; runs as root or through sudo.
set -euo pipefail
PACKAGES=(
  build-essential cmake pkg-config git clang-format
  firebird-dev libfbclient2 firebird3.0-server firebird3.0-utils
  libzip-dev zlib1g-dev unzip zip
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev xvfb xauth
  libfmt-dev libcli11-dev libsimpleini-dev libacl1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  dpkg-dev desktop-file-utils systemd file lintian help2man
  ccache
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && { echo "all packages present"; exit 0; }
SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
# The server package must not try to start a service through policy-rc.d-less init here.
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
