#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and benchmarks with.
# Idempotent: installs only what is missing; uses sudo when not run as root. Further package
# names given as arguments are installed too (the fuzzing script adds clang this way).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri
  libsdl2-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core
  googletest libgtest-dev
  xvfb xauth xdotool x11-utils imagemagick xfonts-base xfonts-75dpi xfonts-100dpi libx11-dev
  libbenchmark-dev libstb-dev libsdl2-image-dev libftgl-dev
  libpng-dev
  assimp-utils nodejs
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# The Khronos glTF validator (a node module) checks the exporter's files in the tests.
install_gltf_validator() {
  if [ -d "$(npm root -g 2>/dev/null)/gltf-validator" ]; then return 0; fi
  echo "setup: installing the gltf-validator node module"
  "${sudo_cmd[@]}" npm install -g --no-audit --no-fund gltf-validator
}

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  if command -v npm >/dev/null; then install_gltf_validator; fi
  exit 0
fi

echo "setup: installing ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
# Debian's nodejs brings no npm of its own; a node from elsewhere usually does.
if ! command -v npm >/dev/null; then
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends npm
fi
install_gltf_validator
