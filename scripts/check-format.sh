#!/usr/bin/env bash
# Fails when a C++ file of the project differs from what the repo's .clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -d '' files < <(find src tests bench fuzz tools -type f \( -name '*.h' -o -name '*.cpp' \) \
                        -print0 | sort -z)
if ! clang-format --dry-run --Werror "${files[@]}"; then
    echo "check-format: run clang-format -i on the files above"
    exit 1
fi
echo "check-format: ${#files[@]} files as .clang-format has them"
