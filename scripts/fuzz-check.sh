#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer, in build-fuzz/) and runs each once over its corpus:
# the seeds and every fault the fuzzers found (fuzz/corpus, fuzz/corpus/wmf). A change that breaks
# their build, or brings a found fault back, fails like a test. Fuzzing itself is done by hand
# (fuzz/CMakeLists.txt says how).
set -euo pipefail
cd "$(dirname "$0")/.."
folder=build-fuzz
if [[ ! -f "$folder/CMakeCache.txt" ]]; then
  CXX=clang++ cmake -S . -B "$folder" -G Ninja -DQUILLORA_FUZZ=ON -DQUILLORA_TESTS=OFF >/dev/null
fi
cmake --build "$folder" -j "$(( $(nproc) + 1 ))" --target rtf_reader_fuzz rtf_roundtrip_fuzz wmf_reader_fuzz
export QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp
replay() {
  local target=$1 corpus=$2 log
  log=$("$folder/fuzz/$target" -runs=0 -artifact_prefix="$folder/" "$corpus" 2>&1) || {
    echo "$log" >&2
    echo "fuzz-check: $target fails on an input of $corpus" >&2
    return 1
  }
  echo "fuzz-check: $target: $(grep -o 'Done [0-9]* runs' <<<"$log")"
}
replay rtf_reader_fuzz fuzz/corpus
replay rtf_roundtrip_fuzz fuzz/corpus
replay wmf_reader_fuzz fuzz/corpus/wmf
