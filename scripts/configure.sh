#!/usr/bin/env bash
# Configures a build folder: scripts/configure.sh FOLDER [CMAKE-ARGS...]. A new folder gets
# Ninja, which schedules the whole tree at once; a folder configured before keeps its generator.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$1
shift
generator=()
[[ -f "$folder/CMakeCache.txt" ]] || generator=(-G Ninja)
cmake -S . -B "$folder" "${generator[@]}" "$@" >/dev/null
