#!/usr/bin/env bash
# Fails when a file under src/ includes a folder above its own, or when docs/architecture.md's
# table of the layers says otherwise than scripts/layers.txt, the one list of what each folder
# may include.
set -euo pipefail
cd "$(dirname "$0")/.."
src=${1:-src}
layers=scripts/layers.txt

# The documentation's table: one row per folder below app/ and cli/, its folders in order.
while IFS=: read -r folder allowed; do
    case "$folder" in '#'* | '' | app | cli) continue ;; esac
    if [ -z "${allowed// /}" ]; then
        row="| \`$folder/\` | nothing of the project |"
    else
        row="| \`$folder/\` | $(printf '%s\n' $allowed | sed 's/.*/`&\/`/' | paste -sd, | sed 's/,/, /g') |"
    fi
    if ! grep -qF -- "$row" docs/architecture.md; then
        echo "check-layers: docs/architecture.md lacks the row: $row"
        exit 1
    fi
done <"$layers"

find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
    xargs -0 grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' /dev/null |
    awk -v src="$src/" -v layers="$layers" '
    BEGIN {
        while ((getline entry < layers) > 0) {
            if (entry ~ /^#/ || entry !~ /:/) continue
            folder = substr(entry, 1, index(entry, ":") - 1)
            allowed = substr(entry, index(entry, ":") + 1)
            sub(/^ +/, "", allowed)
            may[folder] = allowed
        }
        bad = 0
    }
    # print/qt is a layer of its own; otherwise the first part of the path names the layer.
    function layer(path) {
        if (path ~ /^print\/qt\//) return "print/qt"
        if (index(path, "/") == 0) return ""
        return substr(path, 1, index(path, "/") - 1)
    }
    {
        split($0, part, ":")
        file = part[1]
        own = layer(substr(file, length(src) + 1))
        line = $0
        sub(/^[^"]*"/, "", line)
        sub(/".*$/, "", line)
        wanted = layer(line)
        if (!(own in may)) {
            if (!(file in told)) print "check-layers: " file " is in no known layer"
            told[file] = 1
            bad = 1
            next
        }
        # Generated headers (the version) have no folder; a folder may include itself.
        if (wanted == "" || wanted == own) next
        if (index(" " may[own] " ", " " wanted " ") == 0) {
            print "check-layers: " file ":" part[2] " includes \"" line "\": " own "/ may not include " wanted "/"
            bad = 1
        }
    }
    END {
        if (bad) exit 1
        print "check-layers: every include points down"
    }'
