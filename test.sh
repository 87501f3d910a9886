#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
TOP="$(cd "$(dirname "$0")" && pwd)"
"$TOP/tools/setup.sh"
source "$TOP/tools/build-folder.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" "$@"
