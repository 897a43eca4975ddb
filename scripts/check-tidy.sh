#!/usr/bin/env bash
# clang-tidy over the program's sources with the repo's .clang-tidy; any finding fails. Needs only
# a configured build folder (for compile_commands.json and the generated version header), so it
# runs before anything is compiled.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ ! -f "$build/compile_commands.json" ]; then
    cmake --preset default >/dev/null
fi
# engine_math.cpp declares glibc's vector functions by their ABI names under GCC's target
# pragmas: GCC-only code whose names the checks would call reserved.
mapfile -t files < <(find "$(pwd)/src" -name '*.cpp' ! -name engine_math.cpp | sort)
if ! run-clang-tidy -p "$build" -j "$(nproc)" -quiet "${files[@]}" >"$build/clang-tidy.log" 2>&1 ||
    grep -q 'warning:' "$build/clang-tidy.log"; then
    grep -E 'warning:|error:' -A3 "$build/clang-tidy.log" | head -n 200
    echo "check-tidy: findings above (full log: $build/clang-tidy.log)"
    exit 1
fi
echo "check-tidy: ${#files[@]} files without a finding"
