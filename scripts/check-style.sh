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
sed -E 's/ -Winvalid-pch//g; s/ -include [^ ]*cmake_pch\.hxx//g; s/ --param=ggc-[a-z-]+=[0-9]+//g' "$build/compile_commands.json" \
  > "$commands/plain.json"
# Sources compiled with one command are linted as one bundle (scripts/tidy_bundles.py): the
# Qt headers are then parsed and checked once per bundle instead of once per source.
mapfile -t bundles < <(python3 scripts/tidy_bundles.py "$commands/plain.json" "$commands" "${units[@]}")
echo "check-style: clang-tidy over ${#units[@]} translation units in ${#bundles[@]} bundles"

# lint_bundle LINE: LINE is a bundle's file, then its sources, tab-separated. Sources that clash
# when bundled (two helpers of one name) do not compile together: they are linted one by one.
lint_bundle() {
  local file members output status=0
  IFS=$'\t' read -r -a members <<<"$1"
  file=${members[0]}
  members=("${members[@]:1}")
  tidy() { clang-tidy -p "$commands" --config-file=.clang-tidy --quiet --extra-arg=-Wno-unknown-warning-option "$@" 2>&1; }
  output=$(tidy "$file") || status=$?
  if [[ $status -ne 0 && ${#members[@]} -gt 1 && "$output" == *"[clang-diagnostic-error"* ]]; then
    status=0
    echo "check-style: linting ${members[*]} one by one: $(grep -m3 'clang-diagnostic-error' <<<"$output")" >&2
    output=$(for m in "${members[@]}"; do tidy "$m" || echo "check-style: findings in $m"; done)
    [[ "$output" != *"check-style: findings in"* ]] || status=1
  fi
  # clang-tidy's count of suppressed warnings is noise; its findings are not.
  grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Error while processing' <<<"$output" || true
  return "$status"
}
export -f lint_bundle
export commands
# (No bundle at all when only tests were named: printf would still hand xargs one empty line.)
[[ ${#bundles[@]} -eq 0 ]] ||
  printf '%s\n' "${bundles[@]}" | xargs -r -d '\n' -P "$jobs" -n 1 bash -c 'lint_bundle "$1"' lint
echo "check-style: clean"
