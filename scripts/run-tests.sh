#!/usr/bin/env bash
# Sets up, builds and runs every test (unit, GL in an offscreen context, end-to-end under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALVENTO_TESTS=ON
cmake --build build
cd build
ctest --output-on-failure --timeout 600 "$@"
