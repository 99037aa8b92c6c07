#!/usr/bin/env bash
# Fails when a C++ file of the project differs from what clang-format makes of it with the
# project's .clang-format; prints the places. Fix with: clang-format -i <files>.
set -euo pipefail
root=$1
cd "$root"
mapfile -t files < <(find src tests sim tools bench -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
clang-format --dry-run --Werror "${files[@]}"
echo "${#files[@]} files formatted as .clang-format says"
