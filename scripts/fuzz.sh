#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time, seeded from the test data files.
set -euo pipefail
build_dir=$1
seconds=$2
cd "$(dirname "$0")/.."
shopt -s nullglob
# The first undefined behaviour stops the run as a finding (the targets are also built with
# -fno-sanitize-recover=all), instead of scrolling by in the log.
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
targets=("$build_dir"/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
    echo "fuzz: no targets built"
    exit 0
fi
# The targets run side by side, so the run takes `seconds` whatever their number; each writes its
# own log, read once all have ended.
pids=()
names=()
for target in "${targets[@]}"; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus="$build_dir/corpus/$name"
    mkdir -p "$corpus"
    seeds=(fuzz/seeds/"$name"/*)
    [ ${#seeds[@]} -gt 0 ] && cp -n "${seeds[@]}" "$corpus"/ 2>/dev/null || true
    echo "fuzz: $name for ${seconds}s"
    "$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 "$corpus" 2>"$build_dir/$name.log" &
    pids+=($!)
    names+=("$name")
done
failed=0
for i in "${!pids[@]}"; do
    name=${names[$i]}
    if wait "${pids[$i]}"; then
        echo "fuzz: $name: $(grep -E '^Done' "$build_dir/$name.log" | tail -n 1)"
    else
        tail -n 60 "$build_dir/$name.log"
        echo "fuzz: $name found a failure"
        failed=1
    fi
done
exit "$failed"
