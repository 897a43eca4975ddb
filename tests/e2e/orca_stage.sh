#!/usr/bin/env bash
# The screen reader stage of make test: KORVA used with Orca and the keyboard only, judged by what
# Orca says.
#
#   tests/e2e/orca_stage.sh [KORVA] [EXAMPLE.krv] [--measure-tab-delay]
#
# Starts everything it needs and ends it again: a private X display (Xvfb) with a window manager
# (openbox), a D-Bus session (dbus-run-session) with the accessibility bus, speech-dispatcher with
# its speech going nowhere (the dummy module, libao's null driver), and Orca itself, which writes
# what it speaks into its debug file ("SPEECH OUTPUT: '...'"). orca_walk.py then starts KORVA,
# presses keys as a blind user does and checks what Orca said after each step. Everything stays in
# one temporary folder (kept for a look when KORVA_E2E_KEEP is set).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
korva=$(realpath "${1:-build/src/korva}")
example=$(realpath "${2:-$here/../../examples/default-scenarios.krv}")
[ -x "$korva" ] || { echo "orca: no program at $korva" >&2; exit 1; }
if ! command -v orca >/dev/null || [ ! -x /usr/bin/speech-dispatcher ]; then
    [ "$(id -u)" -eq 0 ] || { echo "orca: Orca and speech-dispatcher are needed (apt-get)" >&2; exit 1; }
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends orca \
        speech-dispatcher >/dev/null
fi

work=$(mktemp -d /tmp/korva-orca.XXXXXX)
chmod 755 "$work"
pids=()
cleanup() {
    local status=$?
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    if [ $status -ne 0 ] && [ -d "$work" ]; then
        echo "orca: failed; the program's output:" >&2
        tail -n 20 "$work/korva.log" 2>/dev/null >&2 || true
    fi
    if [ -n "${KORVA_E2E_KEEP:-}" ]; then echo "orca: kept $work" >&2; else rm -rf "$work"; fi
    exit $status
}
trap cleanup EXIT INT TERM

. "$here/private_display.sh"
start_private_display orca

cp "$example" "$work/scenarios.krv"
mkdir -p "$work/home/.config/speech-dispatcher" "$work/runtime"
chmod 700 "$work/runtime"
# Speech goes nowhere: Orca's debug file is what is judged.
printf 'default_driver=null\n' >"$work/home/.libao"
cat >"$work/home/.config/speech-dispatcher/speechd.conf" <<EOF
AudioOutputMethod "libao"
DefaultModule dummy
AddModule "dummy" "sd_dummy" ""
EOF
# Orca as installed, but without echoing every key pressed, so what it says is the program's.
mkdir -p "$work/home/.local/share/orca"
cat >"$work/home/.local/share/orca/user-settings.conf" <<'EOF'
{"general": {"enableKeyEcho": false, "enableEchoByCharacter": false, "enableEchoByWord": false,
             "enableEchoBySentence": false},
 "profiles": {"default": {"profile": ["Default", "default"], "pronunciations": {},
                          "keybindings": {}}},
 "pronunciations": {}, "keybindings": {}}
EOF
# Orca writes its debug file through Python's default buffer, so a line would reach the file only
# kilobytes later; this hook makes it write line by line, so each step reads what was said.
mkdir -p "$work/pyhook"
cat >"$work/pyhook/sitecustomize.py" <<'EOF'
import builtins

_open = builtins.open


def _line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    if isinstance(file, str) and file.endswith("orca.debug") and "w" in mode:
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)


builtins.open = _line_buffered
EOF
export XDG_RUNTIME_DIR="$work/runtime"
HOME="$work/home" dbus-run-session -- /usr/bin/python3 "$here/orca_walk.py" \
    --korva "$korva" --file "$work/scenarios.krv" --work "$work" ${3:+"$3"}
