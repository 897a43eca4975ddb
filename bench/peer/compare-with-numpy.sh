#!/usr/bin/env bash
# korva-cli simulate against the NumPy version of the same model, whole process against whole
# process: RUNS alternating runs of each (after one unpaired warm-up each) at M iterations, and
# the medians of wall time, CPU time and peak memory, with the ratio of each pair of runs.
#
#   bench/peer/compare-with-numpy.sh BUILD_DIR [M] [RUNS]
#
# Needs python3-numpy (installed when missing, as root).
set -euo pipefail
build=$(realpath "${1:-build}")
iterations=${2:-1000000}
runs=${3:-15}
cd "$(dirname "$0")/../.."
python=/usr/bin/python3
if ! "$python" -c 'import numpy' 2>/dev/null; then
    apt-get install -y -qq python3-numpy >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file=examples/default-scenarios.krv
"$build/bench/korva_peer_inputs" "$file" 1 >"$work/inputs.json"
"$python" - "$build/src/korva-cli" "$file" "$work/inputs.json" "$iterations" "$runs" <<'PY'
import os, statistics, subprocess, sys, time
cli, file, inputs, iterations, runs = sys.argv[1:6]
korva = [cli, "simulate", file, "--scenario", "1", "--seed", "1", "--iterations", iterations]
numpy = ["/usr/bin/python3", "bench/peer/numpy_model.py", inputs, iterations, "1"]

def measure(command):
    """Wall seconds, CPU seconds (user + system) and peak resident MiB of one whole process."""
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{command[0]} failed")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0

measure(korva), measure(numpy)
pairs = [(measure(korva), measure(numpy)) for _ in range(int(runs))]
median = lambda values: statistics.median(values)
k = [median(p[0][i] for p in pairs) for i in range(3)]
n = [median(p[1][i] for p in pairs) for i in range(3)]
ratio = median(p[1][0] / p[0][0] for p in pairs)
print(f"M = {int(iterations):,}, {runs} alternating runs, medians")
print(f"{'':18} {'wall ms':>8} {'cpu ms':>8} {'peak MiB':>9}")
print(f"{'korva-cli':18} {k[0] * 1000:8.1f} {k[1] * 1000:8.1f} {k[2]:9.1f}")
print(f"{'NumPy':18} {n[0] * 1000:8.1f} {n[1] * 1000:8.1f} {n[2]:9.1f}")
print(f"NumPy / korva-cli: wall {ratio:.1f}x (median of the pairs' ratios); "
      f"korva-cli's peak is {k[2] / n[2]:.2f} of NumPy's")
PY
