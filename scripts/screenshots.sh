#!/usr/bin/env bash
# Photographs the program's windows for a person to look at: builds the screenshot programs
# (tools/screenshots) in build/ and runs each in a virtual X server (xvfb-run) at 1024x768 and
# at 1920x1080, with the application folder of that build.
# Usage: scripts/screenshots.sh [folder]   (default: build/screenshots); the pictures go to
# folder/1024x768/ and folder/1920x1080/.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/screenshots}")
programs=(app_screenshots wizard_screenshots worksheet_screenshots clip_art_screenshots)

bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORA_TESTS=ON >/dev/null
cmake --build build -j "$(( $(nproc) + 1 ))" --target "${programs[@]}"
for size in 1024x768 1920x1080; do
  mkdir -p "$out/$size"
  for program in "${programs[@]}"; do
    env -u QT_QPA_PLATFORM QUILLORA_SHOTS="$out/$size" \
      xvfb-run -a -s "-screen 0 ${size}x24" "build/tools/screenshots/$program"
  done
done
echo "screenshots: $out"
