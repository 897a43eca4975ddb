#!/usr/bin/env bash
# Orca's delay after a Tab in the main, analysis, Marketing Plans and input windows: the median of
# twelve Tabs each, from the key to the first thing Orca says (docs/performance.md).
#
#   bench/orca/tab_delay.sh [BUILD]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
bash "$here/../../tests/e2e/orca_stage.sh" "$build/src/korva" \
    "$here/../../examples/default-scenarios.krv" --measure-tab-delay | grep '^orca-delay:'
