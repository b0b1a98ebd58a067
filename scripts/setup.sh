#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Quillora need.
# Quiet and quick when everything is already there; apt-get runs only for what is missing.
set -euo pipefail

packages=(
  cmake g++ make ninja-build lld pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libqt6opengl6-dev libgl-dev libglx-dev
  qt6-image-formats-plugins qt6-qpa-plugins qt6-svg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev ccache clang-format clang-tidy
  fonts-liberation fontconfig
  xvfb xauth xdotool x11-utils imagemagick
  lintian appstream desktop-file-utils
  libreoffice-writer-nogui poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
