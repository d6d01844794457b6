#!/usr/bin/env bash
# Sets up, builds and runs the showcase from the repository root (its data folders
# modelli/ and immagini/ are read relative to the working directory).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALVENTO_TESTS=OFF
cmake --build build --target showcase
exec ./build/showcase
