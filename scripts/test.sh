#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: once as a normal build, once with the
# address and undefined-behaviour sanitizers. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each step says how long it took, so that a slow one shows in any log.
step() {
  local started=$SECONDS
  "$@"
  echo "test: $* took $((SECONDS - started)) s"
}

step bash scripts/setup.sh
jobs=$(( $(nproc) + 1 ))

# Every test once; the smoke tests and the package's test drive a real X server through
# xdotool, whose timing can drop a key press, so each of them gets one more try before it counts
# as failed.
run_tests() {
  ctest --test-dir "$1" --output-on-failure -j "$(nproc)" -E '^(smoke_|package_)'
  ctest --test-dir "$1" --output-on-failure -R '^(smoke_|package_)' --repeat until-pass:2
}

# The benchmarks are built (not run) with the tests, so that a change cannot leave them behind.
step bash scripts/configure.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORA_TESTS=ON -DQUILLORA_BENCH=ON \
  -DQUILLORA_WERROR=ON
step cmake --build build -j "$jobs"
step run_tests build

# Format and lint: a change that breaks .clang-format or .clang-tidy fails like a test.
step bash scripts/check-style.sh build

# The fuzz targets build, and every input the fuzzers keep still passes.
step bash scripts/fuzz-check.sh

step bash scripts/configure.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DQUILLORA_SANITIZE=ON -DQUILLORA_TESTS=ON \
  -DQUILLORA_WERROR=ON
step cmake --build build-asan -j "$jobs"
step run_tests build-asan
echo "test: everything passed in $SECONDS s"
