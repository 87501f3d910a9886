#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
TOP="$(cd "$(dirname "$0")" && pwd)"
"$TOP/tools/setup.sh"
source "$TOP/tools/build-folder.sh"
export QT_QPA_PLATFORM=offscreen
# CTEST_PARALLEL_LEVEL limits the tests run at once on a shared machine.
ctest --test-dir "$BUILD" --output-on-failure -j"${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"
