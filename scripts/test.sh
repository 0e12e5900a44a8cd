#!/usr/bin/env bash
# Installs what is missing, builds Torvale and runs every test (headless).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh"
"$here/build.sh"
cd "$here/../build"
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc 2>/dev/null || echo 4)
ctest --output-on-failure -j"$jobs"
