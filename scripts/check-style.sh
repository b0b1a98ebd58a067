#!/usr/bin/env bash
# Checks the tracked C++ sources: formatting against .clang-format, lint against .clang-tidy.
# Usage: scripts/check-style.sh [build-dir [FILE...]]   (default: build; it must hold
# compile_commands.json, which every configured build writes). With files, only those are checked
# (a quick look at what one changed). Exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
jobs=$(nproc)

# Is $1 among the files asked for (or were none asked for)?
asked() { [[ ${#wanted[@]} -eq 0 || " ${wanted[*]} " == *" $1 "* ]]; }
wanted=("$@")
mapfile -t sources < <(git ls-files -- '*.cpp' '*.h' ':!:fuzz/*' | while read -r f; do
  asked "$f" && echo "$f"
done)
echo "check-style: clang-format over ${#sources[@]} files"
[[ ${#sources[@]} -eq 0 ]] || clang-format --dry-run --Werror "${sources[@]}"

if [[ ! -f "$build/compile_commands.json" ]]; then
  echo "check-style: $build/compile_commands.json is missing; configure the build first" >&2
  exit 2
fi
# The program's and the tools' translation units that the build compiles; their headers are
# checked through them (HeaderFilterRegex). Tests, and the screenshot programs that drive the
# windows as tests do, are held to the format only: linting them would double the run time for
# little gain.
mapfile -t units < <(git ls-files -- 'src/*.cpp' 'tools/*.cpp' ':!:tools/screenshots/*' | while read -r f; do
  asked "$f" && grep -q "\"file\": \"$PWD/$f\"" "$build/compile_commands.json" && echo "$f"
done)
# clang-tidy reads the compile commands without the compiler's precompiled header, which is in
# the compiler's own format: each source includes what it uses.
commands=$(mktemp -d)
trap 'rm -rf "$commands"' EXIT
sed -E 's/ -Winvalid-pch//g; s/ -include [^ ]*cmake_pch\.hxx//g' "$build/compile_commands.json" \
  > "$commands/compile_commands.json"
echo "check-style: clang-tidy over ${#units[@]} translation units"
printf '%s\n' "${units[@]}" | xargs -r -P "$jobs" -n 2 clang-tidy -p "$commands" --quiet --extra-arg=-Wno-unknown-warning-option
echo "check-style: clean"
