#!/usr/bin/env bash
# Sets up, builds and starts Quillora.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/configure.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(( $(nproc) + 1 ))" --target quillora quillora-cli quillora_data
exec build/app/quillora
