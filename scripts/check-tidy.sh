#!/usr/bin/env bash
# clang-tidy with the repo's .clang-tidy; any finding fails. Needs only a configured build folder
# (compile_commands.json and the generated version header), so it runs before anything is built.
#   check-tidy.sh BUILD              every source (make tidy: a few minutes on 2 cores)
#   check-tidy.sh BUILD --since REV  the sources changed since REV, and those whose header changed
#                                    (make test: the tree was clean at the recorded REV)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
since=""
if [ "${2:-}" = "--since" ]; then
    since=${3:?check-tidy: --since needs a revision}
fi
if [ ! -f "$build/compile_commands.json" ]; then
    cmake --preset default >/dev/null
fi

# engine_math.cpp declares glibc's vector functions by their ABI names under GCC's target
# pragmas: GCC-only code whose names the checks would call reserved.
all() { find "$(pwd)/src" -name '*.cpp' ! -name engine_math.cpp | sort; }
if [ -n "$since" ] && git rev-parse --verify -q "$since^{commit}" >/dev/null; then
    mapfile -t files < <(
        git diff --name-only "$since" -- src | grep -E '\.(cpp|h)$' | sed -E 's/\.h$/.cpp/' |
            grep -v 'engine_math.cpp' | while read -r f; do [ -f "$f" ] && echo "$(pwd)/$f"; done |
            sort -u)
else
    [ -n "$since" ] && echo "check-tidy: $since is not in this clone; checking every source"
    mapfile -t files < <(all)
fi
if [ ${#files[@]} -eq 0 ]; then
    echo "check-tidy: no source changed since $since"
    exit 0
fi
if ! run-clang-tidy -p "$build" -j "$(nproc)" -quiet "${files[@]}" >"$build/clang-tidy.log" 2>&1 ||
    grep -q 'warning:' "$build/clang-tidy.log"; then
    grep -E 'warning:|error:' -A3 "$build/clang-tidy.log" | head -n 200
    echo "check-tidy: findings above (full log: $build/clang-tidy.log)"
    exit 1
fi
echo "check-tidy: ${#files[@]} files without a finding"
