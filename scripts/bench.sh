#!/usr/bin/env bash
# Builds and runs the benchmarks (optimised build, separate from the test builds).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQUILLORA_TESTS=OFF -DQUILLORA_BENCH=ON >/dev/null
cmake --build build-bench -j "$(( $(nproc) + 1 ))"
export QT_QPA_PLATFORM=offscreen
for b in build-bench/bench/*_bench; do
  echo "== $(basename "$b")"
  "$b" "$@"
done
