#!/usr/bin/env bash
# Installs what is missing, builds Torvale and starts it, optionally with a script to open.
# Torvale opens a window: it needs a display (an X11 or Wayland session).
set -euo pipefail
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Torvale opens a window and needs a display (an X11 or Wayland session); none was found." >&2
  exit 1
fi
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh"
"$here/build.sh"
exec "$here/../build/bin/torvale" "$@"
