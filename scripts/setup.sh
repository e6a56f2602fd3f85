#!/usr/bin/env bash
# Installs what building, running and testing the plug-in needs on Debian 12, then the
# project's font aliases. Safe to run again: when every package is present it installs nothing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6sql6-sqlite libqt6sql6-psql
  libgtest-dev libgmock-dev libbenchmark-dev
  libinih-dev libmsgpack-cxx-dev libssl-dev libsqlite3-dev libpq-dev postgresql
  libzint-dev libopencc-dev opencc libpugixml-dev libcurl4-openssl-dev libzip-dev libgif-dev
  libemf2svg-dev
  fontconfig fonts-noto-cjk fonts-arphic-uming
  qpdf poppler-utils xvfb xauth x11-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
fi

# Font aliases for the faces the layouts name (宋体, SimSun, 細明體, Tahoma).
here=$(cd "$(dirname "$0")/.." && pwd)
conf=/etc/fonts/conf.d/60-tarn52-aliases.conf
if [ -w /etc/fonts/conf.d ] && ! cmp -s "$here/fonts/60-tarn52-aliases.conf" "$conf"; then
  cp "$here/fonts/60-tarn52-aliases.conf" "$conf"
  fc-cache -f >/dev/null 2>&1 || true
fi
echo "setup: done"
