#!/usr/bin/env bash
# Installs what is missing, builds Torvale and starts it, optionally with a script to open.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh"
"$here/build.sh"
exec "$here/../build/bin/torvale" "$@"
