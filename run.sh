#!/usr/bin/env bash
# Installs what is missing, builds, and starts TRAVENNA on the demo project
# (developer mode: the program folder is named SOURCE).
set -euo pipefail
TOP="$(cd "$(dirname "$0")" && pwd)"
"$TOP/tools/setup.sh"
source "$TOP/tools/build-folder.sh"
DEV="$BUILD/dev"

# The demo project: made once with the example data sets (one wall for each
# calculation method), never overwritten, so that data sets entered in it
# survive a rebuild.
mkdir -p "$DEV/TE0000.00"
if [ ! -f "$DEV/TE0000.00/TRAVENNA.mdb" ]; then
  cp "$DEV/DEMO.mdb" "$DEV/TE0000.00/TRAVENNA.mdb"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
  echo "No display found: start TRAVENNA under a virtual one with  xvfb-run -a ./run.sh" >&2
  exit 1
fi
exec "$DEV/SOURCE/TRAVENNA" "$@"
