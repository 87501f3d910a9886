#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs the Debian packages that are
# missing, configures and builds. Idempotent; fast when nothing changed.
set -euo pipefail

TOP="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${TRAVENNA_BUILD_DIR:-$TOP/build}"

PACKAGES=(cmake g++ ninja-build pkg-config qt6-base-dev libgl-dev libsqlite3-dev
          libgtest-dev libgmock-dev zlib1g-dev fonts-liberation xvfb xauth
          qt6-translations-l10n)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

GEN=()
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  GEN=(-G Ninja)
fi
cmake -S "$TOP" -B "$BUILD" "${GEN[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
