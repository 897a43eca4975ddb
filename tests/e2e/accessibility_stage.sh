#!/usr/bin/env bash
# The end-to-end stage of make test: KORVA used as a screen reader user uses it, through the
# accessibility bus only, with a real print spooler behind the print dialog.
#
#   tests/e2e/accessibility_stage.sh [KORVA] [EXAMPLE.krv]
#
# Starts everything it needs and ends it again: a private X display (Xvfb) with a window manager
# (openbox), a private CUPS server whose cups-pdf queue writes into a temporary folder, a D-Bus
# session (dbus-run-session) with the accessibility bus (at-spi-bus-launcher); then
# korva_walk.py starts the program once and walks it, then starts it again for the journey of the
# user's work through save, the close question, a new start and opening another file (see there).
# Everything it writes stays in one temporary folder (kept for a look when KORVA_E2E_KEEP is set);
# the one file outside it, cups-pdf's configuration of this run's queue (cups-pdf reads it from
# /etc/cups only), is removed when the stage ends.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
korva=$(realpath "${1:-build/src/korva}")
example=$(realpath "${2:-$here/../../examples/default-scenarios.krv}")
[ -x "$korva" ] || { echo "e2e: no program at $korva" >&2; exit 1; }

work=$(mktemp -d /tmp/korva-e2e.XXXXXX)
chmod 755 "$work"
pids=()
cupsconf=""
cleanup() {
    local status=$?
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    [ -n "$cupsconf" ] && rm -f "$cupsconf"
    if [ $status -ne 0 ] && [ -d "$work" ]; then
        echo "e2e: failed; the program's output:" >&2
        tail -n 40 "$work/korva.log" 2>/dev/null >&2 || true
    fi
    if [ -n "${KORVA_E2E_KEEP:-}" ]; then echo "e2e: kept $work" >&2; else rm -rf "$work"; fi
    exit $status
}
trap cleanup EXIT INT TERM

# --- The display. ---
. "$here/private_display.sh"
start_private_display e2e

# --- The spooler: its own configuration, state and queue, nothing of the system's. ---
queue=""
if [ "$(id -u)" -eq 0 ] && [ -x /usr/sbin/cupsd ] && [ -x /usr/lib/cups/backend/cups-pdf ]; then
    queue="korva-e2e-$$"
    mkdir -p "$work/cups/spool/tmp" "$work/cups/cache" "$work/cups/state" "$work/cups/log" \
             "$work/printed"
    chmod 755 "$work/cups" "$work/printed"
    cat >"$work/cups/cupsd.conf" <<EOF
Listen $work/cups/cups.sock
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
EOF
    cat >"$work/cups/cups-files.conf" <<EOF
User lp
Group lp
SystemGroup root
ServerRoot $work/cups
RequestRoot $work/cups/spool
TempDir $work/cups/spool/tmp
CacheDir $work/cups/cache
StateDir $work/cups/state
ServerBin /usr/lib/cups
DataDir /usr/share/cups
AccessLog $work/cups/log/access_log
ErrorLog $work/cups/log/error_log
PageLog $work/cups/log/page_log
EOF
    cupsconf="/etc/cups/cups-pdf-$queue.conf"
    cat >"$cupsconf" <<EOF
Out $work/printed
AnonDirName $work/printed
Spool $work/cups/cups-pdf-spool
Log $work/cups/log
GSTmp $work/cups/spool/tmp
EOF
    /usr/sbin/cupsd -f -c "$work/cups/cupsd.conf" -s "$work/cups/cups-files.conf" \
        >"$work/cups/log/cupsd.out" 2>&1 &
    pids+=($!)
    export CUPS_SERVER="$work/cups/cups.sock"
    for _ in $(seq 100); do lpstat -r >/dev/null 2>&1 && break; sleep 0.1; done
    # The PDF goes to PostScript through Cairo, which keeps the text readable in the page the
    # queue writes (the default converter leaves glyphs without their characters).
    lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
        -o pdftops-renderer-default=pdftocairo 2>/dev/null
    lpadmin -d "$queue"
else
    echo "e2e: printing through a spooler needs root and cups-pdf; only the walk runs" >&2
fi

cp "$example" "$work/scenarios.krv"
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
# The walk runs inside its own D-Bus session, which ends with it.
HOME="$work/home" dbus-run-session -- /usr/bin/python3 "$here/korva_walk.py" \
    --korva "$korva" --file "$work/scenarios.krv" --work "$work" \
    ${queue:+--queue "$queue" --printed "$work/printed"}
