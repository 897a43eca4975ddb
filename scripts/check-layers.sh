#!/usr/bin/env bash
# Fails when a file under src/ includes a folder above its own. The layers, bottom to top, and
# what each folder may include besides itself (docs/architecture.md explains them):
#   ports        -
#   data         ports
#   risk         ports data
#   evaluation   ports data risk
#   print        ports data
#   chart        ports data risk evaluation print
#   reports      ports data risk evaluation print chart
#   print/qt     ports data print
#   app, cli     everything above, but not each other
set -euo pipefail
cd "$(dirname "$0")/.."
src=${1:-src}

find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
    xargs -0 grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' /dev/null |
    awk -v src="$src/" '
    BEGIN {
        may["ports"] = ""
        may["data"] = "ports"
        may["risk"] = "ports data"
        may["evaluation"] = "ports data risk"
        may["print"] = "ports data"
        may["chart"] = "ports data risk evaluation print"
        may["reports"] = "ports data risk evaluation print chart"
        may["print/qt"] = "ports data print"
        may["app"] = "ports data risk evaluation print chart reports print/qt"
        may["cli"] = "ports data risk evaluation print chart reports print/qt"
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
