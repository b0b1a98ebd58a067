#!/usr/bin/env bash
# Checks the tracked C++ sources: formatting against .clang-format, lint against .clang-tidy.
# Usage: scripts/check-style.sh [build-dir]   (default: build; it must hold compile_commands.json,
# which every configured build writes). Exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=$(nproc)

mapfile -t sources < <(git ls-files -- '*.cpp' '*.h' ':!:fuzz/*')
echo "check-style: clang-format over ${#sources[@]} files"
clang-format --dry-run --Werror "${sources[@]}"

if [[ ! -f "$build/compile_commands.json" ]]; then
  echo "check-style: $build/compile_commands.json is missing; configure the build first" >&2
  exit 2
fi
# The program's and the tools' translation units that the build compiles; their headers are
# checked through them (HeaderFilterRegex). Tests, and the screenshot programs that drive the
# windows as tests do, are held to the format only: linting them would double the run time for
# little gain.
mapfile -t units < <(git ls-files -- 'src/*.cpp' 'tools/*.cpp' ':!:tools/screenshots/*' | while read -r f; do
  grep -q "\"file\": \"$PWD/$f\"" "$build/compile_commands.json" && echo "$f"
done)
echo "check-style: clang-tidy over ${#units[@]} translation units"
printf '%s\n' "${units[@]}" | xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option
echo "check-style: clean"
