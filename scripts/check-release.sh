#!/usr/bin/env bash
# Checks the Release build that the package ships, as a user and a packager would meet it: the
# programs answer --version without a display, korva-cli works end to end, the binaries carry
# the hardening, installed into a prefix and started it writes nothing there, and the package
# holds the manual pages, the MIME type and a desktop entry that opens files. When lintian is
# installed, it must report no error and no warning.
set -euo pipefail
build_dir=$(realpath "$1")
cd "$(dirname "$0")/.."
fail() {
    echo "release check: $*" >&2
    exit 1
}

korva=$build_dir/src/korva
cli=$build_dir/src/korva-cli
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)

out=$("${no_display[@]}" "$korva" --version) || fail "korva --version failed without a display"
[[ $out == "korva "* ]] || fail "korva --version printed: $out"
out=$("${no_display[@]}" "$cli" --version) || fail "korva-cli --version failed"
[[ $out == "korva-cli "* ]] || fail "korva-cli --version printed: $out"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cli" new "$work/new.krv" || fail "korva-cli new failed"
"$cli" simulate examples/default-scenarios.krv --seed 2008 >"$work/simulate.txt" ||
    fail "korva-cli simulate failed"
"$cli" report analysis examples/default-scenarios.krv --seed 2008 --pdf "$work/analysis.pdf" ||
    fail "korva-cli report failed"
[[ $(head -c 5 "$work/analysis.pdf") == "%PDF-" ]] || fail "the report is not a PDF"

# Installed into a prefix and started as root (who may write anywhere), the program writes
# nothing under its prefix: closing the welcome window stores the settings in the user's home.
prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" || {
    cat "$work/install.log"
    fail "cmake --install failed"
}
mkdir -p "$work/home"
touch "$work/installed"
cat >"$work/start.sh" <<'START'
#!/usr/bin/env bash
# Run inside xvfb-run: start the program, press Start on the welcome window, wait for the
# settings, end the program.
set -u
HOME=$1 XDG_CONFIG_HOME= "$2" >"$3" 2>&1 &
pid=$!
timeout 30 xdotool search --sync --onlyvisible --name KORVA >/dev/null
sleep 1
xdotool key --clearmodifiers Return
for _ in $(seq 1 100); do
    [[ -f $1/.config/korva/korva.ini ]] && break
    sleep 0.1
done
kill "$pid"
START
timeout 90 xvfb-run -a bash "$work/start.sh" "$work/home" "$prefix/bin/korva" "$work/korva.log" ||
    true
[[ -f $work/home/.config/korva/korva.ini ]] || {
    cat "$work/korva.log"
    fail "the installed korva kept no settings under \$HOME/.config/korva"
}
# Installed, korva-cli finds its report program in the prefix and loads no Qt library itself.
"$prefix/bin/korva-cli" report input examples/default-scenarios.krv --pdf "$work/installed.pdf" ||
    fail "the installed korva-cli could not print a report"
[[ $(head -c 5 "$work/installed.pdf") == "%PDF-" ]] || fail "the installed report is not a PDF"
if LD_DEBUG=libs "$prefix/bin/korva-cli" --version 2>&1 >/dev/null | grep -q 'calling init: .*libQt'; then
    fail "the installed korva-cli loads Qt for --version"
fi
written=$(find "$prefix" -newer "$work/installed" -print)
[[ -z $written ]] || fail "the installed korva wrote under its prefix: $written"

# The hardening: position-independent, relocations read-only and bound at start, stack
# protector and fortified functions in use.
for program in "$korva" "$cli" "$build_dir/src/korva-cli-report"; do
    name=$(basename "$program")
    readelf -h "$program" | grep -q 'Type:.*DYN' || fail "$name is not position-independent"
    readelf -l "$program" | grep -q GNU_RELRO || fail "$name has no RELRO segment"
    readelf -d "$program" | grep -qE 'BIND_NOW|FLAGS.*NOW' || fail "$name is not bound at start"
    symbols=$(nm -D "$program")
    grep -q __stack_chk_fail <<<"$symbols" || fail "$name has no stack protector"
    grep -qE '__[a-z0-9_]+_chk' <<<"$symbols" || fail "$name uses no fortified function"
done

# The package.
rm -f "$build_dir"/korva_*.deb
(cd "$build_dir" && cpack -G DEB >"$work/cpack.log") || {
    cat "$work/cpack.log"
    fail "cpack failed"
}
deb=$(ls "$build_dir"/korva_*.deb)
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/korva ./usr/bin/korva-cli ./usr/libexec/korva/korva-cli-report \
    ./usr/share/man/man1/korva.1.gz ./usr/share/man/man1/korva-cli.1.gz \
    ./usr/share/mime/packages/korva.xml ./usr/share/applications/korva.desktop \
    ./usr/share/icons/hicolor/scalable/apps/korva.svg ./usr/share/korva/UserGuide.pdf \
    ./usr/share/korva/examples/default-scenarios.krv \
    ./usr/share/doc/korva/copyright ./usr/share/doc/korva/changelog.gz; do
    grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/korva.desktop |
    grep -qx 'Exec=korva %f' || fail "the desktop entry does not pass the file to korva"

# The desktop knows a scenario file by its name and, without the extension, by its first bytes.
if command -v update-mime-database >/dev/null && command -v gio >/dev/null; then
    mkdir -p "$work/share/mime/packages"
    dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/mime/packages/korva.xml \
        >"$work/share/mime/packages/korva.xml"
    update-mime-database "$work/share/mime"
    cp examples/default-scenarios.krv "$work/by-name.krv"
    cp examples/default-scenarios.krv "$work/by-content"
    for file in "$work/by-name.krv" "$work/by-content"; do
        XDG_DATA_DIRS="$work/share:/usr/share" gio info -a standard::content-type "$file" |
            grep -q 'application/x-korva-scenarios' ||
            fail "the desktop does not see $(basename "$file") as a KORVA scenario file"
    done
fi

if command -v lintian >/dev/null; then
    lintian --fail-on error,warning "$deb" || fail "lintian found errors or warnings"
else
    echo "release check: lintian is not installed; skipped it"
fi
echo "release check: $(basename "$deb") is fine"
