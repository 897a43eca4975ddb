#!/usr/bin/env bash
# The desktop program's first window against a blank Qt window of the same size, on one private
# X server with a window manager: RUNS alternating runs (default 15), medians and their ratio.
# A settings file that skips the welcome window is not needed: the main window comes first.
# Both run under a session bus of their own, as on a desktop: without one, the toolkit starts a
# bus of its own the first time it asks about accessibility, which the program's first buttons
# do before their window is shown and a blank window only after. Then each other window's first
# opening (korva_bench_windows), one window a process, on the same display.
#
#   bench/first_window/first_window.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-15}
cd "$(dirname "$0")/../.."
for p in xvfb openbox python3-xlib; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
        apt-get install -y -qq "$p" >/dev/null
done
work=$(mktemp -d)
for n in $(seq 140 199); do [ -e "/tmp/.X$n-lock" ] || break; done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $wm $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
export DISPLAY=":$n" HOME="$work" XDG_RUNTIME_DIR="$work"
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
dbus-run-session -- /usr/bin/python3 bench/first_window/first_window.py "$runs" \
    "$build/src/korva" examples/default-scenarios.krv -- "$build/bench/korva_blank_window" \
    2> >(grep -v 'Failed to set fd limit' >&2)
for window in Input Ration Analysis Welcome RiskDrivers MarketingPlans; do
    if ! QT_QPA_PLATFORM=xcb dbus-run-session -- "$build/bench/korva_bench_windows" \
        --benchmark_filter="Open${window}Window" >"$work/opening" 2>"$work/errors"; then
        cat "$work/errors" >&2
        exit 1
    fi
    grep '^BM_' "$work/opening"
done
