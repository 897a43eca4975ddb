#!/usr/bin/env bash
# Starts the desktop program; without a display it runs inside a virtual one (xvfb-run).
set -euo pipefail
cd "$(dirname "$0")/.."
echo "KORVA: example scenario files are in examples/ (the Open button of the main window)."
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec ./build/src/korva "$@"
fi
echo "No display found: starting KORVA inside a virtual X display (xvfb-run)."
exec xvfb-run -a ./build/src/korva "$@"
