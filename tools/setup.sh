#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs the Debian packages that are
# missing, configures and builds. Idempotent; fast when nothing changed.
set -euo pipefail

TOP="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$TOP/tools/build-folder.sh"

# sqlite3: SQLite's own shell, for looking into the database files by hand and
# for the worked installation of docs/administrators.md (the program's messages
# never offer it).
# libacl1-dev: the system's access control lists, which the program reads and
# carries over; acl: setfacl and getfacl, with which the tests lay an
# administrator's lists.
PACKAGES=(cmake g++ ninja-build pkg-config qt6-base-dev libgl-dev libsqlite3-dev libssl-dev
          libgtest-dev libgmock-dev zlib1g-dev fonts-liberation xvfb xauth libxtst-dev
          qt6-translations-l10n locales sqlite3 libacl1-dev acl)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The locales the tests run under besides C: a German desktop (the program's
# main language, with its decimal comma) and an English one.
for wanted in de_DE.UTF-8 en_GB.UTF-8; do
  short="${wanted%.UTF-8}"
  if ! locale -a 2>/dev/null | grep -qix "${short}.utf8"; then
    echo "Generating the locale $wanted"
    $SUDO sed -i "s/^# *\(${wanted} UTF-8\)/\1/" /etc/locale.gen
    grep -qx "${wanted} UTF-8" /etc/locale.gen || echo "${wanted} UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
  fi
done

GEN=()
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  GEN=(-G Ninja)
fi
cmake -S "$TOP" -B "$BUILD" "${GEN[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTRAVENNA_SANITIZE="$SANITIZE" >/dev/null
# CMAKE_BUILD_PARALLEL_LEVEL limits the build jobs on a shared machine.
cmake --build "$BUILD" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
